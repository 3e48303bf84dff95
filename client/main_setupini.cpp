// setup.ini: read once at start-up, written back at log-in, at shut-down and when a recording opens;
// the volume where there is no mixer; where each folder chooser was last answered; a program folder
// where settings cannot be saved.
#include "client/main.h"

#include "formats/SetupIni.h"

#include "controls/imgframe.h"

#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "platform/core/FilePaths.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/win/UserFolders.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kSetupIni = "setup.ini";
constexpr const char* kFoldersSection = "folders";
constexpr const char* kSoundSection = "sound";
constexpr const char* kVolumeKey = "volume";
constexpr double kFullVolume = 100.0;

const char* ChooserKey(TFrmMain::TChooser kind) {
    switch (kind) {
    case TFrmMain::TChooser::Backup:
        return "backup";
    case TFrmMain::TChooser::StreamCopy:
        return "streamcopy";
    case TFrmMain::TChooser::LogList:
        return "loglist";
    default:
        return "snapshot";
    }
}

// Why the folder cannot take the settings, in the system's words; empty when it can.
std::string WhyNotWritable(const std::string& folder) {
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::string();
    const int error = errno;
    // A folder that is not there could not be made: the reason is its making's (a read-only home),
    // not its absence.
    if (error == ENOENT) {
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made) return made.message();
        if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::string();
        return std::strerror(errno);
    }
    return std::strerror(error);
}

} // namespace

void TFrmMain::LoadSetupIni() {
    const std::string path = ProgramFolder + kSetupIni;
    // Every save replaces the file from its folder. Found out now: the saves on the way out tell nobody.
    if (const std::string why = WhyNotWritable(ProgramFolder); !why.empty()) {
        TellSettingsNotSaved(path, why);
    } else if (!FileExists(path)) {
        try {
            TFileStream created(path, fmCreate);
        } catch (const EStreamError&) {
            // Without a file the defaults apply; the first save tries again.
        }
    }
    SetupIniFile = std::make_unique<TIniFile>(path);

    TSetupSettings settings{VideoStandard, OverlayColor, LastLatitude, LastLongitude};
    ReadSetupSettings(*SetupIniFile, settings);
    VideoStandard = settings.VideoStandard;
    OverlayColor = settings.OverlayColor;
    LastLatitude = settings.Latitude;
    LastLongitude = settings.Longitude;
    if (OverlayColor == kOverlayRed)
        MenuItemCOLORRED->SetChecked(true);
    else if (OverlayColor == kOverlayYellow)
        MenuItemCOLORYELLOW->SetChecked(true);
    else
        MenuItemCOLORBLUE->SetChecked(true);

    ApplyOverlayColor(OverlayColor);
    ApplyVideoStandard(VideoStandard);

    // A mixer keeps its own volume; without one the volume is this program's gain, kept here.
    if (!WaveOutVolumeIsMixer()) {
        const double volume = SetupIniFile->ReadFloat(kSoundSection, kVolumeKey, kFullVolume);
        SetVolume(static_cast<float>(std::isfinite(volume) ? volume : kFullVolume));
    }
    UpdateVolumeSlider();
    ImgFrame4->SetCurrentFrame(GetVolume() == 0 ? 1 : 0);
}

void TFrmMain::SaveSetupIni() {
    if (!SetupIniFile) SetupIniFile = std::make_unique<TIniFile>(ProgramFolder + kSetupIni);
    try {
        WriteSetupSettings(*SetupIniFile,
                           TSetupSettings{VideoStandard, OverlayColor, LastLatitude, LastLongitude});
        // In the slider's steps of a tenth.
        if (!WaveOutVolumeIsMixer())
            SetupIniFile->WriteFloat(kSoundSection, kVolumeKey, std::round(GetVolume() * 10.0) / 10.0);
    } catch (const Exception& e) {
        const int error = errno;
        DebugTrace("TFrmMain::SaveSetupIni", e.Message);
        TellSettingsNotSaved(SetupIniFile->FileName(), std::strerror(error));
    }
}

std::string TFrmMain::ChooserStartFolder(TChooser kind) {
    if (!SetupIniFile) SetupIniFile = std::make_unique<TIniFile>(ProgramFolder + kSetupIni);
    const std::string last = SetupIniFile->ReadString(kFoldersSection, ChooserKey(kind), "");
    if (!last.empty() && DirectoryExists(last)) return last;
    switch (kind) {
    case TChooser::Snapshot:
        return UserPicturesFolder();
    case TChooser::LogList:
        return UserDocumentsFolder();
    default:
        return UserVideosFolder();
    }
}

void TFrmMain::RememberChosenFolder(TChooser kind, const std::string& folder) {
    if (folder.empty()) return;
    if (!SetupIniFile) SetupIniFile = std::make_unique<TIniFile>(ProgramFolder + kSetupIni);
    try {
        SetupIniFile->WriteString(kFoldersSection, ChooserKey(kind), ExcludeTrailingPathDelimiter(folder));
    } catch (const Exception& e) {
        const int error = errno;
        DebugTrace("TFrmMain::RememberChosenFolder", e.Message);
        TellSettingsNotSaved(SetupIniFile->FileName(), std::strerror(error));
    }
}

void TFrmMain::TellSettingsNotSaved(const std::string& file, const std::string& why) {
    DebugTrace("TFrmMain::TellSettingsNotSaved", file + ": " + why);
    // Every later save meets the same folder; and a box would hold up the program's end.
    if (settingsNotSavedTold_ || programEnd_ != TProgramEnd::NotAsked) return;
    settingsNotSavedTold_ = true;
    ShowMessageBox(Format(LoadLangString(61102).c_str(), ExtractFileDir(file).c_str(), why.c_str()),
                   LoadLangString(61103), 0);
}
