// The personalisation wizard. Every choice is written where the program keeps it and applied at once; the
// whole options record and both toolbar layouts are copied before the first step, so Cancel can put back
// everything the wizard touched.
#include "dialogs/personalize/PersonalizeForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "dialogs/FindReplaceForm.h"
#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/WizardBlink.h"
#include "dialogs/colors/GUIColorChoice.h"
#include "dialogs/colors/GUIColorPal.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "dialogs/navigate/GoToForm.h"
#include "dialogs/options/ColorSchemes.h"
#include "dialogs/personalize/PersonalizeServices.h"
#include "dialogs/words/OverusedWordsForm.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/program/WinAdditions.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "graphics/DrawUtils.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "tools/spelling/RadedEzav.h"

namespace {

struct TStepInfo {
    const char* title;
    int32_t helpTopic;
};

// By step; the panels are numbered as the form resource names them.
constexpr TStepInfo kSteps[kPersonalizeStepCount] = {
    {"Toolbars style", kHelpToolbars},
    {"Toolbar buttons", 0},
    {"Document Bar", kHelpDocumentBar},
    {"Toolbars autohide", 0},
    {"The Control Board", kHelpControlBoard},
    {"GUI background color", 0},
    {"Rulers", kHelpRulers},
    {"Colors of the document window", 0},
    {"Sounds", 0},
    {"Backup Files", kHelpBackupFiles},
};
constexpr const char* kPanelNames[kPersonalizeStepCount] = {"Panel1", "Panel2", "Panel4", "Panel5", "Panel6",
                                                            "Panel3", "Panel7", "Panel8", "Panel9", "Panel10"};
constexpr int kColorStep = 5;
constexpr const char* kBasicScheme = "Basic.vsn";
constexpr const char* kCancelQuestion = "Are you sure that you want to cancel the personalization of Velmoran?";
constexpr const char* kFirstRunCancelTail = " In this case, the default settings of Velmoran will be used.";
constexpr const char* kAgainText =
    "To open the \"Quick Personalization\" dialog again, please choose the \"Tools | Quick Personalization...\" "
    "command of the main menu at the top of the Velmoran window.\r\rFor more personalization options, please use "
    "the \"View\" and \"Tools\" commands of the main menu. You can also right-click various GUI elements for "
    "additional settings.";
constexpr const char* kReadyText = "Velmoran Word Processor is ready to be used.\r\r";

constexpr uint8_t kToolbarsShown = 1, kToolbarsAutoHide = 2;  // "View" "Toolbars"
constexpr uint32_t kHideLoneDocBar = 0x100;                      // the view flag
constexpr uint32_t kAutomaticBackups = 0x10;                     // the load/save flag
constexpr uint32_t kTitleColor = 0x800000;
constexpr uint32_t kLeftBackground = 0xF0F0F0;
constexpr uint32_t kTopBackground = 0xF5F5F5;
constexpr uint32_t kProgressFrame = 0x696969;
constexpr uint32_t kProgressFill = 0xEE687B;
constexpr const char* kPictureName = "PERSONALIZE";
constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkTimerMs = 50;
constexpr uint32_t kBlinkPeriod = 1000;
// The steps about the toolbars: their style, their buttons and their auto-hide; and those about other parts.
constexpr int kStyleStep = 0, kButtonsStep = 1, kAutohideStep = 3, kBoardStep = 4, kRulersStep = 6;

void RepaintBand() {
    if (TCommandBarBand* band = MainCommandBand(); band && band->HandleAllocated())
        RedrawWindow(band->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

const TPersonalizeServices& S() {
    return Answers<TPersonalizeServices>();
}

void Execute(int32_t id) {
    if (S().execute) S().execute(id);
}

TPersonalLayout ReadLayout() {
    TPersonalLayout layout;
    if (S().readLayout) S().readLayout(layout);
    return layout;
}

void WriteLayout(const TPersonalLayout& layout) {
    if (S().writeLayout) S().writeLayout(layout);
}

void RequestRefresh() {
    if (S().requestRefresh) S().requestRefresh();
}

bool TypingSounds() {
    return S().typingSounds && S().typingSounds();
}

bool ClosingForDriveRemoval() {
    return S().closingForDriveRemoval && S().closingForDriveRemoval();
}

void RepaintParts(uint8_t parts) {
    if (parts & wbToolbars) RepaintBand();
    const uint8_t others = parts & (wbControlBoard | wbDocumentBar | wbRulers);
    if (others && S().repaintBlinking) S().repaintBlinking(others);
}

}  // namespace

std::vector<int> IncludedPersonalizeSteps(bool basicSchemeAvailable) {
    std::vector<int> steps;
    for (int step = 0; step < kPersonalizeStepCount; ++step)
        if (step != kSoundsStep || basicSchemeAvailable) steps.push_back(step);
    return steps;
}

const char* PersonalizeStepTitle(int step) {
    return step >= 0 && step < kPersonalizeStepCount ? kSteps[step].title : "";
}

int32_t PersonalizeStepHelpTopic(int step) {
    return step >= 0 && step < kPersonalizeStepCount ? kSteps[step].helpTopic : 0;
}

bool BasicSoundSchemeAvailable() {
    return FileExists(GetAppFolder(kAppFolderDocuments) + kBasicScheme);
}

const TClassInfo& TPersonalizeForm::StaticClass() {
    using F = TPersonalizeForm;
    static const TClassInfo info(
        "TPersonalizeForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::PaintBoxL>("PaintBoxL"), PublishField<&F::PaintBoxT>("PaintBoxT"),
         PublishField<&F::ToolBandBtn>("ToolBandBtn"), PublishField<&F::ClassicBtn>("ClassicBtn"),
         PublishField<&F::SmallBtn>("SmallBtn"), PublishField<&F::NormalBtn>("NormalBtn"),
         PublishField<&F::LargeBtn>("LargeBtn"), PublishField<&F::CompactBtn>("CompactBtn"),
         PublishField<&F::NoncompactBtn>("NoncompactBtn"), PublishField<&F::DocBarBtn>("DocBarBtn"),
         PublishField<&F::DocBarPanel>("DocBarPanel"), PublishField<&F::DocBarBtnT>("DocBarBtnT"),
         PublishField<&F::DocBarBtnL>("DocBarBtnL"), PublishField<&F::DocBarBTnR>("DocBarBTnR"),
         PublishField<&F::DocBarBtnB>("DocBarBtnB"), PublishField<&F::DocBarBtnE>("DocBarBtnE"),
         PublishField<&F::DocBarHideBtn>("DocBarHideBtn"), PublishField<&F::AutohideBtn>("AutohideBtn"),
         PublishField<&F::CBoardBtn>("CBoardBtn"), PublishField<&F::CBoardPanel>("CBoardPanel"),
         PublishField<&F::CBoardBtnL>("CBoardBtnL"), PublishField<&F::CBoardBtnR>("CBoardBtnR"),
         PublishField<&F::CBoardBtnLR>("CBoardBtnLR"), PublishField<&F::RulerBtn>("RulerBtn"),
         PublishField<&F::ColSchemeBox>("ColSchemeBox"), PublishField<&F::SoundBtn>("SoundBtn"),
         PublishField<&F::BackupBtn1>("BackupBtn1"), PublishField<&F::BackupBtn2>("BackupBtn2"),
         PublishField<&F::InfoBtn>("InfoBtn"), PublishField<&F::BackBtn>("BackBtn"),
         PublishField<&F::NextBtn>("NextBtn"), PublishField<&F::CancelBtn>("CancelBtn")});
    return info;
}

TPersonalizeForm::TPersonalizeForm(TComponent* owner) : TFormEx(owner) {}

void TPersonalizeForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    for (int step = 0; step < kPersonalizeStepCount; ++step)
        Panels[step] = dynamic_cast<TPanel*>(FindOwnedByName(kPanelNames[step]));
    // The value each choice stands for.
    const std::pair<TRadioButton*, int32_t> values[] = {
        {SmallBtn, 0},   {NormalBtn, 1},  {LargeBtn, 2},   {CompactBtn, 1}, {NoncompactBtn, 0}, {DocBarBtnT, 1},
        {DocBarBtnL, 3}, {DocBarBTnR, 4}, {DocBarBtnB, 2}, {DocBarBtnE, 0}};
    for (const auto& [button, value] : values) button->SetTag(value);
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* button : {ToolBandBtn, ClassicBtn, SmallBtn, NormalBtn, LargeBtn, CompactBtn, NoncompactBtn,
                                 DocBarBtnT, DocBarBtnL, DocBarBTnR, DocBarBtnB, DocBarBtnE, CBoardBtnL, CBoardBtnR,
                                 CBoardBtnLR})
        button->OnClick = change;
    for (TCheckBox* box : {DocBarBtn, DocBarHideBtn, AutohideBtn, CBoardBtn, RulerBtn, SoundBtn, BackupBtn1})
        box->OnClick = change;
    RulerBtn->AllowGrayed = true;
    BackupBtn2->OnClick = change;
    FillSchemes();
    ColSchemeBox->OnChange = change;
    InfoBtn->OnClick = [this](TObject*) {
        if (S().showHelp) S().showHelp(PersonalizeStepHelpTopic(current_));
    };
    BackBtn->OnClick = [this](TObject*) { BackClick(); };
    NextBtn->OnClick = [this](TObject*) { NextClick(); };
    CancelBtn->OnClick = [this](TObject*) {
        if (CancelClick()) SetModalResult(mrCancel);
    };
    // The close box asks as Cancel does.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (ModalResult() == mrOK || ModalResult() == mrCancel) return;
        if (ClosingForDriveRemoval()) {
            canClose = true;
            return;
        }
        canClose = CancelClick();
        if (canClose) SetModalResult(mrCancel);
    };
    PaintBoxL->OnPaint = [this](TObject*) { PaintLeft(); };
    PaintBoxT->OnPaint = [this](TObject*) { PaintTop(); };
    MakeColorBoxes();
}

