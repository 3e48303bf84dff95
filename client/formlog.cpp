// The connect dialog: the address book, the address and port checks and the hand-over to the main
// window's log-in.
#include "client/formlog.h"

#include "client/LanguageDll.h"
#include "client/Placement.h"
#include "client/main.h"

#include "client/Wait.h"

#include "controls/BmButton.h"
#include "controls/imgframe.h"
#include "net/WSocket.h"
#include "net/WSocketLib.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/WinUser.h"

#include <vector>

namespace {

// The address book is this file in the program folder.
constexpr const char* kAddressBookName = "ipaddress.lst";
// A name server that has not answered in the time a connect may take will not answer.
constexpr DWORD kLookUpLimitMs = 20000;
// Text: the typed name (%s) cannot be found.
constexpr int kNameNotFound = 61110;

} // namespace

TFormVar<TFrmLog> FrmLog;

TFrmLog::TFrmLog(TComponent* owner) : TForm(owner) {
    LoadDefinition("formlog", Bindings());
    // A name is looked up under the wait window, while the dialog stays: its way out drops the connect.
    KeepInputWhileDisabled(BtnCancel);
    KeepInputWhileDisabled(BtnClose);
    // The look-up socket is created with the form as its owner, and its done event feeds the
    // lookUp_ state that AddressOf waits on.
    NameLookUp = TCustomWSocket::Create<TWSocket>(this);
    NameLookUp->OnDnsLookupDone = TDnsLookupDone(this, &TFrmLog::NameLookUpDone);
}

const TFormBindings& TFrmLog::Bindings() {
    static const TFormBindings b = TFormBindings()
                                       .AddField("ImgBackground", &TFrmLog::ImgBackground)
                                       .AddField("ImgListBackground", &TFrmLog::ImgListBackground)
                                       .AddField("BtnClose", &TFrmLog::BtnClose)
                                       .AddField("BtnOk", &TFrmLog::BtnOk)
                                       .AddField("BtnAdd", &TFrmLog::BtnAdd)
                                       .AddField("BtnRemove", &TFrmLog::BtnRemove)
                                       .AddField("BtnCancel", &TFrmLog::BtnCancel)
                                       .AddField("LabelIP", &TFrmLog::LabelIP)
                                       .AddField("LabelPort", &TFrmLog::LabelPort)
                                       .AddField("LabelPassword", &TFrmLog::LabelPassword)
                                       .AddField("ebIP", &TFrmLog::ebIP)
                                       .AddField("ebPort", &TFrmLog::ebPort)
                                       .AddField("mePassword", &TFrmLog::mePassword)
                                       .AddField("lbIPAddress", &TFrmLog::lbIPAddress)
                                       .AddField("rbtAdmin", &TFrmLog::rbtAdmin)
                                       .AddField("rbtUser", &TFrmLog::rbtUser)
                                       .AddField("Button1", &TFrmLog::Button1)
                                       .AddField("Button2", &TFrmLog::Button2)
                                       .AddMethod("FormShow", &TFrmLog::FormShow)
                                       .AddMethod("FormClose", &TFrmLog::FormClose)
                                       .AddMethod("BtnOkClick", &TFrmLog::BtnOkClick)
                                       .AddMethod("BtnCloseClick", &TFrmLog::BtnCloseClick)
                                       .AddMethod("BtnCancelClick", &TFrmLog::BtnCancelClick)
                                       .AddMethod("BtnAddClick", &TFrmLog::BtnAddClick)
                                       .AddMethod("BtnRemoveClick", &TFrmLog::BtnRemoveClick)
                                       .AddMethod("lbIPAddressClick", &TFrmLog::lbIPAddressClick)
                                       .AddMethod("Button1Click", &TFrmLog::Button1Click)
                                       .AddMethod("Button2Click", &TFrmLog::Button2Click)
                                       .AddMethod("rbtAdminClick", &TFrmLog::rbtAdminClick)
                                       .AddMethod("rbtUserClick", &TFrmLog::rbtUserClick)
                                       .AddMethod("ebIPKeyUp", &TFrmLog::ebIPKeyUp)
                                       .AddMethod("ebPortKeyUp", &TFrmLog::ebPortKeyUp)
                                       .AddMethod("mePasswordKeyUp", &TFrmLog::mePasswordKeyUp)
                                       .AddMethod("ImgBackgroundMouseDown", &TFrmLog::ImgBackgroundMouseDown);
    return b;
}

