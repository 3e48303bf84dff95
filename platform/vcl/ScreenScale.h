// The scale the program's windows are drawn at. The desktop's own (with what QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS add to it) is kept wherever the main window fits the primary screen's work
// area at it; a smaller or more scaled screen gets the largest scale at which it fits instead, so that a
// laptop at 125 % or 200 % still shows the whole window, with its transport bar and its own buttons.
#pragma once

// Given before the application object exists (ReadProgramOptions makes it): the main window's largest
// size in the program's own pixels. Nothing given, or 0: the desktop's scale stays.
void SetLargestMainWindow(int width, int height);

// The scale for a window of width x height on a work area of areaWidth x areaHeight device pixels, the
// desktop being at `desktop`: the desktop's where the window fits at it, else the largest eighth at which
// it fits, never below 1 (the skins are not shrunk: a window too large even then keeps its top-left
// corner on the work area). A desktop at 1 or below keeps its scale.
double ScaleToFit(double desktop, int areaWidth, int areaHeight, int width, int height);
