/*
 * Reads the command line before any window exists. The largest background size in the main
 * window's form definition is handed to the toolkit first. The texts for the option messages come
 * straight from the language module of the system's default language, because the main window's
 * own table is not loaded yet. StartupLangString loads and frees that module on every call, so
 * each text costs one module load.
 */
#include "client/ProgramStart.h"

#include "client/LanguageDll.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/CommandLine.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ScreenScale.h"
#include "platform/win/Modules.h"

#include <algorithm>

#ifndef HARBEK_VERSION
#error "HARBEK_VERSION comes from the project's version in CMake"
#endif

// Registers the language modules, loads the one for the system default language, looks up the id
// and frees the module again; a module that will not load or has no table gives an empty string.
std::string StartupLangString(int id) {
    RegisterLanguageModules();
    const HMODULE module = LoadLibrary(LanguageTablePath(LanguageCodeFor(GetSystemDefaultLangID())).c_str());
    if (module == nullptr) return std::string();
    const std::shared_ptr<const LanguageTable> table = LanguageModuleTable(module);
    std::string text = table ? table->Find(id) : std::string();
    // The text is held in a std::string owned here, so it is still valid after the module is
    // freed.
    FreeLibrary(module);
    return text;
}

// Width and height are maximised separately, so the result can mix two pictures: backgrounds of
// 800 x 600 and 640 x 700 give 800 x 700. A frame without a Picture.FileName property adds
// nothing.
TPoint LargestMainWindow() {
    // Its client area is its background, PAL's or NTSC's (ImgFrame1, ImgFrame3); full mode takes the
    // screen as it is and fits any.
    TPoint largest{0, 0};
    // Any Exception from reading the definition or a bitmap throws away what was already measured:
    // the result is 0 x 0 even when one background had been read.
    try {
        const TDfmObject form = LoadFormDefinition(ResolveResourceFile("forms/main.dfm"));
        for (const TDfmObject& child : form.children) {
            if (child.name != "ImgFrame1" && child.name != "ImgFrame3") continue;
            for (const TDfmProperty& property : child.properties) {
                if (property.name != "Picture.FileName") continue;
                TBitmap background;
                background.LoadFromFile(ResolveResourceFile(property.value.text));
                largest.X = std::max(largest.X, background.Width());
                largest.Y = std::max(largest.Y, background.Height());
            }
        }
    } catch (const Exception&) {
        // The window's own loading says what is wrong; the desktop's scale stays meanwhile.
        return TPoint{0, 0};
    }
    return largest;
}

// The size is set before ReadProgramOptions runs. Each of the four texts is empty when the user's
// language table lacks its id.
int ReadHarbekOptions() {
    const TPoint window = LargestMainWindow();
    SetLargestMainWindow(window.X, window.Y);
    TProgramAbout about;
    about.Name = "harbek";
    about.Version = HARBEK_VERSION;
    about.Help = StartupLangString(60402);
    about.NoDisplay = StartupLangString(60403);
    about.UnreachableDisplay = StartupLangString(61301);
    about.UnknownArgument = StartupLangString(60404);
    return ReadProgramOptions(about);
}
