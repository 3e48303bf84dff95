// The screens in their single and four-screen layouts, the two video standards, the playback buttons and
// the clock. The rectangles come from ComputeScreenLayout; this file puts them on the controls.
#include "client/main.h"

#include "formats/SetupIni.h"

#include "controls/BmButton.h"
#include "controls/ImgAnimation.h"
#include "controls/MMTimer.h"
#include "controls/Slider.h"
#include "controls/imgframe.h"

#include "platform/core/StrUtils.h"
#include "platform/core/SysTime.h"

namespace {

bool IsNtsc(int standard) {
    return standard == kVideoStandardNtsc;
}

void PlaceControl(TControl* control, const LayoutBox& box) {
    control->SetBounds(box.Left, box.Top, box.Width, box.Height);
}

} // namespace

// The index is masked with & 3, so the four getters below always pick one of the four controls:
// camera 5 gives the second, and -1 gives the fourth.
TPanel* TFrmMain::ScreenPanel(int camera) const {
    TPanel* const panels[] = {Panel1, Panel2, Panel3, Panel4};
    return panels[camera & 3];
}

TLabel* TFrmMain::MarkLabelA(int camera) const {
    TLabel* const labels[] = {LabelA1, LabelA2, LabelA3, LabelA4};
    return labels[camera & 3];
}

TLabel* TFrmMain::MarkLabelM(int camera) const {
    TLabel* const labels[] = {LabelM1, LabelM2, LabelM3, LabelM4};
    return labels[camera & 3];
}

TLabel* TFrmMain::CameraLabel(int camera) const {
    TLabel* const labels[] = {LabelCamera1, LabelCamera2, LabelCamera3, LabelCamera4};
    return labels[camera & 3];
}

TLabel* TFrmMain::GpsLabel(int camera) const {
    TLabel* const labels[] = {LabelGPSdata1, LabelGPSdata2, LabelGPSdata3, LabelGPSdata4};
    return labels[camera & 3];
}

TLabel* TFrmMain::TachoLabel(int camera) const {
    TLabel* const labels[] = {LabelTACHOdata1, LabelTACHOdata2, LabelTACHOdata3, LabelTACHOdata4};
    return labels[camera & 3];
}

TLabel* TFrmMain::FullTimeLabel(int camera) const {
    TLabel* const labels[] = {LabelFullSearchTime1, LabelFullSearchTime2, LabelFullSearchTime3,
                              LabelFullSearchTime4};
    return labels[camera & 3];
}

TMenuItem* TFrmMain::CameraMenuItem(int camera) const {
    TMenuItem* const items[] = {MenuItemCam1, MenuItemCam2, MenuItemCam3, MenuItemCam4};
    return items[camera & 3];
}

// The screens are emptied first, and then the marks are hidden; the camera titles are left as they
// are.
void TFrmMain::PrepareScreens() {
    EmptyScreens();
    HideScreenMarks();
}

// These are thirteen labels: the S1 mark, the four A and four M marks, and lbRed, lbYellow, lbLeft
// and lbGreen.
void TFrmMain::HideScreenMarks() {
    TLabel* const marks[] = {LabelS1, LabelA1, LabelA2, LabelA3,  LabelA4, LabelM1, LabelM2,
                             LabelM3, LabelM4, lbRed,   lbYellow, lbLeft,  lbGreen};
    for (TLabel* mark : marks)
        mark->Hide();
}

// Only the GPS and tacho texts of all four screens are emptied; the camera titles and time labels
// keep their captions.
void TFrmMain::ClearOverlayTexts() {
    for (int k = 0; k < 4; ++k) {
        GpsLabel(k)->SetCaption("");
        TachoLabel(k)->SetCaption("");
    }
}

// A SelectedCamera outside 0..3 goes in as camera 0, such as the 4 that MenuItemQuadClick stores.
// Callers that show one camera overwrite camera afterwards.
ScreenLayoutInput TFrmMain::LayoutInput() const {
    ScreenLayoutInput in;
    in.videoStandard = VideoStandard;
    in.screenCount = ScreenCount;
    in.camera = SelectedCamera >= 0 && SelectedCamera <= 3 ? SelectedCamera : 0;
    in.fullMode = FullMode != 0;
    in.lastWidth = LastWidth;
    in.displayWidth = Screen->Width();
    in.displayHeight = Screen->Height();
    for (int k = 0; k < 4; ++k)
        in.covert[k] = CameraCovert[static_cast<std::size_t>(k)] != 0;
    return in;
}