// ---- Showing and closing ----

std::string TFrmLog::AddressBookPath() const {
    // The main window's program folder is used once it exists, else the process's own. No
    // separator is added here.
    return (FrmMain != nullptr ? FrmMain->ProgramFolder : ProgramFolder()) + kAddressBookName;
}

// Every showing reloads the address book from disk and resets the level to user with an empty
// password.
void TFrmLog::FormShow(TObject*) {
    SetClientWidth(ImgBackground->Width());
    SetClientHeight(ImgBackground->Height());
    // The outer size is centred here, not the client size.
    PlaceOnMainWindow(this, Width(), Height());
    const int languageId = FrmMain != nullptr ? FrmMain->GetLanguageId() : 0;
    ApplyLanguageFont(Font(), languageId);
    LoadAddressBook();
    // 2 stands for user and 1 for admin, as in the radio buttons' click handlers.
    UserLevel = 2;
    mePassword->SetText("");
    rbtUser->SetChecked(true);
    // Without the main window the labels keep the texts from the form definition.
    if (FrmMain == nullptr) return;
    LabelIP->SetCaption(FrmMain->LoadLangString(59972));
    LabelPort->SetCaption(FrmMain->LoadLangString(59971));
    LabelPassword->SetCaption(FrmMain->LoadLangString(59970));
    rbtAdmin->SetCaption(FrmMain->LoadLangString(59969));
    rbtUser->SetCaption(FrmMain->LoadLangString(59968));
}

// The list is written back on every close, so additions and removals made in the dialog are kept
// from here on.
void TFrmLog::FormClose(TObject*, TCloseAction&) {
    SaveAddressBook();
}

void TFrmLog::LoadAddressBook() {
    const std::string path = AddressBookPath();
    DebugTrace("TFrmLog::FormShow", Format("file_name = (%s)", path.c_str()));
    TStrings* items = lbIPAddress->Items();
    items->Clear();
    // A failed read is reported, but the list is still filled from whatever lines Book holds.
    if (!Book.Load(path)) TellBookUnreadable();
    for (const std::string& line : Book.Lines())
        items->Add(line);
}

void TFrmLog::SaveAddressBook() {
    DebugTrace("TFrmLog::FormClose", Format("file_name = (%s)", Book.Path().c_str()));
    std::vector<std::string> lines;
    TStrings* items = lbIPAddress->Items();
    for (int i = 0; i < items->Count(); ++i)
        lines.push_back(items->Strings(i));
    // Book.Save fails while the last read failed; that case is only traced and the file stays as
    // it was. Any other failure is told to the user.
    if (Book.Save(lines)) return;
    if (Book.Unreadable()) {
        DebugTrace("TFrmLog::FormClose", "the address book was not read: it is left as it is");
    } else if (FrmMain != nullptr) {
        FrmMain->TellSettingsNotSaved(Book.Path(), Book.Why());
    }
}

void TFrmLog::TellBookUnreadable() {
    DebugTrace("TFrmLog::FormShow", "cannot read the address book: " + Book.Why());
    if (FrmMain == nullptr) return;
    FrmMain->ShowMessageBox(
        Format(FrmMain->LoadLangString(61100).c_str(), Book.Path().c_str(), Book.Why().c_str()),
        FrmMain->LoadLangString(61101), 0);
}

// ---- Connecting ----

bool TFrmLog::ParseDottedAddress(const std::string& text, TIPv4& address) {
    return ::ParseDottedAddress(text, address);
}

// The checked radio button sets the result. With neither checked, the last value from a click or
// from FormShow is kept.
int TFrmLog::GetUserLevel() {
    if (rbtAdmin->Checked())
        UserLevel = 1;
    else if (rbtUser->Checked())
        UserLevel = 2;
    return UserLevel;
}

