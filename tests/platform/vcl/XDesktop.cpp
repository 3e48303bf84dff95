#include "tests/platform/vcl/XDesktop.h"

#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

struct XDesktop::TX {
    Display* display = nullptr;
    Window root = 0;
    std::vector<Window> made;

    Atom A(const char* name) const { return XInternAtom(display, name, False); }

    // A property's 32-bit items (longs on the client side).
    std::vector<unsigned long> Longs(Window window, const char* name, Atom type) const {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(display, window, A(name), 0, 4096, False, type, &actual, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            out.assign(items, items + count);
        }
        if (data != nullptr) XFree(data);
        return out;
    }

    std::string Title(Window window) const {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, A("_NET_WM_NAME"), 0, 1024, False, A("UTF8_STRING"), &actual,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data != nullptr) XFree(data);
        if (!title.empty()) return title;
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
        return title;
    }

    void SendToRoot(Window window, const char* message, std::vector<long> data) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = A(message);
        e.xclient.format = 32;
        for (std::size_t i = 0; i < data.size() && i < 5; ++i)
            e.xclient.data.l[i] = data[i];
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(display);
    }
};

XDesktop::XDesktop(const std::string& display) : x_(std::make_unique<TX>()) {
    // A window may go while it is read: that read finds nothing, and the test goes on.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    x_->display = XOpenDisplay(display.c_str());
    if (x_->display != nullptr) x_->root = DefaultRootWindow(x_->display);
}

XDesktop::~XDesktop() {
    if (x_->display == nullptr) return;
    for (Window w : x_->made)
        XDestroyWindow(x_->display, w);
    XCloseDisplay(x_->display);
}

bool XDesktop::Up() const {
    return x_->display != nullptr;
}

std::vector<unsigned long> XDesktop::Stacking() {
    return x_->Longs(x_->root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

unsigned long XDesktop::Find(const std::string& title) {
    for (unsigned long w : x_->Longs(x_->root, "_NET_CLIENT_LIST", XA_WINDOW))
        if (x_->Title(w) == title) return w;
    return 0;
}

unsigned long XDesktop::Active() {
    const std::vector<unsigned long> active = x_->Longs(x_->root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool XDesktop::Viewable(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(x_->display, window, &a) && a.map_state == IsViewable;
}

std::vector<std::string> XDesktop::States(unsigned long window) {
    std::vector<std::string> names;
    for (unsigned long atom : x_->Longs(window, "_NET_WM_STATE", XA_ATOM)) {
        char* name = XGetAtomName(x_->display, atom);
        names.emplace_back(name != nullptr ? name : "");
        if (name != nullptr) XFree(name);
    }
    return names;
}

unsigned long XDesktop::TransientFor(unsigned long window) {
    Window owner = 0;
    return XGetTransientForHint(x_->display, window, &owner) ? owner : 0;
}

XRect XDesktop::Client(unsigned long window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x_->display, window, &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(x_->display, window, x_->root, 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

XRect XDesktop::Frame(unsigned long window) {
    XRect r = Client(window);
    const std::vector<unsigned long> e = x_->Longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (e.size() != 4) return r;
    const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]);
    const int top = static_cast<int>(e[2]), bottom = static_cast<int>(e[3]);
    return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
}

bool XDesktop::PlacedAt(unsigned long window, int x, int y) {
    const XRect frame = Frame(window), client = Client(window);
    return (frame.x == x && frame.y == y) || (client.x == x && client.y == y);
}

XRect XDesktop::WorkArea() {
    const std::vector<unsigned long> a = x_->Longs(x_->root, "_NET_WORKAREA", XA_CARDINAL);
    if (a.size() < 4) return {};
    return {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
}

unsigned long XDesktop::MakeWindow(const std::string& title, XRect at) {
    Display* d = x_->display;
    const Window w =
        XCreateSimpleWindow(d, x_->root, at.x, at.y, static_cast<unsigned>(at.width),
                            static_cast<unsigned>(at.height), 0, 0, WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, w, title.c_str());
    // Placed where asked, as a program that gives its position.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = at.x;
    hints.y = at.y;
    hints.width = at.width;
    hints.height = at.height;
    XSetWMNormalHints(d, w, &hints);
    XMapWindow(d, w);
    XFlush(d);
    x_->made.push_back(w);
    return w;
}

unsigned long XDesktop::MakeTopPanel(int height) {
    Display* d = x_->display;
    const int width = DisplayWidth(d, DefaultScreen(d));
    const Window w =
        XCreateSimpleWindow(d, x_->root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            0, BlackPixel(d, DefaultScreen(d)));
    const Atom dock = x_->A("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(d, w, x_->A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's strip.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(d, w, x_->A("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(d, w, x_->A("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(d, w);
    XFlush(d);
    x_->made.push_back(w);
    return w;
}

void XDesktop::Activate(unsigned long window) {
    // Source 2: a pager or task bar, which the manager obeys.
    x_->SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

} // namespace testing_support
