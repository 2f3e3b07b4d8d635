#include "lobby/join_guard.h"

#include <random>

namespace lobby {

std::string MakeJoinCode() {
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // no I, O, 0, 1
    std::random_device random;                                               // the system's entropy source
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string code;
    for (size_t i = 0; i < kJoinCodeLength; ++i) {
        code += kAlphabet[pick(random)];
    }
    return code;
}

bool JoinGuard::MayTry(const std::string& address, uint64_t nowMs) {
    const auto found = records_.find(address);
    if (found == records_.end()) {
        return true;
    }
    if (found->second.wrong >= kWrongCodesAllowed && nowMs >= found->second.waitUntilMs) {
        records_.erase(found);  // waited long enough: a fresh set of tries
        return true;
    }
    return found->second.wrong < kWrongCodesAllowed;
}

void JoinGuard::NoteWrongCode(const std::string& address, uint64_t nowMs) {
    if (records_.size() >= kMaxRecords) {
        // Many addresses guessing: forget those whose wait is over, then the oldest tries.
        std::erase_if(records_, [&](const auto& entry) { return entry.second.waitUntilMs <= nowMs; });
        if (records_.size() >= kMaxRecords) {
            records_.erase(records_.begin());
        }
    }
    Record& record = records_[address];
    if (++record.wrong >= kWrongCodesAllowed) {
        record.waitUntilMs = nowMs + kWrongCodeWaitMs;
    }
}

void JoinGuard::NoteRightCode(const std::string& address) {
    records_.erase(address);
}

}  // namespace lobby
