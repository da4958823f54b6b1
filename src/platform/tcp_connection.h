// One TCP connection to a relay server: connecting by name, and sending and
// receiving without ever waiting longer than asked. A connection is a small
// non-negative number; -1 is none.
#pragma once
#include <cstddef>

enum tcp_connect_result : int {
    tcp_connected = 0,
    tcp_bad_host = 1,   // the name resolves to no address
    tcp_no_socket = 2,  // no socket could be made
    tcp_no_connect = 3, // every address refused or failed
};

// Resolves host (a name, a dotted IPv4 or an IPv6 address) and connects to
// port (1..65535) on the first address that answers. tcp_connected with the
// connection in *out; otherwise *out is -1. A port out of range is
// tcp_no_connect.
tcp_connect_result tcp_connect(const char* host, int port, int* out);

// Within microseconds (0: only a look): 1 when the connection takes bytes
// (writable) or has bytes or its end to read (readable), 0 when not yet, -1
// when it cannot be asked.
int tcp_wait_writable(int connection, int microseconds);
int tcp_wait_readable(int connection, int microseconds);

// Sends at most n bytes without waiting: the count sent (1..n); 0 when the
// connection takes nothing now; -1 when it failed or was closed by the peer.
// A closed peer never raises a signal.
long tcp_send(int connection, const void* data, size_t n);
// Receives at most n bytes without waiting: the count (1..n); 0 when the peer
// closed the connection; -1 when it failed or nothing is there yet.
long tcp_receive(int connection, void* buffer, size_t n);

// Closes the connection; -1 does nothing.
void tcp_close(int connection);
