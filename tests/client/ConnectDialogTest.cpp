// The connect dialog: its address book, its checks of address and port, and the hand-over to the log-in.
#include "tests/client/LoginRig.h"

#include "client/formlog.h"

#include "platform/core/FileUtils.h"
#include "platform/vcl/WinUser.h"
#include "tests/support/TestSupport.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <string_view>

// A name server of the test's own: a name under ".held.test" is answered only when the test says, with
// this computer's address or "no such name", as a slow name server answers; every other name goes to the
// system's.
namespace {

// gHeldMutex guards both gHeld and gHeldAnswer, and gHeldChanged is notified after every change to
// either, so that waiters on both sides recheck their conditions.
std::mutex gHeldMutex;
std::condition_variable gHeldChanged;
// Counts the look-ups now waiting inside getaddrinfo. WhenNameHeld polls it to learn that one has
// started, and AnswerHeldNames waits for it to fall back to zero.
int gHeld = 0;
// Empty means no answer has been given yet. It is reset at the end of each AnswerHeldNames call,
// so the next held look-up waits again instead of reading the previous answer.
std::optional<bool> gHeldAnswer; // found

} // namespace

// Because it is defined with C linkage in the test binary, this definition is the one every caller
// in the process reaches, including the client's connect code. dlsym with RTLD_NEXT finds the next
// definition in load order, which is the system's resolver.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** found) noexcept {
    using TLookUp = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // The static local is initialised once, and C++ makes that initialisation thread-safe, so
    // concurrent look-ups share one pointer.
    static const auto next = reinterpret_cast<TLookUp>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    // A null node (a service-only look-up) and every name without the suffix go straight to the
    // system resolver, with the caller's own hints.
    if (node == nullptr || !std::string_view(node).ends_with(".held.test"))
        return next(node, service, hints, found);
    std::unique_lock lock(gHeldMutex);
    // The count goes up before the notify so that WhenNameHeld, which polls gHeld, sees this
    // look-up as held.
    ++gHeld;
    gHeldChanged.notify_all();
    // A test that never answers fails; the look-up still ends.
    gHeldChanged.wait_for(lock, std::chrono::seconds(60), [] { return gHeldAnswer.has_value(); });
    // When the 60-second wait ends with no answer, value_or(false) turns the silence into "no such
    // name".
    const bool answer = gHeldAnswer.value_or(false);
    // The count goes down and the waiters are woken so that AnswerHeldNames, which waits for gHeld
    // == 0, can return.
    --gHeld;
    gHeldChanged.notify_all();
    // The lock is released before the real look-up, so the test thread never waits on the system
    // resolver.
    lock.unlock();
    // A found name is resolved as the loopback address, with the caller's service and hints. The
    // caller therefore gets a real addrinfo list and can reach the simulator's port on 127.0.0.1.
    return answer ? next("127.0.0.1", service, hints, found) : EAI_NONAME;
}

namespace client_tests {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The fixture adds helpers for reading and driving the dialog's address book, and for the message
// box the dialog shows when a name is not found.
class ConnectDialog : public LoginRig {
protected:
    // Copies the list box's entries in display order, so a test can compare the whole book at
    // once.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < FrmLog->lbIPAddress->Items()->Count(); ++i)
            out.push_back(FrmLog->lbIPAddress->Items()->Strings(i));
        return out;
    }
    // The click handler is called by hand after the index is set, so the dialog copies the chosen
    // entry into the address and port boxes just as a user's click would.
    void Select(int index) {
        FrmLog->lbIPAddress->SetItemIndex(index);
        FrmLog->lbIPAddressClick(FrmLog->lbIPAddress);
    }
    // The expected box has caption 59824 and a text that names the host as typed. For example,
    // NameNotFound("recorder.held.test") puts that name into the sentence.
    TSeenBox NameNotFound(const std::string& name) const {
        return {FrmMain->LoadLangString(59824),
                "The name " + name +
                    " cannot be found. Check it, or type the recorder's address as four numbers (such as "
                    "192.168.0.10)."};
    }
};

// Runs `meanwhile` from the message loop once the name server holds a look-up.
void WhenNameHeld(std::function<void()> meanwhile) {
    // The callback reschedules itself on the message loop until a look-up is held. It then
    // releases the lock before running meanwhile, because meanwhile may call AnswerHeldNames,
    // which takes the same non-recursive mutex.
    form_testing::RunLater([meanwhile] {
        if (std::unique_lock lock(gHeldMutex); gHeld > 0) {
            lock.unlock();
            meanwhile();
        } else {
            WhenNameHeld(meanwhile);
        }
    });
}

