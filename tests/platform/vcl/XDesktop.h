// What a window manager shows of the windows on a display, read over an X connection of the test's own:
// the stacking, each window's states, owner, place and frame, the work area; and windows of another
// program made by the test (a plain window, a panel that takes a strip of the screen). Apart from the
// forms: the X headers define words they use.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct XRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const XRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const XRect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

class XDesktop {
public:
    explicit XDesktop(const std::string& display);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;
    // False when the display could not be opened.
    bool Up() const;

    // The managed windows, bottom first.
    std::vector<unsigned long> Stacking();
    // The managed window of that title, or 0.
    unsigned long Find(const std::string& title);
    // The window the manager has made the active one, or 0.
    unsigned long Active();
    // Mapped, and every window it lies in too.
    bool Viewable(unsigned long window);
    // The names of the window's _NET_WM_STATE atoms.
    std::vector<std::string> States(unsigned long window);
    // The window it is transient for, or 0.
    unsigned long TransientFor(unsigned long window);
    // Where the window's own area lies on the screen, and with the manager's frame around it.
    XRect Client(unsigned long window);
    XRect Frame(unsigned long window);
    // A window a program moved to a point, once the manager has put it there: its frame's corner, or its
    // own area's where the program did not know the frame yet when it asked.
    bool PlacedAt(unsigned long window, int x, int y);
    // The manager's work area (_NET_WORKAREA of the first desktop).
    XRect WorkArea();

    // A window of another program: plain, titled, mapped. It stays until the desktop object goes.
    unsigned long MakeWindow(const std::string& title, XRect at);
    // A panel along the top of the screen that keeps `height` pixels out of the work area.
    unsigned long MakeTopPanel(int height);
    // Asks the manager to make the window the active one, as a task bar does.
    void Activate(unsigned long window);

private:
    struct TX;
    std::unique_ptr<TX> x_;
};

} // namespace testing_support
