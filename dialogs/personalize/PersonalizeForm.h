// "Quick Personalization": up to ten steps, each applying its choice at once in the main window; Finish keeps
// them, Cancel puts back every setting the wizard touched.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/settings/Options.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TDoc;
class TCheckBox;
class TComboBox;
class TPaintBox;
class TPanel;
class TRadioButton;

constexpr int kPersonalizeStepCount = 10;
constexpr int kDocumentBarStep = 2;
constexpr int kSoundsStep = 8;
// The sounds step types it into a document of its own, a character at a time, and starts over after the last.
constexpr char kPersonalizeSampleText[] =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    "magna aliqua.";
constexpr int kPersonalizeSampleLength = sizeof kPersonalizeSampleText - 1;
// The document bar's step fills the bar up to this many open documents.
constexpr int kPersonalizeDocuments = 10;

// The steps shown: all ten, the sounds step only with the basic sound scheme at hand.
std::vector<int> IncludedPersonalizeSteps(bool basicSchemeAvailable);
// The step's title and help topic (0: none).
const char* PersonalizeStepTitle(int step);
int32_t PersonalizeStepHelpTopic(int step);
// The basic sound scheme is in the documents folder and the current scheme is none or that one.
bool BasicSoundSchemeAvailable();

class TPersonalizeForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPersonalizeForm(TComponent* owner);

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void Setup(bool firstRun, std::vector<int> steps);

    // The timer's step (every 50 ms, now a tick count): the part of the main window the step is about (the
    // toolbars, the document bar, the Control Board, the rulers) blinks once a second while it shows; on the sounds
    // step the sample text is typed, a character every 100 to 799 ms.
    void BlinkTick(uint32_t now);
    // The blinking ends: every part that blinked is drawn plain again.
    void ClearBlink();

    // Shows the current step's panel with its controls set from the settings.
    void ShowStep();
    // A control of a step changed: its choice applies at once.
    void ControlChange(TObject* sender);
    void NextClick();
    void BackClick();
    // Asks whether to cancel; true when the answer was Yes.
    bool CancelClick();

    int CurrentStep() const { return current_; }
    const std::vector<int>& Steps() const { return steps_; }
    // "3 of 9": the current step's place among the included ones.
    std::string CounterText() const;
    // The colour boxes of the background step, each with its colour as tag.
    const std::vector<TPaintBox*>& ColorBoxes() const { return colorBoxes_; }
    // The documents the wizard made, which it closes when it ends.
    const std::vector<TDoc*>& CreatedDocuments() const { return createdDocs_; }
    // The characters of the sample text typed since the demonstration (re)started.
    int SamplePosition() const { return samplePos_; }

    TPaintBox* PaintBoxL = nullptr;
    TPaintBox* PaintBoxT = nullptr;
    TPanel* Panels[kPersonalizeStepCount] = {};
    TRadioButton* ToolBandBtn = nullptr;
    TRadioButton* ClassicBtn = nullptr;
    TRadioButton* SmallBtn = nullptr;
    TRadioButton* NormalBtn = nullptr;
    TRadioButton* LargeBtn = nullptr;
    TRadioButton* CompactBtn = nullptr;
    TRadioButton* NoncompactBtn = nullptr;
    TCheckBox* DocBarBtn = nullptr;
    TPanel* DocBarPanel = nullptr;
    TRadioButton* DocBarBtnT = nullptr;
    TRadioButton* DocBarBtnL = nullptr;
    TRadioButton* DocBarBTnR = nullptr;
    TRadioButton* DocBarBtnB = nullptr;
    TRadioButton* DocBarBtnE = nullptr;
    TCheckBox* DocBarHideBtn = nullptr;
    TCheckBox* AutohideBtn = nullptr;
    TCheckBox* CBoardBtn = nullptr;
    TPanel* CBoardPanel = nullptr;
    TRadioButton* CBoardBtnL = nullptr;
    TRadioButton* CBoardBtnR = nullptr;
    TRadioButton* CBoardBtnLR = nullptr;
    TCheckBox* RulerBtn = nullptr;
    TComboBox* ColSchemeBox = nullptr;
    TCheckBox* SoundBtn = nullptr;
    TCheckBox* BackupBtn1 = nullptr;
    TButton* BackupBtn2 = nullptr;
    TButton* InfoBtn = nullptr;
    TButton* BackBtn = nullptr;
    TButton* NextBtn = nullptr;
    TButton* CancelBtn = nullptr;

private:
    void MakeColorBoxes();
    void MakeDocuments(bool atLeastOne);
    void TypeTick(uint32_t now);
    void ShowDemoCaret(bool shown);
    uint8_t BlinkingPart() const;
    bool MadeHere(const TDoc* doc) const;
    void PaintLeft();
    void PaintTop();
    void PaintColorBox(TPaintBox* box);
    void FillSchemes();
    int32_t SchemeIndex(const std::string& definition) const;
    size_t Position() const;

    bool ready_ = false;
    bool firstRun_ = false;
    uint32_t lastBlink_ = 0;  // tick count of the last blink or typed character
    uint32_t typeDelay_ = 0;  // from the last typed character to the next, 100 to 799 ms
    uint32_t random_ = 0;     // the state of the delays' generator
    int samplePos_ = 0;       // 0: nothing typed; else the characters of the sample typed
    TDoc* demoDoc_ = nullptr;  // the document typed into, one of createdDocs_
    std::vector<TDoc*> createdDocs_;
    std::vector<std::string> schemeDefinitions_;  // of the colour scheme box's items: built-in, then the user's
    int current_ = 0;
    std::vector<int> steps_;
    std::vector<TPaintBox*> colorBoxes_;
};

// Runs the wizard modally (first run: the start-up offered it); true when it ended with Finish.
bool RunPersonalizeWizard(bool firstRun);
