#pragma once
// Two connections a relay joins byte for byte: what one side sends, the other receives, unread and
// unchanged. Each direction has one buffer of fixed size and reads again only once its last chunk
// is written, so a side that stops reading slows the other through TCP instead of filling the
// relay's memory. Each direction's bytes are limited in rate like a lobby client's packets
// (flow_control.h): a side that stays over the limit is cut. When one side ends, the other is told
// by the end of its stream once everything before it is written, and both are closed when the
// other side has ended too (or a few seconds later).

#include <asio.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/flow_control.h"

namespace lobby {

// Bytes and chunks forwarded by every splice of a relay.
struct SpliceCounters {
    uint64_t bytes = 0;
    uint64_t chunks = 0;
};

class RelaySplice : public std::enable_shared_from_this<RelaySplice> {
  public:
    using Tcp = asio::ip::tcp;
    // onEnded is called once, when both sockets are closed, with the reason the splice ended.
    RelaySplice(Tcp::socket a, Tcp::socket b, size_t bufferBytes, std::shared_ptr<SpliceCounters> counters,
                std::function<void(const std::string&)> onEnded);
    // Writes first to a and first to b (each may be empty), then forwards both ways.
    void Start(std::vector<uint8_t> firstToA, std::vector<uint8_t> firstToB);
    // Closes both sides at once.
    void Close(const std::string& reason);
    bool IsClosed() const { return closed_; }
    // Nothing went either way for idleMs.
    bool IdleSince(uint64_t nowMs, uint64_t idleMs) const { return nowMs - lastMovedMs_ > idleMs; }
    // One side ended longer ago than lingerMs and the other has not.
    bool LingeredPast(uint64_t nowMs, uint64_t lingerMs) const {
        return halfEndedMs_ != 0 && nowMs - halfEndedMs_ > lingerMs;
    }

  private:
    struct Direction {
        Direction(Tcp::socket& from, Tcp::socket& to) : from(from), to(to), retry(from.get_executor()) {}
        Tcp::socket& from;
        Tcp::socket& to;
        std::vector<uint8_t> buffer;
        SendAllowance allowance;
        asio::steady_timer retry;
        bool ended = false;
    };
    void Write(Direction& d, size_t size);
    void Read(Direction& d);
    void Ended(Direction& d);

    Tcp::socket a_;
    Tcp::socket b_;
    Direction aToB_;
    Direction bToA_;
    size_t bufferBytes_;
    std::shared_ptr<SpliceCounters> counters_;
    std::function<void(const std::string&)> onEnded_;
    uint64_t lastMovedMs_ = 0;
    uint64_t halfEndedMs_ = 0;
    bool closed_ = false;
};

}  // namespace lobby
