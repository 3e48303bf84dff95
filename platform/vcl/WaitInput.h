// While a wait pumps messages, the user's presses, keys and clicks must not run a handler nested inside
// it: the application's input filter refuses them, in one place. Its stated exceptions:
// - the controls a form keeps live (TForm::KeepInputWhileDisabled): the main window's power and close
//   buttons, which end any wait; a wait window's own controls would be kept the same way;
// - the window manager's close of the main window, which ends the program as the power button does;
// - a modal window opened meanwhile (a message box), and the toolkit's own dialogs and menus (a print
//   dialog opened on a form among them), which run loops of their own.
// The window manager's close of any other window is refused as a press is. A button or key pressed
// before the wait began is let go after it: its release, and the click it makes, come once it ends;
// the release of a refused press goes nowhere.
#pragma once

// Held by a wait for as long as it pumps; waits nest.
class TWaitInput {
public:
    TWaitInput();
    ~TWaitInput();
    TWaitInput(const TWaitInput&) = delete;
    TWaitInput& operator=(const TWaitInput&) = delete;
};

// A wait holds the input now.
bool WaitHoldsInput();
