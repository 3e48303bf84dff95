// The client log side panel beside the main window.
#pragma once

#include "controls/BmButton.h"
#include "controls/imgframe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfrmSysLog : public TForm {
public:
    explicit TfrmSysLog(TComponent* owner);

    TImgFrame* ImgFrame1 = nullptr;
    TBmButton* BtnClose = nullptr;
    TListBox* lbLog = nullptr;

    // Beside the main window as it is laid out now; the main window places it again whenever its place
    // or layout changes.
    void FormShow(TObject* sender);
    void ImgFrame1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void BtnCloseClick(TObject* sender);

private:
    static const TFormBindings& Bindings();
};

extern TFormVar<TfrmSysLog> frmSysLog;