// The built-in schemes ("Standard" stored as the empty text), then the user's own.
void TPersonalizeForm::FillSchemes() {
    TStrings& items = ColSchemeBox->Items();
    items.Clear();
    schemeDefinitions_.clear();
    for (int i = 0; i < kBuiltInSchemeCount; ++i) {
        items.Add(BuiltInScheme(i).name);
        schemeDefinitions_.push_back(i == 0 ? std::string() : BuiltInScheme(i).definition);
    }
    std::vector<TNamedColorScheme> own;
    if (S().userColorSchemes) S().userColorSchemes(own);
    for (const TNamedColorScheme& scheme : own) {
        items.Add(scheme.name);
        schemeDefinitions_.push_back(scheme.definition);
    }
}

// The last item whose colours are the scheme's: a saved copy of a built-in scheme is the one shown.
int32_t TPersonalizeForm::SchemeIndex(const std::string& definition) const {
    int32_t found = FindBuiltInScheme(definition.c_str());
    for (size_t i = kBuiltInSchemeCount; i < schemeDefinitions_.size(); ++i)
        if (_stricmp(schemeDefinitions_[i].c_str(), definition.c_str()) == 0) found = static_cast<int32_t>(i);
    return found;
}

// Two rows of seven: the light presets above the dark ones, centred in the panel.
void TPersonalizeForm::MakeColorBoxes() {
    TPanel* panel = Panels[kColorStep];
    if (!panel) return;
    const int32_t d = panel->Width() * 7 / 70;
    const int32_t gap = d / 7;
    const int32_t rowWidth = kGUIPresetCount * d + (kGUIPresetCount - 1) * gap;
    const int32_t left = (panel->Width() - rowWidth) / 2;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kGUIPresetCount; ++i) {
            auto* box = new TColPaintBox(this);
            box->SetTag(static_cast<int32_t>(row == 0 ? kLightGUIPresets[i] : kDarkGUIPresets[i]));
            box->SetBounds(left + i * (d + gap), 70 + row * (d + gap), d, d);
            box->SetParent(panel);
            box->OnPaint = [this, box](TObject*) { PaintColorBox(box); };
            box->OnClick = [this](TObject* sender) { ControlChange(sender); };
            colorBoxes_.push_back(box);
        }
}