// Steps, in order: an empty address does nothing, the port is checked before any network start,
// Winsock is started only around the name resolution, and the dialog closes before the main window
// connects to the resolved dotted address.
void TFrmLog::BtnOkClick(TObject*) {
    const std::string address = ebIP->Text();
    if (address.empty()) return;
    const std::string port = ebPort->Text();
    // A port that is not a number, or one without a port after it for the pictures, never connects.
    if (!ValidPortText(port)) {
        ShowBox(59824, 59877);
        return;
    }
    // 0x0202 asks for Winsock version 2.2.
    winsock::WSAData data{};
    const int started = WSocket_WSAStartup(0x0202, &data);
    if (started != 0) {
        DebugTrace("TFrmLog::BtnOkClick", Format("WSAStartup %d", started));
        return;
    }
    std::string dotted;
    const bool found = AddressOf(address, dotted);
    // Cleanup runs whether or not the address was found, so each successful startup is paired with
    // one cleanup.
    if (WSocket_WSACleanup() != 0)
        DebugTrace("TFrmLog::BtnOkClick", Format("WSACleanup %d", WSocket_WSAGetLastError()));
    if (!found) return;
    DebugTrace("TFrmLog::BtnOkClick", dotted);
    ResolvedAddress = dotted;
    // Close runs FormClose, so the address book is saved before the connect starts.
    Close();
    if (FrmMain == nullptr) return;
    // The port is passed as the text typed.
    FrmMain->ConnectToQel(ResolvedAddress, port);
    // A connect that failed leaves the local playback running, and with it the copy of what it plays.
    if (!FrmMain->PlaybackFileOpen()) {
        FrmMain->BtnRecStart->Hide();
        FrmMain->BtnRecStop->Hide();
    }
}

// A dotted address is rewritten through DottedAddress with no look-up. A name needs the main
// window: the wait serves TActivity::LocalTask, shows the wait window and pumps until
// NameLookUpDone moves lookUp_ out of Asked, or until kLookUpLimitMs passes.
bool TFrmLog::AddressOf(const std::string& text, std::string& dotted) {
    TIPv4 address{};
    if (::ParseDottedAddress(text, address)) {
        dotted = DottedAddress(address);
        return true;
    }
    if (FrmMain == nullptr) return false;
    CActivities& record = FrmMain->Activities;
    record.Begin(TActivity::LocalTask);
    if (FrmWait != nullptr) FrmWait->Show();
    // Set before the request, because NameLookUpDone ignores every answer unless the state is
    // Asked.
    lookUp_ = TLookUp::Asked;
    try {
        NameLookUp->DnsLookup(text);
    } catch (const std::exception& e) {
        // Marking NotFound lets the done check end the wait in its first turn.
        DebugTrace("TFrmLog::BtnOkClick", e.what());
        lookUp_ = TLookUp::NotFound;
    }
    // If no answer comes within 20000 ms, the wait returns TimedOut with lookUp_ still Asked, so
    // found is false and the pending look-up is cancelled below.
    const TWaitEnd end = PumpUntil(
        TActivity::LocalTask, record, [this] { return lookUp_ != TLookUp::Asked; }, kLookUpLimitMs);
    const bool found = lookUp_ == TLookUp::Found;
    // An answer that comes after all is dropped.
    if (lookUp_ == TLookUp::Asked) NameLookUp->CancelDnsLookup();
    // Back to Idle, so a late NameLookUpDone is ignored and BtnCloseClick no longer sees a look-up
    // running.
    lookUp_ = TLookUp::Idle;
    record.End(TActivity::LocalTask);
    // CANCEL or the power button: their roads have put the windows right.
    if (end == TWaitEnd::Ended || end == TWaitEnd::Terminated) return false;
    // A timeout also ends here, so the user gets the not-found message after the full limit.
    if (!found) {
        DebugTrace("TFrmLog::BtnOkClick", "not found: " + text);
        if (FrmWait != nullptr) FrmWait->Close();
        FrmMain->ShowMessageBox(Format(FrmMain->LoadLangString(kNameNotFound).c_str(), text.c_str()),
                                FrmMain->LoadLangString(59824), 0);
        return false;
    }
    // NameLookUpDone sets Found only for a non-empty result, so dotted is never empty here.
    dotted = NameLookUp->DnsResult();
    return true;
}

