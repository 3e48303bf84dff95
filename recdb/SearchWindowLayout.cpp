/*
 * Gathers helpers shared by the windows that show search results as a camera table. They recolour
 * a skin image, centre a window over the main window, size the table for one or four cameras, and
 * enable the backup span controls and their captions. They also read where a search looks and
 * start a backup from a chosen span. Each helper reads the main window, the setup menu, the backup
 * window or the search window directly, and most of them skip their work when the window they need
 * is null. SetBackupSpanCaptions and ReadSearchSource, however, expect the main window to exist.
 */
#include "recdb/SearchWindowLayout.h"

#include "client/main.h"
#include "controls/imgframe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinUser.h"
#include "playback/Backup.h"
#include "recdb/Search.h"
#include "setup/Menu.h"

#include <algorithm>

namespace {

constexpr TColor kSkinBackground = static_cast<TColor>(0x00D8E9EC);
constexpr int kCaptionAllowance = 32;

} // namespace

// Replaces each pixel that exactly equals kSkinBackground with the system button-face colour,
// within the overlap of the given size and the bitmap. For example, a width of 500 on a
// 400-pixel-wide bitmap covers only 400 columns. Nothing happens when there is no bitmap or it is
// empty.
void ReplaceSkinBackground(TImgFrame* image, int width, int height) {
    TBitmap* bitmap = image->Picture()->Bitmap();
    if (bitmap == nullptr || bitmap->Empty()) return;
    TCanvas* canvas = bitmap->Canvas();
    const TColor face = ColorToRGB(clBtnFace);
    const int w = std::min(width, bitmap->Width());
    const int h = std::min(height, bitmap->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (canvas->Pixels(x, y) == kSkinBackground) canvas->SetPixels(x, y, face);
    image->Invalidate();
}

// Centres the form over the main window's work area and adds kCaptionAllowance to the height. For
// example, a main window of 800x600 at (0,0) and a form of 400x200 give x 200 and y (600-200+32)/2
// = 216, in a rectangle 232 high. PlaceInWorkArea then keeps that rectangle on the screen. Without
// a main window the centre is the origin.
void PlaceTableWindow(TForm* form) {
    TRect main{};
    int mainWidth = 0;
    int mainHeight = 0;
    if (FrmMain != nullptr) {
        FrmMain->GetWorkArea(main);
        mainWidth = FrmMain->ClientWidth();
        mainHeight = FrmMain->ClientHeight();
    }
    const int w = form->ClientWidth();
    const int h = form->ClientHeight();
    const int x = (mainWidth - w) / 2 + main.Left;
    const int y = (mainHeight - h + kCaptionAllowance) / 2 + main.Top;
    const TPoint at = PlaceInWorkArea(Rect(x, y, x + w, y + h + kCaptionAllowance), Screen->WorkAreaRect());
    form->SetBounds(at.X, at.Y, form->Width(), form->Height());
    form->SetTopmost(true);
}

int TableCameraCount() {
    const int menu = frmMenu != nullptr ? frmMenu->MaxCamera : 0;
    // APPLY clears the menu's count until a page asks again; the recorder's last answer still holds.
    if (menu == 0 && FrmMain != nullptr) return FrmMain->MaxCamera;
    return menu;
}

// Four rows are used for 4 cameras, and also for any count other than 1 while the second-row label
// is already visible. A count of 0 therefore keeps whichever layout is showing. The client height
// is 321 for four rows and 201 for one, and the given buttons show only in the one-row layout.
void FitTableToCameras(TForm* form, TLabel* secondRowLabel, std::span<TImgFrame* const> secondRow,
                       int clientWidth, std::initializer_list<TButton*> oneRowButtons) {
    const int cameras = TableCameraCount();
    const bool four = cameras == 4 || (cameras != 1 && secondRowLabel->Visible());
    secondRowLabel->SetVisible(four);
    for (TImgFrame* cell : secondRow)
        cell->SetVisible(four);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(four ? 321 : 201);
    for (TButton* button : oneRowButtons)
        button->SetVisible(!four);
}

// Backup spans are offered only when the main window's system info result is at least 3.
bool BackupSpansOffered() {
    return FrmMain != nullptr && FrmMain->GetSysInfoResult() >= 3;
}

void EnableBackupButtons(std::initializer_list<TButton*> buttons) {
    for (TButton* button : buttons)
        button->SetEnabled(BackupSpansOffered());
}

// Pops the menu up at the cursor, and does nothing when spans are not offered.
void PopupBackupMenu(TPopupMenu* menu) {
    if (!BackupSpansOffered()) return;
    TPoint at{};
    GetCursorPos(&at);
    menu->Popup(at.X, at.Y);
}

void SetBackupSpanCaptions(TLabel* startLabel, TLabel* endLabel, TButton* backup, TMenuItem* setStart,
                           TMenuItem* setEnd) {
    startLabel->SetCaption(FrmMain->LoadLangString(50489));
    endLabel->SetCaption(FrmMain->LoadLangString(50488));
    backup->SetCaption(FrmMain->LoadLangString(50991));
    setStart->SetCaption(FrmMain->LoadLangString(50491));
    setEnd->SetCaption(FrmMain->LoadLangString(50490));
}

// dbRoot and avRoot are filled only for search source 0 with local database mode 1; otherwise they
// are left as passed in.
void ReadSearchSource(int& localDbMode, int& searchSource, std::string& dbRoot, std::string& avRoot) {
    localDbMode = FrmMain->GetLocalDbMode();
    searchSource = FrmMain->GetSearchSource();
    if (searchSource == 0 && localDbMode == 1) FrmMain->GetDiskRoots(dbRoot, avRoot);
}

// A span whose end is not after its start is refused with a message sized and placed over the
// form, and the form stays shown. Otherwise the form hides and the backup window is told where to
// return. With no search window, search mode 1 is assumed, which gives 0 to RequestBackupSize.
void StartBackupFrom(TForm* form, int returnForm) {
    if (frmBackup == nullptr || FrmMain == nullptr) return;
    if (frmBackup->GetEndTime() <= frmBackup->GetStartTime()) {
        FrmMain->ShowMessageBoxEx(FrmMain->LoadLangString(50483), FrmMain->LoadLangString(51000), 0,
                                  form->Width(), form->Height(), form->Left(), form->Top());
        return;
    }
    form->Hide();
    frmBackup->SetReturnForm(returnForm);
    frmBackup->RequestBackupSize((frmSearch != nullptr ? frmSearch->GetSearchMode() : 1) - 1);
}