void TPersonalizeForm::Setup(bool firstRun, std::vector<int> steps) {
    firstRun_ = firstRun;
    steps_ = std::move(steps);
    current_ = steps_.empty() ? 0 : steps_.front();
}

size_t TPersonalizeForm::Position() const {
    const auto at = std::find(steps_.begin(), steps_.end(), current_);
    return static_cast<size_t>(at - steps_.begin());
}

std::string TPersonalizeForm::CounterText() const {
    return Format("%d of %d", {static_cast<int>(Position() + 1), static_cast<int>(steps_.size())});
}

void TPersonalizeForm::ShowStep() {
    ready_ = false;
    const TOptions& o = Options();
    for (int step = 0; step < kPersonalizeStepCount; ++step)
        if (Panels[step]) Panels[step]->SetVisible(step == current_);
    const TPersonalLayout layout = ReadLayout();
    switch (current_) {
        case 0:
            ToolBandBtn->SetChecked(o.view.toolbarStyle == 0);
            ClassicBtn->SetChecked(o.view.toolbarStyle == 1);
            break;
        case 1:
            SmallBtn->SetChecked(layout.buttonSize == 0);
            NormalBtn->SetChecked(layout.buttonSize == 1);
            LargeBtn->SetChecked(layout.buttonSize == 2);
            CompactBtn->SetChecked(layout.compactSpacing);
            NoncompactBtn->SetChecked(!layout.compactSpacing);
            break;
        case 2:
            DocBarBtn->SetChecked(o.view.docBar);
            DocBarPanel->SetVisible(o.view.docBar);
            for (TRadioButton* button : {DocBarBtnT, DocBarBtnL, DocBarBTnR, DocBarBtnB, DocBarBtnE})
                button->SetChecked(button->Tag() == o.view.docBarAlign);
            DocBarHideBtn->SetChecked((o.viewFlags & kHideLoneDocBar) != 0);
            break;
        case 3: AutohideBtn->SetChecked(o.view.toolbars == kToolbarsAutoHide); break;
        case 4:
            CBoardBtn->SetChecked(o.view.controlBoard);
            CBoardPanel->SetVisible(o.view.controlBoard);
            CBoardBtnL->SetChecked(o.view.cbAlign == 0);
            CBoardBtnR->SetChecked(o.view.cbAlign == 1);
            CBoardBtnLR->SetChecked(o.view.cbAlign == 2);
            break;
        case 5:
            for (TPaintBox* box : colorBoxes_) box->Invalidate();
            break;
        case 6:
            RulerBtn->SetState(o.view.ruler && o.view.verticalRuler     ? cbChecked
                               : !o.view.ruler && !o.view.verticalRuler ? cbUnchecked
                                                                        : cbGrayed);
            break;
        case 7: ColSchemeBox->SetItemIndex(SchemeIndex(o.colors.colors2)); break;
        case kSoundsStep: SoundBtn->SetChecked(TypingSounds()); break;
        case 9:
            BackupBtn1->SetChecked((o.loadSave.flags & kAutomaticBackups) != 0);
            BackupBtn2->SetEnabled(BackupBtn1->Checked());
            break;
        default: break;
    }
    InfoBtn->SetVisible(PersonalizeStepHelpTopic(current_) != 0);
    BackBtn->SetVisible(Position() > 0);
    NextBtn->SetCaption(Position() + 1 >= steps_.size() ? "&Finish" : "&Next >");
    PaintBoxL->Invalidate();
    PaintBoxT->Invalidate();
    ready_ = true;
}

void TPersonalizeForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    TOptions& o = Options();
    TPersonalLayout layout = ReadLayout();
    auto* box = dynamic_cast<TPaintBox*>(sender);
    if (sender == ToolBandBtn) {
        if (ToolBandBtn->Checked()) Execute(kCmdToolBands);
    } else if (sender == ClassicBtn) {
        if (ClassicBtn->Checked()) Execute(kCmdClassicToolbars);
    } else if (sender == SmallBtn || sender == NormalBtn || sender == LargeBtn) {
        auto* button = static_cast<TRadioButton*>(sender);
        if (!button->Checked()) return;
        layout.buttonSize = static_cast<uint8_t>(button->Tag());
        WriteLayout(layout);
    } else if (sender == CompactBtn || sender == NoncompactBtn) {
        auto* button = static_cast<TRadioButton*>(sender);
        if (!button->Checked()) return;
        layout.compactSpacing = button->Tag() != 0;
        WriteLayout(layout);
    } else if (box && std::find(colorBoxes_.begin(), colorBoxes_.end(), box) != colorBoxes_.end()) {
        layout.backgroundColor = static_cast<uint32_t>(box->Tag());
        WriteLayout(layout);
    } else if (sender == DocBarBtn) {
        o.view.docBar = DocBarBtn->Checked();
        RequestRefresh();
    } else if (sender == DocBarBtnT || sender == DocBarBtnL || sender == DocBarBTnR || sender == DocBarBtnB ||
               sender == DocBarBtnE) {
        auto* button = static_cast<TRadioButton*>(sender);
        if (!button->Checked()) return;
        o.view.docBarAlign = static_cast<uint8_t>(button->Tag());
        RequestRefresh();
    } else if (sender == DocBarHideBtn) {
        o.viewFlags = DocBarHideBtn->Checked() ? o.viewFlags | kHideLoneDocBar : o.viewFlags & ~kHideLoneDocBar;
        RequestRefresh();
    } else if (sender == AutohideBtn) {
        o.view.toolbars = AutohideBtn->Checked() ? kToolbarsAutoHide : kToolbarsShown;
        RequestRefresh();
    } else if (sender == CBoardBtn) {
        o.view.controlBoard = CBoardBtn->Checked();
        RequestRefresh();
    } else if (sender == CBoardBtnL || sender == CBoardBtnR || sender == CBoardBtnLR) {
        if (!static_cast<TRadioButton*>(sender)->Checked()) return;
        Execute(sender == CBoardBtnL ? kCmdBoardsLeft : sender == CBoardBtnR ? kCmdBoardsRight : kCmdBoardsLeftAndRight);
    } else if (sender == RulerBtn) {
        // A grayed box turns checked: both rulers show.
        const bool on = RulerBtn->State() != cbUnchecked;
        if (on != o.view.ruler) Execute(kCmdHorizontalRuler);
        if (on != Options().view.verticalRuler) Execute(kCmdVerticalRuler);
    } else if (sender == ColSchemeBox) {
        const int32_t index = ColSchemeBox->GetItemIndex();
        if (index < 0) return;
        if (static_cast<size_t>(index) >= schemeDefinitions_.size()) return;
        o.colors.colors2 = schemeDefinitions_[static_cast<size_t>(index)];
        if (S().applyOptions) S().applyOptions();
    } else if (sender == SoundBtn) {
        // The box follows what sounds now, so a click always turns it over.
        if (S().setTypingSounds) S().setTypingSounds(!TypingSounds());
    } else if (sender == BackupBtn1) {
        o.loadSave.flags = BackupBtn1->Checked() ? o.loadSave.flags | kAutomaticBackups : o.loadSave.flags & ~kAutomaticBackups;
    } else if (sender == BackupBtn2) {
        Execute(kCmdBackupOptions);
    } else {
        return;
    }
    ShowStep();
}

