/*
 * Shows the progress of an installation in a small window with two gauges, one for the transfer
 * and one for the update. The window is built from its named form definition, whose fields and
 * handlers are bound by name. ResetProgress sets both gauges back to zero. On showing, the window
 * takes its background picture's size and is placed over the main window. A left press on the
 * background drags the window, and the close button closes it.
 */
#include "client/formupdatestat.h"

#include "client/Placement.h"

#include "controls/BmButton.h"
#include "controls/BmGauge.h"
#include "controls/imgframe.h"

#include "platform/vcl/WinUser.h"

TFormVar<TFrmUpdateStatus> FrmUpdateStatus;

TFrmUpdateStatus::TFrmUpdateStatus(TComponent* owner) : TForm(owner) {
    LoadDefinition("formupdatestat", Bindings());
    // Enter during an installation is no request for the main window's full mode.
    HoldMainShortCuts();
}

const TFormBindings& TFrmUpdateStatus::Bindings() {
    // Built once, on the first call. Each name must match a component or handler in the
    // "formupdatestat" definition.
    static const TFormBindings b =
        TFormBindings()
            .AddField("ImgBackground", &TFrmUpdateStatus::ImgBackground)
            .AddField("ImgFrame1", &TFrmUpdateStatus::ImgFrame1)
            .AddField("ImgFrame2", &TFrmUpdateStatus::ImgFrame2)
            .AddField("ProgressTransfer", &TFrmUpdateStatus::ProgressTransfer)
            .AddField("ProgressUpdate", &TFrmUpdateStatus::ProgressUpdate)
            .AddField("BtnClose", &TFrmUpdateStatus::BtnClose)
            .AddMethod("FormShow", &TFrmUpdateStatus::FormShow)
            .AddMethod("BtnCloseClick", &TFrmUpdateStatus::BtnCloseClick)
            .AddMethod("ImgBackgroundMouseDown", &TFrmUpdateStatus::ImgBackgroundMouseDown);
    return b;
}

void TFrmUpdateStatus::ResetProgress() {
    ProgressTransfer->SetCurrentLevel(0);
    ProgressUpdate->SetCurrentLevel(0);
}

void TFrmUpdateStatus::FormShow(TObject*) {
    // The client area is sized to the background picture first, so the placement below uses the
    // resulting outer size.
    SetClientWidth(ImgBackground->Width());
    SetClientHeight(ImgBackground->Height());
    PlaceOnMainWindow(this, Width(), Height());
}

void TFrmUpdateStatus::BtnCloseClick(TObject*) {
    Close();
}

void TFrmUpdateStatus::ImgBackgroundMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    // The mouse capture is released first, so the system's move command can take over the drag
    // that this press began.
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}
