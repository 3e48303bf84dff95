// Starts a simulated recorder in-process for one test and logs a test client in.
#pragma once

#include "TestClient.h"
#include "tests/support/PumpUntil.h"
#include "tools/recsim/RecSim.h"

#include <gtest/gtest.h>

#include <memory>

namespace recsim_test {

// Any free ports, no pacing, a quick firmware run.
inline recsim::RecSimOptions QuickOptions() {
    recsim::RecSimOptions o;
    // Port 0 lets the system choose free ports; tests get the real numbers from CommandPort and
    // AvPort.
    o.port = 0;
    o.realtime = false;
    o.firmwareStepMs = 5;
    o.firmwareCloseMs = 50;
    o.quiet = true;
    return o;
}

// Each helper builds a ReplyFault with one field set and every other field left at the type's
// default.
inline recsim::ReplyFault Silent() {
    recsim::ReplyFault f;
    f.silent = true;
    return f;
}
inline recsim::ReplyFault Delayed(int ms) {
    recsim::ReplyFault f;
    f.delayMs = ms;
    return f;
}
inline recsim::ReplyFault WithResult(DWORD result) {
    recsim::ReplyFault f;
    f.result = result;
    return f;
}

// Owns the simulator and starts it in the constructor, so one declaration gives a test a running
// recorder. The operators let the harness be used like a pointer to RecSim, for example *sim for
// FullLogin.
struct SimHarness {
    explicit SimHarness(recsim::RecSimOptions options = QuickOptions())
        : sim(std::make_unique<recsim::RecSim>(std::move(options))) {
        sim->Start();
    }
    recsim::RecSim& operator*() { return *sim; }
    recsim::RecSim* operator->() { return sim.get(); }
    std::unique_ptr<recsim::RecSim> sim;
};

// The full log-in: 101, A/V connection, 119, 107, 109, password. Returns the password reply's result.
inline DWORD FullLogin(recsim::RecSim& sim, TestConnection& cmd, TestConnection& av, DWORD level = 1,
                       const std::string& password = "1234") {
    cmd.Connect(sim.CommandPort());
    const auto sys = Request(cmd, MakeNetCommand(NETCMD_SYSINFO, 3));
    EXPECT_TRUE(sys);
    // Returns 0 at once when the first request gets no reply, so the caller's comparison with 1
    // fails and no later requests are sent on a dead connection.
    if (!sys) return 0;
    av.Connect(sim.AvPort());
    // The simulator must have taken the A/V connection before the remaining requests are sent,
    // within kEventLimitMs.
    EXPECT_TRUE(sim.WaitForAvConnection(true, testing_support::kEventLimitMs));
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_LOGIN_OPTION, 0)));
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_CAMERA_INFO, 0)));
    EXPECT_TRUE(Request(cmd, MakeNetCommand(NETCMD_STATUS, 0)));
    const auto pw = Request(cmd, MakePasswordPacket(level, password));
    EXPECT_TRUE(pw);
    // A missing password reply also gives 0, so callers' checks against 1 fail in that case too.
    return pw ? pw->Result() : 0;
}

} // namespace recsim_test