void TPersonalizeForm::NextClick() {
    if (Position() + 1 >= steps_.size()) {
        SetModalResult(mrOK);
        return;
    }
    ClearBlink();
    current_ = steps_[Position() + 1];
    if (current_ == kDocumentBarStep || current_ == kSoundsStep) MakeDocuments(current_ == kSoundsStep);
    ShowStep();
}

// New documents while fewer than ten are open: the document bar has buttons to show, and the typing demonstration
// a document of its own (on its step at least one, however many are open). A document that cannot be made ends it.
void TPersonalizeForm::MakeDocuments(bool atLeastOne) {
    if (!S().newDocument || !S().documentCount) return;
    bool made = false;
    while (S().documentCount() < kPersonalizeDocuments || (atLeastOne && !made)) {
        TDoc* doc = S().newDocument();
        if (!doc) break;
        createdDocs_.push_back(doc);
        made = true;
    }
    // A new document window takes the focus; the wizard's buttons keep it.
    if (made && HandleAllocated() && IsWindowVisible(Handle())) {
        SetForegroundWindow(Handle());
        if (NextBtn->HandleAllocated()) ::SetFocus(NextBtn->Handle());
    }
}

bool TPersonalizeForm::MadeHere(const TDoc* doc) const {
    return doc && std::find(createdDocs_.begin(), createdDocs_.end(), doc) != createdDocs_.end();
}

void TPersonalizeForm::BackClick() {
    if (Position() == 0) return;
    ClearBlink();
    current_ = steps_[Position() - 1];
    ShowStep();
}

void TPersonalizeForm::Dispatch(TMessage& m) {
    if (m.msg == WM_TIMER && m.wParam == kBlinkTimer) {
        BlinkTick(GetTickCount());
        return;
    }
    TFormEx::Dispatch(m);
}