// The name server answers the held look-ups, and they have all ended.
void AnswerHeldNames(bool found) {
    std::unique_lock lock(gHeldMutex);
    // Setting the answer and notifying releases every held look-up at once.
    gHeldAnswer = found;
    gHeldChanged.notify_all();
    // Waits for all held look-ups to finish, for at most 10 seconds. When none is held, gHeld is
    // already 0 and the wait returns at once. This happens in the late call in the Nothing rows,
    // so the answer set there is reset without effect.
    gHeldChanged.wait_for(lock, std::chrono::seconds(10), [] { return gHeld == 0; });
    // Clearing the answer makes the next look-up wait for the test again.
    gHeldAnswer.reset();
}

TEST_F(ConnectDialog, ShowingLoadsTheBookAndStartsAtTheUserLevel) {
    // The file uses CRLF line ends; they come back as two entries with no trailing carriage
    // return.
    WriteFileBytes(HomeFile("ipaddress.lst"), "10.1.2.3:5000\r\nrecorder:6000\r\n");
    FrmLog->UserLevel = 1;
    FrmLog->rbtAdmin->SetChecked(true);
    FrmLog->mePassword->SetText("left over");
    FrmMain->BtnConnectClick(FrmMain->BtnConnect);
    EXPECT_TRUE(FrmLog->Visible());
    EXPECT_FALSE(FrmMain->Enabled());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10.1.2.3:5000", "recorder:6000"}));
    // Showing the dialog resets the level to 2 and checks the user button, even though the level
    // was 1 and the admin button was checked just before.
    EXPECT_EQ(FrmLog->UserLevel, 2);
    EXPECT_TRUE(FrmLog->rbtUser->Checked());
    EXPECT_EQ(FrmLog->GetUserLevel(), 2);
    EXPECT_EQ(FrmLog->mePassword->Text(), "");
    EXPECT_EQ(FrmLog->mePassword->MaxLength(), 10);
    EXPECT_EQ(FrmLog->LabelIP->Caption(), FrmMain->LoadLangString(59972));
    EXPECT_EQ(FrmLog->LabelPort->Caption(), FrmMain->LoadLangString(59971));
    EXPECT_EQ(FrmLog->LabelPassword->Caption(), FrmMain->LoadLangString(59970));
    EXPECT_EQ(FrmLog->rbtAdmin->Caption(), FrmMain->LoadLangString(59969));
    EXPECT_EQ(FrmLog->rbtUser->Caption(), FrmMain->LoadLangString(59968));
    EXPECT_EQ(FrmLog->ClientWidth(), FrmLog->ImgBackground->Width());
    EXPECT_TRUE(FrmLog->Topmost());
    // GetUserLevel follows the radio buttons rather than the stored field: checking admin gives 1.
    FrmLog->rbtAdmin->SetChecked(true);
    EXPECT_EQ(FrmLog->GetUserLevel(), 1);
}

