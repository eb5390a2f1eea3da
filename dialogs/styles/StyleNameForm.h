// The "Style" dialog: one style of a document picked by its name, or none when the box is cleared. The find
// and replace criteria take their style through it.
#pragma once
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TDoc;
class TEdit;
class TLabel;
class TListBox;
class TMemo;

class TStyleNameForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStyleNameForm(TComponent* owner);
    void AfterFormLoad() override;
    // An empty name is no style; any other must be one of the list's names.
    bool ValidateInputs() override;

    // The list filled with the document's style names (sorted), the box with the name.
    void Open(const TDoc& doc, const std::string& name);

    TLabel* Lbl = nullptr;
    TEdit* Edt = nullptr;
    TListBox* LstBx = nullptr;
    TLabel* DescLbl = nullptr;
    TMemo* DescMemo = nullptr;

private:
    // The box's name selects its list entry (or none) and shows that style's description.
    void NameChanged();

    const TDoc* doc_ = nullptr;
    bool ready_ = false;
};

// Runs the dialog on the document's styles: true on OK, name then the box's text (empty: no style).
bool ChooseStyleByName(const TDoc& doc, std::string& name);