// The part the current step is about, while it shows; 0 for none.
uint8_t TPersonalizeForm::BlinkingPart() const {
    const TViewOptions& view = Options().view;
    switch (current_) {
        case kStyleStep:
        case kButtonsStep:
        case kAutohideStep: return view.toolbars == kToolbarsShown ? wbToolbars : 0;
        case kDocumentBarStep: return view.docBar ? wbDocumentBar : 0;
        case kBoardStep: return view.controlBoard ? wbControlBoard : 0;
        case kRulersStep: return view.ruler || view.verticalRuler ? wbRulers : 0;
        default: return 0;
    }
}

void TPersonalizeForm::BlinkTick(uint32_t now) {
    if (current_ == kSoundsStep) {
        TypeTick(now);
        return;
    }
    const uint8_t part = BlinkingPart();
    // A part switched off on its step leaves no frame behind for when it shows again.
    const uint8_t stale = WizardBlinkFlags & static_cast<uint8_t>(~(part | wbTypingDemo));
    if (stale) {
        WizardBlinkFlags &= static_cast<uint8_t>(~stale);
        RepaintParts(stale);
    }
    if (!part || (lastBlink_ != 0 && now - lastBlink_ < kBlinkPeriod)) return;
    WizardBlinkFlags ^= part;
    RepaintParts(part);
    lastBlink_ = now;
}

// The next character of the sample, typed by the active document window as a key would be, so that its typing
// sound plays; after the last one the document is emptied by undoing all and the text starts over. Only a document
// the wizard made is typed into: a document of the user's is never touched.
void TPersonalizeForm::TypeTick(uint32_t now) {
    if (lastBlink_ != 0 && now - lastBlink_ < typeDelay_) return;
    TDoc* doc = ShellActiveDoc();
    if (!MadeHere(doc) || !S().typeCharacter) return;
    // The main window has no caret while the wizard has the keyboard: a drawn one goes along with the typing.
    ShowDemoCaret(false);
    if (samplePos_ >= kPersonalizeSampleLength || doc != demoDoc_) {
        if (demoDoc_ && S().undoAll) S().undoAll(demoDoc_);
        samplePos_ = 0;
    }
    demoDoc_ = doc;
    S().typeCharacter(doc, kPersonalizeSampleText[samplePos_++]);
    ShowDemoCaret(true);
    WizardBlinkFlags |= wbTypingDemo;
    lastBlink_ = now;
    random_ = random_ * 1103515245u + 12345u + now;
    typeDelay_ = 100 + (random_ >> 16) % 700;
}

// On the document being typed into, while the wizard made it and it is still open.
void TPersonalizeForm::ShowDemoCaret(bool shown) {
    if (demoDoc_ && MadeHere(demoDoc_) && S().inactiveCaret) S().inactiveCaret(demoDoc_, shown);
}

void TPersonalizeForm::ClearBlink() {
    const uint8_t was = WizardBlinkFlags;
    WizardBlinkFlags = 0;
    lastBlink_ = 0;
    RepaintParts(was);
    // The demonstration's caret and text go: its document is left as the wizard made it.
    if (was & wbTypingDemo) ShowDemoCaret(false);
    if (demoDoc_ && MadeHere(demoDoc_) && S().undoAll) S().undoAll(demoDoc_);
    demoDoc_ = nullptr;
    samplePos_ = 0;
}

bool TPersonalizeForm::CancelClick() {
    const std::string question = std::string(kCancelQuestion) + (firstRun_ ? kFirstRunCancelTail : "");
    return MsgBox(question, mkConfirmation, mbYes | mbNo) == mrYes;
}

