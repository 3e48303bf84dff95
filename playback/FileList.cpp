/*
 * Lists the recordings of a folder that match a mask, makes sure each listed one has a usable
 * frame index, and hands their paths to the main window's video reader as its play list.
 * LoadFolder does the work. It gathers the matching regular files, sorts them by name, and clears
 * both the list box and the reader's list. It then pumps messages between names, skips short or
 * empty files, and stops listing at kPlayListSize. Row i of lbFileList and item i of the reader's
 * list name the same file, which is what lbFileListClick relies on when it opens the clicked row.
 */
#include "playback/FileList.h"

#include "client/LinkWait.h"

#include "client/main.h"
#include "playback/FrameIndexScan.h"
#include "playback/Qelvidfile.h"

#include "formats/QelFrameIndex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/WinUser.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

TFormVar<TfrmFileList> frmFileList;

namespace {

// Recordings carry their first frame's time to the second in their names.
constexpr std::size_t kRecordingNameLength = 14;

// Shows language string textId, with extra on a line of its own when given, under the caption
// string 59886. Returns -1 without showing anything when there is no main window, and otherwise
// whatever ShowMessageBox returns.
int Box(int textId, const std::string& extra = {}) {
    if (FrmMain == nullptr) return -1;
    std::string text = FrmMain->LoadLangString(textId);
    if (!extra.empty()) text += "\n" + extra;
    return FrmMain->ShowMessageBox(text, FrmMain->LoadLangString(59886), 0);
}

} // namespace

TfrmFileList::TfrmFileList(TComponent* owner) : TForm(owner) {
    LoadDefinition("FileList", Bindings());
}

const TFormBindings& TfrmFileList::Bindings() {
    // Built once, on the first call; the names given must match those in the "FileList" definition
    // for the controls and handlers to be bound.
    static const TFormBindings bindings =
        TFormBindings()
            .AddField("ImgFrame1", &TfrmFileList::ImgFrame1)
            .AddField("BtnMinimize", &TfrmFileList::BtnMinimize)
            .AddField("BtnClose", &TfrmFileList::BtnClose)
            .AddField("lbFileList", &TfrmFileList::lbFileList)
            .AddField("ListBox2", &TfrmFileList::ListBox2)
            .AddMethod("FormShow", &TfrmFileList::FormShow)
            .AddMethod("BtnCloseClick", &TfrmFileList::BtnCloseClick)
            .AddMethod("BtnMinimizeClick", &TfrmFileList::BtnMinimizeClick)
            .AddMethod("ImgFrame1MouseDown", &TfrmFileList::ImgFrame1MouseDown)
            .AddMethod("lbFileListClick", &TfrmFileList::lbFileListClick);
    return bindings;
}

