// The eBook dialog. Its option controls change the e-book options at once (the caller keeps a copy for Cancel);
// the metadata edits are read only when the book is written.
#include "print/EbookForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocDialogs.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Processes.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/dialogs/DlgButtons.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsTypes.h"
#include "print/EbookMarginsForm.h"

namespace {

// Runs the eBook dialog, its preview and the list of fonts exempt from embedding. NewEbookForm
// loads the form and calls Open, which fills the controls from the metadata and the options; from
// then on the handlers set in AfterFormLoad write option changes straight into the shared options.
// The cover list pairs each combo item with an entry of covers_, and a picked cover reaches the
// document only through ApplyCoverChoice or, for the length of an export, the preview. GetOptions
// hands the edited metadata back, while ButtonsClick keeps the dialog open until CheckInputs
// passes.
constexpr UINT kLoadCoverMessage = WM_APP + 48;
constexpr const char* kFontChoices[] = {"Don't save", "Save, but don't embed", "Save and embed"};
// The index in kFontChoices is the value stored in the options, so the order of the choices is
// part of the stored setting.
constexpr int32_t kFontsEmbedded = 2;

void SetFlag(uint32_t bit, bool on) {
    uint32_t& flags = Options().loadSave.flags;
    flags = on ? (flags | bit) : (flags & ~bit);
}

std::string ReadClassesRootDefault(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
    char value[1024] = {};
    // One byte is held back from the zero-filled buffer, so the text ends in a zero even if the
    // registry data does not. A value of more than 1023 bytes fails the query and reads as empty.
    DWORD size = sizeof value - 1, type = 0;
    const LONG result = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    return std::string(value);
}

}  // namespace

std::string EbookFontExceptionsToStored(const std::string& lines) {
    std::string stored;
    for (size_t i = 0; i < lines.size(); ++i) {
        // In a CR LF pair the CR is dropped and the LF writes the separator, so a pair counts
        // once: "Arial", CR LF, "Tahoma" becomes "Arial||Tahoma". A lone CR or LF gives a
        // separator too.
        if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
        if (lines[i] == '\n' || lines[i] == '\r')
            stored += "||";
        else
            stored += lines[i];
    }
    return stored;
}

std::string EbookFontExceptionsFromStored(const std::string& stored) {
    std::string lines;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Pairs are taken from the left and a single bar stays text, so "a|||b" becomes "a", a
        // line break and "|b".
        if (stored[i] == '|' && i + 1 < stored.size() && stored[i + 1] == '|') {
            lines += "\r\n";
            ++i;
        } else {
            lines += stored[i];
        }
    }
    return lines;
}

// Looks for an open command directly under the extension first, then under the program identifier
// that the extension's default value names. Empty when neither has one.
std::string FindEpubReaderCommand() {
    std::string command = ReadClassesRootDefault(".epub\\shell\\open\\command");
    if (!command.empty()) return command;
    const std::string progId = ReadClassesRootDefault(".epub");
    return progId.empty() ? std::string() : ReadClassesRootDefault(progId + "\\shell\\open\\command");
}

// ---------------------------------------------------------------- the eBook dialog

