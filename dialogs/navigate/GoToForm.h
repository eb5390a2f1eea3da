// "Go To": the one floating window of the process that moves the active document's caret to a page, section,
// paragraph, line, bookmark, note or table, by number (absolute or relative) or step by step.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/navigate/GoToObjects.h"
#include "framework/dialogs/PopupForms.h"

class TButton;
class TComboBox;
class TDoc;
class TLabel;
class TListBox;
class TRadioButton;
class TUpDownEdit;

class TGoToForm : public TFloatingNonModalForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGoToForm(TComponent* owner);

    void AfterFormLoad() override;
    // Follows the active document: the kinds its view offers, the number box's range, the buttons' states.
    void Refresh();
    // Selects the kind (the first item when it is not listed), emptying the number box.
    void SetObjectKind(int32_t kind);
    int32_t ObjectKind() const;
    // The default button: to the bookmark chosen, or to the object the number box names (the next without one).
    void GoToBtnClick();
    // To the object before the caret's.
    void PrevBtnClick();

    TLabel* GoToLbl = nullptr;
    TListBox* GoToLstBx = nullptr;
    TLabel* NumLbl = nullptr;
    TUpDownEdit* NumUpDnEdt = nullptr;
    TComboBox* NameCmbBx = nullptr;
    TLabel* SortByLbl = nullptr;
    TRadioButton* SortByNameRadBtn = nullptr;
    TRadioButton* SortByLocatRadBtn = nullptr;
    TButton* PrevBtn = nullptr;
    TButton* GoToBtn = nullptr;
    TButton* CloseBtn = nullptr;

private:
    TGoToObjects ObjectsOf(TDoc& doc, int32_t kind);
    void FillKinds(TDoc& doc);
    void FillBookmarks(TDoc& doc);
    void MoveTo(TDoc& doc, const TDocPosRec& pos);
    std::string Typed() const;

    int32_t current_ = -1;
    bool ready_ = false;  // off while the window sets its own controls
};

// The one window, made hidden on first use; nil after FreeGoToForm.
TGoToForm& GoToForm();
bool GoToFormExists();
void FreeGoToForm();
// Shows the window (placed over the main window's bottom the first time), refreshed and with the number box
// focused; kind >= 0 selects that kind first.
void ShowGoToDialog(int32_t kind = -1);
