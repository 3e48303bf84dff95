// A program that loads a page into a browser control and has the page run a function, then ends with
// the control and its engine still there, the way its one argument names:
//   return   returns from main, as the program leaves its map window;
//   exit     exit(1) from inside the application's loop, as the toolkit does when its display breaks;
//   signals  two SIGINTs inside the loop, the second while the first's end has not run.
// The page is loaded inside the loop, as the program opens its map, except for `return`. It says when
// the program's own end without messages runs. Its static objects say, as they go, whether the engine's
// threads still ran then: its own input and output thread was still there. Left running while the
// statics and libraries go, those threads corrupt the heap, which ended such a program with an abort now
// and then.
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WebBrowser.h"

#include <unistd.h>

#include <csignal>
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

void ShowPage(TForm* form) {
    const std::filesystem::path page = std::filesystem::temp_directory_path() /
                                       ("harbek-browser-exit-" + std::to_string(::getpid()) + ".html");
    std::ofstream(page) << kPage;
    auto* browser = new TCppWebBrowser(form);
    browser->SetParent(form);
    browser->Navigate(page.string());
    const bool loaded = form_testing::WaitUntil([&] { return browser->Document() != nullptr; }, 60000);
    const bool ran = loaded && browser->Document()->CallFunction("mark", {"ran"}) &&
                     form_testing::WaitUntil([&] { return browser->LocationName() == "ran"; }, 20000);
    std::filesystem::remove(page);
    Say(ran ? "page ran" : "page did not run");
}

} // namespace

int main(int argc, char** argv) {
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
    const std::string way = argc > 1 ? argv[1] : "return";
    TForm* form = nullptr;
    Application->CreateForm(form);
    if (way == "return") {
        ShowPage(form);
        return 0;
    }
    Application->OnEndNow = [](TObject*) { Say("the program's own end"); };
    form_testing::RunLater([form, way] {
        ShowPage(form);
        if (way == "exit") std::exit(1);
        ::raise(SIGINT);
        ::raise(SIGINT);
    });
    Application->Run();
    Say("the loop ended");
    return 0;
}
