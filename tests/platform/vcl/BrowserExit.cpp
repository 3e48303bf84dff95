// A program that loads a page into a browser control, has the page run a function and returns from
// main with the control and its engine still there, as the program leaves its map window. Its static
// objects say, as they go, whether the engine's threads still ran then: its own input and output thread
// was still there. Left running while the statics and libraries go, those threads corrupt the heap,
// which ended such a program with an abort now and then.
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WebBrowser.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char kPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>loaded</title></head><body><script>
function mark(text) { document.title = text; }
</script></body></html>
)";

void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) < 0) std::_Exit(4);
}

} // namespace

int main() {
    // Registered before any static object is made: it runs as the last of them goes.
    std::atexit([] {
        bool running = false;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            running = running || name == "Chrome_IOThread";
        }
        Say(running ? "statics go beside the engine" : "statics go alone");
    });
    const std::filesystem::path page = std::filesystem::temp_directory_path() /
                                       ("harbek-browser-exit-" + std::to_string(::getpid()) + ".html");
    std::ofstream(page) << kPage;
    auto* form = new TForm(nullptr);
    auto* browser = new TCppWebBrowser(form);
    browser->SetParent(form);
    browser->Navigate(page.string());
    const bool loaded = form_testing::WaitUntil([&] { return browser->Document() != nullptr; }, 60000);
    const bool ran = loaded && browser->Document()->CallFunction("mark", {"ran"}) &&
                     form_testing::WaitUntil([&] { return browser->LocationName() == "ran"; }, 20000);
    std::filesystem::remove(page);
    Say(ran ? "page ran" : "page did not run");
    return 0;
}
