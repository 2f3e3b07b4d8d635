#include "lobby/relay_protocol.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace lobby {

namespace {

constexpr char kMagic[4] = {'B', 'R', 'R', 'L'};
constexpr uint8_t kRelayProtocolVersion = 1;
// The salt is fixed: host and joiners know nothing else in common but the code. It still keeps
// tables made for other programs' hashes useless here.
constexpr char kMatchIdSalt[crypto_pwhash_SALTBYTES + 1] = "Brightlea relay!";
// About a tenth of a second and 32 MiB per guess: once per match for a player, and what a relay
// operator pays for every code he tries.
constexpr unsigned long long kMatchIdOps = 3;
constexpr size_t kMatchIdMemory = 32u << 20;

}  // namespace

bool DeriveMatchId(const std::string& code, MatchId& out) {
    static_assert(sizeof kMatchIdSalt - 1 == crypto_pwhash_SALTBYTES);
    return sodium_init() >= 0 && crypto_pwhash(out.data(), out.size(), code.data(), code.size(),
                                               reinterpret_cast<const uint8_t*>(kMatchIdSalt), kMatchIdOps,
                                               kMatchIdMemory, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

std::vector<uint8_t> EncodeRelayHello(const RelayHello& hello) {
    std::vector<uint8_t> bytes(kMagic, kMagic + 4);
    bytes.push_back(kRelayProtocolVersion);
    bytes.push_back(static_cast<uint8_t>(hello.role));
    bytes.insert(bytes.end(), hello.match.begin(), hello.match.end());
    if (hello.role == RelayRole::kAccept) {
        bytes.insert(bytes.end(), hello.token.begin(), hello.token.end());
    }
    return bytes;
}

RelayHelloFault ReadRelayHelloHead(const uint8_t* head, RelayRole& role) {
    if (std::memcmp(head, kMagic, 4) != 0) {
        return RelayHelloFault::kMagic;
    }
    if (head[4] != kRelayProtocolVersion) {
        return RelayHelloFault::kVersion;
    }
    if (head[5] < static_cast<uint8_t>(RelayRole::kHost) ||
        head[5] > static_cast<uint8_t>(RelayRole::kAccept)) {
        return RelayHelloFault::kRole;
    }
    role = static_cast<RelayRole>(head[5]);
    return RelayHelloFault::kNone;
}

size_t RelayHelloBodySize(RelayRole role) {
    return kMatchIdSize + (role == RelayRole::kAccept ? kRelayTokenSize : 0);
}

void ReadRelayHelloBody(const uint8_t* body, RelayHello& hello) {
    std::memcpy(hello.match.data(), body, kMatchIdSize);
    if (hello.role == RelayRole::kAccept) {
        std::memcpy(hello.token.data(), body + kMatchIdSize, kRelayTokenSize);
    }
}

const char* RelayHelloFaultText(RelayHelloFault fault) {
    switch (fault) {
        case RelayHelloFault::kMagic:
            return "not a relay hello";
        case RelayHelloFault::kVersion:
            return "another relay protocol version";
        case RelayHelloFault::kRole:
            return "an unknown role";
        case RelayHelloFault::kNone:
            break;
    }
    return "";
}

std::vector<uint8_t> EncodeRelayNotice(RelayNotice kind, const std::string& payload) {
    const size_t size = std::min(payload.size(), kMaxRelayNoticePayload);
    std::vector<uint8_t> bytes(kRelayNoticeHeadSize + size);
    bytes[0] = static_cast<uint8_t>(kind);
    bytes[1] = static_cast<uint8_t>(size);
    std::copy_n(payload.begin(), size, bytes.begin() + kRelayNoticeHeadSize);
    return bytes;
}

bool ReadRelayNoticeHead(const uint8_t* head, RelayNotice& kind, size_t& length) {
    if (head[0] < static_cast<uint8_t>(RelayNotice::kReady) ||
        head[0] > static_cast<uint8_t>(RelayNotice::kRefused)) {
        return false;
    }
    kind = static_cast<RelayNotice>(head[0]);
    length = head[1];
    return true;
}

std::string JoinerNoticePayload(const RelayToken& token, const std::string& address) {
    return std::string(token.begin(), token.end()) + address;
}

bool ReadJoinerNotice(const std::string& payload, RelayToken& token, std::string& address) {
    if (payload.size() < kRelayTokenSize) {
        return false;
    }
    std::memcpy(token.data(), payload.data(), kRelayTokenSize);
    address = payload.substr(kRelayTokenSize);
    return true;
}

}  // namespace lobby
