#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <vector>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include "desktop/FrameRequests.h"
#include "desktop/XPixels.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;

// Frames written past the library, on a window of the test's own, which a
// second client moves. The library must go on numbering what it reads as
// the server does: a reply it numbers wrong is never found.
class FrameRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (xcb_connection_t** each : {&connection_, &other_}) {
            *each = xcb_connect(nullptr, nullptr);
            ASSERT_FALSE(xcb_connection_has_error(*each)) << "no X server";
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 64, 64, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(connection_, window_);
        // As the show's: its copies tell of nothing, so nothing comes back.
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        ASSERT_TRUE(answered());
        while (const auto event = xOwned(xcb_poll_for_event(connection_))) {
        }
    }

    void TearDown() override
    {
        requests_.reset();
        for (xcb_connection_t* each : {connection_, other_})
            if (each)
                xcb_disconnect(each);
    }

    // `frames` frames of `requests` requests each.
    void writeFrames(int frames, int requests)
    {
        const std::vector<xcb_rectangle_t> area{{1, 1, 8, 8}};
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < requests; ++i)
                if (i % 2)
                    requests_->fillRectangles(window_, gc_, area);
                else
                    requests_->copyArea(window_, window_, gc_, 0, 0, 2, 2, 16, 16);
            ASSERT_TRUE(requests_->write());
        }
    }

    // The second client moves the window, and the server has told this one
    // so by the time it returns.
    void moveWindow(std::uint32_t x)
    {
        const std::uint32_t at[] = {x, 0};
        xcb_configure_window(other_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        std::free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr));
    }

    // The moves this connection was told of, read as the show reads events.
    std::vector<int> movesRead()
    {
        std::vector<int> moves;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (moves.empty() && std::chrono::steady_clock::now() < deadline) {
            while (const auto event = xOwned(xcb_poll_for_event(connection_)))
                if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
                    moves.push_back(reinterpret_cast<const xcb_configure_notify_event_t&>(*event).x);
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (moves.empty())
                ::poll(&readable, 1, 100);
        }
        return moves;
    }

    // Whether a request of the library's own is answered, within a time no
    // loaded machine takes.
    bool answered()
    {
        const unsigned int asked = xcb_get_input_focus(connection_).sequence;
        xcb_flush(connection_);
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(connection_, asked, &reply, &error)) {
                std::free(error);
                std::free(reply);
                return reply != nullptr;
            }
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, 100);
        }
        return false;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_connection_t* other_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::unique_ptr<FrameRequests> requests_;
};

TEST_F(FrameRequestsTest, theLibrarysOwnRequestsAreAnsweredBetweenFrames)
{
    requests_ = std::make_unique<FrameRequests>(connection_);
    writeFrames(3, 6);
    EXPECT_TRUE(answered());
    writeFrames(2, 6);
    EXPECT_TRUE(answered());
}

// More requests than the server's 16-bit numbers count, with nothing read
// in between, then an event.
TEST_F(FrameRequestsTest, aLongRunOfFramesLeavesTheNumberingWhole)
{
    requests_ = std::make_unique<FrameRequests>(connection_);
    writeFrames(100, 1000);
    moveWindow(30);
    writeFrames(1, 6);
    EXPECT_EQ(movesRead(), std::vector<int>{30});
    EXPECT_TRUE(answered());
}

// A frame larger than one request holds is cut into several.
TEST_F(FrameRequestsTest, aFillOfMoreRectanglesThanOneRequestHoldsIsCut)
{
    requests_ = std::make_unique<FrameRequests>(connection_);
    const std::size_t most = xcb_get_setup(connection_)->maximum_request_length;
    const std::vector<xcb_rectangle_t> areas(most, xcb_rectangle_t{0, 0, 1, 1});
    requests_->fillRectangles(window_, gc_, areas);
    ASSERT_TRUE(requests_->write());
    EXPECT_TRUE(answered());
    EXPECT_FALSE(xcb_connection_has_error(connection_));
    while (const auto event = xOwned(xcb_poll_for_event(connection_)))
        EXPECT_NE(event->response_type, 0) << "error " << int(reinterpret_cast<xcb_generic_error_t&>(*event).error_code);
}

}  // namespace
}  // namespace tavorine
