// Plays a screen-saver host for the end-to-end tests: makes a plain
// grey window WIDTHxHEIGHT at LEFT,TOP on the root window, maps it, prints
// its number once it is on screen and then waits to be killed, which
// destroys the window with it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT LEFT TOP\n", argv[0]);
        return 2;
    }
    const auto number = [&](int i) { return static_cast<std::uint16_t>(std::atoi(argv[i])); };
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("host_window: no X display\n", stderr);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {0x404040, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(number(3)),
                      static_cast<std::int16_t>(number(4)), number(1), number(2), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    bool told = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if (!told && (event->response_type & 0x7f) == XCB_EXPOSE) {
            std::printf("0x%x\n", window);
            std::fflush(stdout);
            told = true;
        }
        std::free(event);
    }
    return 0;
}
