/*
 * Opens a TCP stream by host name and moves bytes over it without blocking in the transfers. The
 * socket itself stays in blocking mode: each send and receive passes MSG_DONTWAIT instead, and a
 * caller that wants to wait does so beforehand through the two wait functions, which share one
 * poll helper.
 */
#include "platform/tcp_connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Waits are rounded up to whole milliseconds, so 1500 microseconds become 2 and a short wait does
// not turn into a mere look.
int wait_for(int connection, short events, int microseconds) {
    if (connection < 0) return -1;
    pollfd p{connection, events, 0};
    // poll counts in milliseconds: a wait below one still looks once.
    const int ms = microseconds <= 0 ? 0 : (microseconds + 999) / 1000;
    int r;
    do {
        r = poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (r == 0) return 0;
    // A hang-up or socket error still returns 1, leaving the next send or receive to report it.
    if (p.revents & POLLNVAL) return -1;
    return 1;
}

} // namespace

tcp_connect_result tcp_connect(const char* host, int port, int* out) {
    *out = -1;
    if (!host || !host[0]) return tcp_bad_host;
    if (port < 1 || port > 65535) return tcp_no_connect;
    char service[8];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, service, &hints, &found) != 0 || !found) return tcp_bad_host;

    // Stays tcp_no_socket only if no address yields a socket; one failed connect turns it into
    // tcp_no_connect.
    tcp_connect_result result = tcp_no_socket;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        int r;
        do {
            r = connect(s, a->ai_addr, a->ai_addrlen);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            *out = s;
            result = tcp_connected;
            break;
        }
        close(s);
        result = tcp_no_connect;
    }
    freeaddrinfo(found);
    return result;
}

int tcp_wait_writable(int connection, int microseconds) { return wait_for(connection, POLLOUT, microseconds); }

int tcp_wait_readable(int connection, int microseconds) { return wait_for(connection, POLLIN, microseconds); }

long tcp_send(int connection, const void* data, size_t n) {
    if (connection < 0) return -1;
    ssize_t r;
    do {
        r = send(connection, data, n, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    // A full send buffer is not a failure: 0 tells the caller to try again later.
    if (r < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    return r == 0 && n > 0 ? -1 : long(r);
}

long tcp_receive(int connection, void* buffer, size_t n) {
    if (connection < 0) return -1;
    ssize_t r;
    do {
        r = recv(connection, buffer, n, MSG_DONTWAIT);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : long(r);
}

void tcp_close(int connection) {
    if (connection >= 0) close(connection);
}
