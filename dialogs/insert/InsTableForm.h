// "Insert Table" and "Convert Text to Table": one dialog, in conversion mode when text is selected. It proposes
// the separator and the size from the selected paragraphs and refuses what no table could take.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TDoc;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TUpDownEdit;

struct TInsertTableChoice {
    bool convert = false;  // the selected text becomes the table
    int32_t columns = 1;
    int32_t rows = 1;
    uint8_t separator = 2;  // conversion only: 2 paragraph marks, 9 tabs, 44 commas, else the character
};

// The size the last inserted table had, for the next one this run.
void RememberedTableSize(int32_t& columns, int32_t& rows);

class TInsTableForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TInsTableForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    // Sets the dialog up for its mode; with selected parts (the class bytes of each selected paragraph's part,
    // its mark left out) it converts, checking the separator they all share.
    void DetectSeparator(const std::vector<std::string>& parts, bool convert);
    // A separator or the column count changed: the other values follow (conversion only).
    void ControlChange(TObject* sender);
    // OK: the edits' own range messages, and an "Other:" separator that is no character.
    bool ValidateInputs() override;
    TInsertTableChoice Choice() const;
    uint8_t ChosenSeparator() const;

    TGroupBox* SeparatePanel = nullptr;
    TRadioButton* ParRadBtn = nullptr;
    TRadioButton* TabRadBtn = nullptr;
    TRadioButton* CommaRadBtn = nullptr;
    TRadioButton* OtherRadBtn = nullptr;
    TEdit* OtherEdt = nullptr;
    TGroupBox* SizePanel = nullptr;
    TLabel* ColLbl = nullptr;
    TUpDownEdit* ColEdt = nullptr;
    TLabel* RowLbl = nullptr;
    TUpDownEdit* RowEdt = nullptr;

private:
    std::vector<std::string> parts_;
    bool convert_ = false;
    bool changing_ = false;  // blocks re-entry while the handler sets the edits
};

// The selected part of each paragraph the selection covers (a selection ending at a paragraph's start leaves
// that paragraph out), as class bytes without the mark.
std::vector<std::string> SelectedParagraphParts(TDoc& doc);
// The dialog read from its resource and set up for the document's selection; the caller owns it.
TInsTableForm* NewInsTableForm(TDoc& doc);
// Runs the dialog; true on OK with the choice (an inserted table's size is remembered for the next time).
bool ShowInsertTableDialog(TDoc& doc, TInsertTableChoice& choice);