// Checks for the index beside the recording as folder_ + name + ".fdx". FileSize below 1 means it
// is missing or empty, which goes straight to a rebuild.
bool TfrmFileList::EnsureIndex(const std::string& name) {
    const std::string beside = folder_ + name + ".fdx";
    const std::int64_t size = FileSize(beside);
    if (size >= 1) {
        // An index that is there but cannot be read is reported, and left as it is.
        std::FILE* f = std::fopen(beside.c_str(), "rb");
        if (f == nullptr) {
            Box(59880, beside);
            return true;
        }
        std::fclose(f);
        // One that disagrees with its recording is built anew, as a missing one is.
        std::vector<DWORD> offsets;
        try {
            // A read that throws leaves the list empty, and FrameOffsetsFit then decides whether
            // an empty list fits the recording.
            offsets = ReadQelIndexFile(beside);
        } catch (const Exception&) {
            offsets.clear();
        }
        if (FrameOffsetsFit(folder_ + name, offsets)) return true;
    }
    // The rebuilt index goes into "Temporary" under the program folder, or into a relative
    // "Temporary" when there is no main window.
    const std::string temporary = (FrmMain != nullptr ? FrmMain->ProgramFolder : std::string()) + "Temporary";
    ::mkdir(temporary.c_str(), 0777);
    struct stat st {};
    // No directory means no place to write, so the caller is told to stop the scan.
    if (::stat(temporary.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Box(59883, temporary);
        return false;
    }
    WriteFrameOffsets(temporary + "/" + name + ".fdx", ScanFrameOffsets(folder_ + name));
    return true;
}

bool TfrmFileList::LoadFolder(const std::string& folder, const std::string& mask) {
    namespace fs = std::filesystem;
    folder_ = folder;
    // Paths are later built as folder_ + name, so the folder must end with '/'.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    mask_ = mask;
    fileCount_ = 0;
    scanEnded_ = false;
    std::vector<std::string> names;
    std::error_code error;
    // Any iteration error ends the loop quietly, so a folder that cannot be opened yields no names
    // and the call returns false.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        // An entry whose kind cannot be read is skipped like any other non-file.
        if (!it->is_regular_file(kindError)) continue;
        const std::string name = it->path().filename().string();
        if (MatchesFileMask(name, mask_)) names.push_back(name);
    }
    // Returning here keeps the list box and the reader's list as they were.
    if (names.empty()) return false;
    // The scan order decides nothing: the list box sorts, and the play list follows the list box.
    std::sort(names.begin(), names.end());
    lbFileList->Items()->Clear();
    if (FrmMain != nullptr && FrmMain->VideoReader != nullptr) FrmMain->VideoReader->ClearList();
    // The window keeps drawing while a long folder is indexed; presses wait for the list.
    CActivities* record = FrmMain != nullptr ? &FrmMain->Activities : nullptr;
    // The activity is begun only when it is not already running, and TEnd ends it only in that
    // case. This happens on every way out of the function, thrown exceptions included.
    const bool ours = record != nullptr && !record->Running(TActivity::LocalTask);
    if (ours) record->Begin(TActivity::LocalTask);
    struct TEnd {
        CActivities* record;
        bool ours;
        ~TEnd() {
            if (ours) record->End(TActivity::LocalTask);
        }
    } end{record, ours};
    // The play list holds kPlayListSize recordings: the first of the folder are listed, the rest told.
    int leftOut = 0;
    std::string firstLeftOut;
    try {
        for (const std::string& name : names) {
            // With a timeout of 0, this only handles the waiting messages. Any result other than
            // TimedOut means the activity was ended meanwhile, so the scan stops and the list box
            // keeps just the names added so far.
            if (record != nullptr && PumpFor(TActivity::LocalTask, *record, 0) != TWaitEnd::TimedOut) {
                scanEnded_ = true;
                return false;
            }
            // Names shorter than kRecordingNameLength (14) or files of size 0 are not recordings
            // to this list and are not counted.
            if (FileSize(folder_ + name) <= 0 || name.size() < kRecordingNameLength) continue;
            // Past the cap, names are only counted. For example, three extra names give leftOut 3,
            // and firstLeftOut is the earliest of them in sorted order.
            if (fileCount_ == kPlayListSize) {
                if (leftOut++ == 0) firstLeftOut = name;
                continue;
            }
            ++fileCount_;
            lbFileList->Items()->Add(name);
            // The name is already in the list box when EnsureIndex asks to stop.
            if (!EnsureIndex(name)) return false;
        }
    } catch (const Exception& e) {
        Application->ShowException(e);
        return false;
    }
    // Each reader item gets the full path of the list row with the same index, so a row number
    // works as a play list position.
    if (FrmMain != nullptr && FrmMain->VideoReader != nullptr)
        for (int i = 0; i < fileCount_; ++i)
            FrmMain->VideoReader->SetListItem(folder_ + lbFileList->Items()->Strings(i), i);
    if (leftOut > 0 && FrmMain != nullptr)
        FrmMain->ShowMessageBox(
            Format(FrmMain->LoadLangString(60602).c_str(), kPlayListSize, leftOut, firstLeftOut.c_str()),
            FrmMain->LoadLangString(59886), 0);
    // This can be false even though matches existed, when every one was empty or had a short name.
    return fileCount_ != 0;
}

// Sizes the client area to the frame image, then lets the main window lay out its side panels
// around it.
void TfrmFileList::FormShow(TObject*) {
    SetClientWidth(ImgFrame1->Width());
    SetClientHeight(ImgFrame1->Height());
    if (FrmMain != nullptr) FrmMain->PlaceSidePanels();
}

void TfrmFileList::BtnCloseClick(TObject*) {
    Close();
    if (FrmMain != nullptr) FrmMain->FileListShown = 0;
}

void TfrmFileList::BtnMinimizeClick(TObject*) {
    SetWindowState(wsMinimized);
}

// A left press on the frame image releases capture and sends the system drag-move command, so the
// borderless window can be dragged by its skin.
void TfrmFileList::ImgFrame1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

// Looks up the path for the clicked row in the reader's list by the same index that LoadFolder
// used.
void TfrmFileList::lbFileListClick(TObject*) {
    const int row = lbFileList->ItemIndex();
    if (row < 0 || FrmMain == nullptr || FrmMain->VideoReader == nullptr) return;
    const std::string name = FrmMain->VideoReader->GetListItem(row);
    if (!name.empty() && FileExists(name)) {
        // The current playback is stopped before the position fields change and the new file
        // opens.
        FrmMain->BtnStopClick(FrmMain->BtnStop);
        FrmMain->LastTransportKey = 1;
        selectedIndex_ = row;
        FrmMain->PlayListPos = row;
        FrmMain->CurrentIndexPos = 0;
        FrmMain->OpenPlaybackFile(name);
        return;
    }
    // An empty or vanished path is reported, and the selection goes back to PlayListPos so the
    // list marks what is actually playing.
    Box(59880, name);
    lbFileList->SetItemIndex(FrmMain->PlayListPos);
}
