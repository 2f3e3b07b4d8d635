#pragma once
// What a relay server (Ravelin --relay) and the Ravelins that meet through it say before the relay
// joins two of their connections into one. Hosts and joiners both connect out to the relay, so a
// host behind a home router needs no open port.
//
// Every connection starts with a hello: "BRRL", the protocol version (u8), the role (u8) and the
// match id (32 bytes); an accept hello adds the token (16 bytes) of the joiner it takes.
//   host    the hosting Ravelin's standing connection for one match: the relay tells it of every
//           joiner that arrives, and both ping each other while nothing else happens
//   joiner  a joining Ravelin asks for the match's host; once the host has accepted, the relay
//           splices the two connections and the link between the Ravelins (key exchange, sealed
//           frames) runs through it unchanged
//   accept  a fresh connection from the host that takes one waiting joiner by its token
// The relay answers with notices: a kind (u8), a payload length (u8) and the payload.
//   ready    the hello is taken (host: registered; joiner, accept: the splice starts after it)
//   joiner   to the host: a joiner waits; its token, then its address as text
//   ping     either way on the host's connection, empty: it is still there
//   refused  the text says why; the relay closes the connection
//
// The match id is derived from the join code with a slow, memory-hard hash (Argon2id), so the relay
// never sees the code, and its operator must spend that hash on every guess of it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lobby {

inline constexpr int kDefaultRelayPort = 47616;
inline constexpr size_t kMatchIdSize = 32;
inline constexpr size_t kRelayTokenSize = 16;
inline constexpr size_t kRelayHelloHeadSize = 6;  // magic, version, role
inline constexpr size_t kRelayNoticeHeadSize = 2;
inline constexpr size_t kMaxRelayNoticePayload = 255;

using MatchId = std::array<uint8_t, kMatchIdSize>;
using RelayToken = std::array<uint8_t, kRelayTokenSize>;

enum class RelayRole : uint8_t { kHost = 1, kJoiner = 2, kAccept = 3 };
enum class RelayNotice : uint8_t { kReady = 1, kJoiner = 2, kPing = 3, kRefused = 4 };

struct RelayHello {
    RelayRole role = RelayRole::kJoiner;
    MatchId match{};
    RelayToken token{};  // kAccept only
};

// The match id of a join code; false when the hash could not be computed (out of memory).
bool DeriveMatchId(const std::string& code, MatchId& out);

std::vector<uint8_t> EncodeRelayHello(const RelayHello& hello);

enum class RelayHelloFault { kNone, kMagic, kVersion, kRole };
// Reads the first kRelayHelloHeadSize bytes of a hello.
RelayHelloFault ReadRelayHelloHead(const uint8_t* head, RelayRole& role);
// How many bytes follow the head for this role.
size_t RelayHelloBodySize(RelayRole role);
// Fills match (and token) from the body that follows the head.
void ReadRelayHelloBody(const uint8_t* body, RelayHello& hello);
const char* RelayHelloFaultText(RelayHelloFault fault);

// A notice as it goes on the wire; the payload is cut to kMaxRelayNoticePayload.
std::vector<uint8_t> EncodeRelayNotice(RelayNotice kind, const std::string& payload = std::string());
// The kind of a notice head, false for an unknown kind.
bool ReadRelayNoticeHead(const uint8_t* head, RelayNotice& kind, size_t& length);

// The joiner notice's payload, and its reading (false unless it holds a token).
std::string JoinerNoticePayload(const RelayToken& token, const std::string& address);
bool ReadJoinerNotice(const std::string& payload, RelayToken& token, std::string& address);

}  // namespace lobby
