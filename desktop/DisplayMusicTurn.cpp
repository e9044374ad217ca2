#include "desktop/DisplayMusicTurn.h"

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace tavorine {

namespace {

// A selection lives on one X server, so the name needs no display number.
constexpr const char* kSelection = "_TAVORINE_MUSIC";

}  // namespace

DisplayMusicTurn::DisplayMusicTurn(MusicDevice& device) : device_(device) {}

DisplayMusicTurn::~DisplayMusicTurn()
{
    if (connection_)
        xcb_disconnect(connection_);
}

int DisplayMusicTurn::mode()
{
    return haveTurn() ? device_.mode() : kPlaying;
}

// Asked for only once music is wanted: a show without music never connects.
void DisplayMusicTurn::connect()
{
    connected_ = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    const xcb_window_t root = screens.data->root;
    const xcb_intern_atom_cookie_t atom = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(kSelection)), kSelection);
    window_ = xcb_generate_id(connection);
    // An input-only window that is never shown, to own the selection.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, atom, nullptr);
    if (!reply) {
        xcb_disconnect(connection);
        return;
    }
    selection_ = reply->atom;
    std::free(reply);
    connection_ = connection;
}

bool DisplayMusicTurn::haveTurn()
{
    if (turn_)
        return true;
    if (!connected_)
        connect();
    if (!connection_ || xcb_connection_has_error(connection_))
        return turn_ = true;
    // Looked at and taken under a grab: two shows that find the turn free
    // at once cannot both take it.
    xcb_grab_server(connection_);
    const xcb_get_selection_owner_cookie_t asked = xcb_get_selection_owner(connection_, selection_);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection_, asked, nullptr);
    const bool free = owner && owner->owner == XCB_NONE;
    std::free(owner);
    if (free)
        xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
    xcb_ungrab_server(connection_);
    const xcb_get_selection_owner_cookie_t check = xcb_get_selection_owner(connection_, selection_);
    owner = xcb_get_selection_owner_reply(connection_, check, nullptr);
    turn_ = owner && owner->owner == window_;
    std::free(owner);
    return turn_;
}

}  // namespace tavorine
