// A window manager as far as mapping goes, for tests on a server of their own: it takes the clients'
// map requests and grants each `holdMs` after it arrives, or never (a negative hold), as for a window
// put on another workspace. Apart from the forms: the X headers define words they use.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace testing_support {

class MappingManager {
public:
    // Takes the server of $DISPLAY.
    explicit MappingManager(int holdMs);
    ~MappingManager();
    MappingManager(const MappingManager&) = delete;
    MappingManager& operator=(const MappingManager&) = delete;
    // False when the server could not be reached.
    bool Up() const;

private:
    struct TX;
    void Serve();

    const int holdMs_;
    std::unique_ptr<TX> x_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testing_support
