// The configuration upload to several recorders: choosing from the address book, the refusals, and
// what each simulated recorder receives.
#include "tests/setup/PagesRig.h"

#include "client/formupdatestat.h"
#include "setup/Upload.h"

#include "tests/net/NetPeer.h"
#include "tests/support/TestSupport.h"

#include "platform/core/StrUtils.h"
#include "tests/support/PumpUntil.h"

#include <algorithm>
#include <fstream>

#include <filesystem>

namespace setup_test {

using client_tests::TSeenBox;

namespace {

// Copies the list box's items in display order, so a whole list can be compared at once with
// EXPECT_EQ.
std::vector<std::string> Lines(TListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->Items()->Count(); ++i)
        out.push_back(list->Items()->Strings(i));
    return out;
}

} // namespace

// Adds the update-status form to the PagesRig setup, so the upload tests can check that it is
// hidden once the OK handler returns.
class ConfigUpload : public PagesRig {
protected:
    void SetUp() override {
        PagesRig::SetUp();
        // FrmUpdateStatus must exist before the tests call FrmUpdateStatus->Visible().
        Application->CreateForm(FrmUpdateStatus);
    }
    // A folder holding a config.ini of its own.
    std::string SourceFolder(const std::string& bytes) {
        // Writes in binary mode so the \r\n endings reach the recorder byte for byte. The folder
        // path, not the file path, is what goes into edtPath.
        std::filesystem::create_directories(HomeFile("source"));
        std::ofstream(HomeFile("source/config.ini"), std::ios::binary) << bytes;
        return HomeFile("source");
    }
};

TEST_F(ConfigUpload, MovesLinesBetweenTheListsAndPutsChosenOnesBack) {
    // The address book is read with \r\n endings. The rewrite at Close is compared with \n
    // endings.
    WriteProgramFile("ipaddress.lst", "10.0.0.1:5000\r\n10.0.0.2:5000\r\n10.0.0.3:6000\r\n");
    frmUpload->Show();
    EXPECT_EQ(Lines(frmUpload->lbIPAddress),
              (std::vector<std::string>{"10.0.0.1:5000", "10.0.0.2:5000", "10.0.0.3:6000"}));
    frmUpload->lbIPAddress->SetItemIndex(1);
    frmUpload->btnRightClick(frmUpload->btnRight);
    EXPECT_EQ(Lines(frmUpload->lbDestAddress), (std::vector<std::string>{"10.0.0.2:5000"}));
    // With no selection, a click on the right arrow must leave both lists as they were.
    frmUpload->lbIPAddress->SetItemIndex(-1);
    frmUpload->btnRightClick(frmUpload->btnRight);
    EXPECT_EQ(frmUpload->lbDestAddress->Items()->Count(), 1) << "nothing selected moves nothing";
    // Moving all appends what remains in its own order after the line already chosen: 2, then 1
    // and 3.
    frmUpload->btnRightAllClick(frmUpload->btnRightAll);
    EXPECT_EQ(Lines(frmUpload->lbDestAddress),
              (std::vector<std::string>{"10.0.0.2:5000", "10.0.0.1:5000", "10.0.0.3:6000"}));
    EXPECT_EQ(frmUpload->lbIPAddress->Items()->Count(), 0);
    frmUpload->lbDestAddress->SetItemIndex(0);
    frmUpload->btnLeftClick(frmUpload->btnLeft);
    EXPECT_EQ(Lines(frmUpload->lbIPAddress), (std::vector<std::string>{"10.0.0.2:5000"}));
    frmUpload->Close();
    EXPECT_EQ(ProgramFile("ipaddress.lst"), "10.0.0.2:5000\n10.0.0.1:5000\n10.0.0.3:6000\n");
}

// Three OK presses are each refused with their own box, in this order: no path, then no
// destination, then no config.ini in the folder.
TEST_F(ConfigUpload, RefusesWhatCannotBeSent) {
    WriteProgramFile("ipaddress.lst", "10.0.0.1:5000\r\n");
    frmUpload->Show();
    frmUpload->btnOkClick(frmUpload->btnOk);
    // The path names a folder that does not exist yet. The refusal that follows is still about the
    // empty destination list.
    frmUpload->edtPath->SetText(HomeFile("empty"));
    frmUpload->btnOkClick(frmUpload->btnOk);
    frmUpload->btnRightAllClick(frmUpload->btnRightAll);
    // The folder now exists but holds no config.ini, so the third refusal is the failed search.
    std::filesystem::create_directories(HomeFile("empty"));
    frmUpload->btnOkClick(frmUpload->btnOk);
    EXPECT_EQ(Boxes(), (std::vector<TSeenBox>{{"Select Directory", "Select source directroy"},
                                              {"Select IP", "Select destination IP"},
                                              {"Search Fail", "Can't find file!"}}));
    // No refusal opens the status window.
    EXPECT_FALSE(FrmUpdateStatus->Visible());
}

