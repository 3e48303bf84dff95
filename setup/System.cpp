/*
 * Runs the system setup page: the recorder title and the summer-time switch with its start and end
 * month, week and weekday. LoadSettings resets the fields to the defaults and reloads config.ini
 * through the menu. It then fills the six lists, shows the defaults and any stored values, and
 * records what was shown in Shown. Each list change puts its 0-based index in a field. btnOkClick
 * checks the title and passes StoreLeft each key's shown and current text, with list choices
 * stored 1-based. OK and Cancel both clear the lists and bring the menu back.
 */
#include "setup/System.h"

#include "setup/Menu.h"
#include "setup/PageSupport.h"
#include "setup/SetupRules.h"

#include "platform/core/StrUtils.h"

#include <array>

using namespace setup_pages;

namespace {

// 0-based list indexes: start month 2 is month 3, week 4 the fifth week, day 0 SUN; end month 9 is
// month 10. In the file they read 3, 5, 1 and 10, 5, 1.
constexpr int kStartMonth = 2, kStartWeek = 4, kStartDay = 0, kEndMonth = 9, kEndWeek = 4, kEndDay = 0;
// untranslated: the recorder's setup words
constexpr std::array<const char*, 7> kDays = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Stored numbers count from 1, as OK writes them; one outside the list keeps the index it had.
void SelectStored(const TConfigAccess& config, const char* key, TComboBox* combo, int& index) {
    // Stored "4" for "63_1_1" selects index 3. "0" or "13" on the month list leaves the index as
    // it was, which is why the lists must be filled before this is called.
    const std::optional<std::string> value = config.Value(key);
    if (!value) return;
    const int stored = StrToInt(*value);
    if (stored < 1 || stored > combo->Items()->Count()) return;
    index = stored - 1;
    combo->SetItemIndex(index);
}

} // namespace

TFormVar<TfrmSystem> frmSystem;

TfrmSystem::TfrmSystem(TComponent* owner) : TForm(owner) {
    LoadDefinition("System", Bindings());
}

const TFormBindings& TfrmSystem::Bindings() {
    static const TFormBindings bindings = TFormBindings()
                                              .AddField("Label1", &TfrmSystem::Label1)
                                              .AddField("edtTitle", &TfrmSystem::edtTitle)
                                              .AddField("Label6", &TfrmSystem::Label6)
                                              .AddField("rbtOn", &TfrmSystem::rbtOn)
                                              .AddField("rbtOff", &TfrmSystem::rbtOff)
                                              .AddField("Label4", &TfrmSystem::Label4)
                                              .AddField("Label5", &TfrmSystem::Label5)
                                              .AddField("Label2", &TfrmSystem::Label2)
                                              .AddField("cmbStart_m", &TfrmSystem::cmbStart_m)
                                              .AddField("cmbStart_w", &TfrmSystem::cmbStart_w)
                                              .AddField("cmbStart_d", &TfrmSystem::cmbStart_d)
                                              .AddField("Label3", &TfrmSystem::Label3)
                                              .AddField("cmbEnd_m", &TfrmSystem::cmbEnd_m)
                                              .AddField("cmbEnd_w", &TfrmSystem::cmbEnd_w)
                                              .AddField("cmbEnd_d", &TfrmSystem::cmbEnd_d)
                                              .AddField("btnOk", &TfrmSystem::btnOk)
                                              .AddField("btnCancel", &TfrmSystem::btnCancel)
                                              .AddMethod("FormShow", &TfrmSystem::FormShow)
                                              .AddMethod("rbtOnClick", &TfrmSystem::rbtOnClick)
                                              .AddMethod("rbtOffClick", &TfrmSystem::rbtOffClick)
                                              .AddMethod("cmbStart_mChange", &TfrmSystem::cmbStart_mChange)
                                              .AddMethod("cmbStart_wChange", &TfrmSystem::cmbStart_wChange)
                                              .AddMethod("cmbStart_dChange", &TfrmSystem::cmbStart_dChange)
                                              .AddMethod("cmbEnd_mChange", &TfrmSystem::cmbEnd_mChange)
                                              .AddMethod("cmbEnd_wChange", &TfrmSystem::cmbEnd_wChange)
                                              .AddMethod("cmbEnd_dChange", &TfrmSystem::cmbEnd_dChange)
                                              .AddMethod("edtTitleKeyDown", &TfrmSystem::edtTitleKeyDown)
                                              .AddMethod("edtTitleKeyPress", &TfrmSystem::edtTitleKeyPress)
                                              .AddMethod("edtTitleKeyUp", &TfrmSystem::edtTitleKeyUp)
                                              .AddMethod("btnOkClick", &TfrmSystem::btnOkClick)
                                              .AddMethod("btnCancelClick", &TfrmSystem::btnCancelClick);
    return bindings;
}