void TPersonalizeForm::PaintLeft() {
    TControlCanvas& canvas = PaintBoxL->Canvas();
    HDC dc = canvas.RequireHandle();
    const int w = PaintBoxL->Width(), h = PaintBoxL->Height();
    FillRectColor(dc, RECT{0, 0, w, h}, kLeftBackground);
    FillRectColor(dc, RECT{w - 1, 0, w, h}, kTitleColor);
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(16);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(kTitleColor);
    SetBkMode(dc, TRANSPARENT);
    const int32_t line = canvas.TextHeight("Step");
    const int32_t y0 = h - 3 * line;
    const int32_t y = 2 * y0 / 3;
    const std::string counter = CounterText();
    // The picture stands centred above the counter.
    try {
        TPNGImage picture;
        LoadPNGResource(kPictureName, picture);
        const int32_t pw = ScaleForLargeFont(picture.GetWidth()), ph = ScaleForLargeFont(picture.GetHeight());
        const int32_t bottom = y - ScaleForLargeFont(20);
        canvas.DrawStretched(TRect{(w - pw) / 2, bottom - ph, (w - pw) / 2 + pw, bottom}, &picture);
    } catch (...) {
        // Without its picture the strip still shows the step.
    }
    canvas.TextOut((w - canvas.TextWidth("Step")) / 2, y, "Step");
    canvas.TextOut((w - canvas.TextWidth(counter)) / 2, y + line, counter);
    // The progress bar under the counter.
    const RECT frame{w / 8, y + 2 * line + line / 10, w * 7 / 8, y + 2 * line + line * 9 / 10};
    FrameRectColor(dc, frame, kProgressFrame);
    const int32_t inner = frame.right - frame.left - 4;
    const auto done = static_cast<int32_t>(inner * static_cast<int64_t>(Position() + 1) / std::max<size_t>(1, steps_.size()));
    FillRectColor(dc, RECT{frame.left + 2, frame.top + 2, frame.left + 2 + done, frame.bottom - 2}, kProgressFill);
}

void TPersonalizeForm::PaintTop() {
    TControlCanvas& canvas = PaintBoxT->Canvas();
    HDC dc = canvas.RequireHandle();
    const int w = PaintBoxT->Width(), h = PaintBoxT->Height();
    FillRectColor(dc, RECT{0, 0, w, h}, kTopBackground);
    FillRectColor(dc, RECT{0, h - 1, w, h}, kTitleColor);
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(16);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(kTitleColor);
    SetBkMode(dc, TRANSPARENT);
    const char* title = PersonalizeStepTitle(current_);
    const int32_t at = (h - canvas.TextHeight(title) - 1) / 2;
    canvas.TextOut(at, at, title);
}

// Four red frames round the current colour; one frame otherwise, red under the mouse, else grey on light colours
// and light on dark ones.
void TPersonalizeForm::PaintColorBox(TPaintBox* box) {
    HDC dc = box->Canvas().RequireHandle();
    const auto color = static_cast<uint32_t>(box->Tag());
    const int w = box->Width(), h = box->Height();
    FillRectColor(dc, RECT{0, 0, w, h}, BarColorOf(color));
    const bool current = ReadLayout().backgroundColor == color;
    const auto* preset = dynamic_cast<TColPaintBox*>(box);
    const int frames = current ? 4 : 1;
    const uint32_t frameColor = current || (preset && preset->Hot) ? 0x0000FF
                                : IsDarkColor(color)               ? 0xF0F0F0
                                                                   : 0xA0A0A0;
    for (int i = 0; i < frames; ++i) FrameRectColor(dc, RECT{i, i, w - i, h - i}, frameColor);
}

namespace {

TDoc* WizardDocument() {
    return ShellActiveDoc();
}

// The floating tool windows would stand over what the steps show.
void HideToolWindows() {
    if (FindReplaceFormExists()) FindReplaceForm().Hide();
    if (SymbolsWindowExists()) SymbolsWindow().Hide();
    if (GoToFormExists()) GoToForm().Hide();
    if (OverusedWordsFormExists()) OverusedWordsForm().Hide();
}

// What the wizard changes of the main window for its own run, and puts back when it ends: the window maximised
// with automatic backups held and the tool windows hidden, and the active document shown in print layout, where
// its choices can be seen.
class TWizardStage {
public:
    TWizardStage() {
        if (S().fullScreen && S().fullScreen()) Execute(kCmdFullScreen);
        if (const TDoc* doc = WizardDocument(); doc && doc->PrintPreview) Execute(kCmdPrintPreview);
        if (S().holdBackups) S().holdBackups(true);
        HideToolWindows();
        if (TForm* main = Application() ? Application()->MainForm() : nullptr; main && main->HandleAllocated()) {
            mainState_ = main->WindowState();
            DisableWindowAnimation();
            main->SetWindowState(wsMaximized);
            RestoreWindowAnimation();
            maximised_ = true;
        }
        if (TDoc* doc = WizardDocument(); doc && doc->ViewMode != vmPageLayout) {
            doc_ = doc;
            viewMode_ = doc->ViewMode;
            Execute(kCmdPrintLayoutView);
        }
    }
    ~TWizardStage() {
        // Only the document it switched, and only while that one is still the active one.
        if (doc_ && WizardDocument() == doc_ && doc_->ViewMode == vmPageLayout) {
            if (viewMode_ == vmNormal) Execute(kCmdDraftView);
            if (viewMode_ == vmWeb) Execute(kCmdDraftViewWrapToWindow);
        }
        if (TForm* main = Application() ? Application()->MainForm() : nullptr; maximised_ && main) {
            DisableWindowAnimation();
            main->SetWindowState(mainState_);
            RestoreWindowAnimation();
        }
        if (S().holdBackups) S().holdBackups(false);
    }
    TWizardStage(const TWizardStage&) = delete;
    TWizardStage& operator=(const TWizardStage&) = delete;

private:
    bool maximised_ = false;
    TWindowState mainState_ = wsNormal;
    TDoc* doc_ = nullptr;
    uint8_t viewMode_ = vmPageLayout;
};

}  // namespace

