#include "lobby/relay_splice.h"

#include <chrono>

#include "lobby/steady_ms.h"

namespace lobby {

namespace {

constexpr auto kRateRetry = std::chrono::milliseconds(20);

}  // namespace

RelaySplice::RelaySplice(Tcp::socket a, Tcp::socket b, size_t bufferBytes,
                         std::shared_ptr<SpliceCounters> counters,
                         std::function<void(const std::string&)> onEnded)
    : a_(std::move(a)),
      b_(std::move(b)),
      aToB_(a_, b_),
      bToA_(b_, a_),
      bufferBytes_(bufferBytes),
      counters_(std::move(counters)),
      onEnded_(std::move(onEnded)) {}

void RelaySplice::Start(std::vector<uint8_t> firstToA, std::vector<uint8_t> firstToB) {
    lastMovedMs_ = SteadyMs();
    asio::error_code ec;
    a_.set_option(Tcp::no_delay(true), ec);  // the frames are small and wanted at once
    b_.set_option(Tcp::no_delay(true), ec);
    for (auto [direction, first] : {std::pair{&bToA_, &firstToA}, std::pair{&aToB_, &firstToB}}) {
        direction->buffer = std::move(*first);
        if (direction->buffer.empty()) {
            Read(*direction);
        } else {
            Write(*direction, direction->buffer.size());
        }
    }
}

void RelaySplice::Write(Direction& d, size_t size) {
    asio::async_write(d.to, asio::buffer(d.buffer.data(), size),
                      [self = shared_from_this(), &d](const asio::error_code& ec, size_t written) {
                          if (self->closed_) {
                              return;
                          }
                          if (ec) {
                              self->Close("a side was lost: " + ec.message());
                              return;
                          }
                          self->counters_->bytes += written;
                          self->lastMovedMs_ = SteadyMs();
                          self->Read(d);
                      });
}

void RelaySplice::Read(Direction& d) {
    if (closed_ || d.ended) {
        return;
    }
    const int allowed = PacketsAllowed(d.allowance, SteadyMs());
    asio::error_code ec;
    NoteHeldBack(d.allowance, allowed == 0 && d.from.available(ec) > 0);
    if (Floods(d.allowance)) {
        Close("flooding");
        return;
    }
    if (allowed == 0) {
        d.retry.expires_after(kRateRetry);
        d.retry.async_wait([self = shared_from_this(), &d](const asio::error_code& waited) {
            if (!waited) {
                self->Read(d);
            }
        });
        return;
    }
    d.buffer.resize(bufferBytes_);
    d.from.async_read_some(asio::buffer(d.buffer),
                           [self = shared_from_this(), &d](const asio::error_code& failed, size_t size) {
                               if (self->closed_) {
                                   return;
                               }
                               if (failed) {
                                   self->Ended(d);
                                   return;
                               }
                               ChargeAllowance(d.allowance, size);
                               ++self->counters_->chunks;
                               self->Write(d, size);
                           });
}

void RelaySplice::Ended(Direction& d) {
    d.ended = true;
    asio::error_code ec;
    d.to.shutdown(Tcp::socket::shutdown_send, ec);  // everything before it has been written
    if (aToB_.ended && bToA_.ended) {
        Close("both sides have ended");
    } else {
        halfEndedMs_ = SteadyMs();
    }
}

void RelaySplice::Close(const std::string& reason) {
    if (closed_) {
        return;
    }
    closed_ = true;
    asio::error_code ec;
    a_.close(ec);
    b_.close(ec);
    aToB_.retry.cancel();
    bToA_.retry.cancel();
    if (const auto onEnded = std::move(onEnded_)) {
        onEnded(reason);
    }
}

}  // namespace lobby