TEST_F(ConnectDialog, AddRemovePickAndTheBookSurvivesClosing) {
    FrmMain->BtnConnectClick(FrmMain->BtnConnect);
    FrmLog->ebIP->SetText("10.1.2.3");
    FrmLog->ebPort->SetText("5000");
    FrmLog->BtnAddClick(FrmLog->BtnAdd);
    // Adding the same address and port twice leaves one entry. The later, different entry goes to
    // the top of the list.
    FrmLog->BtnAddClick(FrmLog->BtnAdd);
    FrmLog->ebIP->SetText("10.9.9.9");
    FrmLog->BtnAddClick(FrmLog->BtnAdd);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10.9.9.9:5000", "10.1.2.3:5000"}));

    Select(1);
    EXPECT_EQ(FrmLog->ebIP->Text(), "10.1.2.3");
    EXPECT_EQ(FrmLog->ebPort->Text(), "5000");
    // An entry with no colon still selects: the whole text goes to the address box, and the port
    // box keeps the 7000 typed before.
    FrmLog->lbIPAddress->Items()->Add("hand-edited");
    FrmLog->ebPort->SetText("7000");
    Select(2);
    EXPECT_EQ(FrmLog->ebIP->Text(), "hand-edited");
    EXPECT_EQ(FrmLog->ebPort->Text(), "7000");
    // Remove deletes the selected entry, here index 2, and leaves the other two in order.
    FrmLog->BtnRemoveClick(FrmLog->BtnRemove);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10.9.9.9:5000", "10.1.2.3:5000"}));

    FrmLog->BtnCancelClick(FrmLog->BtnCancel);
    EXPECT_FALSE(FrmLog->Visible());
    EXPECT_EQ(FrmLog->ebIP->Text(), "");
    EXPECT_TRUE(FrmMain->Enabled());
    // Cancel saves the book with LF line ends, even though the file read at showing used CRLF.
    EXPECT_EQ(ReadFileBytes(HomeFile("ipaddress.lst")), "10.9.9.9:5000\n10.1.2.3:5000\n");

    FrmMain->BtnConnectClick(FrmMain->BtnConnect);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"10.9.9.9:5000", "10.1.2.3:5000"}));
    // Reload throws away what was not saved; save keeps what is there now.
    FrmLog->lbIPAddress->Items()->Clear();
    // Button2 reloads from the file, so the cleared list comes back as two entries. Button1 then
    // saves the list with one entry deleted.
    FrmLog->Button2Click(FrmLog->Button2);
    EXPECT_EQ(Lines().size(), 2u);
    FrmLog->lbIPAddress->Items()->Delete(0);
    FrmLog->Button1Click(FrmLog->Button1);
    EXPECT_EQ(ReadFileBytes(HomeFile("ipaddress.lst")), "10.1.2.3:5000\n");
}

TEST_F(ConnectDialog, BadPortsAndUnknownHostsAreRefusedAndTheDialogStays) {
    recsim::RecSim& sim = StartSim();
    const std::string port = std::to_string(sim.CommandPort());
    struct Case {
        const char* address;
        std::string port;
        bool unknownName;
    };
    const Case cases[] = {{"127.0.0.1", "abc", false},   {"127.0.0.1", "65535", false},
                          {"127.0.0.1", "0", false},     {"127.0.0.1", "", false},
                          {"127.0.0.1", "50 00", false}, {"no-such-recorder.invalid", port, true},
                          {"192.168.0.300", port, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port);
        // seen_ is cleared each pass so that Boxes() holds only this case's box.
        seen_.clear();
        FrmMain->BtnConnectClick(FrmMain->BtnConnect);
        FrmLog->ebIP->SetText(c.address);
        FrmLog->ebPort->SetText(c.port);
        FrmLog->BtnOkClick(FrmLog->BtnOk);
        EXPECT_EQ(Boxes(),
                  (std::vector<TSeenBox>{c.unknownName ? NameNotFound(c.address) : Box(59824, 59877)}));
        EXPECT_TRUE(FrmLog->Visible());
        EXPECT_FALSE(LinkUp());
    }
    // No refused case sent anything: the simulator logged no packet and has no command connection.
    EXPECT_TRUE(sim.Log().Packets().empty());
    EXPECT_FALSE(sim.CommandConnected());
}

TEST_F(ConnectDialog, EmptyAddressDoesNothing) {
    FrmMain->BtnConnectClick(FrmMain->BtnConnect);
    FrmLog->ebIP->SetText("");
    // An empty address neither shows a box nor closes the dialog.
    FrmLog->BtnOkClick(FrmLog->BtnOk);
    EXPECT_TRUE(FrmLog->Visible());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConnectDialog, EnterInThePasswordBoxConnectsWithAHostName) {
    recsim::RecSim& sim = StartSim();
    FrmMain->BtnConnectClick(FrmMain->BtnConnect);
    FrmLog->ebIP->SetText("localhost");
    FrmLog->ebPort->SetText(std::to_string(sim.CommandPort()));
    FrmLog->mePassword->SetText("1234");
    FrmLog->rbtAdmin->SetChecked(true);
    // The key is passed through a variable because the key-up handler takes it by reference. A key
    // other than Enter must send nothing.
    WORD other = 'A';
    FrmLog->mePasswordKeyUp(FrmLog->mePassword, other, TShiftState());
    EXPECT_TRUE(sim.Log().Packets().empty());
    form_testing::PressKey(FrmLog->mePassword, VK_RETURN);
    ASSERT_TRUE(PumpReal([&] { return FrmMain->LoggedIn == 1; }));
    // rfind with position 0 tests for a prefix: the system resolver's answer for localhost must
    // start with "127.". The caption keeps the name as typed.
    EXPECT_EQ(FrmLog->ResolvedAddress.rfind("127.", 0), 0u);
    EXPECT_EQ(FrmMain->Label3->Caption(), "localhost");
    EXPECT_FALSE(FrmLog->Visible());
    EXPECT_FALSE(FrmMain->BtnRecStart->Visible());
    EXPECT_FALSE(FrmMain->BtnRecStop->Visible());
    EXPECT_TRUE(Idle());
}

