// Where the client's windows stand: the log panel and the play list beside the main window, clear of
// the screens and their texts, placed again when the window moves or changes its layout; and the first
// dialog after a drag of the main window, over the window's new place.
#include "tests/e2e/Roads.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace e2e {
namespace {

constexpr const char* kLogPanel = "Harbek Log";
constexpr const char* kPlayList = "PLAY LIST";

std::string Text(const Box& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h);
}

// The hand's drag by (dx, dy) in steps of a few pixels. The session's drag returns once the manager has
// taken the release: a press right after would otherwise go to the manager's move still under way.
void Drag(Session& s, int x, int y, int dx, int dy) {
    s.Drag(x, y, x + dx, y + dy, std::max(std::abs(dx), std::abs(dy)) / 6 + 1);
}

// Waits until the window of the title stands as wanted; fails with `what` and where it stands.
Window WaitPlaced(Session& s, const std::string& title, const std::function<bool(const Box&)>& wanted,
                  const std::string& what) {
    std::optional<Window> w;
    if (!Session::WaitFor([&] { return (w = s.FindWindow(title)) && wanted(w->box); }, 10000)) {
        s.Take("misplaced");
        Fail(what + (w ? ": it stands at " + Text(w->box) : ": it is not shown"));
    }
    return *w;
}

Window WaitPanelAt(Session& s, const Box& want, const std::string& what, const char* panel = kLogPanel) {
    return WaitPlaced(
        s, panel, [&](const Box& b) { return b == want; }, what + ", not at " + Text(want));
}

} // namespace

void LogPanelLeavesThePictureFree(Session& s) {
    s.Start();
    Client c(s);
    c.ClickMain("BtnLoglist");
    s.WaitWindow(kLogPanel);
    PlayTheNewestStoredHour(s, c);
    c.ScreenMenu({"MenuItemGPS", "MenuItemGPSON"});
    // The texts of screen 1 from their first character: the speed, the position and the camera's name.
    const Box gps = c.QuadLabel("LabelGPSdata1"), title = c.QuadLabel("LabelCamera1");
    const Box firstGps{gps.x, gps.y, 10, gps.h}, firstTitle{title.x, title.y, 10, title.h};
    if (!Session::WaitFor([&] { return s.Take("gps-on").Count(firstGps, Tint{Tint::Blue}) >= 8; }, 10000))
        Fail("the GPS text of screen 1 shows without its first character");
    if (s.Take("camera-title").Count(firstTitle, Tint{Tint::Blue}) < 8)
        Fail("the camera title of screen 1 shows without its first letter");
    const Window panel = s.WaitWindow(kLogPanel);
    if (panel.box.Meets(c.Screens())) Fail("the log panel at " + Text(panel.box) + " covers the screens");
}

void LogPanelFollowsTheMainWindow(Session& s) {
    s.Start({.recorderArgs = {"--standard", "ntsc"}});
    Client c(s);
    c.ClickMain("BtnLoglist");
    s.WaitWindow(kLogPanel);

    // The log-in to an NTSC recorder shrinks the window from 722 to 628 px: the panel stays clear of
    // the screens and of the search bar and transport under them.
    c.Connect();
    const Window main = WaitPlaced(
        s, "Harbek", [](const Box& b) { return b.h == 628; }, "the main window did not shrink");
    const Box screens{main.box.x + 22, main.box.y + 24, 691, 473},
        bar{main.box.x, main.box.y + 497, 726, 131};
    const Window panel = s.WaitWindow(kLogPanel);
    s.Take("logged-in");
    if (panel.box.Meets(screens) || panel.box.Meets(bar))
        Fail("after the log-in the log panel at " + Text(panel.box) +
             " covers the screens or the bar under them");

    // Dragged by its skin to the display's right edge, the window has room on its left: the panel
    // stands there, 28 px below the window's top.
    Drag(s, main.box.x + 400, main.box.y + 12, 1280 - main.box.Right(), 40);
    const Window moved = WaitPlaced(
        s, "Harbek", [](const Box& b) { return b.Right() == 1280; },
        "the drag did not take the window to the edge");
    const Box beside{moved.box.x - 280, moved.box.y + 28, 280, 599};
    WaitPanelAt(s, beside, "the log panel did not follow the window");
    s.Take("beside");

    // Full mode hides it; back in the window's own size it stands beside it again.
    s.Key("Return");
    if (!s.WaitGone(kLogPanel)) Fail("the log panel stayed over full mode");
    s.Key("Escape");
    WaitPanelAt(s, beside, "the log panel did not come back beside the window after full mode");
}

void PlayListFollowsTheMainWindow(Session& s) {
    s.Start();
    Client c(s);
    PlayTheNewestStoredHour(s, c);
    // Centred on this display the window has room on its left, where the play list stands.
    const Box main = c.Main().box;
    WaitPanelAt(s, Box{main.x - 178, main.y, 178, 599}, "the play list did not open left of the window",
                kPlayList);
    // Dragged left by its skin until the list has no room there: the list moves to the window's right,
    // clear of the screens' left edge, where the camera titles, the speed and the position begin.
    Drag(s, main.x + 400, main.y + 12, -150, 0);
    const Window moved = WaitPlaced(
        s, "Harbek", [&](const Box& b) { return b.x == main.x - 150 && b.y == main.y; },
        "the drag did not move the window by (-150, 0)");
    const Window list = WaitPanelAt(s, Box{moved.box.Right(), moved.box.y, 178, 599},
                                    "the play list did not follow the window", kPlayList);
    s.Take("play-list-moved");
    if (list.box.Meets(c.Screens())) Fail("the play list at " + Text(list.box) + " covers the screens");
}

void AboutAfterADragOpensOverTheWindow(Session& s) {
    s.Start({.recorder = false});
    Client c(s);
    const Box before = c.Main().box;
    Drag(s, before.x + 400, before.y + 12, -140, -100);
    const Box after =
        WaitPlaced(
            s, "Harbek", [&](const Box& b) { return b.x == before.x - 140 && b.y == before.y - 100; },
            "the drag did not move the window by (-140, -100)")
            .box;
    // At once, the hand straight from the skin to the button.
    const Box button = c.main.Bounds("BtnAbout");
    s.Press(after.x + button.x + button.w / 2, after.y + button.y + button.h / 2);
    const Window about = s.WaitWindow(c.Text(59967));
    s.Take("about-after-drag");
    // Centred on the window, give or take the title bar the manager puts above the box.
    const int dx = about.box.x + about.box.w / 2 - (after.x + after.w / 2),
              dy = about.box.y + about.box.h / 2 - (after.y + after.h / 2);
    if (std::abs(dx) > 16 || std::abs(dy) > 16)
        Fail("the About box at " + Text(about.box) + " is not centred on the window at " + Text(after));
}

} // namespace e2e
