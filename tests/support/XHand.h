// The pointer and the keyboard of an X display as a hand works them: input events made by the server's
// test extension over a connection of the test's own, so no program starts between a press and its
// release and a button is held as long as asked on a busy machine too. Each call returns once the server
// has handled its events, so the next one, and whatever the test looks at next, comes after them. The X
// headers stay out: they define words the forms use.
#pragma once

#include <string>

struct _XDisplay;

namespace testing_support {

class XHand {
public:
    // Throws when the display cannot be opened or has no test extension.
    explicit XHand(const std::string& display);
    ~XHand();
    XHand(const XHand&) = delete;
    XHand& operator=(const XHand&) = delete;

    void MoveTo(int x, int y);
    void Button(int button, bool down);
    // A key by its X name ("Return", "a", "F4", "Insert"; "ctrl", "shift" and "alt" for the left
    // modifiers), down or up. Throws for a name the keyboard has no key for.
    void Key(const std::string& name, bool down);
    // The text's characters typed, Shift held for those that need it. Throws for a character the
    // keyboard has no key for.
    void Type(const std::string& text);
    // Where the server has the pointer.
    void Pointer(int& x, int& y);

private:
    void PressKey(unsigned keycode, bool down);
    _XDisplay* display_;
};

} // namespace testing_support
