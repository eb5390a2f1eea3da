// "Tabs": edits a tab record (the default tab interval and a tab-table index) through a private copy of the
// table; "Tab position" asks for the position of one stop.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogs/format/EditTabsState.h"
#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioButton;
class TUpDownEdit;

// What the Tabs dialog edits in place.
struct TTabsRec {
    int32_t defaultTab = 0;  // twips
    int32_t tableIndex = 0;  // interned tab table, 0 for none
};

class TEditTabsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditTabsForm(TComponent* owner);

    void AfterFormLoad() override;
    bool ValidateInputs() override;

    // Copies the record's table and fills the controls; the stop index selects a stop unless kUndefined.
    void Open(const TTabsRec& rec, int32_t stopIndex, bool hideDefault);
    // The record as OK leaves it.
    TTabsRec Result() const;

    TLabel* TabStopLbl = nullptr;
    TListBox* TabStopLstBx = nullptr;
    TLabel* DefTabStopLbl = nullptr;
    TUpDownEdit* DefTabStopUpDnEdt = nullptr;
    TGroupBox* AlignGrp = nullptr;
    TRadioButton* LeftAlignRadBtn = nullptr;
    TRadioButton* CenterAlignRadBtn = nullptr;
    TRadioButton* RightAlignRadBtn = nullptr;
    TRadioButton* DecimalAlignRadBtn = nullptr;
    TRadioButton* BarAlignRadBtn = nullptr;
    TGroupBox* LeaderGrp = nullptr;
    TRadioButton* NoneLeaderRadBtn = nullptr;
    TRadioButton* DotsLeaderRadBtn = nullptr;
    TRadioButton* HyphenLeaderRadBtn = nullptr;
    TRadioButton* UlineLeaderRadBtn = nullptr;
    TButton* AddTabStopBtn = nullptr;
    TButton* EditTabStopBtn = nullptr;
    TButton* DelTabStopBtn = nullptr;

private:
    void FillList();
    void Refresh();
    void ControlChange(TObject* sender);
    void AddTabStopBtnClick();
    void EditTabStopBtnClick();
    void DelTabStopBtnClick();

    std::unique_ptr<TEditTabsState> state_;
    TTabsRec rec_;
    bool hideDefault_ = false;
    bool ready_ = false;
};

class TEditTabStopForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditTabStopForm(TComponent* owner);

    void AfterFormLoad() override;
    // An empty position is refused too: a new stop has no position to fall back on.
    bool ValidateInputs() override;

    TLabel* TabStopLbl = nullptr;
    TUpDownEdit* TabStopUpDnEdt = nullptr;
};

// OK writes the interval (unless hidden) and the index of the edited table into the record; Cancel leaves it.
bool ShowTabsDialog(TTabsRec& rec, int32_t stopIndex, bool hideDefault);
// The stop's position (kUndefined: a new stop, asked with an empty edit); OK replaces the value by a left stop
// without leader at the entered position, and the caller keeps the kind and leader it had.
bool ShowTabStopDialog(int32_t& packedStop);
