// "Apply Document Template": the styles and page settings of a template or another document copied into the
// active document, with a live preview. Each application is one undoable operation; a new choice takes the
// previous one back first, Cancel takes it back and leaves nothing to redo, OK keeps it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TCheckBox;
class TDoc;
class TListBox;

// What the dialog asks of the document dispatcher above it (besides the active document).
struct TApplyTemplateServices {
    // The template files of the templates folder and the paths of the open documents.
    std::vector<std::string> (*sources)() = nullptr;
    // A source as a document: an open document of that path, else one read for the purpose (a name relative
    // to the templates folder, or a full path); a missing file is reported and the built-in template serves.
    TDoc* (*templateDoc)(const std::string& name) = nullptr;
    // Frees a document templateDoc read, never an open one.
    void (*releaseTemplateDoc)(TDoc* doc) = nullptr;
    // The main window brings its bars and menus in line with the changed document.
    void (*requestUIUpdate)() = nullptr;
};

class TApplyTemplateForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TApplyTemplateForm(TComponent* owner);
    ~TApplyTemplateForm() override;

    void AfterFormLoad() override;
    void ButtonsClick(TObject* sender) override;
    // Fills the list from the sources, less the active document's own file.
    void Open(TDoc& active);
    // A click on the list or the check box: the check box becomes the option, then Refresh.
    void ControlChange();
    // The preview brought in line with the option: the selection applied, or the application taken back.
    void Refresh();
    void ApplySelected();
    void UndoPreview();

    TListBox* DocLstBx = nullptr;
    TCheckBox* PreviewChkBx = nullptr;
    std::vector<std::string> Sources;  // in the order given; the list's items point into it
    bool Applied = false;

private:
    void FreeTemplate();
    TDoc* active_ = nullptr;
    TDoc* template_ = nullptr;
    std::vector<int32_t> itemSource_;  // per list item, its index in Sources
    bool settingControls_ = false;
};

// The list's text of a source: its path inside the templates folder, or a document's file name.
std::string TemplateSourceText(const std::string& path, const std::string& templatesFolder);
// Copies the template's page settings (its first section's) and all its styles into the document as one
// recorded operation; true when it was recorded.
bool ApplyDocumentTemplate(TDoc& doc, const TDoc& templ);

// Runs the dialog over the active document; true on OK.
bool ShowApplyTemplateDialog();
