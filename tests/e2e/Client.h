// The client's windows as a user meets them: where to click for the common steps (connecting, the
// mode tabs, the screens' popup menu, the search windows), and what the screens show.
#pragma once

#include "tests/e2e/FormLayout.h"
#include "tests/e2e/Session.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The synthetic cameras paint camera 1 red, 2 green, 3 blue and 4 yellow.
Tint CameraTint(int camera);

class Client {
public:
    // The client as started in this language (its language id).
    explicit Client(Session& session, int languageId = 1033) : s(session), language_(languageId) {}

    Session& s;
    const FormLayout main{"main.dfm"};

    Window Main() { return s.WaitWindow("Harbek"); }
    // The screen panel, a quarter of it (camera 1..4 in the four-screen layout), on the display.
    Box Screens();
    Box Quarter(int camera);
    // A label of a screen's panel (LabelCamera2, LabelGPSdata4, ...) in the four-screen layout, on the
    // display.
    Box QuadLabel(const std::string& name);
    // A control of the main window on the display.
    Box MainControl(const std::string& name);
    void ClickMain(const std::string& control, int button = 1);

    // The connect dialog filled in and confirmed; waits until the log-in is through and the link lamp
    // is green.
    void Connect(const std::string& password = "1234");
    // DISCONNECT; waits until the link is closed and the lamp is off.
    void Disconnect();
    // A mode tab (btnLocal_m, btnLive_m, btnSer_m); a question on the way is answered Yes. Waits until
    // the tab is the active one and the client is through with the change.
    void Mode(const std::string& tab);
    // The link lamp is green.
    bool LampOn();
    // A place in the client's trace, and whether the client is through with what it began since then:
    // every command it sent answered and no wait window up. A press while it waits would be refused.
    std::size_t Mark() const;
    bool Idle(std::size_t mark);
    void WaitIdle(std::size_t mark, const std::string& what);
    // The mode tab shows as the active one.
    bool ModeShown(const std::string& tab);
    // Waits until the main window has the place and size `want` (the display's in full mode); fails with
    // `what` otherwise.
    void WaitMainAt(Box want, const std::string& what);
    // Live view on in the live mode, and the first pictures in all four screens.
    void LiveOn();
    // Waits for the four cameras in their four screens; fails naming `what` otherwise.
    void WaitFourCameras(const std::string& what);

    // The screens' popup menu walked with the keyboard to the item (by its name in the main window's
    // form definition); a submenu's item after its parent.
    void ScreenMenu(std::initializer_list<std::string> path);
    // The setup menu, from the live mode's SETUP button (the recorder's setup files are fetched first).
    Window OpenSetupMenu();
    // A popup menu opened by the right button at the point, walked with the keyboard to the item (by
    // its name in the form definition); a submenu's item after its parent.
    void PopupAt(int x, int y, const FormLayout& form, std::initializer_list<std::string> path);
    // The chooser of files or folders: the path typed into its name field and taken with Enter.
    void Choose(const std::string& caption, const std::string& path);
    // Answers the message box of this caption with the key, once it has the keyboard; false when none
    // came within `ms`.
    bool Answer(const std::string& caption, const std::string& key = "Return", int ms = 3000);
    // A box with the caption of the window `under` over it (the setup pages' and PRINT's boxes take
    // their window's), once it has the keyboard; fails with `failure` when none comes.
    Window BoxOver(const std::string& caption, const Window& under, const std::string& failure);
    // The captions of the message boxes the client has put up since the mark, as its trace has them.
    std::vector<std::string> BoxesSince(std::size_t mark);

    // The remote search down to a minute that holds a recording, which then plays. Leaves the minute
    // table's place for a later right-click in `minuteCell`.
    void SearchDownToAMinute();
    // From the mode tabs: the search mode, the remote search down to a minute, its 114 seen, and the
    // minute playing on all four screens.
    void PlayAMinute();
    // The remote search's windows in turn, from the search mode: the medium chooser; on it the medium
    // (btnHDD, btnCF, btnSD), the search options under the same caption; on them ALL, the calendar.
    Window OpenMediumChooser();
    Window OpenSearchOptions(const std::string& medium = "btnHDD");
    Window OpenCalendar();
    // From the search mode: the calendar, a marked day; the hour table shows. Its window and the first
    // recorded hour cell are returned.
    Window OpenHourTable(Box& hourCell);
    // The same, then that hour; the minute table shows. Its window and the first recorded minute cell
    // are returned.
    Window OpenMinuteTable(Box& minuteCell);
    // The cell of the hour or minute table (`form`) selected and made the backup span, start and end,
    // through its right-button menu.
    void SpanTheCell(Box cell, const FormLayout& form);

    // A text of the language table the client shows, by its number.
    std::string Text(int id) const;

    // Runs the action and waits until the recorder has received one more command of this number;
    // fails naming the action otherwise.
    void ExpectCommand(int command, const std::function<void()>& action, const std::string& what,
                       int ms = 15000);
    // A key to the main window, once it has the keyboard again (a window that went gives it back
    // through the window manager).
    void MainKey(const std::string& keys);
    // A shortcut of the main window with modifiers ("shift+Right"), held until the recorder has received
    // one more command of this number: the client reads the modifiers as it handles the key.
    void Shortcut(const std::string& keys, int command, const std::string& what);
    // How many command packets of this number the recorder has received.
    int Commands(int command);
    bool WaitCommand(int command, int atLeast, int ms = 15000);

    // The screen once the pictures in the box differ from `last`'s: the next picture; fails when they
    // stand still.
    Shot NextPicture(const Shot& last, Box area);
    // The pictures: do the screens in the box change, and change again, within `ms`?
    bool Moving(Box area, int ms = 10000);
    // Do they come to rest within `settleMs` (a loaded client reads a click late) and stay so for `ms`?
    bool Still(Box area, int ms = 1200, int settleMs = 15000);

private:
    int language_;
    std::map<std::string, std::vector<Shot>> tabFrames_;
};

} // namespace e2e