TEST_F(ConfigUpload, SendsTheFileToEveryDestinationInTurn) {
    recsim::RecSim& first = StartSim();
    recsim::RecSim& second = StartSim();
    const std::string bytes = "[config]\r\n27_1_1=FLEET\r\n";
    WriteProgramFile("ipaddress.lst", "127.0.0.1:" + std::to_string(first.CommandPort()) +
                                          "\r\n127.0.0.1:" + std::to_string(second.CommandPort()) + "\r\n");
    frmUpload->Show();
    frmUpload->edtPath->SetText(SourceFolder(bytes));
    frmUpload->btnRightAllClick(frmUpload->btnRightAll);
    // btnOkClick returns only after every destination is done, so the time spent inside it
    // includes the closing pause of at least 1000 ms.
    const DWORD before = GetTickCount();
    frmUpload->btnOkClick(frmUpload->btnOk);
    EXPECT_GE(GetTickCount() - before, 1000u) << "the pause at the end";
    // Each recorder gets the same bytes and a single command 104. Its first argument is the file
    // size: 10 + 14 = 24 bytes. Its second argument is 1.
    for (recsim::RecSim* sim : {&first, &second}) {
        ASSERT_TRUE(sim->Log().WaitForUpload(QELFILE_CONFIG, testing_support::kEventLimitMs));
        EXPECT_EQ(sim->Log().LastUpload(QELFILE_CONFIG)->bytes, bytes);
        EXPECT_EQ(Commands(*sim), (std::vector<DWORD>{104})) << "no log-in and no apply";
        EXPECT_EQ(sim->Log().LastCommand(104)->packet.Arg0(), bytes.size());
        EXPECT_EQ(sim->Log().LastCommand(104)->packet.Arg1(), 1u);
    }
    // After the last destination no link is left up and the status window is closed again.
    EXPECT_FALSE(LinkUp());
    EXPECT_FALSE(FrmUpdateStatus->Visible());
    // ListBox1 serves as the upload log: one "Disconnect" per destination, and exactly one connect
    // line for the second port.
    const std::vector<std::string> log = Lines(frmUpload->ListBox1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Disconnect"), 2);
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "Connect(127.0.0.1:" + std::to_string(second.CommandPort()) + ")"),
        1);
}

// A closed port and a line with no port come before the working recorder. Neither may stop the
// upload from reaching it.
TEST_F(ConfigUpload, UnreachableOrMalformedDestinationsAreSkipped) {
    recsim::RecSim& sim = StartSim();
    const std::uint16_t closed = netpeer::ClosedPort();
    const std::string bytes = "[config]\r\n1_1_1=2\r\n";
    WriteProgramFile("ipaddress.lst", "127.0.0.1:" + std::to_string(closed) + "\r\nno-port-here\r\n" +
                                          "127.0.0.1:" + std::to_string(sim.CommandPort()) + "\r\n");
    frmUpload->Show();
    frmUpload->edtPath->SetText(SourceFolder(bytes));
    frmUpload->btnRightAllClick(frmUpload->btnRightAll);
    frmUpload->btnOkClick(frmUpload->btnOk);
    ASSERT_TRUE(sim.Log().WaitForUpload(QELFILE_CONFIG, testing_support::kEventLimitMs));
    EXPECT_EQ(sim.Log().LastUpload(QELFILE_CONFIG)->bytes, bytes);
    const std::vector<std::string> log = Lines(frmUpload->ListBox1);
    // The malformed line is logged through language string 60119, with the line itself formatted
    // in.
    EXPECT_NE(
        std::find(log.begin(), log.end(), Format(FrmMain->LoadLangString(60119).c_str(), "no-port-here")),
        log.end());
    // The log also holds string 60120, the same text that the next test expects when the only
    // destination never connects.
    EXPECT_NE(std::find(log.begin(), log.end(), FrmMain->LoadLangString(60120)), log.end());
}

// A last recorder that never connects leaves no link behind: the next connect, failing or not, has
// nothing to end (a local playback goes on when it fails).
TEST_F(ConfigUpload, ALastRecorderThatNeverConnectsLeavesNoLink) {
    // The test only makes sense if the listener's queue is already full; otherwise it would accept
    // the connection.
    client_tests::StalledListener stalled;
    ASSERT_TRUE(stalled.Full());
    const std::uint16_t closed = netpeer::ClosedPort();
    // Each round sets up a single destination: first the stalled listener, then a closed port.
    for (const std::string& port : {std::to_string(stalled.Port()), std::to_string(closed)}) {
        SCOPED_TRACE(port);
        WriteProgramFile("ipaddress.lst", "127.0.0.1:" + port + "\r\n");
        frmUpload->Show();
        frmUpload->edtPath->SetText(SourceFolder("[config]\r\n"));
        frmUpload->btnRightAllClick(frmUpload->btnRightAll);
        {
            // The faked tick count covers only the OK press, so the checks after the block run on
            // the real clock.
            testing_support::FakeTick tick(1000, 100);
            frmUpload->btnOkClick(frmUpload->btnOk);
        }
        const std::vector<std::string> log = Lines(frmUpload->ListBox1);
        EXPECT_NE(std::find(log.begin(), log.end(), FrmMain->LoadLangString(60120)), log.end());
        EXPECT_FALSE(FrmUpdateStatus->Visible());
        // No Link activity may be left running by a destination that never connected.
        EXPECT_FALSE(FrmMain->Activities.Running(TActivity::Link));
        // Closing between rounds makes the next Show read the address book again, as rewritten for
        // this round.
        frmUpload->Close();
    }
}

} // namespace setup_test