// Used on load and on both closing buttons, so every LoadSettings starts from empty lists.
void TfrmSystem::ClearLists() {
    for (TComboBox* combo : {cmbStart_m, cmbStart_w, cmbStart_d, cmbEnd_m, cmbEnd_w, cmbEnd_d})
        combo->Items()->Clear();
}

// The fields go back to the defaults first, so a config without these keys shows the defaults
// rather than what the last visit left.
void TfrmSystem::LoadSettings() {
    Title.clear();
    SummerTime = 0;
    TitleFilter = TTitleFilter();
    StartMonth = kStartMonth;
    StartWeek = kStartWeek;
    StartDay = kStartDay;
    EndMonth = kEndMonth;
    EndWeek = kEndWeek;
    EndDay = kEndDay;
    // Config is refreshed only when the menu exists; otherwise it keeps what it held.
    if (frmMenu != nullptr) {
        frmMenu->LoadConfigIni();
        Config = frmMenu->Config();
    }
    // Lists left from a page closed some other way would double.
    ClearLists();
    for (int month = 1; month <= 12; ++month) {
        cmbStart_m->Items()->Add(IntToStr(month));
        cmbEnd_m->Items()->Add(IntToStr(month));
    }
    for (int week = 1; week <= 5; ++week) {
        cmbStart_w->Items()->Add(IntToStr(week));
        cmbEnd_w->Items()->Add(IntToStr(week));
    }
    for (const char* day : kDays) {
        cmbStart_d->Items()->Add(day);
        cmbEnd_d->Items()->Add(day);
    }
    ShowTitle(edtTitle, Title);
    rbtOff->SetChecked(true);
    // Called directly so SummerTime and the disabled lists follow the checked button.
    rbtOffClick(rbtOff);
    cmbStart_m->SetItemIndex(StartMonth);
    cmbStart_w->SetItemIndex(StartWeek);
    cmbStart_d->SetItemIndex(StartDay);
    cmbEnd_m->SetItemIndex(EndMonth);
    cmbEnd_w->SetItemIndex(EndWeek);
    cmbEnd_d->SetItemIndex(EndDay);
    // Taken before the early return, so a file with no config section still has defaults for OK to
    // compare against.
    Shown = {Title, SummerTime, Choices()};
    if (!Config.Loaded() || Config.FindSection(kConfigSection) < 0) return;
    if (const std::optional<std::string> title = Config.Value("27_1_1")) {
        Title = *title;
        ShowTitle(edtTitle, Title);
        // The filter starts from the length of the stored title.
        TitleFilter.LengthBefore = static_cast<int>(Title.size());
    }
    if (const std::optional<std::string> summer = Config.Value("62_1_1")) {
        // Any nonzero number turns summer time on; zero leaves it off.
        if (StrToInt(*summer) != 0) {
            rbtOn->SetChecked(true);
            rbtOnClick(rbtOn);
        }
    }
    SelectStored(Config, "63_1_1", cmbStart_m, StartMonth);
    SelectStored(Config, "64_1_1", cmbStart_w, StartWeek);
    SelectStored(Config, "65_1_1", cmbStart_d, StartDay);
    SelectStored(Config, "66_1_1", cmbEnd_m, EndMonth);
    SelectStored(Config, "67_1_1", cmbEnd_w, EndWeek);
    SelectStored(Config, "68_1_1", cmbEnd_d, EndDay);
    // Taken again from the edit's text, so OK's titleEdited compares with exactly what the edit
    // showed.
    Shown = {edtTitle->Text(), SummerTime, Choices()};
}

// The order matches kKeys and kDefaults in btnOkClick.
std::array<int, 6> TfrmSystem::Choices() const {
    return {StartMonth, StartWeek, StartDay, EndMonth, EndWeek, EndDay};
}

// The captions come from the language table by number; the buttons take the form's font name.
void TfrmSystem::FormShow(TObject*) {
    PreparePage(this);
    SetLangCaption(this, 59891);
    SetLangCaption(Label6, 59890);
    SetLangCaption(btnOk, 59981);
    SetLangCaption(btnCancel, 59980);
    btnOk->Font()->SetName(Font()->Name());
    btnCancel->Font()->SetName(Font()->Name());
}

// The lists become editable; turning summer time off later keeps their choices.
void TfrmSystem::rbtOnClick(TObject*) {
    SummerTime = 1;
    for (TComboBox* combo : {cmbStart_m, cmbStart_w, cmbStart_d, cmbEnd_m, cmbEnd_w, cmbEnd_d})
        combo->SetEnabled(true);
}

