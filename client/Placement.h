// Where the client's windows and boxes go: centred on a rectangle (usually the main window's) and kept
// on the desktop work area; the side panels beside the main window.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class TForm;

// Top-left corner for a window of width x height centred on the area of areaWidth x areaHeight whose
// top-left corner is (areaLeft, areaTop), then moved onto the work area. Halves round toward zero.
TPoint CentredPlacement(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width, int height,
                        const TRect& workArea);

// What a side panel must leave free, in screen rectangles: where each shown screen's overlay texts begin
// (its left part, as wide as its texts), the screens themselves, the side panels placed before it and
// the main window's controls.
struct TMainWindowParts {
    std::vector<TRect> texts;
    std::vector<TRect> screens;
    std::vector<TRect> panels;
    std::vector<TRect> controls;
};

// How a side panel likes to stand where the work area has room beside the main window: on which side
// first, and how far below the window's top its own top is.
struct TSidePanelSide {
    bool leftFirst = false;
    int belowTop = 0;
};

// Where a panel of that size goes beside the main window's rectangle, inside the work area: against the
// window's edge on the side it likes first where the work area has room there, else on the other side,
// else beside a panel placed before it. Without room it covers none of the screens, panels and controls,
// as near its usual top as it can and then over as little of the window as it can (on a tie the work
// area's left edge before its right). Where every place covers some, it covers the least of the screens'
// texts, then of the screens, of the other panels, of the controls.
TPoint SidePanelPlace(const TRect& main, int width, int height, const TSidePanelSide& side,
                      const TRect& workArea, const TMainWindowParts& parts);

// Moves the form (keeping its size) centred on the main window's rectangle and client size and makes it
// topmost. width and height are the size to centre (the callers pass the form's own or its client's).
void PlaceOnMainWindow(TForm* form, int width, int height);
// The same centred on a rectangle the caller gives.
void PlaceOnArea(TForm* form, int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                 int height);
