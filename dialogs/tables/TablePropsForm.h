// "Table Properties": edits private images of a table's rows (the table's alignment and indent from the left; the
// height, breaking and heading of the chosen rows) and hands them back; nothing reaches the document before OK.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "document/tables/TableRow.h"

class TCheckBox;
class TComboBox;
class TLabel;
class TPageControl;
class TRadioButton;
class TTabSheet;
class TUpDownEdit;

// "Row 3", "Rows 2-4" for a run of rows, "3 rows" otherwise (rows numbered from 1, in table order).
std::string RowCaption(const std::vector<int32_t>& rows);
// Heading rows form a block at the top: the rows may take the flag only as one run from the first row or
// straight after a heading row.
bool HeaderRowAllowed(const std::vector<int32_t>& rows, const std::vector<TTableRowImage>& images);

class TTablePropsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTablePropsForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    // The images of the table's rows, in table order, and the chosen rows among them (sorted); own: the rows'
    // values as the document holds them, which a grayed box gives back.
    void Open(const std::vector<TTableRowImage>& images, const std::vector<int32_t>& selected);
    void LoadControls();
    void ControlChange(TObject* sender);
    const std::vector<TTableRowImage>& Images() const { return images_; }

    TPageControl* Pages = nullptr;
    TTabSheet* TableSheet = nullptr;
    TTabSheet* RowSheet = nullptr;
    TRadioButton* TableLAlignRadBtn = nullptr;
    TRadioButton* TableCAlignRadBtn = nullptr;
    TRadioButton* TableRAlignRadBtn = nullptr;
    TLabel* LeftIndentLbl = nullptr;
    TUpDownEdit* LeftIndentEdt = nullptr;
    TLabel* RowLbl = nullptr;
    TCheckBox* RowHeightChkBx = nullptr;
    TComboBox* RowHeightCmbBx = nullptr;
    TUpDownEdit* RowHeightEdt = nullptr;
    TCheckBox* CantSplitChkBx = nullptr;
    TCheckBox* HeaderRowChkBx = nullptr;

private:
    int32_t TableLeft() const;
    bool Exactly() const;
    std::vector<TTableRowImage> images_;
    std::vector<TTableRowImage> own_;
    std::vector<int32_t> selected_;
    bool loaded_ = false;
};

// Runs the dialog on the images; true on OK with the images edited. A selection of whole rows opens the Row page.
bool ShowTablePropertiesDialog(std::vector<TTableRowImage>& images, const std::vector<int32_t>& selected,
                               bool wholeRows);
