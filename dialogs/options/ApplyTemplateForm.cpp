/*
 * Lists the possible source documents sorted by their shown text and copies the chosen one's page
 * settings and styles into the active document as one recorded operation. Open must run before the
 * form is shown: it sets the active document, builds the list and ends in Refresh. Each later
 * click goes through ControlChange, which stores the check box in the shared option flags, to
 * Refresh, which applies the selection or takes it back. Applied ties the steps together: it is
 * true only while the document holds an application made here, and UndoPreview does nothing
 * without it.
 */
#include "dialogs/options/ApplyTemplateForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/sections/Section.h"
#include "document/styles/StyleList.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// "Internal" flags: the dialog previews each choice at once.
constexpr uint32_t kApplyTemplatePreview = 0x100;

// Remembered for the run: where the user left the dialog.
bool gShownBefore = false;
int32_t gLeft = 0, gTop = 0;

// An unset service gives an empty folder, which InFolder treats as containing nothing, so full
// paths are then used throughout.
std::string TemplatesFolder() {
    const auto folder = Answers<TOptionsDialogServices>().templatesFolder;
    return folder ? folder() : std::string();
}

// Compares the start of the path as text, by CompareTextLoc. The path must be longer than the
// folder, so the text left after cutting the prefix is never empty.
bool InFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() &&
           CompareTextLoc(std::string_view(path).substr(0, folder.size()), folder) == 0;
}

}  // namespace

// With the folder "C:\T\", the path "C:\T\Memo.dot" becomes Template "Memo.dot", while
// "D:\Work\Plan.doc" becomes Document "Plan.doc".
std::string TemplateSourceText(const std::string& path, const std::string& templatesFolder) {
    if (InFolder(path, templatesFolder)) return Format("Template \"%s\"", {path.substr(templatesFolder.size())});
    return Format("Document \"%s\"", {ExtractFileName(path)});
}

// Page settings and styles change inside one recorded change, so a single Undo takes both back;
// UndoPreview relies on that.
bool ApplyDocumentTemplate(TDoc& doc, const TDoc& templ) {
    return RunRecordedChange(doc, {.nameIndex = onApplyDocumentTemplate}, [&] {
        if (templ.Sections.Count() > 0) {
            TDocRangeRec main;
            doc.GetMainTextRange(main);
            doc.ChangePageParams(static_cast<const TSection*>(templ.Sections[0])->PageParams, main);
        }
        TStyleList& source = const_cast<TDoc&>(templ).GetStyles();
        auto info = std::make_unique<TFormatStyleListInfo>();
        // The import works on a copy of the document's style list. The document itself changes
        // only when ApplyStyleListChange receives the finished copy.
        info->NewStyles = new TStyleList(&doc);
        info->NewStyles->AssignStyles(doc.GetStyles());
        TImportStylesInfo import(&source);
        import.Replace = 1;
        // Requests every style of the source by its index.
        for (int i = 0; i < source.Count(); ++i) import.Requested.AddInt(i);
        // When the import fails the styles stay as they were, and the unique_ptr frees the info.
        // On success release() hands it over, so it must not be used after the call.
        if (info->NewStyles->ImportStyles(import, false)) {
            for (int i = 0; i < import.Replaced.Count(); ++i) info->ChangedStyles.AddInt(import.Replaced.IntAt(i));
            TDocRangeRec whole;
            doc.GetMainTextRange(whole);
            doc.ApplyStyleListChange(nullptr, &whole, info.release());
        }
    });
}

const TClassInfo& TApplyTemplateForm::StaticClass() {
    using F = TApplyTemplateForm;
    // Pairs the form's control names with the members. AfterFormLoad uses both pointers without a
    // check, so both must be bound by then.
    static const TClassInfo info("TApplyTemplateForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::DocLstBx>("DocLstBx"),
                                  PublishField<&F::PreviewChkBx>("PreviewChkBx")});
    return info;
}

TApplyTemplateForm::TApplyTemplateForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Stores the position however the dialog was closed, so the next form of this run opens there.
TApplyTemplateForm::~TApplyTemplateForm() {
    gShownBefore = true;
    gLeft = Left();
    gTop = Top();
    FreeTemplate();
}

void TApplyTemplateForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    DocLstBx->OnClick = [this](TObject*) { ControlChange(); };
    PreviewChkBx->OnClick = [this](TObject*) { ControlChange(); };
    DocLstBx->OnDblClick = [this](TObject* sender) { ButtonsClick(sender); };
    if (gShownBefore) {
        // poDesigned comes first so that the form keeps the bounds set next; only the position is
        // remembered, the size stays as loaded.
        SetPosition(poDesigned);
        SetBounds(gLeft, gTop, Width(), Height());
    }
}

