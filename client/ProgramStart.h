// The program before its windows: its command line, and the texts it needs before the main window
// has loaded the language table.
#pragma once

#include "platform/core/Types.h"

#include <string>

// The text of that id in the table of the user's language; empty when the table or the id is missing.
std::string StartupLangString(int id);
// The main window's largest client area in skin mode (x width, y height), read from its definition and
// skins; 0 x 0 when they cannot be read.
TPoint LargestMainWindow();
// The main window's largest size is given to the toolkit first, which fits its scale to it; then
// --help, --version, the display and the arguments (SetCommandLine first): -1 when the program goes
// on, else the exit code it ends with at once.
int ReadHarbekOptions();
