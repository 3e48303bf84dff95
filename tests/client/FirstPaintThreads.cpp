// The client started as the program starts it, in a process of its own: once the main window has been
// painted, it says how many threads of the toolkit's pool run ("pool threads: N") and ends. Run by
// MainStartupTest offscreen and on an X server of the test's own.
#include "client/AudioLibrary.h"
#include "client/HarbekWindows.h"
#include "client/main.h"

#include "platform/core/AppPaths.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormTesting.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) < 0) std::_Exit(3);
}

} // namespace

int main(int argc, char** argv) {
    SetCommandLine(argc, argv);
    RegisterAudioLibrary();
    SetFormResourceRoot(HARBEK_CLIENT_RESOURCES);
    Application->Initialize();
    form_testing::ScopedModalAnswer boxes([](TForm& form) {
        Say("box: " + form.Caption());
        return mrOk;
    });
    std::function<void()> watch = [&watch] {
        if (FrmMain == nullptr || form_testing::PaintEventsWithin(FrmMain) == 0) {
            form_testing::RunLater(watch);
            return;
        }
        Say("pool threads: " + std::to_string(form_testing::ToolkitPoolThreads()));
        Application->Terminate();
    };
    form_testing::RunLater(watch);
    return RunHarbek();
}