const TClassInfo& TEbookForm::StaticClass() {
    // Nothing below assigns the control fields, so a control used through a field has to be
    // published here under its name.
    static const TClassInfo info("TEbookForm", &TStdDlgForm::StaticClass(), FormCreator<TEbookForm>(), {},
                                 {PublishField<&TEbookForm::InfoLbl>("InfoLbl"),
                                  PublishField<&TEbookForm::TitleLbl>("TitleLbl"),
                                  PublishField<&TEbookForm::AuthorLbl>("AuthorLbl"),
                                  PublishField<&TEbookForm::SubjectLbl>("SubjectLbl"),
                                  PublishField<&TEbookForm::DescLbl>("DescLbl"),
                                  PublishField<&TEbookForm::PubLbl>("PubLbl"),
                                  PublishField<&TEbookForm::IdLbl>("IdLbl"),
                                  PublishField<&TEbookForm::CoverageLbl>("CoverageLbl"),
                                  PublishField<&TEbookForm::RightsLbl>("RightsLbl"),
                                  PublishField<&TEbookForm::PriceLbl>("PriceLbl"),
                                  PublishField<&TEbookForm::DateLbl>("DateLbl"),
                                  PublishField<&TEbookForm::TitleEdt>("TitleEdt"),
                                  PublishField<&TEbookForm::AuthorEdt>("AuthorEdt"),
                                  PublishField<&TEbookForm::SubjectEdt>("SubjectEdt"),
                                  PublishField<&TEbookForm::DescEdt>("DescEdt"),
                                  PublishField<&TEbookForm::PubEdt>("PubEdt"),
                                  PublishField<&TEbookForm::IdEdt>("IdEdt"),
                                  PublishField<&TEbookForm::CoverageEdt>("CoverageEdt"),
                                  PublishField<&TEbookForm::RightsEdt>("RightsEdt"),
                                  PublishField<&TEbookForm::PriceEdt>("PriceEdt"),
                                  PublishField<&TEbookForm::DateEdt>("DateEdt"),
                                  PublishField<&TEbookForm::CoverLbl>("CoverLbl"),
                                  PublishField<&TEbookForm::CoverCmbBx>("CoverCmbBx"),
                                  PublishField<&TEbookForm::MargChkBx>("MargChkBx"),
                                  PublishField<&TEbookForm::MargSetupBtn>("MargSetupBtn"),
                                  PublishField<&TEbookForm::FntLbl>("FntLbl"),
                                  PublishField<&TEbookForm::FntCmbBx>("FntCmbBx"),
                                  PublishField<&TEbookForm::EmbedExBtn>("EmbedExBtn"),
                                  PublishField<&TEbookForm::NoteContNumChkBx>("NoteContNumChkBx"),
                                  PublishField<&TEbookForm::EncloseNoteRefChkBx>("EncloseNoteRefChkBx"),
                                  PublishField<&TEbookForm::PreviewBtn>("PreviewBtn")});
    return info;
}

TEbookForm::TEbookForm(TComponent* owner) : TStdDlgForm(owner) {}

void TEbookForm::AfterFormLoad() {
    // The base class goes first because the handlers are attached to controls that must already
    // exist.
    TStdDlgForm::AfterFormLoad();
    MargChkBx->OnClick = [this](TObject*) { MargChkBxClick(); };
    MargSetupBtn->OnClick = [this](TObject*) { MargSetupBtnClick(); };
    FntCmbBx->OnChange = [this](TObject*) { FntCmbBxClick(); };
    EmbedExBtn->OnClick = [this](TObject*) { EmbedExBtnClick(); };
    NoteContNumChkBx->OnClick = [this](TObject*) { NoteContNumChkBxClick(); };
    EncloseNoteRefChkBx->OnClick = [this](TObject*) { EncloseNoteRefChkBxClick(); };
    PreviewBtn->OnClick = [this](TObject*) { PreviewBtnClick(); };
    CoverCmbBx->OnChange = [this](TObject*) { CoverCmbBxChange(); };
    CoverCmbBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        CoverCmbBxDrawItem(index, rect);
    };
}

TEditW* TEbookForm::Edit(int field) const {
    // The position in this array is the metadata's field index: Open and GetOptions use the same
    // number for meta[f] and Edit(f), so the order must follow the fields of
    // TSaveDocAsEbook_Options. The index is not checked.
    TEditW* const edits[TSaveDocAsEbook_Options::kFieldCount] = {TitleEdt, AuthorEdt,   SubjectEdt, DescEdt,  PubEdt,
                                                                 IdEdt,    CoverageEdt, RightsEdt,  PriceEdt, DateEdt};
    return edits[field];
}

