// One road's world: a private X server with a real window manager on it (openbox, as on a user's
// desktop), the simulated recorder on a port of its own and the real client binary, with a work folder
// for the client's home, the recorder's store and the pictures. The road drives the client only as a
// user does: the X server's pointer and keyboard, and the manager's close.
#pragma once

#include "tests/e2e/FormLayout.h"
#include "tests/e2e/RootPicture.h"
#include "tests/e2e/Screen.h"
#include "tests/support/Display.h"
#include "tests/support/XHand.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

struct SessionOptions {
    bool recorder = true;
    std::vector<std::string> recorderArgs{}; // beyond --port 0, --store, --standard pal and --log
    int languageId = 1033;
    testing_support::EnvList clientEnv{}; // added to the client's environment
    bool control = false;                 // the recorder takes control lines (Session::Control)
    // The command that starts the client; empty: the build's client/harbek. Its environment is the one
    // above all the same.
    std::vector<std::string> client{};
};

struct Window {
    std::string id;
    Box box; // the client area on the screen, inside the manager's frame
};

class Session {
public:
    explicit Session(std::string road);
    ~Session();

    // Starts the display, the recorder and the client, and waits for the main window.
    void Start(const SessionOptions& options = {});
    // Ends the client (the process is asked to stop) and starts it again on the same home folder.
    void RestartClient();
    // Waits up to `ms` for the client to end by itself; its exit status, or -1 while it runs on.
    int WaitClientEnd(int ms);
    // The client as started: its program, its environment and its process; and the X display.
    std::string ClientProgram() const { return binary_ + "/client/harbek"; }
    const testing_support::EnvList& ClientEnvironment() const { return clientEnv_; }
    pid_t ClientPid() const { return client_.Pid(); }
    std::string DisplayName() const { return x_.Display(); }

    const std::string& Work() const { return work_; }
    // The X display of the road, for input the session has no call for.
    const std::string& Display() const { return x_.Display(); }
    std::string Home() const { return work_ + "/home"; }
    std::string Store() const { return work_ + "/store"; }
    int RecorderPort() const { return port_; }
    // What the recorder received, one line per packet or upload.
    std::string RecorderLog() const;
    // A control line to the recorder ("drop", "mute", ...); the session was started with `control`.
    void Control(const std::string& line);
    // The client's debug trace so far.
    std::string Trace() const;
    // Waits until the file is there and the client holds it open no longer; fails with `failure`.
    void WaitClosed(const std::string& path, const std::string& failure, int ms = 15000);

    // ---- windows ----
    std::optional<Window> FindWindow(const std::string& title);
    // Every shown window of this title.
    std::vector<Window> FindWindows(const std::string& title);
    // Waits until a window of the title shows and stands where the manager and the client put it (the
    // same place at two looks in a row); fails naming the windows shown otherwise. What it draws is the
    // caller's to wait for.
    Window WaitWindow(const std::string& title, int ms = 15000);
    // Waits until the keyboard's focus is in `window`, as a hand waits for a window to take its keys;
    // fails when it does not come.
    void WaitKeyboard(const Window& window, int ms = 10000);
    bool WaitGone(const std::string& title, int ms = 15000);
    // The same for that one window.
    bool WaitGone(const Window& window, int ms = 15000);
    std::vector<std::string> VisibleTitles();

    // The client's popup menus and completion lists: windows of their own with the program's name.
    bool MenuShown();
    // Waits until the window manager has put up or taken down every window the client showed or hid so
    // far: what shows now is what the client shows.
    void ManagerCaughtUp();
    // Waits until the client has taken in every press and key given so far (a handler it runs may go on).
    void ClientCaughtUp();

    // ---- input ----
    // Each press has been taken in by the client (through the window manager, which holds it until it has
    // given the focus) before the call returns; what it brings is the caller's to wait for. A press of the
    // same button where the last one was comes after the double-click time, so that it is a press of its own.
    void Click(int x, int y, int button = 1);
    void Click(const Window& window, int x, int y, int button = 1);
    // The button held down for `holdMs` at the point, as a hand presses, then let go.
    void Press(int x, int y, int holdMs = 150, int button = 1);
    // Pressed at one point, moved in `steps` to the other, a moment apart, and let go there.
    void Drag(int x0, int y0, int x1, int y1, int steps);
    // The pointer moved to the point, no button pressed.
    void MoveMouse(int x, int y);
    // The centre of the control of the window's form definition.
    void ClickControl(const Window& window, const FormLayout& form, const std::string& control,
                      int button = 1);
    // The window manager's close, as a hand gives it: a click on the close button the manager draws at
    // the right end of the window's title bar, or Alt+F4 to the window, once it has the keyboard, where it
    // has no title bar. Fails when the manager offers no close for the window.
    void CloseByManager(const Window& window);
    // X key names: "Return", "ctrl+a", "Escape", ... Modifiers are held around the key as a hand
    // holds them. The client's own shortcuts read the keyboard's state when they handle the key: for them
    // `handled` tells when that has happened, and the modifiers are held until then (false when it does
    // not within 15 s).
    bool Key(const std::string& keys, const std::function<bool()>& handled = {});
    void Type(const std::string& text);

    // ---- screen ----
    // The whole display now; kept in the work folder under the name, and the last one is what a
    // failing road leaves for the reader.
    Shot Take(const std::string& name);

    // The box's pictures once they stand: two looks `apartMs` apart that agree; fails with `failure`
    // when they do not within `ms`.
    Shot Settled(Box box, const std::string& failure, int apartMs = 150, int ms = 20000);
    // The screen once `fault` finds none in it (it returns what is wrong, empty for nothing); fails with
    // the fault last found when that does not come within `ms`.
    Shot Looks(const std::string& name, const std::function<std::string(const Shot&)>& fault, int ms = 10000);

    // ---- waiting ----
    // Polls the condition every 100 ms; false when the time ran out.
    static bool WaitFor(const std::function<bool()>& condition, int ms);
    // The same for what must come: fails with `failure` when the time runs out.
    static void WaitFor(const std::function<bool()>& condition, int ms, const std::string& failure);
    // Time itself, where it is what a road does: a button held, a span in which nothing may change.
    static void Pause(int ms);

    // Leaves what went wrong, the last picture (as PNG), the client's trace and the recorder's log
    // under build/e2e-failures/<road>/ and names the folder.
    std::string KeepForReader(const std::string& failure);
    // Removes the work folder of a road that went well.
    void Discard();

private:
    void StartClient();
    RootPicture& Screen();
    testing_support::XHand& Hands();

    std::string road_;
    std::string work_;
    std::string binary_;
    testing_support::XvfbServer x_;
    testing_support::OpenboxManager manager_;
    // Opened at the first look at the screen and the first input, closed before the server goes.
    std::unique_ptr<RootPicture> screen_;
    std::unique_ptr<testing_support::XHand> hand_;
    testing_support::ChildProcess recorder_;
    testing_support::ChildProcess client_;
    testing_support::EnvList clientEnv_;
    std::vector<std::string> clientCommand_;
    int port_ = 0;
    unsigned long main_ = 0; // the client's main window
    int control_ = -1;       // the write end of the recorder's control lines
    int shots_ = 0;
    std::string lastShot_;
    // The last press, for the double-click time.
    struct LastPress {
        int x = -1000, y = -1000, button = 0;
        std::chrono::steady_clock::time_point at{};
    } lastPress_;
    void ApartFromLastPress(int x, int y, int button);
    void PassedOn();
};

// Fails with a message naming what did not happen.
[[noreturn]] void Fail(const std::string& what);

} // namespace e2e
