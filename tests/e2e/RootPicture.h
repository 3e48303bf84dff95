// The whole screen of an X display as a binary PPM picture, and the windows it shows, read over a
// connection of the test's own: what ImageMagick's import of the root window and xdotool's search give,
// without a program started for each look.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

class RootPicture {
public:
    // Throws when the display cannot be opened.
    explicit RootPicture(const std::string& display);
    ~RootPicture();
    RootPicture(const RootPicture&) = delete;
    RootPicture& operator=(const RootPicture&) = delete;

    // P6, maxval 255; throws when the screen cannot be read.
    std::string Ppm();

    struct Shown {
        unsigned long id;
        std::string title; // UTF-8
        int x, y, width, height;
    };
    // The viewable windows with a title, level by level from the root, each level bottom to top; not the
    // window manager's own window, which shows nothing, nor the toolkit's tooltips.
    std::vector<Shown> Windows();
    // Whether the keyboard's focus lies in the window `id` or one of its children.
    bool HasFocus(unsigned long id);

    // What the window manager put around the window `id`: the widths of its frame's sides
    // (_NET_FRAME_EXTENTS, all 0 while it has no frame), and whether the manager offers to close it
    // (_NET_WM_ALLOWED_ACTIONS).
    struct Frame {
        int left = 0, right = 0, top = 0, bottom = 0;
        bool closable = false;
    };
    Frame FrameOf(unsigned long id);

    // Waits until the window manager has handled what the X server gave it before the call (a window a
    // client mapped or unmapped): it answers a request for the frame of a window of this connection's
    // own in turn. False when it does not within `ms`.
    bool ManagerCaughtUp(int ms);
    // Waits until the client of the window `id` has taken in what the X server gave it before the call:
    // it answers the manager's ping (_NET_WM_PING) in turn. True at once when the window is gone; false
    // when no answer comes within `ms`.
    bool ClientCaughtUp(unsigned long id, int ms);

private:
    _XDisplay* display_;
    unsigned long probe_ = 0; // the window the manager is asked about, never mapped
    long pings_ = 0;          // the number of the last ping
};

} // namespace e2e
