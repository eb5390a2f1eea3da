// The paragraph dialog. The working record lives in TParFormatState, which holds the change rules and the
// outdent rule; the form reads its controls into the state and fills them back, with the ready flag down
// while it fills. Lengths are shown in the user's measurement unit, spacing in points.
#include "dialogs/format/ParFormatForm.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dialogs/format/BorderForm.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/DefaultTemplate.h"
#include "dialogs/format/FormatFormClasses.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/format/FormatBrush.h"
#include "foundation/numbers/Units.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/menus/Menu.h"

namespace {

// Runs the modal paragraph dialog on a private copy of the caller's record. ShowParFormatDialog
// builds the form, Open copies the record into State and fills the controls, and the record goes
// back to the caller only on OK, so Cancel has nothing to undo. In between, a user's change
// reaches ControlChange, which hands it to a rule of State, and Fill then redraws the controls
// from the result. Fill's own writes can raise the same change events, so ready_ must be down
// while it runs. Copy and Paste share the format brush with the rest of the program, while the
// buttons and the menu work on State directly.
struct TParBox {
    TCheckBox* TParFormatForm::*box;
    int prop;
};
// Pairs each check box with its property through a member pointer, so that wiring, opening,
// filling and change handling all walk this one table. A new box needs a row here and its field
// published in StaticClass, since the pointer is dereferenced without a null check.
const TParBox kParBoxes[] = {
    {&TParFormatForm::ContextBx, ppContextualSpacing}, {&TParFormatForm::KWNChkBx, ppKeepWithNext},
    {&TParFormatForm::IntactBx, ppKeepTogether},       {&TParFormatForm::BreakBx, ppPageBreakBefore},
    {&TParFormatForm::WOBx, ppWidowControl},           {&TParFormatForm::HyphBx, ppNoHyphenation},
    {&TParFormatForm::NumBx, ppNoLineNumbers},
};

// Stored levels 0 to 8 are listed as "Level 1" to "Level 9", and 9 stands for body text. The value
// travels as the object of the list entry, not as its position.
constexpr int kBodyTextOutline = 9;
const char* const kAutoSpacingText = "Auto";

// The tab interval handed to the Tabs dialog, which hides it: only the stops are the paragraph's.
constexpr int32_t kHiddenDefaultTab = 720;

// The tab sheet last closed with OK, for the program run.
int gLastParSheet = 0;

// A missing length empties the edit instead of showing 0, which would look like a real value.
void ShowLength(TValEdit& edit, std::optional<int32_t> twips) {
    if (twips)
        edit.SetValue(TwipsToCurrentUnit(*twips));
    else
        edit.SetEmpty(true);
}

// The edit holds its value in the user's unit, so the bounds are converted the same way as the
// values in ShowLength.
void SetLengthRange(TValEdit& edit, int32_t minTwips, int32_t maxTwips) {
    edit.SetMin(TwipsToCurrentUnit(minTwips));
    edit.SetMax(TwipsToCurrentUnit(maxTwips));
}

// Space before and after in hundredths of a point, "Auto" for the automatic spacing.
void ShowSpacing(TValEdit& edit, int32_t twips) {
    // Tested before the conversion, which would otherwise turn the undefined marker into an
    // ordinary number.
    if (twips == kUndefined) {
        edit.SetEmpty(true);
        return;
    }
    edit.SetValue(TwipsToHundredthsPt(twips));
    // The number goes in first and the word then replaces its text. Automatic spacing is -20
    // twips, which is -1 pt or -100 hundredths, and that figure should not be seen by the user.
    if (twips == kAutoSpacing) edit.SetText(kAutoSpacingText);
}

// Ignores case but accepts no surrounding blanks. The cast to unsigned char is needed because
// tolower is undefined for negative char values other than EOF.
bool ReadsAuto(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "auto";
}

// One defined property is enough. Fill uses this to enable Paste only when the brush holds
// something.
bool HasParFormat(const TParFormatRec& rec) {
    for (int i = 0; i < kParPropCount; ++i)
        if (!IsParPropUndefined(rec, i)) return true;
    return false;
}

}  // namespace