// Only the first answer to an asked look-up counts; an error code or an empty result gives
// NotFound.
void TFrmLog::NameLookUpDone(TObject*, WORD error) {
    if (lookUp_ != TLookUp::Asked) return;
    lookUp_ = error == 0 && !NameLookUp->DnsResult().empty() ? TLookUp::Found : TLookUp::NotFound;
}

void TFrmLog::ShowBox(int captionId, int textId) {
    if (FrmMain != nullptr)
        FrmMain->ShowMessageBox(FrmMain->LoadLangString(textId), FrmMain->LoadLangString(captionId), 0);
}

// Ending LocalTask makes the pumping wait in AddressOf return Ended on its next turn, so that OK
// press returns false and shows no message.
void TFrmLog::BtnCloseClick(TObject*) {
    // A name being looked up is no longer wanted: the OK press waiting for it ends quietly.
    if (lookUp_ == TLookUp::Asked && FrmMain != nullptr) {
        FrmMain->Activities.End(TActivity::LocalTask);
        if (FrmWait != nullptr) FrmWait->Close();
    }
    Close();
    ebIP->SetText("");
    // The main window is enabled on every close through this button, whether or not a look-up was
    // running.
    if (FrmMain != nullptr) FrmMain->SetEnabled(true);
}

void TFrmLog::BtnCancelClick(TObject* sender) {
    // Cancel does exactly what Close does.
    BtnCloseClick(sender);
}

// ---- The address book ----

void TFrmLog::BtnAddClick(TObject*) {
    // New entries go to the top. Only an entry with exactly the same text is treated as a
    // duplicate and skipped.
    const std::string entry = AddressBookEntry(ebIP->Text(), ebPort->Text());
    TStrings* items = lbIPAddress->Items();
    if (items->IndexOf(entry) < 0) items->Insert(0, entry);
}

void TFrmLog::BtnRemoveClick(TObject*) {
    // With nothing selected ItemIndex is below 0, and the range check turns the press into
    // nothing.
    const int index = lbIPAddress->ItemIndex();
    if (index >= 0 && index < lbIPAddress->Items()->Count()) lbIPAddress->Items()->Delete(index);
}

void TFrmLog::lbIPAddressClick(TObject*) {
    const int index = lbIPAddress->ItemIndex();
    if (index < 0 || index >= lbIPAddress->Items()->Count()) return;
    // The port starts as the current text, and the port box is set only when the entry has a port,
    // so an entry without one leaves it unchanged.
    std::string address, port = ebPort->Text();
    bool hasPort = false;
    SplitAddressBookEntry(lbIPAddress->Items()->Strings(index), address, port, hasPort);
    ebIP->SetText(address);
    if (hasPort) ebPort->SetText(port);
}

// Writes the list to the file at once instead of waiting for the close.
void TFrmLog::Button1Click(TObject*) {
    // Asked for by name: a book that stays as it is says so again.
    if (Book.Unreadable())
        TellBookUnreadable();
    else
        SaveAddressBook();
}

void TFrmLog::Button2Click(TObject*) {
    // The list is cleared before loading, so entries added but not yet saved are lost.
    LoadAddressBook();
}

void TFrmLog::rbtAdminClick(TObject*) {
    UserLevel = 1;
}

void TFrmLog::rbtUserClick(TObject*) {
    UserLevel = 2;
}

// Enter in any of the three boxes acts as OK, on the key's release.
void TFrmLog::ebIPKeyUp(TObject* sender, WORD& key, TShiftState) {
    if (key == VK_RETURN) BtnOkClick(sender);
}

void TFrmLog::ebPortKeyUp(TObject* sender, WORD& key, TShiftState) {
    if (key == VK_RETURN) BtnOkClick(sender);
}

void TFrmLog::mePasswordKeyUp(TObject* sender, WORD& key, TShiftState) {
    if (key == VK_RETURN) BtnOkClick(sender);
}

// A left press on the background moves the window: capture is released and the system drag-move
// command is sent to this form.
void TFrmLog::ImgBackgroundMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}
