/*
 * Test rig for the setup pages. SetUp runs the log-in rig's set-up, creates the setup forms and
 * gives each test a fresh temporary store folder for the simulated recorder. StartRecorder writes
 * a config.ini into that store before the simulator starts. OpenSetupMenu starts the recorder,
 * logs in and fires the main window's SETUP button. Other helpers read and write files in the
 * program folder and rewrite one key of an INI text. SmallDisk mounts a 256 KiB tmpfs over a
 * folder so tests can fill it or make it read-only; if it cannot mount, it keeps a reason instead,
 * and it detaches the mount when destroyed.
 */
#include "tests/setup/PagesRig.h"

#include "setup/Alarm.h"
#include "setup/Camera.h"
#include "setup/Config.h"
#include "setup/CreateFolder.h"
#include "setup/Device.h"
#include "setup/Info.h"
#include "setup/Menu.h"
#include "setup/Multicast.h"
#include "setup/Network.h"
#include "setup/Record2.h"
#include "setup/SaveFolder.h"
#include "setup/Syslog.h"
#include "setup/System.h"
#include "setup/Upload.h"
#include "setup/Vidstd.h"

#include "controls/BmButton.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

namespace setup_test {

// Mounts a 256 KiB tmpfs over the folder, with no set-user-id programs or device files. When the
// process is not root or the mount fails, why_ keeps the reason, including strerror's text, and
// the folder is left as it was. Callers check Mounted() and skip with Why().
SmallDisk::SmallDisk(std::string folder) : folder_(std::move(folder)) {
    if (::geteuid() != 0)
        why_ = "mounting a small disk needs root";
    else if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
        why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // Only a mounted disk is unmounted. MNT_DETACH lets the unmount go through even while files
    // under the folder are still open, so the folder falls back to what lay beneath.
    if (Mounted()) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
    // Appends 4096-byte blocks of 'F' to .filler until a write or flush fails. Flushing each block
    // makes the stream report the first block that no longer fits, so the loop ends with the disk
    // full rather than with data still buffered.
    std::ofstream filler(folder_ + "/.filler", std::ios::binary);
    const std::string block(4096, 'F');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
}

void SmallDisk::Free() {
    // Deleting .filler gives back all the space Fill took; if there is no filler, nothing is
    // removed.
    std::remove((folder_ + "/.filler").c_str());
}

// Remounts in place with or without MS_RDONLY. The size option is repeated so the disk keeps its
// 256 KiB limit across the remount.
void SmallDisk::ReadOnly(bool on) {
    ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV | (on ? MS_RDONLY : 0),
            "size=256k");
}

// The recorder's config.ini used across these tests: CRLF line ends, a comment line and one
// [config] section. Tests compare program-folder files against it byte for byte, and the system
// page shows 27_1_1 (BUS 12) as the title.
std::string RecorderConfigIni() {
    return "; written by the recorder\r\n"
           "[config]\r\n"
           "1_1_1=2\r\n"
           "2_1_1=3\r\n"
           "3_2_4=720\r\n"
           "27_1_1=BUS 12\r\n"
           "29_1_1=16820416\r\n"
           "30_1_1=16777215\r\n"
           "31_1_1=4261456064\r\n"
           "40_1_1=5000\r\n"
           "45_1_1=2\r\n"
           "47_1_1=3\r\n"
           "52_1_1=6000\r\n"
           "62_1_1=1\r\n"
           "63_1_1=4\r\n"
           "66_1_1=11\r\n"
           "21_1_2=1\r\n"
           "23_1_4=1\r\n"
           "25_1_1=70\r\n"
           "24_1_1=5\r\n"
           "34_1_1=FRONT\r\n"
           "34_1_2=REAR\r\n"
           "34_1_3=DOOR\r\n"
           "34_1_4=CABIN\r\n"
           "70_3_1=some recording value\r\n";
}

void PagesRig::SetUp() {
    LoginRig::SetUp();
    Application->CreateForm(frmMenu);
    Application->CreateForm(frmDevice);
    Application->CreateForm(frmSystem);
    Application->CreateForm(frmMulticast);
    Application->CreateForm(frmNetwork);
    Application->CreateForm(frmCamera);
    Application->CreateForm(frmAlarm);
    Application->CreateForm(frmRecord2);
    Application->CreateForm(frmVidstd);
    Application->CreateForm(frmSaveFolder);
    Application->CreateForm(frmCreateFolder);
    Application->CreateForm(frmUpload);
    Application->CreateForm(frmInfo);
    Application->CreateForm(frmSysLog);
    Application->CreateForm(frmConfig);
    // Each test gets its own store folder. store_ is joined directly with file names, as
    // StartRecorder does with config.ini.
    storeDir_ = std::make_unique<testing_support::TempDir>();
    store_ = storeDir_->Str();
}

recsim::RecSim& PagesRig::StartRecorder(const std::string& configIni, recsim::RecSimOptions options) {
    // The file is in the store before the simulator starts, so the simulator finds it there. Any
    // store the caller set in options is replaced by this one.
    std::ofstream(store_ + "config.ini", std::ios::binary) << configIni;
    options.store = store_;
    return StartSim(options);
}

recsim::RecSim& PagesRig::OpenSetupMenu(const std::string& configIni) {
    recsim::RecSim& sim = StartRecorder(configIni);
    LogIn(sim);
    // Through the button's own event, as a click reaches it.
    EXPECT_TRUE(FrmMain->BtnSetup->OnClick.Assigned());
    FrmMain->BtnSetup->OnClick(FrmMain->BtnSetup);
    return sim;
}

std::string PagesRig::ProgramFile(const std::string& name) const {
    std::ifstream in(HomeFile(name), std::ios::binary);
    // A file that cannot be opened reads as the text <missing>, which tests compare against to
    // check that a file is absent.
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void PagesRig::WriteProgramFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(HomeFile(name), std::ios::binary) << bytes;
}

std::string PagesRig::WithKey(const std::string& ini, const std::string& key,
                              const std::optional<std::string>& value) {
    // Rebuilds ini line by line. Each line starting with key= becomes key=value plus CRLF, or is
    // dropped when value is empty. Example: WithKey("[config]\r\n1_1_1=2\r\n", "27_1_1", "X")
    // finds no 27_1_1 line, so it inserts "27_1_1=X\r\n" after the 1_1_1 line.
    std::string out;
    std::size_t lastKeyEnd = std::string::npos;
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < ini.size()) {
        std::size_t end = ini.find('\n', pos);
        // A last line without a newline still counts. Otherwise end is one past the newline, so
        // each copied line keeps its own terminator.
        end = end == std::string::npos ? ini.size() : end + 1;
        const std::string line = ini.substr(pos, end - pos);
        if (line.rfind(key + "=", 0) == 0) {
            replaced = true;
            if (value) out += key + "=" + *value + "\r\n";
        } else {
            out += line;
        }
        // lastKeyEnd points past the last line in the output so far that holds '=', a replaced
        // line included, so an added key lands after the last key line. With no such line, nothing
        // is added.
        if (line.find('=') != std::string::npos) lastKeyEnd = out.size();
        pos = end;
    }
    if (!replaced && value && lastKeyEnd != std::string::npos)
        out.insert(lastKeyEnd, key + "=" + *value + "\r\n");
    return out;
}

void PagesRig::AnswerYes() {
    // From now on every modal box is answered Yes; tests set whileBoxUp back to nullptr when later
    // boxes must not be.
    whileBoxUp = [](TForm& box) { box.SetModalResult(mrYes); };
}

} // namespace setup_test