void TEbookForm::Open(TDoc& doc, const TSaveDocAsEbook_Options& meta) {
    doc_ = &doc;
    // While this is false the option handlers return at once, so filling the controls cannot write
    // half-set values into the options.
    ready_ = false;
    SetHelpContext(kEbookFormHelpContext);
    for (int f = 0; f < TSaveDocAsEbook_Options::kFieldCount; ++f) Edit(f)->SetTextW(meta[f]);
    const TLoadSaveOptions& o = Options().loadSave;
    MargChkBx->SetChecked((o.flags & kEbookFlagPageMargins) != 0);
    FntCmbBx->Items().Clear();
    for (const char* choice : kFontChoices) FntCmbBx->Items().Add(choice);
    // A stored value past the last choice, such as 7, is shown as entry 1, "Save, but don't
    // embed".
    FntCmbBx->SetItemIndex(o.ebookFntSave <= kFontsEmbedded ? o.ebookFntSave : 1);
    NoteContNumChkBx->SetChecked((o.flags & kEbookFlagContinuousNotes) != 0);
    EncloseNoteRefChkBx->SetChecked((o.flags & kEbookFlagNoteBrackets) != 0);
    if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetCaption("Save");
    FillCovers();
    ready_ = true;
    // Called by hand once the form is ready, these two bring the margin button's enabled state and
    // the exceptions button's visibility in line with the controls. They also write the shown
    // values to the options, so an out-of-range font choice is replaced there by 1.
    MargChkBxClick();
    FntCmbBxClick();
}

// "(None)" first, then the document's pictures; "(None)" is selected unless a picture is the cover.
void TEbookForm::FillCovers() {
    const int32_t itemSize = EbookCoverItemSize();
    covers_ = GetAvailableCovers(*doc_);
    none_.MakeCaptionThumbnail(itemSize, "(None)");
    load_.MakeCaptionThumbnail(itemSize, kEbookLoadCoverCaption);
    // List positions are one ahead of covers_: with three pictures, item 0 is "(None)", items 1 to
    // 3 are the pictures and item 4 is the load entry.
    int selected = 0;
    CoverCmbBx->SetItemHeight(itemSize);
    CoverCmbBx->OnMeasureItem = [itemSize](TObject*, int32_t, int32_t& height) { height = itemSize; };
    // The window measured its items when it was made: the field and the list take the thumbnails' height now.
    SendMessageA(CoverCmbBx->GetHandle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemSize);
    SendMessageA(CoverCmbBx->GetHandle(), CB_SETITEMHEIGHT, 0, itemSize);
    CoverCmbBx->Items().Clear();
    // The item texts stay empty because CoverCmbBxDrawItem paints thumbnails; only the number of
    // items matters.
    CoverCmbBx->Items().Add("");
    for (size_t i = 0; i < covers_.size(); ++i) {
        covers_[i]->MakeThumbnail(itemSize);
        CoverCmbBx->Items().Add("");
        if (covers_[i]->Chosen) selected = static_cast<int>(i) + 1;
    }
    CoverCmbBx->Items().Add("");  // the load entry
    none_.Chosen = selected == 0;
    // The drop-down shows as many items as fit below the combo box in the dialog centred on the screen.
    const int32_t room = (GetSystemMetrics(SM_CYSCREEN) + Height()) / 2 - (CoverCmbBx->Top() + itemSize);
    // On a screen 1080 high, a dialog of 600 with the combo box at 400 and items of 62 leaves 840
    // - 462 = 378 pixels, so six items are shown. At least three are shown however little room
    // there is.
    CoverCmbBx->SetDropDownCount(std::max<int32_t>(3, room / std::max(1, itemSize)));
    CoverCmbBx->SetItemIndex(selected);
}

int TEbookForm::SelectedCover() const {
    // "(None)" gives -1 and the first picture 0, the numbering ApplyEbookCoverChoice expects. With
    // no item selected the result is -2, which that function rejects.
    return CoverCmbBx->GetItemIndex() - 1;
}

