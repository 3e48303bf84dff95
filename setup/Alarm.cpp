/*
 * Sets one alarm choice per camera, open or close, stored under the key "21_1_<camera>" of the
 * setup configuration, with "1" for close. Prepare fills the camera list and loads camera 1.
 * Changing the camera saves the one being left and then loads the new one. Each load rereads the
 * configuration through the setup menu into Config. ShownClose keeps what was loaded, and
 * SaveCamera passes it to StoreLeft next to the new value. Prev saves the current camera before
 * returning to the device page; Cancel returns without saving.
 */
#include "setup/Alarm.h"

#include "setup/Device.h"
#include "setup/Menu.h"
#include "setup/PageSupport.h"

#include "platform/core/StrUtils.h"

using namespace setup_pages;

TFormVar<TfrmAlarm> frmAlarm;

TfrmAlarm::TfrmAlarm(TComponent* owner) : TForm(owner) {
    LoadDefinition("Alarm", Bindings());
}

const TFormBindings& TfrmAlarm::Bindings() {
    static const TFormBindings bindings = TFormBindings()
                                              .AddField("GroupBox1", &TfrmAlarm::GroupBox1)
                                              .AddField("cmbCam", &TfrmAlarm::cmbCam)
                                              .AddField("GroupBox2", &TfrmAlarm::GroupBox2)
                                              .AddField("rbtOpen", &TfrmAlarm::rbtOpen)
                                              .AddField("rbtClose", &TfrmAlarm::rbtClose)
                                              .AddField("btnPrev", &TfrmAlarm::btnPrev)
                                              .AddField("btnCancel", &TfrmAlarm::btnCancel)
                                              .AddMethod("FormShow", &TfrmAlarm::FormShow)
                                              .AddMethod("cmbCamChange", &TfrmAlarm::cmbCamChange)
                                              .AddMethod("btnPrevClick", &TfrmAlarm::btnPrevClick)
                                              .AddMethod("btnCancelClick", &TfrmAlarm::btnCancelClick);
    return bindings;
}

// CurrentIndex must start at 0 to match the selected first row, or cmbCamChange would save the
// wrong camera.
void TfrmAlarm::Prepare() {
    cmbCam->Items()->Clear();
    for (int camera = 1; camera <= 4; ++camera)
        cmbCam->Items()->Add(Format("CAMERA %d", camera)); // untranslated: the recorder's setup words
    cmbCam->SetItemIndex(0);
    CurrentIndex = 0;
    LoadCamera(1);
}

void TfrmAlarm::LoadCamera(int camera) {
    // The file as it is now: what an earlier leave of this camera wrote shows again.
    if (frmMenu != nullptr) {
        frmMenu->LoadConfigIni();
        Config = frmMenu->Config();
    }
    // Open is the default whenever the file has no value for this camera.
    rbtOpen->SetChecked(true);
    ShownClose = false;
    if (frmMenu != nullptr) {
        frmMenu->SyncCameraInfo();
        // The camera list is enabled only for 4 cameras, and it is touched only when the count is
        // 1 or 4.
        if (frmMenu->MaxCamera == 1 || frmMenu->MaxCamera == 4) cmbCam->SetEnabled(frmMenu->MaxCamera == 4);
    }
    // Without a loaded file or its section, the page shows open and ShownClose stays false.
    if (!Config.Loaded() || Config.FindSection(kConfigSection) < 0) return;
    if (const std::optional<std::string> value = Config.Value(Format("21_1_%d", camera)))
        if (StrToInt(*value) != 0) rbtClose->SetChecked(true);
    ShownClose = rbtClose->Checked();
}

// index is 0 to 3 and the key uses index + 1. When neither choice is checked, nothing is stored.
void TfrmAlarm::SaveCamera(int index) {
    if (index < 0 || index > 3) return;
    const bool close = rbtClose->Checked();
    if (!close && !rbtOpen->Checked()) return;
    // The last argument is true when the new choice is open.
    Config.StoreLeft(Format("21_1_%d", index + 1), ShownClose ? "1" : "0", close ? "1" : "0", !close);
}

void TfrmAlarm::FormShow(TObject*) {
    PreparePage(this);
    SetLangCaption(this, 59966);
    SetLangCaption(GroupBox1, 59965);
    SetLangCaption(GroupBox2, 59964);
    SetLangCaption(rbtOpen, 59963);
    SetLangCaption(rbtClose, 59962);
    SetLangCaption(btnPrev, 59978);
    SetLangCaption(btnCancel, 59980);
}

// Picking the camera already shown does nothing, so it is not saved and reloaded.
void TfrmAlarm::cmbCamChange(TObject*) {
    const int chosen = cmbCam->ItemIndex();
    if (chosen < 0 || chosen > 3 || chosen == CurrentIndex) return;
    SaveCamera(CurrentIndex);
    CurrentIndex = chosen;
    LoadCamera(chosen + 1);
}

void TfrmAlarm::btnPrevClick(TObject*) {
    SaveCamera(CurrentIndex);
    if (frmDevice != nullptr) {
        frmDevice->SetEnabled(true);
        frmDevice->Show();
    }
    Close();
}

// Leaves without SaveCamera, so a change on the current camera is not stored.
void TfrmAlarm::btnCancelClick(TObject*) {
    // Shown again: with the menu hidden and the main window disabled nothing else could be reached.
    if (frmDevice != nullptr) {
        frmDevice->SetEnabled(true);
        frmDevice->Show();
    }
    Close();
}