// Clears the pointer even when no release service is set, so a second call, as from the destructor
// after ApplySelected, does nothing.
void TApplyTemplateForm::FreeTemplate() {
    if (!template_) return;
    if (const auto release = Answers<TApplyTemplateServices>().releaseTemplateDoc) release(template_);
    template_ = nullptr;
}

// An active document without a file name has no path to leave out, so all sources are kept then.
void TApplyTemplateForm::Open(TDoc& active) {
    active_ = &active;
    const TApplyTemplateServices& s = Answers<TApplyTemplateServices>();
    Sources.clear();
    if (s.sources)
        for (const std::string& path : s.sources())
            if (active.FileName.empty() || CompareTextLoc(path, active.FileName) != 0) Sources.push_back(path);
    const std::string folder = TemplatesFolder();
    std::vector<std::pair<std::string, int32_t>> items;
    for (size_t i = 0; i < Sources.size(); ++i)
        items.emplace_back(TemplateSourceText(Sources[i], folder), static_cast<int32_t>(i));
    // Sorting moves the texts away from the order of Sources, so each carries its index: sources
    // B, A give the list A, B and itemSource_ 1, 0. The sort is stable, so documents with the same
    // file name from different folders keep their given order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
    DocLstBx->Items().Clear();
    itemSource_.clear();
    for (const auto& [text, index] : items) {
        DocLstBx->Items().Add(text);
        itemSource_.push_back(index);
    }
    DocLstBx->SetItemIndex(items.empty() ? -1 : 0);
    Refresh();
}

void TApplyTemplateForm::ControlChange() {
    // Refresh sets the check box itself; that must not come back as a user's click and start
    // another Refresh.
    if (settingControls_) return;
    auto& flags = Options().internal.flags;
    flags = PreviewChkBx->Checked() ? flags | kApplyTemplatePreview : flags & ~kApplyTemplatePreview;
    Refresh();
}

void TApplyTemplateForm::Refresh() {
    settingControls_ = true;
    const bool preview = (Options().internal.flags & kApplyTemplatePreview) != 0;
    PreviewChkBx->SetChecked(preview);
    settingControls_ = false;
    // Switching the preview off takes the application back at once; the selection is then applied
    // only by OK or a double-click.
    if (preview) ApplySelected();
    else UndoPreview();
}

void TApplyTemplateForm::ApplySelected() {
    const int32_t item = DocLstBx->GetItemIndex();
    const TApplyTemplateServices& s = Answers<TApplyTemplateServices>();
    if (!active_ || item < 0 || item >= static_cast<int32_t>(itemSource_.size()) || !s.templateDoc) return;
    // The previous choice goes first, so the document always holds at most one application of this dialog.
    UndoPreview();
    // The old template is released only after its application was undone and before template_ is
    // overwritten, which would lose the pointer.
    FreeTemplate();
    const std::string& path = Sources[itemSource_[item]];
    const std::string folder = TemplatesFolder();
    template_ = s.templateDoc(InFolder(path, folder) ? path.substr(folder.size()) : path);
    // The earlier application is already undone here, so without a template the document stays
    // unchanged and Applied stays false.
    if (!template_) return;
    Applied = ApplyDocumentTemplate(*active_, *template_);
    if (s.requestUIUpdate) s.requestUIUpdate();
}

void TApplyTemplateForm::UndoPreview() {
    if (!Applied || !active_) return;
    active_->Undo(true);
    // Undo alone would leave the preview on the redo list, where the user could bring it back
    // after Cancel.
    active_->DiscardRedo();
    Applied = false;
    if (const auto update = Answers<TApplyTemplateServices>().requestUIUpdate) update();
}

// A double-click on the list comes here as a sender outside the button row: it is the OK button.
void TApplyTemplateForm::ButtonsClick(TObject* sender) {
    // The cast gives null for the list box, which is how a double-click is told from the buttons.
    auto* button = dynamic_cast<TDlgButton*>(sender);
    // With the preview on, the choice is already in the document and is kept; with it off, this is
    // the first time it is applied.
    if ((!button || button->ModalResult() == mrOK) && !Applied) ApplySelected();
    if (button && button->ModalResult() == mrCancel) UndoPreview();
    TFormatDlgForm::ButtonsClick(sender);
}

bool ShowApplyTemplateDialog() {
    const TApplyTemplateServices& s = Answers<TApplyTemplateServices>();
    TDoc* active = ShellActiveDoc();
    if (!active) return false;
    RegisterFormatFormClasses();
    RegisterClassList({&TApplyTemplateForm::StaticClass()});
    std::unique_ptr<TApplyTemplateForm> form(NewForm<TApplyTemplateForm>(nullptr));
    form->Open(*active);
    // The form must outlive this call, since UndoPreview needs its Applied state. After Cancel
    // that is already false and the second call does nothing.
    const bool ok = form->ShowModal() == mrOK;
    // Closed some other way than its buttons (the close box): nothing stays applied.
    if (!ok) form->UndoPreview();
    return ok;
}