const TClassInfo& TParFormatForm::StaticClass() {
    using F = TParFormatForm;
    // Built once, on the first call. MoreMenu is absent from the published fields because
    // AfterFormLoad creates it in code.
    static const TClassInfo info("TParFormatForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::Pages>("Pages"),
                                  PublishField<&F::IndentsSheet>("IndentsSheet"),
                                  PublishField<&F::BreaksSheet>("BreaksSheet"),
                                  PublishField<&F::AlignLbl>("AlignLbl"),
                                  PublishField<&F::AlignBx>("AlignBx"),
                                  PublishField<&F::OutlineLbl>("OutlineLbl"),
                                  PublishField<&F::OutlineBx>("OutlineBx"),
                                  PublishField<&F::IndentGrp>("IndentGrp"),
                                  PublishField<&F::LILbl>("LILbl"),
                                  PublishField<&F::LIEdt>("LIEdt"),
                                  PublishField<&F::RILbl>("RILbl"),
                                  PublishField<&F::RIEdt>("RIEdt"),
                                  PublishField<&F::FILbl>("FILbl"),
                                  PublishField<&F::FIBx>("FIBx"),
                                  PublishField<&F::FIAtLbl>("FIAtLbl"),
                                  PublishField<&F::FIEdt>("FIEdt"),
                                  PublishField<&F::SpacingGrp>("SpacingGrp"),
                                  PublishField<&F::SBLbl>("SBLbl"),
                                  PublishField<&F::SBEdt>("SBEdt"),
                                  PublishField<&F::SALbl>("SALbl"),
                                  PublishField<&F::SAEdt>("SAEdt"),
                                  PublishField<&F::LSpLbl>("LSpLbl"),
                                  PublishField<&F::LSpBx>("LSpBx"),
                                  PublishField<&F::LSpEdt>("LSpEdt"),
                                  PublishField<&F::ContextBx>("ContextBx"),
                                  PublishField<&F::PaginationGrp>("PaginationGrp"),
                                  PublishField<&F::WOBx>("WOBx"),
                                  PublishField<&F::KWNChkBx>("KWNChkBx"),
                                  PublishField<&F::IntactBx>("IntactBx"),
                                  PublishField<&F::BreakBx>("BreakBx"),
                                  PublishField<&F::HyphBx>("HyphBx"),
                                  PublishField<&F::NumBx>("NumBx"),
                                  PublishField<&F::DefBtn>("DefBtn"),
                                  PublishField<&F::MoreBtn>("MoreBtn"),
                                  PublishField<&F::CopyBtn>("CopyBtn"),
                                  PublishField<&F::PasteBtn>("PasteBtn")});
    return info;
}

