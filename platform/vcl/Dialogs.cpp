/*
 * Builds and runs the program's dialogs: message boxes as forms of a label, an optional icon and a
 * row of buttons, plus file dialogs and a folder chooser on the toolkit's non-native file dialog.
 * Before anything is shown, the file dialogs and folder chooser ask their hook for an answer, and
 * they cancel when offscreen with no hook set. Every toolkit dialog runs through ExecDialog.
 * ExecDialog gives the dialog a window handle, records the pair in a shared list while it is open,
 * and runs a message loop until an answer comes. DialogOfHandle, ActiveDialogHandle and
 * CloseDialog reach open dialogs through that list and those handles.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/core/Debug.h"
#include "platform/core/StrUtils.h"
#include "platform/vcl/ControlPeer.h"
#include "platform/vcl/DialogWindows.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using vcl_internal::FromQString;
using vcl_internal::ToQString;

// ---- hooks ----

namespace {

// These are empty until set. While a hook is empty, callers fall back to the real dialog, or to
// cancelling when offscreen.
TModalHook gModalHook;
TFileDialogHook gFileHook;
TFolderDialogHook gFolderHook;
TPopupMenuHook gMenuHook;

} // namespace

// Each setter returns the previous hook so a caller can put it back. Passing an empty hook clears
// it.
TModalHook SetModalHook(TModalHook hook) {
    return std::exchange(gModalHook, std::move(hook));
}
TFileDialogHook SetFileDialogHook(TFileDialogHook hook) {
    return std::exchange(gFileHook, std::move(hook));
}
TFolderDialogHook SetFolderDialogHook(TFolderDialogHook hook) {
    return std::exchange(gFolderHook, std::move(hook));
}
TPopupMenuHook SetPopupMenuHook(TPopupMenuHook hook) {
    return std::exchange(gMenuHook, std::move(hook));
}

namespace vcl_internal {
const TModalHook& ModalHook() {
    return gModalHook;
}
const TFileDialogHook& FileDialogHook() {
    return gFileHook;
}
const TFolderDialogHook& FolderDialogHook() {
    return gFolderHook;
}
const TPopupMenuHook& PopupMenuHook() {
    return gMenuHook;
}
} // namespace vcl_internal

// ---- open dialogs and their handles ----

namespace vcl_internal {

namespace {
// Entries are kept in the order the dialogs opened. ExecDialog appends one and removes it when it
// returns, so nested dialogs stack and back() is the newest.
std::vector<std::pair<HWND, QPointer<QDialog>>>& OpenDialogs() {
    static std::vector<std::pair<HWND, QPointer<QDialog>>> dialogs;
    return dialogs;
}
} // namespace

// Returns the dialog's result code, or QDialog::Rejected when the dialog was destroyed, closed or
// the application ended first. While the loop runs, *handle holds the handle, and WM_CLOSE sent to
// it rejects the dialog.
int ExecDialog(QDialog* dialog, HWND* handle) {
    QPointer<QDialog> guard(dialog);
    // The callback holds a QPointer because it can run after the dialog is gone. It then does
    // nothing.
    const HWND h = AllocateHWnd([guard](TMessage& m) {
        if (m.Msg == WM_CLOSE && guard) guard->reject();
        m.Result = 0;
    });
    OpenDialogs().emplace_back(h, guard);
    if (handle) *handle = h;
    // Done's destructor runs on every way out, including the early return for a destroyed dialog.
    // It removes the list entry, clears *handle and frees the handle.
    struct Done {
        HWND h;
        HWND* handle;
        ~Done() {
            auto& list = OpenDialogs();
            list.erase(
                std::remove_if(list.begin(), list.end(), [this](const auto& e) { return e.first == h; }),
                list.end());
            if (handle) *handle = nullptr;
            DeallocateHWnd(h);
        }
    } done{h, handle};
    // Not QDialog::exec: that loop ends at the dialog's first hide, and the toolkit hides a shown window
    // whenever it re-creates it (a change of its window flags), then shows it again application-modal
    // with no loop left to end that modality, which blocks every other window for good. This loop ends
    // only with an answer (accept, reject, WM_CLOSE) or the program's end, and the dialog is hidden
    // while it is still modal, which is what gives the other windows their input back.
    std::optional<int> answer;
    // finished writes into a local, so the connection is cut before this function returns. If the
    // dialog was destroyed, the connection went with it.
    const QMetaObject::Connection finished =
        QObject::connect(dialog, &QDialog::finished, [&answer](int result) { answer = result; });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setResult(QDialog::Rejected);
    MakeTransientForMainForm(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Each pass handles pending messages. Termination without an answer ends the loop, and
    // value_or then gives Rejected.
    while (!answer && guard && !Application->Terminated())
        Application->HandleMessage();
    if (!guard) return QDialog::Rejected;
    QObject::disconnect(finished);
    // The hide comes after the disconnect, so hiding cannot overwrite the answer. Modality is
    // still set at that point.
    dialog->hide();
    return answer.value_or(QDialog::Rejected);
}

// A linear search of the open dialogs. It returns nullptr for an unknown handle, or when the
// dialog behind the handle has already been destroyed.
QWidget* DialogOfHandle(HWND handle) {
    for (const auto& [h, dialog] : OpenDialogs())
        if (h == handle) return dialog.data();
    return nullptr;
}

// The handle of the most recently opened dialog that is still open, or nullptr when none is open.
HWND ActiveDialogHandle() {
    return OpenDialogs().empty() ? nullptr : OpenDialogs().back().first;
}

} // namespace vcl_internal

// ---- message dialogs ----

namespace {

struct ButtonInfo {
    TMsgDlgBtn kind;
    const char* name;
    const char* caption; // where the toolkit has no such button
    QDialogButtonBox::StandardButton standard;
    TModalResult result;
};

// The table's order fixes the buttons' left-to-right order and CancelResult's last fallback. mbAll
// has no standard button, so it always uses its caption. mbHelp answers mrNone.
const ButtonInfo kButtons[] = {
    {mbYes, "Yes", "&Yes", QDialogButtonBox::Yes, mrYes},
    {mbNo, "No", "&No", QDialogButtonBox::No, mrNo},
    {mbOK, "OK", "OK", QDialogButtonBox::Ok, mrOk},
    {mbCancel, "Cancel", "Cancel", QDialogButtonBox::Cancel, mrCancel},
    {mbAbort, "Abort", "&Abort", QDialogButtonBox::Abort, mrAbort},
    {mbRetry, "Retry", "&Retry", QDialogButtonBox::Retry, mrRetry},
    {mbIgnore, "Ignore", "&Ignore", QDialogButtonBox::Ignore, mrIgnore},
    {mbAll, "All", "&All", QDialogButtonBox::NoButton, mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", QDialogButtonBox::NoToAll, mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", QDialogButtonBox::YesToAll, mrYesToAll},
    {mbHelp, "Help", "&Help", QDialogButtonBox::Help, mrNone},
};

// The toolkit's text for the button, in the language its translations were loaded for.
std::string ButtonCaption(const ButtonInfo& info) {
    // A throwaway button box is built only to read the toolkit's text for that standard button. If
    // it has no such button, the table's caption is used.
    if (info.standard == QDialogButtonBox::NoButton) return info.caption;
    QDialogButtonBox box(info.standard);
    const QPushButton* button = box.button(info.standard);
    return button != nullptr ? FromQString(button->text()) : std::string(info.caption);
}

// Returns nullptr for mtCustom, which makes the form take the application's title as its caption.
const char* TypeCaption(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    default:
        return nullptr;
    }
}

// The type's icon, drawn by the toolkit's style.
class TMessageIcon : public TWinControl {
public:
    // Any type other than warning, error or confirmation gets the information pixmap, drawn at 32
    // x 32.
    TMessageIcon(TComponent* owner, TMsgDlgType type) : TWinControl(owner) {
        auto* label = new QLabel();
        QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
        if (type == mtWarning)
            pixmap = QStyle::SP_MessageBoxWarning;
        else if (type == mtError)
            pixmap = QStyle::SP_MessageBoxCritical;
        else if (type == mtConfirmation)
            pixmap = QStyle::SP_MessageBoxQuestion;
        label->setPixmap(label->style()->standardIcon(pixmap).pixmap(32, 32));
        Peer()->SetInner(label);
        SetBounds(0, 0, 32, 32);
    }
};

} // namespace

TMessageForm::TMessageForm(TComponent* owner, const std::string& text, TMsgDlgType type,
                           TMsgDlgButtons buttons)
    : TForm(owner), text_(text), type_(type), buttons_(buttons) {
    SetBorderStyle(bsDialog);
    if (const char* caption = TypeCaption(type))
        SetCaption(caption);
    else
        SetCaption(Application->Title());

    const int margin = 8;
    const int buttonWidth = 75;
    const int buttonHeight = 25;
    const int buttonSpacing = 4;
    int textLeft = margin;
    int iconHeight = 0;
    if (type != mtCustom) {
        auto* icon = new TMessageIcon(this, type);
        icon->SetName("Image");
        icon->SetBounds(margin, margin, 32, 32);
        icon->SetParent(this);
        textLeft = margin + 32 + 10;
        iconHeight = 32;
    }
    auto* label = new TLabel(this);
    label->SetName("Message");
    label->SetParent(this);
    label->SetLeft(textLeft);
    label->SetTop(margin);
    label->SetCaption(text);
    // Text wider than half the screen, or wider than 200 pixels on narrow screens, is wrapped at
    // that width. On a 1920-pixel screen the limit is 960. Autosize is switched off to fix the
    // width, then back on.
    const int maxTextWidth = std::max(Screen->Width() / 2, 200);
    if (label->Width() > maxTextWidth) {
        label->SetWordWrap(true);
        label->SetAutoSize(false);
        label->SetWidth(maxTextWidth);
        label->SetAutoSize(true);
    }

    std::vector<const ButtonInfo*> shown;
    for (const ButtonInfo& info : kButtons)
        if (buttons.Contains(info.kind)) shown.push_back(&info);
    // For n buttons this is n * 75 + (n - 1) * 4. For example, three buttons need 225 + 8 = 233,
    // and no buttons give 0.
    const int buttonsWidth = static_cast<int>(shown.size()) * buttonWidth +
                             std::max(0, static_cast<int>(shown.size()) - 1) * buttonSpacing;
    // contentWidth is the larger of the text's right edge and buttonsWidth + 8. Example: text left
    // 50, label 300 wide and three buttons give max(350, 241) = 350, a client width of max(358,
    // 249) = 358, and a first button at x = (358 - 233) / 2 = 62.
    const int contentWidth = std::max(textLeft + label->Width(), buttonsWidth + 2 * margin - margin);
    const int clientWidth = std::max(contentWidth + margin, buttonsWidth + 2 * margin);
    // Buttons sit below the taller of the text and the icon. With a 13-pixel label and the icon,
    // buttonTop = 8 + 32 + 8 + 4 = 52 and the client height = 52 + 25 + 8 = 85.
    const int buttonTop = margin + std::max(label->Height(), iconHeight) + margin + 4;
    int x = (clientWidth - buttonsWidth) / 2;
    const TModalResult cancel = CancelResult();
    bool defaultSet = false;
    for (const ButtonInfo* info : shown) {
        auto* button = new TButton(this);
        button->SetName(info->name);
        button->SetParent(this);
        button->SetCaption(ButtonCaption(*info));
        button->SetModalResult(info->result);
        button->SetBounds(x, buttonTop, buttonWidth, buttonHeight);
        // Yes comes before OK in the table, so when both are shown, Yes becomes the default.
        if (!defaultSet && (info->kind == mbOK || info->kind == mbYes)) {
            button->SetDefault(true);
            defaultSet = true;
        }
        // If only Help is shown, CancelResult gives mrNone, which is Help's result, so Help
        // becomes the cancel button.
        if (info->result == cancel) button->SetCancel(true);
        x += buttonWidth + buttonSpacing;
    }
    SetClientWidth(clientWidth);
    SetClientHeight(buttonTop + buttonHeight + margin);
    // Closing the window through the window manager answers the same as Esc.
    OnCloseRequest = TNotifyEvent(this, &TMessageForm::AnswerAsEscape);
    // Centred on the work area now that its size is known; whoever shows it may put it elsewhere first.
    const TRect area = Screen->WorkAreaRect();
    // Example: a work area of 0, 0, 1920 x 1040 and a 358 x 120 form puts the form at (781, 460).
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(),
              Height());
}

void TMessageForm::AnswerAsEscape(TObject*) {
    SetModalResult(CancelResult());
}

// Cancel wins over No, and No wins over OK. Otherwise the first shown button in table order
// answers. An empty set gives mrCancel.
TModalResult TMessageForm::CancelResult() const {
    if (buttons_.Contains(mbCancel)) return mrCancel;
    if (buttons_.Contains(mbNo)) return mrNo;
    if (buttons_.Contains(mbOK)) return mrOk;
    for (const ButtonInfo& info : kButtons)
        if (buttons_.Contains(info.kind)) return info.result;
    return mrCancel;
}

// The form has no owner, so the caller must delete it.
TForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return new TMessageForm(nullptr, text, type, buttons);
}

// helpContext is not used. Only when both x and y are non-negative does the form switch to
// poDesigned at that point. The form is deleted once ShowModal returns.
int MessageDlgPos(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int, int x, int y) {
    std::unique_ptr<TForm> box(CreateMessageDialog(text, type, buttons));
    if (x >= 0 && y >= 0) {
        box->SetPosition(poDesigned);
        box->SetBounds(x, y, box->Width(), box->Height());
    }
    return box->ShowModal();
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    return MessageDlgPos(text, type, buttons, helpContext, -1, -1);
}

// mtCustom gives no icon and the application's title as the caption.
void ShowMessage(const std::string& text) {
    std::unique_ptr<TForm> box(CreateMessageDialog(text, mtCustom, TMsgDlgButtons{mbOK}));
    box->ShowModal();
}

// ---- file dialogs ----

std::string ApplyDefaultExt(const std::string& fileName, const std::string& defaultExt) {
    // Only the part after the last '/' is checked, and any dot in it counts as an extension. So
    // "dir.v1/report" with ".txt" becomes "dir.v1/report.txt", while ".profile" stays as it is.
    // One leading dot of the extension is dropped.
    if (fileName.empty() || defaultExt.empty()) return fileName;
    const auto slash = fileName.find_last_of('/');
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (base.find('.') != std::string::npos) return fileName;
    std::string ext = defaultExt;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    return fileName + "." + ext;
}

// Example: "Text|*.txt|All" gives "Text (*.txt *.TXT)" and "All (*)". An empty description is
// replaced by the patterns, and an empty filter gives no entries.
std::vector<std::string> DialogNameFilters(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Because start may equal the size, a trailing '|' yields one last empty part. So "A|" gives
    // masks "", which becomes "*".
    while (start <= filter.size() && !filter.empty()) {
        const auto bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string description = Trim(parts[i]);
        const std::string masks = i + 1 < parts.size() ? parts[i + 1] : "*";
        // Masks match in either case, as the platform's file names do.
        std::vector<std::string> list;
        std::size_t p = 0;
        while (true) {
            const auto semi = masks.find(';', p);
            const std::string mask =
                Trim(masks.substr(p, semi == std::string::npos ? std::string::npos : semi - p));
            // Each mask is kept as written, then lower-cased, then upper-cased, with empty and
            // repeated forms dropped. "*.Txt" gives "*.Txt *.txt *.TXT".
            for (const std::string& v : {mask, LowerCase(mask), UpperCase(mask)})
                if (!v.empty() && std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
            if (semi == std::string::npos) break;
            p = semi + 1;
        }
        std::string patterns = list.empty() ? std::string(1, '*') : list.front();
        for (std::size_t k = 1; k < list.size(); ++k) {
            patterns += ' ';
            patterns += list[k];
        }
        std::string entry = description.empty() ? patterns : description;
        entry += " (";
        entry += patterns;
        entry += ')';
        out.push_back(std::move(entry));
    }
    return out;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    return Run(false);
}

bool TSaveDialog::Execute() {
    return Run(true);
}

// This rejects the dialog through the WM_CLOSE handler that ExecDialog installed. It does nothing
// when no dialog is open; a hook's answer never sets handle_.
void TOpenDialog::CloseDialog() {
    if (handle_) SendMessage(handle_, WM_CLOSE, 0, 0);
}

// The hook is asked first. Offscreen without a hook, the call cancels. Otherwise a toolkit dialog
// is run. Every path that accepts passes its name through ApplyDefaultExt.
bool TOpenDialog::Run(bool save) {
    TFileDialogRequest request;
    request.Save = save;
    request.Title = title_;
    request.Filter = filter_;
    request.FilterIndex = filterIndex_;
    request.DefaultExt = defaultExt_;
    request.InitialDir = initialDir_;
    request.FileName = fileName_;
    std::string chosen;
    bool accepted = false;
    if (const TFileDialogHook& hook = vcl_internal::FileDialogHook()) {
        accepted = hook(request, chosen);
    } else if (vcl_internal::IsOffscreen()) {
        DebugTrace("TOpenDialog::Execute", "no answer set for the file dialog; cancelled");
        return false;
    } else {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save allows any name. Open allows one existing file, or several when ofAllowMultiSelect
        // is set.
        dialog.setFileMode(save                                    ? QFileDialog::AnyFile
                           : options_.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                                   : QFileDialog::ExistingFile);
        if (!title_.empty()) dialog.setWindowTitle(ToQString(title_));
        QStringList filters;
        for (const std::string& f : DialogNameFilters(filter_))
            filters << ToQString(f);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // FilterIndex is 1-based. Out of range, the dialog keeps its own first filter.
            if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
                dialog.selectNameFilter(filters[filterIndex_ - 1]);
        }
        if (!initialDir_.empty()) dialog.setDirectory(ToQString(initialDir_));
        // A name containing '*' is not preselected.
        if (!fileName_.empty() && fileName_.find('*') == std::string::npos)
            dialog.selectFile(ToQString(fileName_));
        // The toolkit confirms an overwrite unless told otherwise, so that prompt stays only with
        // ofOverwritePrompt.
        if (save && !options_.Contains(ofOverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // handle_ is set only while the dialog is open; Done clears it.
        accepted = vcl_internal::ExecDialog(&dialog, &handle_) == QDialog::Accepted;
        if (accepted) {
            const QStringList selected = dialog.selectedFiles();
            files_->Clear();
            for (const QString& f : selected)
                files_->Add(FromQString(f));
            if (!selected.isEmpty()) chosen = FromQString(selected.first());
            // The chosen filter is stored back 1-based. If its text is not found, FilterIndex is
            // unchanged.
            const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
            if (index >= 0) filterIndex_ = index + 1;
        }
    }
    if (!accepted) return false;
    fileName_ = ApplyDefaultExt(chosen, defaultExt_);
    if (files_->Count() == 0) files_->Add(fileName_);
    return true;
}

// Returns true for the properties it knows. Every other name goes to TComponent.
bool TOpenDialog::ReadProperty(TPropertyReader& r) {
    if (r.Is("FileName")) {
        SetFileName(r.String());
    } else if (r.Is("Filter")) {
        SetFilter(r.String());
    } else if (r.Is("FilterIndex")) {
        SetFilterIndex(r.Integer());
    } else if (r.Is("DefaultExt")) {
        SetDefaultExt(r.String());
    } else if (r.Is("InitialDir")) {
        SetInitialDir(r.String());
    } else if (r.Is("Title")) {
        SetTitle(r.String());
    } else if (r.Is("Options")) {
        // Each option is read by its enumerator's name.
        SetOptions(r.EnumSet<TOpenOption>({{"ofReadOnly", ofReadOnly},
                                           {"ofOverwritePrompt", ofOverwritePrompt},
                                           {"ofHideReadOnly", ofHideReadOnly},
                                           {"ofNoChangeDir", ofNoChangeDir},
                                           {"ofShowHelp", ofShowHelp},
                                           {"ofNoValidate", ofNoValidate},
                                           {"ofAllowMultiSelect", ofAllowMultiSelect},
                                           {"ofExtensionDifferent", ofExtensionDifferent},
                                           {"ofPathMustExist", ofPathMustExist},
                                           {"ofFileMustExist", ofFileMustExist},
                                           {"ofCreatePrompt", ofCreatePrompt},
                                           {"ofShareAware", ofShareAware},
                                           {"ofNoReadOnlyReturn", ofNoReadOnlyReturn},
                                           {"ofNoTestFileCreate", ofNoTestFileCreate},
                                           {"ofNoNetworkButton", ofNoNetworkButton},
                                           {"ofNoLongNames", ofNoLongNames},
                                           {"ofOldStyleDialog", ofOldStyleDialog},
                                           {"ofNoDereferenceLinks", ofNoDereferenceLinks},
                                           {"ofEnableIncludeNotify", ofEnableIncludeNotify},
                                           {"ofEnableSizing", ofEnableSizing},
                                           {"ofDontAddToRecent", ofDontAddToRecent},
                                           {"ofForceShowHidden", ofForceShowHidden}}));
    } else {
        return TComponent::ReadProperty(r);
    }
    return true;
}

// ---- folder chooser ----

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    // The hook edits a copy, so `directory` changes only when it accepts.
    TFolderDialogRequest request{caption, root, directory};
    if (const TFolderDialogHook& hook = vcl_internal::FolderDialogHook()) {
        std::string chosen = directory;
        if (!hook(request, chosen)) return false;
        directory = chosen;
        return true;
    }
    if (vcl_internal::IsOffscreen()) {
        DebugTrace("SelectDirectory", "no answer set for the folder chooser; cancelled");
        return false;
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setWindowTitle(ToQString(caption));
    // The dialog starts at `directory`, or at `root` when `directory` is empty.
    dialog.setDirectory(ToQString(!directory.empty() ? directory : root));
    if (vcl_internal::ExecDialog(&dialog, nullptr) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    std::string chosen = FromQString(dialog.selectedFiles().first());
    DebugTrace("SelectDirectory", chosen);
    // A choice must start with the text of `root`. This is a plain string prefix test.
    if (!root.empty() && chosen.rfind(root, 0) != 0) return false;
    directory = chosen;
    return true;
}
