// "Convert Between Keyboard Layouts": which installed layout the text was typed with by mistake and which one
// was meant. The two lists never show the same layout chosen on both sides.
#pragma once
#include "framework/dialogs/FormEx.h"

class TLayout;
class TLayoutManager;
class TListBox;

class TChooseKeyLayoutForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TChooseKeyLayoutForm(TComponent* owner);

    void AfterFormLoad() override;
    // Fills both lists from the manager, in its order, and shows the chosen pair.
    void Open(const TLayoutManager& layouts, TLayout* source, TLayout* destination);
    // A click on either list: its layout becomes that side's; the other side moves off it.
    void BxClick(TObject* sender);
    // Each list selects its side's layout (none when it is not listed).
    void ShowSelection();

    TListBox* SrcBx = nullptr;
    TListBox* DestBx = nullptr;
    TLayout* Source = nullptr;
    TLayout* Destination = nullptr;

private:
    TLayout* FirstOther(const TLayout* layout) const;
    const TLayoutManager* layouts_ = nullptr;
    bool ready_ = false;  // clicks are ignored while the selection is being set
};

void RegisterKeyLayoutFormClasses();
// The dialog over the manager's layouts, starting at the given indices: true on OK with both set (-1 for a side
// left without a layout); Cancel leaves them as they were.
bool ChooseKeyboardLayouts(const TLayoutManager& layouts, int& source, int& destination);
