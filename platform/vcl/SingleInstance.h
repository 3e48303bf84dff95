// One running copy of the program per program folder: a lock file in the folder, and a local socket
// by which a later start asks the running copy to bring its windows forward. A lock left by a copy
// that died (killed, crashed) does not count: its process is gone. A later start waits for a copy that
// is still starting (it answers once it handles messages) and for one that is ending (it says so), and
// then takes the folder itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class TInstanceClaim {
    // This process has the folder until the guard goes (also when the folder takes no lock file).
    Claimed,
    // Another copy has the folder and has brought its windows forward.
    Raised,
    // Another copy has the folder and neither answered nor ended in time.
    Running,
};

class TInstanceGuard {
public:
    // How long a later start waits for the copy that has the folder to answer, and then, once that one
    // has said that it is ending, for its end.
    static constexpr int kAnswerMs = 10000;
    static constexpr int kEndMs = 30000;

    TInstanceGuard();
    ~TInstanceGuard();
    TInstanceGuard(const TInstanceGuard&) = delete;
    TInstanceGuard& operator=(const TInstanceGuard&) = delete;

    // Once per guard. `ending` says, once this process has the folder, that its end has begun: a later
    // start is then told to wait for it instead of being shown this copy's windows. While another copy
    // is waited for, messages are handled.
    TInstanceClaim Claim(const std::string& programFolder, std::function<bool()> ending = {});
    // Lets the folder go before the guard goes, for an end that leaves no time to unwind.
    void Release();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
