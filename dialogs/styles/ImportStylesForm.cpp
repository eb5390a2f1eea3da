// The dialog only chooses; the copying is the style list's. A source loaded for the dialog lives until the
// styles are copied (their list definitions and picture bullets are read from it), then it is released, an open
// document never being freed.
#include "dialogs/styles/ImportStylesForm.h"

#include <cstdint>
#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

namespace importstyles {

// Lets the user pick styles from another document or template and copies them into a working copy.
// The application supplies the list of sources and the loading and releasing of documents through
// TImportStylesServices, whose entries are tested before use. Open lists the sources, LoadSelected
// holds one loaded source at a time, and ValidateInputs writes the choice into the caller's info
// on OK. ImportStylesInto drives it all: it takes the source over from the form, has the styles
// copied and then releases the source.
const TImportStylesServices& Services() {
    return Answers<TImportStylesServices>();
}

std::string TemplatesFolder() {
    return Services().templatesFolder ? Services().templatesFolder() : std::string();
}

// The part of a path under the templates folder; empty when the path lies elsewhere.
std::string UnderTemplates(const std::string& path) {
    const std::string folder = TemplatesFolder();
    // A path no longer than the folder cannot name a file in it, and the test also keeps substr
    // within the path. With the folder "T:\Tpl\" the path "T:\Tpl\Mail\a.dot" gives "Mail\a.dot".
    if (folder.empty() || path.size() <= folder.size() || !SameTextLoc(path.substr(0, folder.size()), folder))
        return {};
    return path.substr(folder.size());
}

// The number is stored as the pointer itself, so there is nothing to free when the list is
// cleared.
void* ItemOf(size_t index) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(index));
}
int32_t IndexOfItem(void* item) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
}

}  // namespace importstyles

const TClassInfo& TImportStylesForm::StaticClass() {
    static const TClassInfo info(
        "TImportStylesForm", &TFormatDlgForm::StaticClass(), FormCreator<TImportStylesForm>(), {},
        {PublishField<&TImportStylesForm::InfoLbl>("InfoLbl"), PublishField<&TImportStylesForm::DocLbl>("DocLbl"),
         PublishField<&TImportStylesForm::DocLstBx>("DocLstBx"), PublishField<&TImportStylesForm::StyleLbl>("StyleLbl"),
         PublishField<&TImportStylesForm::StyleLstBx>("StyleLstBx")});
    return info;
}

TImportStylesForm::TImportStylesForm(TComponent* owner) : TFormatDlgForm(owner) {}

TImportStylesForm::~TImportStylesForm() {
    // Covers Cancel. After TakeSource there is nothing left to release here.
    ReleaseSource();
}

void TImportStylesForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // Sorted boxes put rows in an order of their own, so a row number is no index into candidates_
    // or the style list. Each row carries its index as its object.
    DocLstBx->SetSorted(true);
    StyleLstBx->SetSorted(true);
    DocLstBx->OnClick = [this](TObject*) { LoadSelected(); };
}

void TImportStylesForm::Open(const TDoc& destination, TImportStylesInfo& info) {
    // Filled only by ValidateInputs, so it must live as long as the dialog runs.
    info_ = &info;
    candidates_.clear();
    // The destination's own file is left out, as importing from itself makes no sense. Without the
    // service the list stays empty.
    if (importstyles::Services().listSources)
        for (const std::string& path : importstyles::Services().listSources())
            if (!SameTextLoc(path, destination.FileName)) candidates_.push_back(path);
    TStrings& items = DocLstBx->Items();
    {
        TUpdateScope update(items);
        items.Clear();
        for (size_t i = 0; i < candidates_.size(); ++i) {
            // The same test decides the label here and the path passed on in LoadSelected: a file
            // under the templates folder goes by its relative path.
            const std::string relative = importstyles::UnderTemplates(candidates_[i]);
            const std::string text = relative.empty() ? Format("Document \"%s\"", {ExtractFileName(candidates_[i])})
                                                      : Format("Template \"%s\"", {relative});
            items.AddObject(text, importstyles::ItemOf(i));
        }
    }
    // The file styles came from last time, else the first entry.
    const std::string& last = Options().internal.importStylesLastUsedFile;
    // -1 when there are no sources; LoadSelected then leaves the style list empty.
    int32_t chosen = items.Count() > 0 ? 0 : -1;
    for (int i = 0; i < items.Count(); ++i)
        if (!last.empty() &&
            SameTextLoc(candidates_[static_cast<size_t>(importstyles::IndexOfItem(items.GetObject(i)))], last))
            chosen = i;
    DocLstBx->SetItemIndex(chosen);
    // Called directly, so that the styles of the preset entry are there before the first click.
    LoadSelected();
}