void TEbookForm::CoverCmbBxDrawItem(int32_t index, const TRect& rect) {
    TControlCanvas& canvas = CoverCmbBx->Canvas();
    canvas.Brush().SetColor(kColorWindow);
    canvas.FillRect(rect);
    const int32_t count = static_cast<int32_t>(covers_.size());
    const TAvailableCover* entry = index == 0                       ? &none_
                                   : index > 0 && index <= count    ? covers_[index - 1].get()
                                   : index == count + 1             ? &load_
                                                                    : nullptr;
    // An index outside the list, or a picture that could not be decoded, leaves just the
    // background painted above.
    if (!entry || !entry->Thumbnail) return;
    const int32_t w = entry->Thumbnail->GetWidth(), h = entry->Thumbnail->GetHeight();
    canvas.Draw(rect.left + (rect.Width() - w) / 2, rect.top + (rect.bottom - rect.top - h) / 2,
                entry->Thumbnail.get());
}

void TEbookForm::CoverCmbBxChange() {
    const int32_t count = static_cast<int32_t>(covers_.size());
    // Other items need no work here, because the selection is read when the cover is applied.
    if (CoverCmbBx->GetItemIndex() != count + 1) return;
    // The load entry is never the selection: back to the cover until a picture is loaded. The file dialog waits
    // until the list has done closing, which may put its own selection back.
    int chosen = 0;
    for (int32_t i = 0; i < count; ++i)
        if (covers_[static_cast<size_t>(i)]->Chosen) chosen = i + 1;
    // Chosen marks the cover last written to the document, so the list returns to that one and not
    // to a pick made since.
    CoverCmbBx->SetItemIndex(chosen);
    // One pending message is enough; the flag stops a repeated change event from opening the file
    // dialog twice.
    if (!loadPosted_) {
        loadPosted_ = true;
        PostMessageA(Handle(), kLoadCoverMessage, 0, 0);
    }
}

void TEbookForm::Dispatch(TMessage& m) {
    if (m.msg == kLoadCoverMessage) {
        // Cleared before the file dialog runs, so the load entry can post again afterwards.
        loadPosted_ = false;
        LoadCoverFromFile();
        return;
    }
    TStdDlgForm::Dispatch(m);
}

void TEbookForm::LoadCoverFromFile() {
    int chosen = 0;
    for (size_t i = 0; i < covers_.size(); ++i)
        if (covers_[i]->Chosen) chosen = static_cast<int>(i) + 1;
    // Set a second time because the closing list may have changed the selection since the message
    // was posted. If the dialog is cancelled or the file holds no picture, this selection remains.
    CoverCmbBx->SetItemIndex(chosen);
    TSaveDialogRequest request;
    request.Kind = sdkOpenPicture;
    if (!RunSaveDialog(request)) return;
    auto entry = std::make_unique<TAvailableCover>();
    if (!entry->LoadFromFile(*doc_, request.FileName, EbookCoverItemSize())) return;
    // At most one entry comes from a file.
    if (!covers_.empty() && !covers_.back()->FileName.empty()) {
        // The entry from a file is the last one in covers_, so replacing it keeps the number of
        // list items right.
        covers_.back() = std::move(entry);
    } else {
        covers_.push_back(std::move(entry));
        // All items are blank, so adding one at the end works like inserting before the load
        // entry, which moves on by one position.
        CoverCmbBx->Items().Add("");
    }
    // The size of covers_ is the list position of its last entry, the picture just loaded; the
    // load entry comes right after it.
    CoverCmbBx->SetItemIndex(static_cast<int32_t>(covers_.size()));
    // A replaced picture keeps its list position, so the unchanged index alone might not bring the
    // new thumbnail to the screen.
    CoverCmbBx->Invalidate();
}

bool TEbookForm::ApplyCoverChoice() {
    const bool changed = ApplyEbookCoverChoice(*doc_, covers_, SelectedCover());
    if (changed) {
        // The list now answers for the document as it is.
        const int selected = SelectedCover();
        // Without the new marks, a second call with the same selection would be taken for another
        // change and edit the document again.
        for (size_t i = 0; i < covers_.size(); ++i) covers_[i]->Chosen = static_cast<int>(i) == selected;
        none_.Chosen = selected < 0;
    }
    return changed;
}

