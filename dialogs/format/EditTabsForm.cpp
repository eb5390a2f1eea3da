// The Tabs dialog over TEditTabsState, which holds the stop rules; the form shows the state and turns clicks
// into its calls. Positions are shown in the user's measurement unit, as the interval edit formats them.
#include "dialogs/format/EditTabsForm.h"

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/formatting/TabTable.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"

namespace {

// Runs two modal dialogs: one edits a list of tab stops and the default interval, the other asks
// for a single position. Open builds a TEditTabsState from the record's table index; user actions
// call into that state, and FillList or Refresh then shows the result with ready_ lowered, so that
// those writes are not taken for clicks. Adding and editing a stop get the position from
// ShowTabStopDialog. The caller's record is replaced only when the main dialog ends with mrOK, by
// what Result puts together.
const char* const kTooManyTabStops = "Too many tab stops.";

// A position edit: the current unit with its suffix, from 15 twips to 22 in.
void SetPositionRange(TUpDownEdit& edit) {
    edit.SetTailString(GetUnitSuffix());
    edit.SetMin(TwipsToCurrentUnit(kMinTabPosition));
    // The limits are in the unit shown, hence the conversion. At 1440 twips to the inch, 22 * 1440
    // = 31680.
    edit.SetMax(TwipsToCurrentUnit(31680));
}

}  // namespace

const TClassInfo& TEditTabsForm::StaticClass() {
    using F = TEditTabsForm;
    static const TClassInfo info("TEditTabsForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::TabStopLbl>("TabStopLbl"),
                                  PublishField<&F::TabStopLstBx>("TabStopLstBx"),
                                  PublishField<&F::DefTabStopLbl>("DefTabStopLbl"),
                                  PublishField<&F::DefTabStopUpDnEdt>("DefTabStopUpDnEdt"),
                                  PublishField<&F::AlignGrp>("AlignGrp"),
                                  PublishField<&F::LeftAlignRadBtn>("LeftAlignRadBtn"),
                                  PublishField<&F::CenterAlignRadBtn>("CenterAlignRadBtn"),
                                  PublishField<&F::RightAlignRadBtn>("RightAlignRadBtn"),
                                  PublishField<&F::DecimalAlignRadBtn>("DecimalAlignRadBtn"),
                                  PublishField<&F::BarAlignRadBtn>("BarAlignRadBtn"),
                                  PublishField<&F::LeaderGrp>("LeaderGrp"),
                                  PublishField<&F::NoneLeaderRadBtn>("NoneLeaderRadBtn"),
                                  PublishField<&F::DotsLeaderRadBtn>("DotsLeaderRadBtn"),
                                  PublishField<&F::HyphenLeaderRadBtn>("HyphenLeaderRadBtn"),
                                  PublishField<&F::UlineLeaderRadBtn>("UlineLeaderRadBtn"),
                                  PublishField<&F::AddTabStopBtn>("AddTabStopBtn"),
                                  PublishField<&F::EditTabStopBtn>("EditTabStopBtn"),
                                  PublishField<&F::DelTabStopBtn>("DelTabStopBtn")});
    return info;
}

TEditTabsForm::TEditTabsForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TEditTabsForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpTabs);
    SetPositionRange(*DefTabStopUpDnEdt);
    // One handler serves both radio groups. It reads the kind and the leader from the buttons
    // themselves, not from the sender.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* b : {LeftAlignRadBtn, CenterAlignRadBtn, RightAlignRadBtn, DecimalAlignRadBtn, BarAlignRadBtn,
                            NoneLeaderRadBtn, DotsLeaderRadBtn, HyphenLeaderRadBtn, UlineLeaderRadBtn})
        b->OnClick = change;
    TabStopLstBx->OnClick = [this](TObject*) {
        if (!ready_) return;
        // Select ignores an index outside the list, and Refresh then puts the highlight back on
        // the stop that is still selected.
        state_->Select(TabStopLstBx->GetItemIndex());
        Refresh();
    };
    // The double click edits the stop selected in the state and does not look up a row itself.
    TabStopLstBx->OnDblClick = [this](TObject*) { EditTabStopBtnClick(); };
    AddTabStopBtn->OnClick = [this](TObject*) { AddTabStopBtnClick(); };
    EditTabStopBtn->OnClick = [this](TObject*) { EditTabStopBtnClick(); };
    DelTabStopBtn->OnClick = [this](TObject*) { DelTabStopBtnClick(); };
}

