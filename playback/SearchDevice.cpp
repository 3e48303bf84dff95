/*
 * Chooses the storage medium to search on (hard disk, CF or SD) while the main window's
 * SearchDownload activity is running. A choice closes the chooser, records the medium in media,
 * and asks the main window to fetch that medium's database file and then its years. On success it
 * ends SearchDownload, closes the wait window and shows the search window. If SearchDownload was
 * ended meanwhile, the chooser stays closed. If the fetch failed while the activity still runs,
 * the chooser is shown again so another medium can be picked. Cancel records qmCancelled, ends
 * both search activities and gives the main window back its search button and input.
 */
#include "playback/SearchDevice.h"

#include "client/LanguageDll.h"
#include "client/Placement.h"
#include "client/Wait.h"
#include "client/main.h"
#include "recdb/Search.h"

TFormVar<TFrmSerDevice> FrmSerDevice;

TFrmSerDevice::TFrmSerDevice(TComponent* owner) : TForm(owner) {
    LoadDefinition("SearchDevice", Bindings());
}

const TFormBindings& TFrmSerDevice::Bindings() {
    static const TFormBindings bindings = TFormBindings()
                                              .AddField("btnHDD", &TFrmSerDevice::btnHDD)
                                              .AddField("btnCF", &TFrmSerDevice::btnCF)
                                              .AddField("btnSD", &TFrmSerDevice::btnSD)
                                              .AddField("btnCancel", &TFrmSerDevice::btnCancel)
                                              .AddMethod("FormShow", &TFrmSerDevice::FormShow)
                                              .AddMethod("btnHDDClick", &TFrmSerDevice::btnHDDClick)
                                              .AddMethod("btnCFClick", &TFrmSerDevice::btnCFClick)
                                              .AddMethod("btnSDClick", &TFrmSerDevice::btnSDClick)
                                              .AddMethod("btnCancelClick", &TFrmSerDevice::btnCancelClick);
    return bindings;
}

// Only the HDD and Cancel captions and the window caption come from language strings here.
void TFrmSerDevice::FormShow(TObject*) {
    PlaceOnMainWindow(this, Width(), Height());
    if (FrmMain == nullptr) return;
    ApplyLanguageFont(Font(), FrmMain->GetLanguageId());
    SetCaption(FrmMain->LoadLangString(59895));
    btnHDD->SetCaption(FrmMain->LoadLangString(59892));
    btnCancel->SetCaption(FrmMain->LoadLangString(59979));
    // Each button takes the form's font name, so the language font set just above reaches the
    // buttons as well.
    for (TButton* button : {btnHDD, btnCF, btnSD, btnCancel})
        button->Font()->SetName(Font()->Name());
}

// Enables or disables the CF and SD buttons together; the HDD button is left as it is.
void TFrmSerDevice::OfferCards(bool present) {
    btnCF->SetEnabled(present);
    btnSD->SetEnabled(present);
}

// The chooser closes before the fetch, so it is already gone during the wait.
void TFrmSerDevice::Choose(int medium) {
    Close();
    media = medium;
    if (FrmMain == nullptr) return;
    // QueryQelDbYears runs only when RequestDbFile succeeded.
    const bool fetched = FrmMain->RequestDbFile(medium) && FrmMain->QueryQelDbYears();
    // Ended meanwhile (the link lost, the recorder's end of remote work, a way out): that road has told
    // the user and given the local look; the chooser stays closed.
    if (!FrmMain->Activities.Running(TActivity::SearchDownload)) return;
    if (!fetched) {
        Show();
        return;
    }
    // This activity has to end before the search window appears, or it would still count as a
    // running download.
    FrmMain->Activities.End(TActivity::SearchDownload);
    // The download is over: the wait window must not cover the choice that follows.
    if (FrmWait != nullptr) FrmWait->Close();
    if (frmSearch != nullptr) frmSearch->Show();
}

void TFrmSerDevice::btnHDDClick(TObject*) {
    Choose(qmHDD);
}
void TFrmSerDevice::btnCFClick(TObject*) {
    Choose(qmCF);
}
void TFrmSerDevice::btnSDClick(TObject*) {
    Choose(qmSD);
}

// The activities are ended and the main window re-enabled only when the main window exists, but
// the chooser closes either way.
void TFrmSerDevice::btnCancelClick(TObject*) {
    media = qmCancelled;
    if (FrmMain != nullptr) {
        if (FrmWait != nullptr) FrmWait->Close();
        FrmMain->BtnDisser->Hide();
        FrmMain->Activities.End(TActivity::RemoteSearch);
        FrmMain->Activities.End(TActivity::SearchDownload);
        FrmMain->BtnSer->SetVisible(true);
        FrmMain->SetEnabled(true);
    }
    Close();
}
