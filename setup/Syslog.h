// The client log side panel beside the main window.
#pragma once

#include "controls/BmButton.h"
#include "controls/imgframe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

// Where a panel of that size goes beside the main window's rectangle, inside the work area, with its top
// the window's top + 28: against the window's right edge when the work area has room there, else
// against its left edge. Without room on either side it covers none of the window's controls (screen
// rectangles), as near that top as it can and then over as little of the window as it can (on a tie
// the work area's left edge before its right); where every place covers some, the place that covers
// least of them.
TPoint LogPanelPlace(const TRect& main, int width, int height, const TRect& workArea,
                     const std::vector<TRect>& controls);

class TfrmSysLog : public TForm {
public:
    explicit TfrmSysLog(TComponent* owner);

    TImgFrame* ImgFrame1 = nullptr;
    TBmButton* BtnClose = nullptr;
    TListBox* lbLog = nullptr;

    void FormShow(TObject* sender);
    void ImgFrame1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void BtnCloseClick(TObject* sender);

private:
    static const TFormBindings& Bindings();
};

extern TFormVar<TfrmSysLog> frmSysLog;