// A name is looked up while the window goes on: the wait window is up, CANCEL, the limit and the power
// button drop the connect, and a name not found is told; an answer after that changes nothing.
TEST_F(ConnectDialog, AHostNameIsLookedUpWhileTheWindowGoesOn) {
    // Each row shows what happens to a held look-up: answered, cancelled, timed out on the fake
    // clock, or ended by the power button.
    enum class TMeanwhile { Nothing, Cancel, LimitPasses, PowerButton };
    const struct {
        const char* name;
        TMeanwhile meanwhile;
        bool found; // the name server's answer
        bool told;  // the name is said not found
        bool connects;
    } rows[] = {
        {"found", TMeanwhile::Nothing, true, false, true},
        {"no such name", TMeanwhile::Nothing, false, true, false},
        {"CANCEL", TMeanwhile::Cancel, true, false, false},
        {"no answer in time", TMeanwhile::LimitPasses, true, true, false},
        // Last: the program ends.
        {"the power button", TMeanwhile::PowerButton, true, false, false},
    };
    recsim::RecSim& sim = StartSim();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        seen_.clear();
        // The fake clock stands still from 1000 unless a row advances it, so the connect's time
        // limit passes only in the LimitPasses row.
        testing_support::FakeTick tick(1000, 0);
        FrmMain->BtnConnectClick(FrmMain->BtnConnect);
        FrmLog->ebIP->SetText("recorder.held.test");
        FrmLog->ebPort->SetText(std::to_string(sim.CommandPort()));
        FrmLog->mePassword->SetText("1234");
        FrmLog->rbtAdmin->SetChecked(true);
        bool waitShown = false;
        // The callback is scheduled before BtnOkClick and runs from the message loop while the
        // look-up is held. It records that the wait window is up, the dialog is still shown and
        // the main window is disabled.
        WhenNameHeld([&] {
            waitShown = FrmWait->Visible() && FrmLog->Visible() && !FrmMain->Enabled();
            switch (row.meanwhile) {
            case TMeanwhile::Nothing:
                AnswerHeldNames(row.found);
                break;
            case TMeanwhile::Cancel:
                form_testing::Click(FrmLog->BtnCancel);
                break;
            case TMeanwhile::LimitPasses:
                // Moves the clock 20001 ms in one step. The row expects this to end the connect
                // with the not-found box.
                tick.Advance(20001);
                break;
            case TMeanwhile::PowerButton:
                form_testing::Click(FrmMain->BtnPower);
                break;
            }
        });
        FrmLog->BtnOkClick(FrmLog->BtnOk);
        EXPECT_TRUE(waitShown);
        // Late, it is dropped.
        AnswerHeldNames(row.found);
        form_testing::ProcessEvents();
        if (row.connects) {
            ASSERT_TRUE(PumpReal([] { return FrmMain->LoggedIn == 1; }));
            EXPECT_EQ(FrmLog->ResolvedAddress, "127.0.0.1");
            EXPECT_EQ(FrmMain->Label3->Caption(), "recorder.held.test");
            tick.SetStep(200);
            FrmMain->BtnDisconnectClick(FrmMain->BtnDisconnect);
            ASSERT_TRUE(PumpReal([&] { return !sim.CommandConnected(); }));
            continue;
        }
        EXPECT_EQ(Boxes(), row.told ? std::vector<TSeenBox>{NameNotFound("recorder.held.test")}
                                    : std::vector<TSeenBox>{});
        EXPECT_FALSE(sim.CommandConnected());
        // The power button terminates the application, which is why its row comes last and the
        // loop stops there.
        if (row.meanwhile == TMeanwhile::PowerButton) {
            EXPECT_TRUE(Application->Terminated());
            break;
        }
        EXPECT_EQ(FrmLog->Visible(), row.told);
        EXPECT_FALSE(FrmWait->Visible());
        // Rows that were told close the dialog, so the next row starts with it hidden.
        if (row.told) FrmLog->BtnCancelClick(FrmLog->BtnCancel);
        EXPECT_TRUE(Idle());
    }
}

} // namespace
} // namespace client_tests
