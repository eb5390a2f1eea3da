/*
 * Edits the format of new documents and one template per savable format, working on the form's own
 * Record until OK. The table kFormats holds this together: one index selects a list row, a combo
 * box item, a name, a format id and the record field that stores the template.
 * ShowDocFormatsDialog registers the classes, makes the form, has Open copy the caller's record in
 * and copies Record back when the modal result is mrOK. In between, the handlers attached by
 * AfterFormLoad change Record.
 */
#include "dialogs/options/DocFmtAssocForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

// Position and id are different numbers: "Encrypted Document" sits at index 3 but has id 4. The
// list and combo box work with the index, while defDocFmt stores the id.
struct TTemplateFormat {
    const char* name;
    int32_t id;
    std::string TDefDocTemplates::*field;
};

// Both controls are filled in this order, so an inserted row shifts the index of those after it. A
// kTemplateFormatCount larger than the number of rows would leave a null name and a null field
// pointer at the end.
const TTemplateFormat kFormats[kTemplateFormatCount] = {
    {"Rich Text Format", 0, &TDefDocTemplates::templateRTF},
    {"MS Word DOC", 1, &TDefDocTemplates::templateDOC},
    {"MS Word DOCX", 2, &TDefDocTemplates::templateDOCX},
    {"Encrypted Document", 4, &TDefDocTemplates::templateCOD},
    {"Plain Text", 6, &TDefDocTemplates::templateTXT},
};

// "C:\a.rtf" and "\\server\a.rtf" count as absolute, "a.rtf" does not. The size tests keep path[1]
// in range for an empty name.
bool IsAbsolute(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (path.size() > 1 && path[0] == '\\' && path[1] == '\\');
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(), static_cast<int>(prefix.size()),
                          prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

}  // namespace

const char* TemplateFormatName(int index) {
    return index >= 0 && index < kTemplateFormatCount ? kFormats[index].name : "";
}

// An index outside the table gives 0, which is also the id of Rich Text Format, so the result
// alone does not reveal a bad index.
int32_t TemplateFormatId(int index) {
    return index >= 0 && index < kTemplateFormatCount ? kFormats[index].id : 0;
}

const TClassInfo& TDocFmtAssocForm::StaticClass() {
    using F = TDocFmtAssocForm;
    static const TClassInfo info("TDocFmtAssocForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::LstBx>("LstBx"), PublishField<&F::TemplEdt>("TemplEdt"),
                                  PublishField<&F::CmbBx>("CmbBx"), PublishField<&F::ChangeBtn>("ChangeBtn")});
    return info;
}

TDocFmtAssocForm::TDocFmtAssocForm(TComponent* owner) : TFormatDlgForm(owner) {
    // The service is looked up at each call, so a chooser installed after the form was made is
    // still used. The function captures this and must not outlive the form.
    ChooseTemplate = [this](const std::string& current, std::string& chosen) {
        if (const auto choose = Answers<TOptionsDialogServices>().chooseTemplate) return choose(current, chosen);
        return ChooseInOpenDialog(current, chosen);
    };
}

void TDocFmtAssocForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    for (const TTemplateFormat& f : kFormats) {
        LstBx->Items().Add(f.name);
        CmbBx->Items().Add(f.name);
    }
    LstBx->OnClick = [this](TObject*) { FormatSelected(); };
    CmbBx->OnChange = [this](TObject*) { DefaultFormatChanged(); };
    ChangeBtn->OnClick = [this](TObject*) { ChangeTemplateClick(); };
}

std::string TDocFmtAssocForm::Folder() const {
    // Without the service the folder is empty, and a relative name is then looked for in the
    // process's current directory.
    const auto folder = Answers<TOptionsDialogServices>().templatesFolder;
    return folder ? folder() : std::string();
}

// The reference leads into Record, so assigning to it edits the record. There is no range check
// here: callers pass 0 or an index they have tested.
std::string& TDocFmtAssocForm::Template(int32_t index) {
    return Record.*kFormats[index].field;
}

