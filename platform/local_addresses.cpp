#include "platform/local_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace platform {

std::vector<std::string> LocalAddresses() {
    std::vector<std::string> v4;
    std::vector<std::string> v6;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            v4.emplace_back(text);
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // Global unicast only (2000::/3): link-local and unique-local addresses reach no friend.
            if ((in6->sin6_addr.s6_addr[0] & 0xE0) == 0x20) {
                ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
                v6.emplace_back(text);
            }
        }
    }
    ::freeifaddrs(list);
    for (std::vector<std::string>* found : {&v4, &v6}) {
        std::sort(found->begin(), found->end());
        found->erase(std::unique(found->begin(), found->end()), found->end());
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

}  // namespace platform