void TEditTabsForm::Open(const TTabsRec& rec, int32_t stopIndex, bool hideDefault) {
    rec_ = rec;
    hideDefault_ = hideDefault;
    // The state has to exist before FillList, and before ready_ lets the handlers use it.
    state_ = std::make_unique<TEditTabsState>(rec.tableIndex);
    DefTabStopLbl->SetVisible(!hideDefault);
    DefTabStopUpDnEdt->SetVisible(!hideDefault);
    // Filled even when hidden; Result then leaves the value out.
    DefTabStopUpDnEdt->SetUnitValue(rec.defaultTab);
    // The state starts with its first stop selected, and an index out of range leaves it so.
    if (stopIndex != kUndefined) state_->Select(stopIndex);
    FillList();
    ready_ = true;
}

void TEditTabsForm::FillList() {
    TReadyGuard guard(ready_);
    // Adding or moving a stop can change the order, so the rows are rebuilt as a whole and Refresh
    // selects the right one again.
    TabStopLstBx->Items().Clear();
    // Rows are in the state's order, so a row number is also a stop index. The text is formatted
    // by the default interval's edit, which gives these rows its unit suffix even when it is
    // hidden.
    for (int i = 0; i < state_->Count(); ++i)
        TabStopLstBx->Items().Add(
            DefTabStopUpDnEdt->FormatValue(TwipsToCurrentUnit(TabStopPosition(state_->StopAt(i)))));
    Refresh();
}

void TEditTabsForm::Refresh() {
    TReadyGuard guard(ready_);
    TabStopLstBx->SetItemIndex(state_->Selected());
    // The place in this array is compared with the stop's kind number, so the order of the buttons
    // must match the tk values. The leaders below depend on their order in the same way.
    TRadioButton* const kinds[] = {LeftAlignRadBtn, CenterAlignRadBtn, RightAlignRadBtn, DecimalAlignRadBtn,
                                   BarAlignRadBtn};
    TRadioButton* const leaders[] = {NoneLeaderRadBtn, DotsLeaderRadBtn, HyphenLeaderRadBtn, UlineLeaderRadBtn};
    // With an empty list both numbers are -1, which matches no index, so no button is checked.
    const int kind = state_->CheckedKind();
    const int leader = state_->CheckedLeader();
    for (int i = 0; i < 5; ++i) {
        kinds[i]->SetEnabled(state_->AlignmentEnabled());
        kinds[i]->SetChecked(i == kind);
    }
    for (int i = 0; i < 4; ++i) {
        leaders[i]->SetEnabled(state_->LeaderEnabled());
        leaders[i]->SetChecked(i == leader);
    }
    // The Add button stays enabled even with a full table; its handler shows the warning.
    EditTabStopBtn->SetEnabled(state_->Count() > 0);
    DelTabStopBtn->SetEnabled(state_->Count() > 0);
}

// Checking one radio button unchecks its neighbour first, which clicks too: only the checked one counts.
void TEditTabsForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (!button || !button->Checked()) return;
    // Read from the whole group because the click may have come from a leader button, and the kind
    // must then stay as it is.
    const int kind = CenterAlignRadBtn->Checked()    ? tkCenter
                     : LeftAlignRadBtn->Checked()    ? tkLeft
                     : RightAlignRadBtn->Checked()   ? tkRight
                     : DecimalAlignRadBtn->Checked() ? tkDecimal
                                                     : tkBar;
    // For a bar stop Refresh leaves no leader button checked, so this gives 3. That does no harm:
    // a bar stop with leader 1 that is switched to left calls SetKindAndLeader with 3, which keeps
    // the stored 1 because the old kind is a bar.
    const int leader = NoneLeaderRadBtn->Checked()     ? 0
                       : DotsLeaderRadBtn->Checked()   ? 1
                       : HyphenLeaderRadBtn->Checked() ? 2
                                                       : 3;
    state_->SetKindAndLeader(kind, leader);
    Refresh();
}

