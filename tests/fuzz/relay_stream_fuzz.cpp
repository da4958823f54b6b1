// The relay receiver: the input is what a relay server sends, read by the
// watch loop from a connection that ends after it. Its first byte is the
// display delay in tenths of a second. Whatever arrives, the watch ends
// once the connection is gone and the frames received are drawn.
#include <sys/socket.h>
#include <unistd.h>

#include "frontend/movie_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/relay_view.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    relay_view::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What a socket pair holds without a reader.
    if (size == 0 || size > 65536) return 0;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
    int buffer = 1 << 18;
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    const ssize_t sent = write(pair[1], data + 1, size - 1);
    close(pair[1]);
    if (sent != ssize_t(size - 1) || reset_relay_queues() < 0) {
        close(pair[0]);
        return 0;
    }
    relay_delay = data[0];
    relay_socket = pair[0];
    relay_watching = 1;
    run_watch_loop();
    if (relay_watching || relay_socket != -1) __builtin_trap();
    relay_view::check_and_reset();
    return 0;
}
