/*
 * Runs the wait window, which is loaded from the "Wait" definition. Each time it is shown it sizes
 * itself to its background picture, centres on the main window and restarts both animations from
 * their first frame.
 */
#include "client/Wait.h"

#include "client/Placement.h"

#include "controls/ImgAnimation.h"
#include "controls/imgframe.h"

TFormVar<TFrmWait> FrmWait;

TFrmWait::TFrmWait(TComponent* owner) : TForm(owner) {
    LoadDefinition("Wait", Bindings());
    HoldMainShortCuts();
}

const TFormBindings& TFrmWait::Bindings() {
    static const TFormBindings b = TFormBindings()
                                       .AddField("ImgBackground", &TFrmWait::ImgBackground)
                                       .AddField("ImgAni1", &TFrmWait::ImgAni1)
                                       .AddField("ImgAni2", &TFrmWait::ImgAni2)
                                       .AddMethod("FormShow", &TFrmWait::FormShow);
    return b;
}

void TFrmWait::FormShow(TObject*) {
    SetClientWidth(ImgBackground->Width());
    SetClientHeight(ImgBackground->Height());
    // Sizing comes first because PlaceOnMainWindow centres the size it is passed, here the new
    // client size.
    PlaceOnMainWindow(this, ClientWidth(), ClientHeight());
    for (TImgAnimation* animation : {ImgAni1, ImgAni2}) {
        // Rewinding means each showing plays from the start rather than from where the last one
        // stopped.
        animation->SetCurrentFrame(0);
        animation->SetPlay(true);
    }
}