void TEditTabsForm::AddTabStopBtnClick() {
    // Tested before the question, so that the user does not enter a position that Add would turn
    // down.
    if (state_->Count() >= kMaxTabStops) {
        MsgBoxWarning(kTooManyTabStops);
        return;
    }
    int32_t stop = kUndefined;
    if (!ShowTabStopDialog(stop)) return;
    // If a stop is already at that position Add only selects it, and FillList then shows it
    // highlighted.
    state_->Add(TabStopPosition(stop));
    FillList();
}

void TEditTabsForm::EditTabStopBtnClick() {
    // A double click on the list comes here too, even while the Edit button is disabled for an
    // empty list.
    if (state_->Selected() < 0) return;
    int32_t stop = state_->StopAt(state_->Selected());
    if (!ShowTabStopDialog(stop)) return;
    // Only the position is taken from the answer, which is packed as a left stop without leader;
    // Modify keeps the kind and leader of the selected stop.
    state_->Modify(TabStopPosition(stop));
    FillList();
}

void TEditTabsForm::DelTabStopBtnClick() {
    // With nothing selected the state does nothing, and the list is just filled again.
    state_->Delete();
    FillList();
}

bool TEditTabsForm::ValidateInputs() {
    // A hidden interval is not checked, since the user could not correct it and Result does not
    // use it.
    if (!hideDefault_ && !DefTabStopUpDnEdt->IsValid()) return DefTabStopUpDnEdt->CheckValue();
    return TFormatDlgForm::ValidateInputs();
}

TTabsRec TEditTabsForm::Result() const {
    // Starting from the record given to Open returns a hidden interval unchanged.
    TTabsRec out = rec_;
    if (!hideDefault_) out.defaultTab = DefTabStopUpDnEdt->GetUnitValue();
    out.tableIndex = state_->TableIndex();
    return out;
}

const TClassInfo& TEditTabStopForm::StaticClass() {
    using F = TEditTabStopForm;
    static const TClassInfo info(
        "TEditTabStopForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::TabStopLbl>("TabStopLbl"), PublishField<&F::TabStopUpDnEdt>("TabStopUpDnEdt")});
    return info;
}

TEditTabStopForm::TEditTabStopForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TEditTabStopForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpTabs);
    SetPositionRange(*TabStopUpDnEdt);
}

bool TEditTabStopForm::ValidateInputs() {
    // CheckValue decides the result for a position that is not valid; the base class's check is
    // reached only with a valid one.
    if (!TabStopUpDnEdt->IsValid()) return TabStopUpDnEdt->CheckValue();
    return TFormatDlgForm::ValidateInputs();
}

bool ShowTabsDialog(TTabsRec& rec, int32_t stopIndex, bool hideDefault) {
    RegisterFormatFormClasses();
    std::unique_ptr<TEditTabsForm> form(NewForm<TEditTabsForm>(nullptr));
    form->Open(rec, stopIndex, hideDefault);
    if (form->ShowModal() != mrOK) return false;
    rec = form->Result();
    return true;
}

bool ShowTabStopDialog(int32_t& packedStop) {
    RegisterFormatFormClasses();
    std::unique_ptr<TEditTabStopForm> form(NewForm<TEditTabStopForm>(nullptr));
    if (packedStop == kUndefined)
        form->TabStopUpDnEdt->SetEmpty(true);
    else
        form->TabStopUpDnEdt->SetUnitValue(TabStopPosition(packedStop));
    // On Cancel packedStop keeps its value, so a stop being edited stays as it was.
    if (form->ShowModal() != mrOK) return false;
    packedStop = PackTabStop(form->TabStopUpDnEdt->GetUnitValue(), tkLeft, 0);
    return true;
}
