// "Mark Index Entry" (mode 0: Mark, Mark All) and "Modify Index Entry" (mode 1: OK): one XE instruction, its entry
// with subentries, its page reference and the format of its page number.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/insert/IndexEntryChoices.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDoc;
class TEditW;
class TGroupBox;
class TLabel;
class TRadioButton;

enum TXEDialogMode : uint8_t { xdmMark = 0, xdmModify = 1 };
// What the dialog answers: Mark (or OK), Mark All, Cancel.
constexpr int kXEMark = 1, kXEMarkAll = 8, kXECancel = 2;

class TXEForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TXEForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(TDoc& doc, const std::wstring& instruction, uint8_t mode);
    // The instruction the controls give, keeping the switches of the given one the dialog does not show.
    std::wstring Instruction() const;

    TEditW* XEEdt = nullptr;
    TRadioButton* Ref1Btn = nullptr;
    TRadioButton* Ref2Btn = nullptr;
    TEditW* CrossRefEdt = nullptr;
    TRadioButton* Ref3Btn = nullptr;
    TComboBox* BookmarkCmbBx = nullptr;
    TCheckBox* BChkBx = nullptr;
    TCheckBox* IChkBx = nullptr;
    TButton* MarkBtn = nullptr;
    TButton* MarkAllBtn = nullptr;
    TButton* CancelBtn = nullptr;

private:
    TXEDialogValues Values() const;
    void Confirm(bool markAll);

    TDoc* doc_ = nullptr;
    std::wstring edited_;
};

// Runs the dialog on the document with the instruction; on any answer but Cancel the instruction is rebuilt from
// the controls. Returns kXEMark, kXEMarkAll or kXECancel.
int ShowMarkIndexEntryDialog(TDoc& doc, std::wstring& instruction, uint8_t mode);
