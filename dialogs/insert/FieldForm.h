// "Field": one of 25 kinds of automatic field with its formatting, turned into a field type and instructions; used
// to insert a field and to edit the selected fields of one kind together.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/insert/FieldEntries.h"

class TCheckBox;
class TComboBox;
class TDoc;
class TField;
class TLabel;
class TListBox;
class TListBoxW;
class TPanel;
class TRadioButton;

class TFieldForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFieldForm(TComponent* owner);

    void AfterFormLoad() override;
    // Fills the lists from the document; the remembered entry is selected.
    void Open(TDoc& doc);
    // Selects the entry of the type (255: none) that the first instruction is and reads its formatting.
    void LoadInstructions(uint8_t type, const std::vector<std::wstring>& instructions);
    void FieldLstBxClick();
    void FillDateSamples();
    // The entry chosen and what the controls hold; a chosen note gets its bookmark (one undo step) here.
    TFieldChoice Choice();
    int Entry() const;
    bool CanConfirm() const;

    TLabel* FieldLbl = nullptr;
    TListBox* FieldLstBx = nullptr;
    TLabel* DescLbl = nullptr;
    TLabel* Desc2Lbl = nullptr;
    TLabel* FmtLbl = nullptr;
    TListBox* CaseLstBx = nullptr;
    TLabel* NumFmtLbl = nullptr;
    TListBox* NumFmtLstBx = nullptr;
    TLabel* DateFmtLbl = nullptr;
    TListBox* DateFmtLstBx = nullptr;
    TLabel* TimeFmtLbl = nullptr;
    TListBox* TimeFmtLstBx = nullptr;
    TLabel* StyleLbl = nullptr;
    TListBox* StyleLstBx = nullptr;
    TPanel* SearchPagePanel = nullptr;
    TLabel* SearchLbl = nullptr;
    TRadioButton* SearchFromTopRadBtn = nullptr;
    TRadioButton* SearchFromBottomRadBtn = nullptr;
    TLabel* BookmarkLbl = nullptr;
    TListBox* BookmarkLstBx = nullptr;
    TCheckBox* HyperlinkChkBx = nullptr;
    TCheckBox* RelPosChkBx = nullptr;
    TPanel* NoteRefPanel = nullptr;
    TLabel* NoteRefLbl = nullptr;
    TComboBox* NoteRefCmbBx = nullptr;
    TCheckBox* NoteRefInsFormattedChkBx = nullptr;
    TCheckBox* NoteRefInsHLinkChkBx = nullptr;
    TLabel* WhichNoteLbl = nullptr;
    TListBoxW* FootnoteLstBx = nullptr;
    TListBoxW* EndnoteLstBx = nullptr;

private:
    void FillNotes();
    TListBoxW* VisibleNotes() const;
    void SelectFormat(TListBox& list, const std::vector<std::wstring>& pictures, const std::wstring& picture);
    void DoubleClick();

    TDoc* doc_ = nullptr;
    int32_t language_ = 0;
    int instructionCount_ = 1;
    bool numberClicked_ = false;
    bool ready_ = false;
    std::vector<std::wstring> datePictures_, timePictures_;  // by row
    std::vector<TField*> footnotes_, endnotes_;              // by row: the note references
};

// The dialog read from its resource, filled from the document and loaded with the instructions; the caller owns it.
TFieldForm* NewFieldForm(TDoc& doc, uint8_t type, const std::vector<std::wstring>& instructions);
// OK rewrites every instruction (without the field name) and sets type; Cancel changes nothing. The row chosen
// is remembered for the next time.
bool ShowFieldDialog(TDoc& doc, uint8_t& type, std::vector<std::wstring>& instructions);
