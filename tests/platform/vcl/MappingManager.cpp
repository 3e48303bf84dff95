/*
 * Acts as a minimal window manager. The constructor takes the root's substructure redirect and
 * starts a thread running Serve, which queues each map request with its arrival time, grants
 * configure requests at once, and maps each queued window once its hold has passed. The destructor
 * stops and joins that thread before closing the display it uses.
 */
#include "tests/platform/vcl/MappingManager.h"

#include <chrono>
#include <utility>
#include <vector>

#include <poll.h>

#include <X11/Xlib.h>

namespace testing_support {

using Clock = std::chrono::steady_clock;

struct MappingManager::TX {
    Display* display = nullptr;
};

MappingManager::MappingManager(int holdMs) : holdMs_(holdMs), x_(std::make_unique<TX>()) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) return;
    // Only one client of a server may take these: the manager's.
    XSelectInput(x_->display, DefaultRootWindow(x_->display), SubstructureRedirectMask);
    // The selection reaches the server before the thread starts reading.
    XSync(x_->display, 0);
    thread_ = std::thread([this] { Serve(); });
}

MappingManager::~MappingManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (x_->display) XCloseDisplay(x_->display);
}

bool MappingManager::Up() const {
    return x_->display != nullptr;
}

void MappingManager::Serve() {
    Display* display = x_->display;
    std::vector<std::pair<Window, Clock::time_point>> waiting;
    while (!stop_) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapRequest) waiting.emplace_back(e.xmaprequest.window, Clock::now());
            if (e.type == ConfigureRequest) {
                const XConfigureRequestEvent& r = e.xconfigurerequest;
                XWindowChanges c{};
                c.x = r.x;
                c.y = r.y;
                c.width = r.width;
                c.height = r.height;
                // Only position and size are granted; stacking and border changes in the request
                // are dropped.
                XConfigureWindow(display, r.window,
                                 static_cast<unsigned>(r.value_mask & (CWX | CWY | CWWidth | CWHeight)), &c);
            }
        }
        // A negative hold never maps. With 300, a request at t is mapped on the first pass at or
        // after t+300 ms.
        for (auto it = waiting.begin(); holdMs_ >= 0 && it != waiting.end();) {
            if (Clock::now() - it->second < std::chrono::milliseconds(holdMs_)) {
                ++it;
                continue;
            }
            XMapWindow(display, it->first);
            it = waiting.erase(it);
        }
        XFlush(display);
        // Wakes on new events or after 10 ms, so holds expire and stop_ is seen.
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        ::poll(&p, 1, 10);
    }
}

} // namespace testing_support
