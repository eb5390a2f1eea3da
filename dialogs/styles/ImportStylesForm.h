// "Import Styles": another open document or a document template is chosen, and some of its styles; they are
// copied into a working copy of the active document's style list, never into the document itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TDoc;
class TLabel;
class TListBox;
class TStyleListEdit;
struct TImportStylesInfo;

// What the dialog asks of the document dispatcher, which dialogs/ cannot see; the application installs it.
// Uninstalled: there is nothing to import from.
struct TImportStylesServices {
    // Full paths of the candidates: the document templates, then the open documents.
    std::vector<std::string> (*listSources)() = nullptr;
    // The templates folder with its trailing backslash.
    std::string (*templatesFolder)() = nullptr;
    // The open document of that name (relative to the templates folder for a template), else the file loaded
    // into a hidden document; nil, after the dispatcher's message, when it cannot be read.
    TDoc* (*sourceDoc)(const std::string& name) = nullptr;
    // Frees a document sourceDoc loaded; an open document is left alone.
    void (*releaseDoc)(TDoc* doc) = nullptr;
};

class TImportStylesForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TImportStylesForm(TComponent* owner);
    ~TImportStylesForm() override;

    void AfterFormLoad() override;
    // The candidates less the destination's own file, the remembered one (or the first) selected and loaded.
    void Open(const TDoc& destination, TImportStylesInfo& info);
    // Nothing selected is refused; else the chosen styles go into the description.
    bool ValidateInputs() override;
    // The loaded source, handed over to the caller (who releases it); nil when none.
    TDoc* TakeSource();

    TLabel* InfoLbl = nullptr;
    TLabel* DocLbl = nullptr;
    TListBox* DocLstBx = nullptr;
    TLabel* StyleLbl = nullptr;
    TListBox* StyleLstBx = nullptr;

private:
    // The selected entry's document loaded and its styles listed; the previous one released.
    void LoadSelected();
    void ReleaseSource();

    TImportStylesInfo* info_ = nullptr;
    std::vector<std::string> candidates_;
    TDoc* source_ = nullptr;
    std::string sourcePath_;
};

// The dialog over the description; true on OK, with the description's source and chosen styles set and the
// loaded source document in source (release it through TImportStylesServices.releaseDoc once the styles are
// copied). On Cancel source is nil.
bool ShowImportStylesDialog(const TDoc& destination, TImportStylesInfo& info, TDoc*& source);

// The dialog, then the chosen styles copied into the working list (asking before a same-named style is
// replaced). True when styles were imported; first: the first added style, else the first replaced one.
bool ImportStylesInto(TStyleListEdit& edit, int32_t& first);