// A box or offset that ComputeScreenLayout left unset leaves that control's bounds or left edge
// unchanged. The visibility of all four panels and screens is set on every call.
void TFrmMain::ApplyLayout(const ScreenLayout& l) {
    if (l.window) {
        // The window is moved to the top-left corner of the display before its client area takes
        // the computed size.
        SetTop(0);
        SetLeft(0);
        SetClientWidth(l.window->Width);
        SetClientHeight(l.window->Height);
    }
    if (l.panelScreen) PlaceControl(PanelScreen, *l.panelScreen);
    TPanel* const quarters[] = {Panel5, Panel6, Panel7, Panel8};
    for (int k = 0; k < 4; ++k) {
        if (l.quarters[k]) PlaceControl(quarters[k], *l.quarters[k]);
        TPanel* panel = ScreenPanel(k);
        TImage* screen = VidScreen[static_cast<std::size_t>(k)];
        if (l.panels[k]) PlaceControl(panel, *l.panels[k]);
        if (l.screens[k]) PlaceControl(screen, *l.screens[k]);
        panel->SetVisible(l.panelVisible[k]);
        screen->SetVisible(l.screenVisible[k]);
    }
    // The marks are hidden before they are moved, and SetLeft does not show a hidden mark again.
    if (l.hideMarks) HideScreenMarks();
    if (l.markS1Left >= 0) LabelS1->SetLeft(l.markS1Left);
    for (int k = 0; k < 4; ++k) {
        if (l.markALeft[k] >= 0) MarkLabelA(k)->SetLeft(l.markALeft[k]);
        if (l.markMLeft[k] >= 0) MarkLabelM(k)->SetLeft(l.markMLeft[k]);
        TLabel* time = FullTimeLabel(k);
        if (l.timeLabelHidden[k]) time->Hide();
        // If both flags are set, the label ends up shown, because Show runs after Hide.
        if (l.timeLabelShown[k]) {
            time->SetLeft(l.timeLabelShown[k]->X);
            time->SetTop(l.timeLabelShown[k]->Y);
            time->Show();
            time->BringToFront();
        }
    }
    // Menu ticks are only set here and never cleared.
    if (l.checkQuad) MenuItemQuad->SetChecked(true);
    if (l.checkCamera >= 0) CameraMenuItem(l.checkCamera)->SetChecked(true);
    MainWindowChanged();
}

// ScreenCount is set before LayoutInput reads it. fullMode is forced off, so the single-screen
// layout is computed even while FullMode is on.
void TFrmMain::ShowSingleCamera(int camera) {
    if (camera < 0 || camera > 3) return;
    ScreenCount = 1;
    ScreenLayoutInput in = LayoutInput();
    in.screenCount = 1;
    in.camera = camera;
    in.fullMode = false;
    ApplyLayout(ComputeScreenLayout(in));
}

void TFrmMain::ShowCameraLayout(int count) {
    // Any count other than 4 falls back to camera 0 on one screen: a count of 1 or 2 both show
    // camera 0.
    if (count != 4) {
        ShowSingleCamera(0);
        return;
    }
    ScreenCount = 4;
    ScreenLayoutInput in = LayoutInput();
    in.fullMode = false;
    ApplyLayout(ComputeScreenLayout(in));
}

void TFrmMain::ShowCamera(int camera) {
    if (StreamCopying != 0) {
        ShowMessageBox(LoadLangString(50393), LoadLangString(50991), 0);
        return;
    }
    SelectedCamera = camera;
    ScreenCount = 1;
    TLabel* title = CameraLabel(camera);
    title->SetCaption(CameraTitles[static_cast<std::size_t>(camera)]);
    title->Show();
    // The GPS text follows to the corner of this camera's screen.
    if (GpsCorner >= 0) {
        // Camera 3 and any other value move the GPS text to the bottom-right corner. A negative
        // GpsCorner leaves the text where it is.
        switch (camera) {
        case 0:
            MenuItemGPSTLClick(this);
            break;
        case 1:
            MenuItemGPSTRClick(this);
            break;
        case 2:
            MenuItemGPSBLClick(this);
            break;
        default:
            MenuItemGPSBRClick(this);
            break;
        }
    }
    if (MenuItemTACHOON->Checked()) MenuItemTACHOONClick(this);
    if (FullMode != 0)
        ShowFullModeLayout();
    else
        ShowSingleCamera(camera);
}

void TFrmMain::MenuItemCam1Click(TObject*) {
    ShowCamera(0);
}

void TFrmMain::MenuItemCam2Click(TObject*) {
    ShowCamera(1);
}

void TFrmMain::MenuItemCam3Click(TObject*) {
    ShowCamera(2);
}

void TFrmMain::MenuItemCam4Click(TObject*) {
    ShowCamera(3);
}

void TFrmMain::MenuItemQuadClick(TObject*) {
    if (StreamCopying != 0) {
        ShowMessageBox(LoadLangString(50393), LoadLangString(50991), 0);
        return;
    }
    ScreenCount = 4;
    // The value 4 marks the quad view: LayoutInput turns it into camera 0, and ShowSelectedCamera
    // ignores it.
    SelectedCamera = 4;
    for (int camera = 0; camera < 4; ++camera) {
        TLabel* title = CameraLabel(camera);
        title->SetCaption(CameraTitles[static_cast<std::size_t>(camera)]);
        title->Show();
    }
    if (GpsCorner >= 0) MenuItemGPSONClick(this);
    if (MenuItemTACHOON->Checked()) MenuItemTACHOONClick(this);
    if (FullMode != 0)
        ShowFullModeLayout();
    else
        ShowCameraLayout(4);
}

