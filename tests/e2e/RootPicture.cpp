/*
 * Reads an X display over one connection opened in the constructor and closed in the destructor.
 * Ppm copies the root window's pixels into a P6 picture, Windows walks the window tree for
 * viewable titled windows, and HasFocus and FrameOf read the focus and the manager's properties of
 * one window. ManagerCaughtUp and ClientCaughtUp each send one request and then poll until its
 * answer shows up. The first uses a hidden 1x1 probe window kept in probe_ until destruction; the
 * second numbers its pings in pings_ so that only the answer to the latest one counts.
 */
#include "tests/e2e/RootPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// Xlib's own handler ends the process on any error; a failed read is told by its result instead.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The 8 bits of a channel of the pixel, from the visual's mask of it.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask, a visual with no such channel, gives 0 and also keeps the shift loop below from
    // running forever.
    if (mask == 0) return 0;
    // The shift finds the mask's lowest set bit; e.g. mask 0xF800 gives shift 11 and max 31, so a
    // channel value of 31 scales to 255 and 16 to 131.
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

RootPicture::RootPicture(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw std::runtime_error("cannot open the display " + display);
    // The handler is process-wide, so from here on Xlib errors on any connection are dropped and
    // each caller must check its call's result.
    XSetErrorHandler(IgnoreError);
}

RootPicture::~RootPicture() {
    // The probe exists only once ManagerCaughtUp has run, and it must go before the connection
    // that owns it is closed.
    if (probe_ != 0) XDestroyWindow(display_, probe_);
    XCloseDisplay(display_);
}

std::string RootPicture::Ppm() {
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes a{};
    // The root's attributes give the size of the picture, and the whole root is then read in one
    // XGetImage.
    if (XGetWindowAttributes(display_, root, &a) == 0) throw std::runtime_error("the root window is gone");
    const auto destroy = [](XImage* i) { XDestroyImage(i); };
    // Held by the unique_ptr, the image is destroyed whichever way the function leaves.
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display_, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                  AllPlanes, ZPixmap),
        destroy);
    if (!image) throw std::runtime_error("the screen cannot be read");
    // The header is P6, width, height and maxval 255, each followed by one whitespace byte, as
    // Shot::FromPpm reads it; e.g. 1024x768 is followed by 2359296 pixel bytes.
    std::string ppm = "P6\n" + std::to_string(a.width) + " " + std::to_string(a.height) + "\n255\n";
    ppm.reserve(ppm.size() + static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            // XGetPixel copes with the image's depth and byte order; the visual's masks then split
            // the value into red, green and blue, each scaled to 0..255.
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            ppm += static_cast<char>(Channel(pixel, image->red_mask));
            ppm += static_cast<char>(Channel(pixel, image->green_mask));
            ppm += static_cast<char>(Channel(pixel, image->blue_mask));
        }
    return ppm;
}

namespace {

// The window's title as the window manager reads it: _NET_WM_NAME, else WM_NAME.
std::string Title(Display* display, ::Window window) {
    // Only a UTF8_STRING _NET_WM_NAME counts; a property of another type leaves the title empty
    // and falls through to WM_NAME. At most 4096 32-bit units are read.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &items, &left,
                           &data) == Success &&
        type == utf8 && format == 8 && data != nullptr)
        title.assign(reinterpret_cast<const char*>(data), items);
    // The buffer is freed even when the type check failed.
    if (data != nullptr) XFree(data);
    if (!title.empty()) return title;
    XTextProperty text{};
    if (XGetWMName(display, window, &text) != 0 && text.value != nullptr) {
        char** list = nullptr;
        int count = 0;
        // A result at or above Success also takes conversions with some unconvertible characters;
        // only the first string of the list becomes the title.
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && count > 0 && list)
            title = list[0];
        if (list != nullptr) XFreeStringList(list);
        XFree(text.value);
    }
    return title;
}

// A property of 32-bit items of the type; empty when the window has none.
std::vector<unsigned long> Longs(Display* display, ::Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // At most 64 items are read; for format 32 Xlib returns each item as a long, hence the
    // unsigned long view of the buffer.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type, &actual,
                           &format, &items, &left, &data) == Success &&
        actual == type && format == 32 && data != nullptr) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        out.assign(values, values + items);
    }
    if (data != nullptr) XFree(data);
    return out;
}

// The window manager's own window (_NET_SUPPORTING_WM_CHECK on the root), which carries the manager's
// name but shows nothing; 0 without a manager.
::Window ManagerWindow(Display* display) {
    const std::vector<unsigned long> check =
        Longs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // Only the property's first item is taken as the manager's window.
    return check.empty() ? 0 : check.front();
}

// A tooltip: the toolkit's hint under the pointer, which a user does not deal with as a window.
bool Tooltip(Display* display, ::Window window) {
    // A window with several types counts as a tooltip when any of them is the tooltip type.
    const std::vector<unsigned long> types = Longs(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return std::find(types.begin(), types.end(),
                     XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False)) != types.end();
}