void TfrmSystem::rbtOffClick(TObject*) {
    SummerTime = 0;
    for (TComboBox* combo : {cmbStart_m, cmbStart_w, cmbStart_d, cmbEnd_m, cmbEnd_w, cmbEnd_d})
        combo->SetEnabled(false);
}

// ItemIndex is -1 when nothing is selected; btnOkClick treats a negative choice as the default.
void TfrmSystem::cmbStart_mChange(TObject*) {
    StartMonth = cmbStart_m->ItemIndex();
}

void TfrmSystem::cmbStart_wChange(TObject*) {
    StartWeek = cmbStart_w->ItemIndex();
}

void TfrmSystem::cmbStart_dChange(TObject*) {
    StartDay = cmbStart_d->ItemIndex();
}

void TfrmSystem::cmbEnd_mChange(TObject*) {
    EndMonth = cmbEnd_m->ItemIndex();
}

void TfrmSystem::cmbEnd_wChange(TObject*) {
    EndWeek = cmbEnd_w->ItemIndex();
}

void TfrmSystem::cmbEnd_dChange(TObject*) {
    EndDay = cmbEnd_d->ItemIndex();
}

// The title filter sees the edit on key-down, the character on key-press and reports on key-up.
void TfrmSystem::edtTitleKeyDown(TObject*, WORD&, TShiftState) {
    TitleFilter.KeyDown(edtTitle);
}

void TfrmSystem::edtTitleKeyPress(TObject*, char& key) {
    TitleFilter.KeyPress(key);
}

void TfrmSystem::edtTitleKeyUp(TObject*, WORD&, TShiftState) {
    TitleFilter.KeyUp(59953);
}

// On a refused title the page stays open and nothing is stored.
void TfrmSystem::btnOkClick(TObject*) {
    const std::string text = edtTitle->Text();
    // Compares the raw edit text, before it is uppercased.
    const bool titleEdited = text != Shown.title;
    Title = UpperCase(text);
    // A key the filter flagged clears the edit and the flag, so the next OK checks afresh.
    if (TitleFilter.InvalidKey != 0) {
        SetupBox(LangText(59829), LangText(59891), 0);
        edtTitle->SetText("");
        TitleFilter.InvalidKey = 0;
        return;
    }
    // A title typed or pasted past the filter is refused whole rather than stored as the recorder
    // could not show it; one the recorder's file holds is the recorder's own business.
    for (const char c : titleEdited ? Title : std::string()) {
        // An unedited title loops over an empty string and is never checked; '\r' and '\b' are
        // refused even if TitleKeyAllowed passes them.
        if (!TitleKeyAllowed(c) || c == '\r' || c == '\b') {
            SetupBox(LangText(59829), LangText(59891), 0);
            return;
        }
    }
    // Only what the user changed is written, and a key the file spells out at its default goes: untouched
    // lines keep their bytes.
    Config.StoreLeft("27_1_1", Shown.title, titleEdited ? Title : Shown.title, Title.empty());
    // An empty title and summer time off each count as the default.
    Config.StoreLeft("62_1_1", Shown.summerTime != 0 ? "1" : "0", SummerTime != 0 ? "1" : "0",
                     SummerTime == 0);
    // kKeys and kDefaults follow Choices' order.
    static constexpr const char* kKeys[] = {"63_1_1", "64_1_1", "65_1_1", "66_1_1", "67_1_1", "68_1_1"};
    static constexpr int kDefaults[] = {kStartMonth, kStartWeek, kStartDay, kEndMonth, kEndWeek, kEndDay};
    const std::array<int, 6> chosen = Choices();
    // Start month index 2 stores "3" and equals kStartMonth, so it counts as the default; index -1
    // also counts as the default, and index 5 stores "6".
    for (std::size_t i = 0; i < chosen.size(); ++i)
        Config.StoreLeft(kKeys[i], IntToStr(Shown.choices[i] + 1), IntToStr(chosen[i] + 1),
                         chosen[i] == kDefaults[i] || chosen[i] < 0);
    // The menu is enabled before the form closes, and the lists are cleared only after.
    if (frmMenu != nullptr) frmMenu->SetEnabled(true);
    Close();
    ClearLists();
    if (frmMenu != nullptr) frmMenu->Show();
}

// Nothing is stored; clearing the lists keeps the next LoadSettings from doubling them.
void TfrmSystem::btnCancelClick(TObject*) {
    ClearLists();
    if (frmMenu != nullptr) {
        frmMenu->SetEnabled(true);
        frmMenu->Show();
    }
    Close();
}