TParFormatForm::TParFormatForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Wires the controls once per form. The published control pointers must be set by now, as they are
// dereferenced here.
void TParFormatForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // One handler serves all the inputs, and ControlChange tells them apart by the sender.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    for (TComboBox* combo : {AlignBx, OutlineBx, FIBx, LSpBx}) combo->OnChange = change;
    for (TUpDownEdit* edit : {LIEdt, RIEdt, FIEdt, SBEdt, SAEdt, LSpEdt}) edit->OnValChange = change;
    for (const TParBox& b : kParBoxes) (this->*b.box)->OnClick = change;
    const std::string suffix = GetUnitSuffix();
    for (TUpDownEdit* edit : {LIEdt, RIEdt, FIEdt}) edit->SetTailString(suffix);
    // Only the right indent has a fixed range. Those of the left and first-line edits depend on
    // the record and are set again on each Fill.
    SetLengthRange(*RIEdt, -kIndentLimit, kIndentLimit);
    for (TUpDownEdit* edit : {SBEdt, SAEdt}) {
        // Returning false leaves the text to the edit's normal parsing. "auto" in any case yields
        // -100 hundredths of a point, which SetSpacing turns back into -20 twips.
        edit->OnParse = [](TObject*, const std::string& text, int32_t& value) {
            if (!ReadsAuto(text)) return false;
            value = TwipsToHundredthsPt(kAutoSpacing);
            return true;
        };
    }
    OutlineBx->Items().Clear();
    // Body text comes first but carries 9, so position and level differ: item 0 is level 9 and
    // item 1 is level 0. Code that reads or selects an entry must go through its object.
    OutlineBx->Items().AddObject("Body text", reinterpret_cast<void*>(static_cast<intptr_t>(kBodyTextOutline)));
    for (int level = 0; level < kBodyTextOutline; ++level)
        OutlineBx->Items().AddObject("Level " + std::to_string(level + 1),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(level)));
    // The brush stays as it was if an input is refused. The Fill afterwards matters for the Paste
    // button, which depends on the brush just written.
    CopyBtn->OnClick = [this](TObject*) {
        if (!ValidateInputs()) return;
        FormatBrushState().ParFormat = State.BrushCopy();
        Fill(nullptr);
    };
    // Inputs are not validated first, because Fill(nullptr) rewrites the edits from the pasted
    // record anyway.
    PasteBtn->OnClick = [this](TObject*) {
        State.PasteFrom(FormatBrushState().ParFormat);
        Fill(nullptr);
    };
    MoreMenu = new TPopupMenu(this);
    MoreMenu->SetName("MoreMenu");
    // A single ampersand marks the access key, and the doubled one shows as a literal "&".
    const std::pair<const char*, void (TParFormatForm::*)()> items[] = {
        {"&Tabs...", &TParFormatForm::EditTabs}, {"&Borders && Shading...", &TParFormatForm::EditBorders}};
    for (const auto& entry : items) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(entry.first);
        // Copied out of the loop entry so that the handler captures the member pointer by value
        // and does not refer to the local array after this method returns.
        const auto run = entry.second;
        item->OnClick = [this, run](TObject*) { (this->*run)(); };
        MoreMenu->Items()->Add(item);
    }
    // Just below the button, as a drop-down.
    MoreBtn->OnClick = [this](TObject*) {
        // GetWindowRect answers in screen coordinates, so the menu's corner is the button's lower
        // left corner on the screen.
        RECT r{};
        GetWindowRect(MoreBtn->Handle(), &r);
        MoreMenu->Popup(r.left, r.bottom);
    };
    DefBtn->SetEnabled(CanChangeDefaultTemplate());
    DefBtn->OnClick = [this](TObject*) {
        if (!ValidateInputs()) return;
        // Taken after validation and captured by value, so the callback works on this snapshot and
        // not on State.
        const TParFormatRec rec = State.DefaultTemplateFormat();
        ChangeDefaultTemplate("Do you want the current paragraph settings to become the default paragraph settings?",
                              [rec](TDoc& templateDoc) {
                                  // The record is applied to the whole main text of the template
                                  // document. The operation gets pointers to the local range and
                                  // the captured record.
                                  TDocRangeRec range;
                                  templateDoc.GetMainTextRange(range);
                                  RunOperation(templateDoc, TFormatParagraphArgs{.range = &range, .format = &rec});
                              });
    };
}

// Must run before ShowModal. Until its last line ready_ is down, so setting up the controls cannot
// change the record just copied.
void TParFormatForm::Open(const TParFormatRec& rec, uint8_t options) {
    State.rec = rec;
    State.options = options;
    // Without the three-state option a box can be grayed only if its property was undefined at
    // opening. A box that opened with a definite value then just switches between on and off.
    for (const TParBox& b : kParBoxes)
        (this->*b.box)->AllowGrayed = (options & kParDlgThreeState) || IsParPropUndefined(rec, b.prop);
    // The tag is the property Clear receives. Both first-line controls share one tag, whereas the
    // line-spacing list carries the multiple flag, for which Clear drops the spacing value as
    // well.
    if (options & kParDlgThreeState)
        AttachUndefMenu({{AlignBx, ppAlignment},
                         {OutlineBx, ppOutlineLevel},
                         {LIEdt, ppLeftIndent},
                         {RIEdt, ppRightIndent},
                         {FIBx, ppFirstIndent},
                         {FIEdt, ppFirstIndent},
                         {SBEdt, ppSpaceBefore},
                         {SAEdt, ppSpaceAfter},
                         {LSpBx, ppLineSpacingMultiple},
                         {LSpEdt, ppLineSpacing}},
                        [this](int tag) {
                            // The list's selection is read before Clear changes the record, since
                            // clearing an outdent also has to move the left indent.
                            State.Clear(tag, FIBx->GetItemIndex() == flOutdent);
                            Fill(nullptr);
                        });
    {
        TReadyGuard guard(ready_);
        SetLineSpacingMode(true);
        // In lines mode 300 means 3 lines. The Fill below replaces it with the record's value or
        // empties the edit.
        LSpEdt->SetValue(300);
        // The remembered index is held to the pages this form has.
        Pages->SetActivePage(Pages->Page(std::clamp(gLastParSheet, 0, Pages->PageCount() - 1)));
    }
    Fill(nullptr);
    ready_ = true;
}