bool RunPersonalizeWizard(bool firstRun) {
    const TOptions kept = Options();
    std::optional<TWizardStage> stage(std::in_place);
    TOptions& o = Options();
    o.loadSave.autoSave = 0;
    if (o.view.toolbars == 0) o.view.toolbars = kToolbarsShown;
    RequestRefresh();
    if (S().keepLayouts) S().keepLayouts();
    if (S().keepSounds) S().keepSounds();
    // Nothing marks or completes the words the sounds step types; new documents open in print layout.
    o.spellViewFlags &= static_cast<uint8_t>(~svCheckWhileTyping);
    o.optionFlags &= ~kRadedEzavEnabled;
    o.defaultViewMode = vmPageLayout;

    RegisterClassList({&TPersonalizeForm::StaticClass(), &TPanel::StaticClass(), &TPaintBox::StaticClass()});
    std::unique_ptr<TPersonalizeForm> form(NewForm<TPersonalizeForm>(nullptr));
    form->Setup(firstRun, IncludedPersonalizeSteps(BasicSoundSchemeAvailable()));
    form->ShowStep();
    const HWND window = form->GetHandle();
    SetTimer(window, kBlinkTimer, kBlinkTimerMs, nullptr);
    const bool ok = form->ShowModal() == mrOK;
    KillTimer(window, kBlinkTimer);
    form->ClearBlink();
    const std::vector<TDoc*> made = form->CreatedDocuments();
    form.reset();

    // A program closing because its drive is going asks nothing and keeps nothing: the settings are not put back.
    const bool driveGoing = ClosingForDriveRemoval();
    if (!ok && !driveGoing) {
        // The rulers and the boards' placement go back through their commands, which also show them.
        if (Options().view.ruler != kept.view.ruler) Execute(kCmdHorizontalRuler);
        if (Options().view.verticalRuler != kept.view.verticalRuler) Execute(kCmdVerticalRuler);
        if (Options().view.cbAlign != kept.view.cbAlign) Execute(kCmdBoardsLeft + kept.view.cbAlign);
        const bool boardHidden = !Options().view.controlBoard;
        Options() = kept;
        if (boardHidden && kept.view.controlBoard) Execute(kCmdBoardsLeft + kept.view.cbAlign);
        if (S().restoreLayouts) S().restoreLayouts();
        if (S().applyOptions) S().applyOptions();
        if (S().restoreSounds) S().restoreSounds();
    }
    // The documents it made go without a question: they hold nothing of the user's.
    if (S().closeDocument)
        for (TDoc* doc : made) S().closeDocument(doc);
    // What the wizard switched off only for its own run comes back either way, and its documents leave the
    // counter of new documents where it was.
    TOptions& after = Options();
    after.newDocCounter = kept.newDocCounter;
    after.loadSave.autoSave = kept.loadSave.autoSave;
    after.spellViewFlags = static_cast<uint8_t>((after.spellViewFlags & ~svCheckWhileTyping) |
                                                (kept.spellViewFlags & svCheckWhileTyping));
    after.optionFlags = (after.optionFlags & ~kRadedEzavEnabled) | (kept.optionFlags & kRadedEzavEnabled);
    stage.reset();
    // After the document's view came back: its command also makes that view the one of new documents.
    Options().defaultViewMode = kept.defaultViewMode;
    RequestRefresh();
    if (firstRun && !driveGoing) MsgBox(ok ? std::string(kReadyText) + kAgainText : std::string(kAgainText), mkInformation, mbOK);
    return ok;
}