// This does nothing in the quad view or when no camera is selected.
void TFrmMain::ShowSelectedCamera() {
    if (SelectedCamera >= 0 && SelectedCamera <= 3) ShowSingleCamera(SelectedCamera);
}

void TFrmMain::ApplyVideoStandard(int standard) {
    const bool ntsc = IsNtsc(standard);
    // The screens are laid out by the client's standard: it must be the one the window is sized for, or
    // a recording of the other standard draws its pictures over the transport bar.
    VideoStandard = ntsc ? kVideoStandardNtsc : kVideoStandardPal;
    // The timers tick at 33 ms for NTSC, about 30 frames a second, and at 40 ms for PAL, which is
    // 25 frames a second.
    MMTimerPlayback->SetInterval(ntsc ? 33 : 40);
    MMTimerReverse->SetInterval(ntsc ? 33 : 40);
    TImgFrame* background = ntsc ? ImgFrame3 : ImgFrame1;
    // The client area takes the size of the standard's background frame: ImgFrame3 for NTSC and
    // ImgFrame1 for PAL.
    SetClientWidth(background->Width());
    SetClientHeight(background->Height());
    // PAL's window is taller than NTSC's: grown where it was, it may reach past the work area.
    if (Visible() && FullMode == 0) KeepOnWorkArea();
    ImgFrame1->SetVisible(!ntsc);
    ImgFrame3->SetVisible(ntsc);
    // A listed name that is not found, or that is not a control, is skipped.
    for (const ControlTop& top : ControlTops())
        if (auto* control = dynamic_cast<TControl*>(FindComponent(top.name)))
            control->SetTop(ntsc ? top.ntsc : top.pal);

    // The layout is rebuilt for the new sizes. Both paths refuse with a message while
    // StreamCopying is set.
    if (ScreenCount == 1 && SelectedCamera >= 0 && SelectedCamera <= 3)
        ShowCamera(SelectedCamera);
    else
        MenuItemQuadClick(this);
}

// With local set, the seven local-only controls appear, and the four transport buttons are
// disabled and moved to the lefts that PlaybackButtonLefts gives. Without it, the transport
// buttons are enabled, and BtnBack5 and ImgHideBtn are shown.
void TFrmMain::ShowPlaybackControls(bool local) {
    TControl* const localOnly[] = {BtnFirst,    BtnPrev, BtnFastReverse, BtnReverse,
                                   BtnFastPlay, BtnLast, Label1};
    for (TControl* control : localOnly)
        control->SetVisible(local);
    TBmButton* const transport[] = {BtnPlay, BtnPause, BtnStop, BtnNext};
    const std::array<int, 4> lefts = PlaybackButtonLefts(local);
    for (int i = 0; i < 4; ++i) {
        EnableSkinButton(transport[i], !local);
        transport[i]->SetLeft(lefts[static_cast<std::size_t>(i)]);
    }
    BtnBack5->SetVisible(!local);
    ImgHideBtn->SetVisible(!local);
}

void TFrmMain::ShowClock() {
    const SYSTEMTIME now = GetLocalTime();
    const std::string date = Format("%d  %02d  %02d", now.wYear, now.wMonth, now.wDay);
    // The date caption is replaced only when it changes, while the time is rewritten on each tick.
    if (LabelYearMonth->Caption() != date) LabelYearMonth->SetCaption(date);
    // A time such as 9:05:03 shows as "09 : 05 : 03".
    LabelTime->SetCaption(Format("%02d : %02d : %02d", now.wHour, now.wMinute, now.wSecond));
}

void TFrmMain::TimerClockTimer(TObject*) {
    ShowClock();
}

// The volume timer is switched along with the sliders and the eleven skin buttons.
void TFrmMain::SetControlsEnabled(bool on) {
    SliderSearch->SetEnable(on);
    SliderVolume->SetEnable(on);
    TBmButton* const buttons[] = {BtnSearch, BtnFirst,    BtnLast,        BtnPrev,  BtnNext, BtnReverse,
                                  BtnPlay,   BtnFastPlay, BtnFastReverse, BtnPause, BtnStop};
    for (TBmButton* button : buttons)
        EnableSkinButton(button, on);
    TimerVolume->SetEnabled(on);
}

void TFrmMain::EnableSkinButton(TBmButton* button, bool on) {
    constexpr int kDisabledLook = 3;
    button->SetEnabled(on);
    // Hover and press looks cap at the strip's last frame, so the disabled look stays under the pointer.
    if (button->TotalFrames() == kDisabledLook + 1) button->SetCurrentFrame(on ? 0 : kDisabledLook);
}
