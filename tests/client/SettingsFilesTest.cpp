// The client's own files when the disk refuses them: an address book that cannot be read is shown empty,
// said so and kept byte for byte; a program folder that cannot be written is told once a run.
//
// The tests run as root, who reads and writes whatever the modes say. An unreadable book is made real
// by taking the two capabilities that let root pass file modes from the test's thread (the thread the
// dialog runs on), or by a folder where the file should be; a read-only or full folder is a small tmpfs
// mounted over the program folder (for another user, the read-only one is the folder's mode).
#include "tests/client/ClientWindowsSupport.h"

#include "client/formlog.h"

#include "formats/SetupIni.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace client_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// While it lives, file modes hold for root on this thread as for any user: no passing read, write or
// search permissions. Nothing to do for another user.
class FileModesHold {
public:
    FileModesHold() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~FileModesHold() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesHold(const FileModesHold&) = delete;
    FileModesHold& operator=(const FileModesHold&) = delete;
    bool Hold() const { return ::geteuid() != 0 || dropped_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// A small empty disk mounted over the folder while it lives (root only), read-only or to be filled; for
// another user the folder's mode makes it read-only.
class SmallDisk {
public:
    SmallDisk(std::string folder, bool readOnly) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            chmodded_ = readOnly && ::chmod(folder_.c_str(), 0555) == 0;
            if (!chmodded_) why_ = "cannot make the folder read-only";
            return;
        }
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs",
                           MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), "size=64k") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (chmodded_) ::chmod(folder_.c_str(), 0755);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Ok() const { return mounted_ || chmodded_; }
    const std::string& Why() const { return why_; }
    // Takes every byte left.
    void Fill() const {
        std::ofstream filler(folder_ + "/.filler", std::ios::binary);
        const std::string block(4096, 'F');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    std::string folder_;
    bool mounted_ = false;
    bool chmodded_ = false;
    std::string why_;
};

class SettingsFiles : public ClientWindows {
protected:
    void SetUp() override {
        ClientWindows::SetUp();
        CreateClientWindows();
    }
    // The connect dialog opened, an address typed and ADDed, and closed with CANCEL.
    static void AddAnAddress() {
        FrmMain->BtnConnectClick(FrmMain->BtnConnect);
        ASSERT_TRUE(FrmLog->Visible());
        FrmLog->ebIP->SetText("10.9.8.7");
        FrmLog->ebPort->SetText("5000");
        FrmLog->BtnAddClick(FrmLog->BtnAdd);
        FrmLog->BtnCancelClick(FrmLog->BtnCancel);
    }
};

TEST_F(SettingsFiles, AnAddressBookThatCannotBeReadIsToldAndKeptByteForByte) {
    const std::string book = "127.0.0.1:5730\n10.0.0.1:5000\n";
    const std::string path = HomeFile("ipaddress.lst");
    const struct {
        const char* name;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        // Another user's, readable by nobody else.
        {"mode_000",
         [&] {
             WriteFileBytes(path, book);
             ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
             ASSERT_EQ(::chmod(path.c_str(), 0), 0);
         },
         "Permission denied"},
        {"folder", [&] { fs::create_directory(path); }, "Is a directory"},
    };
    StartMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        form_testing::ScopedMessageAnswer boxes(mrOk);
        {
            FileModesHold modes;
            ASSERT_TRUE(modes.Hold()) << "the capabilities could not be dropped";
            AddAnAddress();
        }
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadFileBytes(path), book);
            EXPECT_EQ(fs::status(path).permissions(), fs::perms::none);
        } else {
            EXPECT_TRUE(fs::is_directory(path));
        }
        EXPECT_FALSE(fs::exists(path + ".part"));
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].Caption, "Address Book");
        EXPECT_EQ(boxes.Asked()[0].Text, "The address book " + path + " cannot be read (" + c.why +
                                             "). It is left as it is: addresses added now are not kept.");
        fs::remove_all(path);
    }
    // Readable again, the next showing reads it and the ADD is kept.
    WriteFileBytes(path, book);
    form_testing::ScopedMessageAnswer boxes(mrOk);
    AddAnAddress();
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(ReadFileBytes(path), "10.9.8.7:5000\n" + book);
}

// Told once a run: at start-up when the folder cannot be written, else at the first save that fails.
TEST_F(SettingsFiles, AProgramFolderThatCannotBeWrittenIsToldOnce) {
    const std::string folder = fs::path(Home()).parent_path().string();
    const char* readOnly = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    const struct {
        const char* name;
        bool readOnly;
        // The program folder below the disk, not made yet (a first start in a read-only home).
        const char* below;
        const char* why;
        std::size_t boxesAtStart;
    } cases[] = {
        {"read_only", true, "", readOnly, 1},
        {"read_only_home", true, "harbek", readOnly, 1},
        {"full", false, "", "No space left on device", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling a disk needs root: another user checks the read-only folder only.
        if (::geteuid() != 0 && !c.readOnly) continue;
        std::optional<SmallDisk> disk(std::in_place, Home(), c.readOnly);
        if (!disk->Ok()) {
            ADD_FAILURE() << disk->Why();
            continue;
        }
        const std::string programFolder = *c.below != '\0' ? folder + "/" + c.below : folder;
        std::optional<testing_support::ScopedEnv> below;
        if (*c.below != '\0') {
            below.emplace("HARBEK_HOME", programFolder.c_str());
            form_testing::ResetApplication();
            ForgetHarbekWindows();
            CreateClientWindows();
        }
        form_testing::ScopedMessageAnswer boxes(mrOk);
        StartMain();
        EXPECT_EQ(boxes.Asked().size(), c.boxesAtStart);
        if (!c.readOnly) disk->Fill();
        // A log-in's save (with a setting changed), a chooser's answer and the connect dialog.
        FrmMain->VideoStandard = kVideoStandardNtsc;
        FrmMain->SaveSetupIni();
        FrmMain->RememberChosenFolder(TFrmMain::TChooser::Backup, "/tmp");
        AddAnAddress();
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].Caption, "Settings");
        EXPECT_EQ(boxes.Asked()[0].Text, "Settings cannot be saved in " + programFolder + " (" + c.why +
                                             "). What is changed now, the address book included, is lost "
                                             "when the program ends.");
        form_testing::ResetApplication();
        ForgetHarbekWindows();
        below.reset();
        disk.reset();
        CreateClientWindows();
    }
}

} // namespace
} // namespace client_tests