bool TEbookForm::CheckInputs() {
    if (TitleEdt->GetTextW().empty()) {
        TitleEdt->SetFocus();
        MsgBoxInfo(kEbookTitleMessage);
        return false;
    }
    const std::wstring date = DateEdt->GetTextW();
    // The date may stay empty; only a date that was entered has to be valid.
    if (!date.empty() && !IsValidEbookDate(date)) {
        DateEdt->SetFocus();
        MsgBoxInfo(kEbookDateMessage);
        return false;
    }
    const int selected = SelectedCover();
    // The range test leaves out "(None)", which has no entry in covers_.
    if (selected >= 0 && selected < static_cast<int>(covers_.size())) {
        const std::string& file = covers_[static_cast<size_t>(selected)]->FileName;
        // The picture file is read again when the cover is inserted, so it must still be there
        // even though its thumbnail was made earlier.
        if (!file.empty() && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
            MsgBoxErrorFmt(kEbookMissingCoverMessage, file);
            return false;
        }
    }
    return true;
}

void TEbookForm::GetOptions(TSaveDocAsEbook_Options& meta) {
    for (int f = 0; f < TSaveDocAsEbook_Options::kFieldCount; ++f) meta[f] = Edit(f)->GetTextW();
}

void TEbookForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK && !CheckInputs()) {
        // With the result set to none and the base handler skipped, the dialog stays open for a
        // correction. Buttons other than OK are not checked, so Cancel works with any input.
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

void TEbookForm::MargChkBxClick() {
    if (!ready_) return;
    SetFlag(kEbookFlagPageMargins, MargChkBx->Checked());
    MargSetupBtn->SetEnabled(MargChkBx->Checked());
}

void TEbookForm::MargSetupBtnClick() {
    ShowEbookMarginsDialog();
}

void TEbookForm::FntCmbBxClick() {
    if (!ready_) return;
    const int32_t choice = FntCmbBx->GetItemIndex();
    // Without a selection the index is -1 and the stored choice is left alone.
    if (choice >= 0 && choice <= kFontsEmbedded) Options().loadSave.ebookFntSave = static_cast<uint8_t>(choice);
    // The exceptions matter only when fonts are embedded, so the button is hidden for the other
    // two choices.
    EmbedExBtn->SetVisible(choice == kFontsEmbedded);
}

void TEbookForm::EmbedExBtnClick() {
    EditEbookFontExceptions();
}

void TEbookForm::NoteContNumChkBxClick() {
    if (ready_) SetFlag(kEbookFlagContinuousNotes, NoteContNumChkBx->Checked());
}

void TEbookForm::EncloseNoteRefChkBxClick() {
    if (ready_) SetFlag(kEbookFlagNoteBrackets, EncloseNoteRefChkBx->Checked());
}

// The reader's command only shows that one is registered; the book is handed to the shell's "open" verb.
void TEbookForm::PreviewBtnClick() {
    if (!CheckInputs()) return;
    bool shown = false;
    if (!FindEpubReaderCommand().empty()) {
        // An empty name means there is no temporary file; then neither the cover nor the export is
        // attempted.
        const std::string path = GetUniqueTempFileName(".epub");
        TSaveDocAsEbook_Options meta;
        GetOptions(meta);
        // The preview shows the chosen cover, but the document keeps its own until Save.
        const bool changed = !path.empty() && ApplyEbookCoverChoice(*doc_, covers_, SelectedCover());
        const bool written = !path.empty() && ExportEbook(*doc_, path, meta);
        if (changed) {
            // The cover change is one undo step made of linked operations, so a single undo takes
            // it back, and dropping the redo keeps the preview's change from being redone later.
            // This runs whether or not the export succeeded, but only if something was changed, or
            // it would undo the user's own last edit.
            doc_->UndoHistory().Undo(true);
            doc_->UndoHistory().DiscardRedo();
        }
        // Results above 32 mean success, as with the shell's ShellExecute.
        if (written) shown = ShellOpen(path) > 32;
    }
    // One message covers every failure: no registered reader, no temporary name, a failed export
    // or a failed start.
    if (!shown) MsgBoxInfo(kEbookNoReaderMessage);
}

// ---------------------------------------------------------------- the font exceptions

const TClassInfo& TEbookEmbedForm::StaticClass() {
    static const TClassInfo info(
        "TEbookEmbedForm", &TStdDlgForm::StaticClass(), FormCreator<TEbookEmbedForm>(), {},
        {PublishField<&TEbookEmbedForm::InfoLbl>("InfoLbl"), PublishField<&TEbookEmbedForm::LstBx>("LstBx")});
    return info;
}

// The list holds every family and every stored name by its exact name: the stored names are UTF-8 (an earlier
// version's, in the ANSI code page, are still read), so a name the ANSI code page cannot hold is listed, ticked and
// kept as it is.
void EditEbookFontExceptions() {
    // The classes are registered before NewForm, which needs them to build the form and its
    // controls.
    RegisterClassList({&TEbookEmbedForm::StaticClass(), &TLabel::StaticClass(), &TCheckListBox::StaticClass(),
                       &TCheckListBoxW::StaticClass()});
    std::unique_ptr<TEbookEmbedForm> form(NewForm<TEbookEmbedForm>(nullptr));
    TWideStringList names;
    FontManager().FillFontNamesW(names);
    TStringList stored;
    stored.SetTextStr(EbookFontExceptionsFromStored(Options().loadSave.ebookFntEmbedEx));
    TWideStringList listed;
    for (int i = 0; i < stored.Count(); ++i) {
        if (stored[i].empty()) continue;
        const std::wstring name = StoredNameToWide(stored[i]);
        listed.Add(name);
        // A stored font that is not installed here is added to the list; otherwise pressing OK
        // would silently drop it from the setting.
        if (names.IndexOf(name) < 0) names.Add(name);
    }
    names.Sort();
    TWideStringList items;
    for (int i = 0; i < names.Count(); ++i)
        if (i == 0 || names[i] != names[i - 1]) items.Add(names[i]);
    form->LstBx->SetItemsW(items);
    // The list box was filled from items in this order, so one index serves both, here and when
    // the ticks are read back.
    for (int i = 0; i < items.Count(); ++i)
        if (listed.IndexOf(items[i]) >= 0) form->LstBx->SetChecked(i, cbsChecked);
    // Up to this point only local lists were changed, so leaving without OK keeps the stored
    // exceptions.
    if (form->ShowModal() != mrOK) return;
    std::string lines;
    for (int i = 0; i < items.Count(); ++i) {
        if (form->LstBx->GetChecked(i) != cbsChecked) continue;
        if (!lines.empty()) lines += "\r\n";
        lines += WideToUtf8(items[i]);
    }
    // Ticking Arial and Tahoma stores "Arial||Tahoma"; with nothing ticked an empty string is
    // stored and no font is exempt.
    Options().loadSave.ebookFntEmbedEx = EbookFontExceptionsToStored(lines);
}

TEbookForm* NewEbookForm(TDoc& doc, const TSaveDocAsEbook_Options& meta) {
    // The control classes have to be known before the form is created from its description.
    RegisterClassList({&TEbookForm::StaticClass(), &TLabel::StaticClass(), &TEditW::StaticClass(),
                       &TCheckBox::StaticClass(), &TButton::StaticClass(), &TComboBox::StaticClass()});
    // The form has no owner, so the caller must destroy it. It also keeps a pointer to the
    // document, which has to outlive it.
    TEbookForm* form = NewForm<TEbookForm>(nullptr);
    form->Open(doc, meta);
    return form;
}