// Range, suffix and linesMode_ change together, because ControlChange uses linesMode_ to tell what
// the typed number means. Lines mode allows 10 to 2000, or 0.1 to 20 lines. Points mode allows 5
// to 158400, since 1 twip is 0.05 pt and 31680 twips are 1584 pt.
void TParFormatForm::SetLineSpacingMode(bool linesMode) {
    linesMode_ = linesMode;
    LSpEdt->SetMin(linesMode ? kLinesEditMin : TwipsToHundredthsPt(1));
    LSpEdt->SetMax(linesMode ? kLinesEditMax : TwipsToHundredthsPt(kIndentLimit));
    LSpEdt->SetTailString(linesMode ? "" : " pt");
}

// Writes State.rec to the controls. The control passed as skip keeps its content, so that text
// being typed is not reformatted under the cursor; nullptr refreshes them all. Only the indent and
// spacing edits and the first-line list honour skip, as the others can be set to their own value
// again without harm.
void TParFormatForm::Fill(TObject* skip) {
    TReadyGuard guard(ready_);
    const TParFormatRec& rec = State.rec;
    AlignBx->SetItemIndex(IsParPropUndefined(rec, ppAlignment) ? -1 : GetParProp(rec, ppAlignment));
    OutlineBx->SetEnabled((State.options & kParDlgNoOutline) == 0);
    const int32_t level = GetParProp(rec, ppOutlineLevel);
    // Looked up by object because the list order is not the level order: level 0 is found at item
    // 1.
    OutlineBx->SetItemIndex(
        level == kUndefined ? -1
                            : OutlineBx->Items().IndexOfObject(reinterpret_cast<void*>(static_cast<intptr_t>(level))));
    int32_t leftMin = 0, leftMax = 0;
    LeftRangeTwips(rec, leftMin, leftMax);
    // The range is set before the value, so that the new value meets the range that belongs to it.
    // It is updated even when the edit itself is skipped.
    SetLengthRange(*LIEdt, leftMin, leftMax);
    if (skip != LIEdt) ShowLength(*LIEdt, LeftShownTwips(rec));
    if (skip != RIEdt) ShowLength(*RIEdt, Shown(GetParProp(rec, ppRightIndent)));
    // The kind is derived from the record, not from the list. Typing 360 twips while "none" is
    // selected stores a positive first line, and the list moves to flIndent here.
    const int kind = FirstLineKindOf(rec);
    if (skip != FIBx) FIBx->SetItemIndex(kind);
    SetLengthRange(*FIEdt, 0, FirstLineMaxTwips(rec, kind == flOutdent));
    if (skip != FIEdt) ShowLength(*FIEdt, FirstLineEditTwips(rec));
    if (skip != SBEdt) ShowSpacing(*SBEdt, GetParProp(rec, ppSpaceBefore));
    if (skip != SAEdt) ShowSpacing(*SAEdt, GetParProp(rec, ppSpaceAfter));
    const TLineSpacingView view = LineSpacingViewOf(rec);
    LSpBx->SetItemIndex(view.item);
    if (skip != LSpEdt) {
        // The mode comes before the value, because it decides the value's unit and range. While
        // the user types in this edit neither is touched: 150 in lines mode stores 360, the list
        // moves to lsOneAndHalf, and the typed 150 stays although the view has no edit value for
        // that item.
        SetLineSpacingMode(view.linesMode);
        if (view.edit)
            LSpEdt->SetValue(*view.edit);
        else
            LSpEdt->SetEmpty(true);
    }
    for (const TParBox& b : kParBoxes)
        (this->*b.box)->SetState(static_cast<TCheckBoxState>(CheckStateOf(GetParProp(rec, b.prop))));
    PasteBtn->SetEnabled(HasParFormat(FormatBrushState().ParFormat));
}