// Appends the qualifying children of parent in XQueryTree's bottom-to-top order, then recurses
// into each child's subtree in that same order, so grandchildren follow all of their parent's
// siblings.
void Collect(Display* display, ::Window parent, ::Window skip, std::vector<RootPicture::Shown>& out,
             int depth) {
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Past depth 32, or when the window vanished before the query, this branch ends quietly.
    if (depth > 32 || XQueryTree(display, parent, &root, &up, &children, &count) == 0) return;
    // Children are copied out so the Xlib list can be freed before the recursive calls.
    const std::vector<::Window> level(children, children + count);
    if (children != nullptr) XFree(children);
    for (const ::Window w : level) {
        XWindowAttributes a{};
        // Skipped, unmapped and unviewable windows stay out of the list, but the second loop still
        // descends into them.
        if (w == skip || XGetWindowAttributes(display, w, &a) == 0 || a.map_state != IsViewable) continue;
        std::string title = Title(display, w);
        if (title.empty() || Tooltip(display, w)) continue;
        int x = 0, y = 0;
        ::Window child = 0;
        // x and y are the window's origin in root coordinates rather than relative to its parent,
        // which may be a frame.
        if (!XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child)) continue;
        out.push_back({w, std::move(title), x, y, a.width, a.height});
    }
    for (const ::Window w : level)
        Collect(display, w, skip, out, depth + 1);
}

} // namespace

std::vector<RootPicture::Shown> RootPicture::Windows() {
    std::vector<Shown> out;
    // The manager's check window is the one window passed as skip.
    Collect(display_, DefaultRootWindow(display_), ManagerWindow(display_), out, 0);
    return out;
}

bool RootPicture::HasFocus(unsigned long id) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    const ::Window root = DefaultRootWindow(display_);
    // Climbs from the focus window through its parents until it meets id; None, PointerRoot and
    // the root itself end the climb, which is capped at 32 steps.
    for (int depth = 0; depth < 32 && focus != None && focus != PointerRoot && focus != root; ++depth) {
        if (focus == id) return true;
        ::Window top = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        // A window that vanishes mid-climb counts as not focused.
        if (XQueryTree(display_, focus, &top, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        focus = parent;
    }
    return false;
}

RootPicture::Frame RootPicture::FrameOf(unsigned long id) {
    Frame frame;
    const std::vector<unsigned long> extents = Longs(display_, id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Anything other than exactly four cardinals, in the order left, right, top, bottom, leaves
    // the frame at zero.
    if (extents.size() == 4) {
        frame.left = static_cast<int>(extents[0]);
        frame.right = static_cast<int>(extents[1]);
        frame.top = static_cast<int>(extents[2]);
        frame.bottom = static_cast<int>(extents[3]);
    }
    const unsigned long close = XInternAtom(display_, "_NET_WM_ACTION_CLOSE", False);
    for (const unsigned long action : Longs(display_, id, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
        frame.closable = frame.closable || action == close;
    return frame;
}

bool RootPicture::ManagerCaughtUp(int ms) {
    const ::Window root = DefaultRootWindow(display_);
    const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    // Created once, off-screen at -10,-10 and never mapped; later calls reuse it.
    if (probe_ == 0) probe_ = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
    // Deleting the old extents first means only a fresh answer to this request can end the wait.
    XDeleteProperty(display_, probe_, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe_;
    request.xclient.message_type = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Sent to the root with the redirect masks so that it reaches whoever selects
    // SubstructureRedirect there; XSync flushes it before polling starts.
    XSendEvent(display_, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XSync(display_, False);
    // Checks every 5 ms; e.g. ms 100 gives 21 checks and at most 105 ms of sleep.
    for (int waited = 0; waited <= ms; waited += 5) {
        if (Longs(display_, probe_, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool RootPicture::ClientCaughtUp(unsigned long id, int ms) {
    const ::Window root = DefaultRootWindow(display_);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    // The toolkit sends its answer to the root window for whoever watches its structure.
    XSelectInput(display_, root, StructureNotifyMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = id;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    // Each call bumps pings_ and sends it in the timestamp slot, so a late answer to an earlier
    // ping cannot end this wait.
    request.xclient.data.l[1] = ++pings_;
    request.xclient.data.l[2] = static_cast<long>(id);
    // With no event mask the message goes to the client that created id.
    XSendEvent(display_, id, False, NoEventMask, &request);
    XSync(display_, False);
    for (int waited = 0; waited <= ms; waited += 5) {
        // Every queued event is drained each round, and any that is not the matching answer is
        // thrown away.
        while (XPending(display_) > 0) {
            XEvent answer{};
            XNextEvent(display_, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == pings_)
                return true;
        }
        XWindowAttributes a{};
        // Checked only after draining, so an answer already queued is seen before a window that
        // has since gone.
        if (XGetWindowAttributes(display_, id, &a) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace e2e