void TDocFmtAssocForm::Open(const TDefDocTemplates& record) {
    Record = record;
    // An id that no row has, such as 3, shows the first row; this loop leaves the id in Record as
    // it is.
    int32_t shown = 0;
    for (int i = 0; i < kTemplateFormatCount; ++i)
        if (kFormats[i].id == Record.defDocFmt) shown = i;
    CmbBx->SetItemIndex(shown);
    LstBx->SetItemIndex(0);
    // FormatSelected would also test the file on disk and could raise a message before the dialog
    // is shown.
    TemplEdt->SetText(Template(0));
}

void TDocFmtAssocForm::FormatSelected() {
    const int32_t index = LstBx->GetItemIndex();
    if (index < 0 || index >= kTemplateFormatCount) return;
    const std::string& name = Template(index);
    TemplEdt->SetText(name);
    // Plain joining relies on the folder's trailing backslash: "C:\T\" and "a.rtf" give
    // "C:\T\a.rtf". An empty name leaves the folder itself as the path, which raises no message as
    // long as the folder exists.
    const std::string path = IsAbsolute(name) ? name : Folder() + name;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        MsgBoxError(Format("Cannot open file \"%s\".", {path}));
}

bool TDocFmtAssocForm::ChooseInOpenDialog(const std::string& current, std::string& chosen) {
    char folder[MAX_PATH] = {};
    // Browsing in an open dialog can change the process's current directory, so it is saved here
    // and put back after Execute, whether or not a file was chosen.
    GetCurrentDirectoryA(MAX_PATH, folder);
    TOpenDialog dialog(nullptr);
    dialog.Title = "Choose Document Template";
    dialog.Filter = "Documents (*.rtf;*.doc;*.docx;*.cod;*.txt)|*.rtf;*.doc;*.docx;*.cod;*.txt|All Files (*.*)|*.*";
    dialog.Options = OpenOption(ofHideReadOnly) | OpenOption(ofFileMustExist);
    dialog.SetInitialDir(Folder());
    dialog.SetFileName(current);
    const bool ok = dialog.Execute();
    SetCurrentDirectoryA(folder);
    if (ok) chosen = dialog.GetFileName();
    return ok;
}

void TDocFmtAssocForm::ChangeTemplateClick() {
    const int32_t index = LstBx->GetItemIndex();
    if (index < 0 || index >= kTemplateFormatCount || !ChooseTemplate) return;
    std::string chosen;
    // The choice goes into a separate string first, so cancelling leaves the template alone. An
    // empty answer counts as no choice, which means this button cannot clear a template.
    if (!ChooseTemplate(Template(index), chosen) || chosen.empty()) return;
    // A template of the templates folder is kept by its name there, so the folder may move with the user.
    const std::string folder = Folder();
    // With the folder "C:\T\", a choice of "c:\t\a.rtf" is stored as "a.rtf"; a file elsewhere
    // keeps its full path.
    if (!folder.empty() && StartsWithNoCase(chosen, folder)) chosen.erase(0, folder.size());
    Template(index) = chosen;
    FormatSelected();
}

void TDocFmtAssocForm::DefaultFormatChanged() {
    const int32_t index = CmbBx->GetItemIndex();
    // Stores the id, not the position: picking the fourth item, index 3, stores 4.
    if (index >= 0 && index < kTemplateFormatCount) Record.defDocFmt = kFormats[index].id;
}

bool ShowDocFormatsDialog(TDefDocTemplates& record) {
    RegisterFormatFormClasses();
    RegisterClassList({&TDocFmtAssocForm::StaticClass()});
    std::unique_ptr<TDocFmtAssocForm> form(NewForm<TDocFmtAssocForm>(nullptr));
    form->Open(record);
    if (form->ShowModal() != mrOK) return false;
    record = form->Record;
    return true;
}
