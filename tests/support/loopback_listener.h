// A TCP listener on the loopback interface, on a port of its own: the far end
// of a relay connection in a test (a receiver for a broadcast, a server for a
// watch).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

struct loopback_listener {
    int listener = -1;
    int port = 0;
    sockaddr_storage address{};
    socklen_t address_length = 0;

    explicit loopback_listener(int family = AF_INET) {
        listener = socket(family, SOCK_STREAM, 0);
        if (listener < 0) return;
        sockaddr_storage& a = address;
        socklen_t& length = address_length;
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *v4;
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof *v6;
        }
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), length) != 0 || listen(listener, 1) != 0) {
            close(listener);
            listener = -1;
            return;
        }
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&a)->sin_port
                                       : reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    }
    ~loopback_listener() {
        if (listener >= 0) close(listener);
    }
    loopback_listener(const loopback_listener&) = delete;
    loopback_listener& operator=(const loopback_listener&) = delete;

    int take() const { return accept(listener, nullptr, nullptr); }
    // A connection to the listener from this process (take() gives its other
    // end); -1 when none could be made.
    int connect_here() const {
        const int fd = socket(address.ss_family, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), address_length) == 0) return fd;
        close(fd);
        return -1;
    }
};