void TImportStylesForm::ReleaseSource() {
    if (source_ && importstyles::Services().releaseDoc) importstyles::Services().releaseDoc(source_);
    // Cleared after the release, so a second call does not release the same document again.
    source_ = nullptr;
    sourcePath_.clear();
}

void TImportStylesForm::LoadSelected() {
    StyleLstBx->Items().Clear();
    // The previous source goes before the next is loaded, and the early returns below thus leave
    // source_ null, which ValidateInputs refuses.
    ReleaseSource();
    const int32_t entry = DocLstBx->GetItemIndex();
    if (entry < 0 || entry >= DocLstBx->Items().Count()) return;
    const std::string& path =
        candidates_[static_cast<size_t>(importstyles::IndexOfItem(DocLstBx->Items().GetObject(entry)))];
    const std::string relative = importstyles::UnderTemplates(path);
    source_ = importstyles::Services().sourceDoc
                  ? importstyles::Services().sourceDoc(relative.empty() ? path : relative)
                  : nullptr;
    if (!source_) return;
    // Set only once the source is there, so a file that failed to load is not remembered as the
    // last one used.
    sourcePath_ = path;
    const TStyleList& styles = source_->GetStyles();
    TStrings& items = StyleLstBx->Items();
    TUpdateScope update(items);
    // The object is the style's index in the source, which is what ends up in Requested.
    for (int i = 0; i < styles.Count(); ++i)
        items.AddObject(styles.GetStyle(i)->DisplayName, importstyles::ItemOf(static_cast<size_t>(i)));
}

bool TImportStylesForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    TStrings& items = StyleLstBx->Items();
    int32_t chosen = 0;
    for (int i = 0; i < items.Count(); ++i) chosen += StyleLstBx->GetSelected(i) ? 1 : 0;
    // No source and no selected style get the same message, and false keeps the dialog open.
    if (!source_ || chosen == 0) {
        MsgBoxInfo("Please select the styles to be imported.");
        StyleLstBx->SetFocus();
        return false;
    }
    // Points into the loaded document, so info can be used only as long as that document is alive.
    info_->Source = &source_->GetStyles();
    // Starts empty each time, so a caller's earlier entries are not imported along with the new
    // ones.
    info_->Requested.Clear();
    for (int i = 0; i < items.Count(); ++i)
        if (StyleLstBx->GetSelected(i)) info_->Requested.AddInt(importstyles::IndexOfItem(items.GetObject(i)));
    Options().internal.importStylesLastUsedFile = sourcePath_;
    return true;
}

// Hands the document to the caller, who must release it. The form forgets it, otherwise its
// destructor would release it as well.
TDoc* TImportStylesForm::TakeSource() {
    TDoc* source = source_;
    source_ = nullptr;
    return source;
}

bool ShowImportStylesDialog(const TDoc& destination, TImportStylesInfo& info, TDoc*& source) {
    source = nullptr;
    RegisterClassList({&TImportStylesForm::StaticClass(), &TListBox::StaticClass(), &TLabel::StaticClass()});
    std::unique_ptr<TImportStylesForm> form(NewForm<TImportStylesForm>(nullptr));
    form->Open(destination, info);
    // On Cancel source stays null and the form's destructor releases what was loaded, so the
    // caller has nothing to clean up.
    if (form->ShowModal() != mrOK) return false;
    source = form->TakeSource();
    return source != nullptr;
}

bool ImportStylesInto(TStyleListEdit& edit, int32_t& first) {
    first = -1;
    TImportStylesInfo info(nullptr);
    info.Replace = 1;
    TDoc* source = nullptr;
    if (!ShowImportStylesDialog(edit.Doc(), info, source)) return false;
    const bool imported = edit.Import(info, first);
    // Released only after Import, which reads the styles through info.Source, and released whether
    // or not the import succeeded.
    if (importstyles::Services().releaseDoc) importstyles::Services().releaseDoc(source);
    return imported;
}