void TParFormatForm::ControlChange(TObject* sender) {
    // Stops the events raised by Fill and Open from being taken for user input and written back.
    if (!ready_) return;
    if (sender == AlignBx) {
        // An index of -1 means no choice and must not be stored as an alignment.
        if (AlignBx->GetItemIndex() >= 0) SetParProp(State.rec, ppAlignment, AlignBx->GetItemIndex());
    } else if (sender == OutlineBx) {
        if (OutlineBx->GetItemIndex() >= 0)
            SetParProp(State.rec, ppOutlineLevel,
                       static_cast<int32_t>(reinterpret_cast<intptr_t>(OutlineBx->GetSelectedObject())));
    } else if (sender == LIEdt || sender == RIEdt || sender == FIEdt || sender == SBEdt || sender == SAEdt ||
               sender == LSpEdt) {
        auto* edit = static_cast<TUpDownEdit*>(sender);
        // Leaving before Fill keeps the last valid value in the record and the unfinished text in
        // the edit.
        if (!edit->IsValid()) return;  // OK refuses it with its message
        // The indent edits deliver twips through GetUnitValue, while the spacing edits deliver the
        // plain value, in hundredths of a point or of a line.
        if (sender == LIEdt)
            State.SetLeft(LIEdt->GetUnitValue());
        else if (sender == RIEdt)
            State.SetRight(RIEdt->GetUnitValue());
        else if (sender == FIEdt)
            State.SetFirstLineValue(FIEdt->GetUnitValue(), FIBx->GetItemIndex());
        else if (sender == SBEdt)
            State.SetSpacing(ppSpaceBefore, SBEdt->Value());
        else if (sender == SAEdt)
            State.SetSpacing(ppSpaceAfter, SAEdt->Value());
        else
            State.SetLineSpacingValue(LSpEdt->Value(), linesMode_, LSpBx->GetItemIndex() == lsAtLeast);
    } else if (sender == FIBx) {
        if (FIBx->GetItemIndex() < 0) return;
        // An invalid size is passed on as missing, so that ChooseFirstLine falls back to its
        // default of 720 twips.
        const std::optional<int32_t> typed =
            FIEdt->IsValid() ? std::optional<int32_t>(FIEdt->GetUnitValue()) : std::nullopt;
        State.ChooseFirstLine(static_cast<TFirstLineKind>(FIBx->GetItemIndex()), typed);
    } else if (sender == LSpBx) {
        if (LSpBx->GetItemIndex() < 0) return;
        State.ChooseLineSpacing(static_cast<TLineSpacingKind>(LSpBx->GetItemIndex()));
    } else {
        // The grayed state passes through SetCheck like the other two. A sender that matches no
        // box changes nothing and only causes a refill.
        for (const TParBox& b : kParBoxes)
            if (sender == this->*b.box) State.SetCheck(b.prop, static_cast<TTriState>((this->*b.box)->State()));
    }
    Fill(sender);
}

// The dialog edits a local copy, so the record keeps its table unless the answer is true. An
// undefined table goes in as index 0, and only the index is taken back, not the default tab.
void TParFormatForm::EditTabs() {
    const int32_t table = GetParProp(State.rec, ppTabTable);
    TTabsRec tabs{.defaultTab = kHiddenDefaultTab, .tableIndex = table == kUndefined ? 0 : table};
    if (ShowTabsDialog(tabs, kUndefined, true)) SetParProp(State.rec, ppTabTable, tabs.tableIndex);
    Fill(nullptr);
}

void TParFormatForm::EditBorders() {
    // Both values go into the dialog as they are, undefined included, and return to the record
    // together.
    int32_t set = GetParProp(State.rec, ppBorderSet);
    int32_t shading = GetParProp(State.rec, ppBackColor);
    if (ShowBordersDialog(set, shading, (State.options & kParDlgThreeState) != 0)) {
        SetParProp(State.rec, ppBorderSet, set);
        SetParProp(State.rec, ppBackColor, shading);
    }
    Fill(nullptr);
}

bool ShowParFormatDialog(TParFormatRec& rec, uint8_t options, int32_t helpContext) {
    // The form classes must be registered before NewForm creates one.
    RegisterFormatFormClasses();
    std::unique_ptr<TParFormatForm> form(NewForm<TParFormatForm>(nullptr));
    form->SetHelpContext(helpContext);
    form->Open(rec, options);
    if (form->ShowModal() != mrOK) return false;
    // Reached only on OK, so after Cancel both the caller's record and the remembered sheet are
    // unchanged.
    rec = form->State.rec;
    for (int i = 0; i < form->Pages->PageCount(); ++i)
        if (form->Pages->Page(i) == form->Pages->ActivePage()) gLastParSheet = i;
    return true;
}
