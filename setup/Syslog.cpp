/*
 * Runs the client log side panel, a form built from the "Syslog" definition through a binding
 * table built once. Showing it sizes the client area to its image frame and asks the main window
 * to place its side panels. A left-button press on the frame drags the window, and the close
 * button closes it and clears the main window's SysLogShown.
 */
#include "setup/Syslog.h"

#include "client/main.h"

#include "platform/vcl/WinUser.h"

TFormVar<TfrmSysLog> frmSysLog;

TfrmSysLog::TfrmSysLog(TComponent* owner) : TForm(owner) {
    LoadDefinition("Syslog", Bindings());
}

const TFormBindings& TfrmSysLog::Bindings() {
    static const TFormBindings bindings =
        TFormBindings()
            .AddField("ImgFrame1", &TfrmSysLog::ImgFrame1)
            .AddField("BtnClose", &TfrmSysLog::BtnClose)
            .AddField("lbLog", &TfrmSysLog::lbLog)
            .AddMethod("FormShow", &TfrmSysLog::FormShow)
            .AddMethod("ImgFrame1MouseDown", &TfrmSysLog::ImgFrame1MouseDown)
            .AddMethod("BtnCloseClick", &TfrmSysLog::BtnCloseClick);
    return bindings;
}

void TfrmSysLog::FormShow(TObject*) {
    SetClientWidth(ImgFrame1->Width());
    SetClientHeight(ImgFrame1->Height());
    if (FrmMain != nullptr) FrmMain->PlaceSidePanels();
}

void TfrmSysLog::ImgFrame1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    // The press gave the frame mouse capture, which is released before the window is asked to move
    // with the mouse.
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void TfrmSysLog::BtnCloseClick(TObject*) {
    Close();
    if (FrmMain != nullptr) FrmMain->SysLogShown = 0;
}
