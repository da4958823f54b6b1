#include <gtest/gtest.h>

#include "platform/events.h"
#include "platform/headless/headless_platform.h"
#include "platform/window.h"

namespace {

// The test double keeps its windows within its display, as the desktop keeps
// them within the largest monitor: 255 x 255 cells of a 128-pixel font would
// otherwise be a surface of 4 GB.
TEST(HeadlessWindow, SurfacesKeepWithinTheDisplay) {
    headless_reset();
    const int huge = 255 * 128;
    platform_window* w = window_create(window_kind_main, "大", 0, 0, huge, huge, {});
    ASSERT_NE(w, nullptr);
    int width = 0, height = 0;
    window_client_size(w, &width, &height);
    EXPECT_EQ(width, headless_display_width);
    EXPECT_EQ(height, headless_display_height);
    EXPECT_EQ(w->pixels.size(), size_t(width) * size_t(height));

    window_set_client_size(w, huge, 300);
    window_client_size(w, &width, &height);
    EXPECT_EQ(width, headless_display_width);
    EXPECT_EQ(height, 300);
    headless_post_resize(w, 500, huge, window_state_restored);
    events_process_pending();
    window_client_size(w, &width, &height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, headless_display_height);
    EXPECT_EQ(w->pixels.size(), size_t(width) * size_t(height));
    window_destroy(w);

    // A test may give the display another size.
    headless_display_width = 640;
    headless_display_height = 480;
    w = window_create(window_kind_tool, "小", 0, 0, 800, 100, {});
    window_client_size(w, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 100);
    window_destroy(w);
    headless_reset();
    EXPECT_EQ(headless_display_width, 4096);
}

} // namespace
