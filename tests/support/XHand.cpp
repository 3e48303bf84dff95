/*
 * Sends synthetic pointer and keyboard input to an X display through the XTest extension, over a
 * connection this object owns. Every input method ends with XSync, so the server has handled the
 * events before it returns. Key and Type turn names or characters into keysyms and then keycodes,
 * and Type adds Shift for second-level characters; Pointer asks the server where the pointer is.
 */
#include "tests/support/XHand.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <map>
#include <stdexcept>

namespace testing_support {

XHand::XHand(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // The constructor throws before the destructor could run, so the connection is closed here.
    if (display_ == nullptr) throw std::runtime_error("cannot open the display " + display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the display " + display + " has no test extension");
    }
}

XHand::~XHand() {
    XCloseDisplay(display_);
}

void XHand::MoveTo(int x, int y) {
    // Screen -1 moves on the pointer's current screen; CurrentTime sends the event without delay.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XHand::Button(int button, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XHand::PressKey(unsigned keycode, bool down) {
    XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XHand::Key(const std::string& name, bool down) {
    // Aliases for the left modifier keys.
    static const std::map<std::string, std::string> modifiers = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}};
    const auto modifier = modifiers.find(name);
    KeySym symbol = XStringToKeysym(modifier != modifiers.end() ? modifier->second.c_str() : name.c_str());
    // A character's own name: its Latin-1 code.
    if (symbol == NoSymbol && name.size() == 1) symbol = static_cast<unsigned char>(name[0]);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    if (code == 0) throw std::runtime_error("the keyboard has no key " + name);
    PressKey(code, down);
}

void XHand::Type(const std::string& text) {
    // Looked up once for the whole text.
    const KeyCode shift = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
    for (const char c : text) {
        const KeySym symbol = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        if (code == 0) throw std::runtime_error(std::string("the keyboard has no key for ") + c);
        // On the key's second level ("E", "#"), Shift is held.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
        if (shifted) PressKey(shift, true);
        PressKey(code, true);
        PressKey(code, false);
        if (shifted) PressKey(shift, false);
    }
}

void XHand::Pointer(int& x, int& y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    // x and y receive root-window coordinates; the other results are discarded.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
}

} // namespace testing_support
