// "Table Of Contents": the options of a table of contents (title, page numbers, their alignment and leader, the
// levels shown, the template whose styles format the entries) with a preview of a sample table built with them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "editing/fields/TableOfContents.h"

class TCheckBox;
class TComboBox;
class TDoc;
class TEditW;
class TImage;
class TLabel;
class TScrollBox;
class TUpDownEdit;

constexpr uint8_t kTocLeaderMixed = 255;  // the format document's TOC styles disagree

// What the dialog needs of the templates folder; the program's document dispatcher answers it.
struct TTocTemplates {
    // Every template file's name relative to the templates folder.
    std::function<std::vector<std::string>()> list;
    // The document of a template by that name, nil when it cannot be read; given back through release.
    std::function<TDoc*(const std::string& name)> document;
    std::function<void(TDoc* doc)> release;
};

// Right alignment and leader as a document's "TOC 1" to "TOC 9" styles give them: right-aligned when every such
// style has tab stops; the leader of the last stop of each, or kTocLeaderMixed when two differ. False when no
// such style has tab stops (the leader is then left alone).
bool TocLookOfStyles(TDoc& doc, uint8_t& rightAlign, uint8_t& leader);
// The templates that have a "TOC 1" style, sorted.
std::vector<std::string> UsableTocTemplates(const TTocTemplates& templates);

class TBitmap;
// Builds the sample table with the options in a scratch document of nine headings, each on a page of its own, and
// paints its first page into the bitmap (at the bitmap's size); the number of paragraphs of the table (title and entries), -1 when
// nothing could be built. source stands for "This document" when the entry styles are looked up.
int32_t PaintTocPreview(const TGenerateTOC_Options& options, TDoc* source, TBitmap& bitmap);

class TTOCForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTOCForm(TComponent* owner);

    void AfterFormLoad() override;
    // source: the document that receives the table (its styles stand for "This document").
    void Open(const TGenerateTOC_Options& options, TDoc* source, const TTocTemplates& templates);
    void LoadControls();
    void BuildPreview();
    void ControlChange(TObject* sender);
    bool ValidateInputs() override;

    TGenerateTOC_Options Rec;
    int32_t PreviewCount = 0;        // previews built
    int32_t PreviewParagraphs = -1;  // paragraphs of the last preview's table

    TCheckBox* ShowTitleChkBx = nullptr;
    TEditW* TitleEdt = nullptr;
    TCheckBox* PageNumChkBx = nullptr;
    TCheckBox* RightAlignChkBx = nullptr;
    TLabel* LeaderLbl = nullptr;
    TComboBox* LeaderCmbBx = nullptr;
    TLabel* LevelLbl = nullptr;
    TUpDownEdit* LevelUpDnEdt = nullptr;
    TLabel* FormatLbl = nullptr;
    TComboBox* FormatCmbBx = nullptr;
    TLabel* PreviewLbl = nullptr;
    TScrollBox* ScrlBx = nullptr;
    TImage* PreviewImg = nullptr;

private:
    TDoc* source_ = nullptr;
    TTocTemplates templates_;
    std::vector<std::string> usable_;
    bool ready_ = false;
};

// The classes the form is read with.
void RegisterTocFormClasses();
// Runs the dialog on the options; OK writes them back (true), Cancel leaves them.
bool ShowTOCDialog(TGenerateTOC_Options& options, TDoc* source, const TTocTemplates& templates);
// The remembered options and the record the dialog edits, one from the other.
struct TTocDialogOptions;
TGenerateTOC_Options TocOptionsFromSettings(const TTocDialogOptions& settings);
void TocOptionsToSettings(const TGenerateTOC_Options& options, TTocDialogOptions& settings);
