// The question pop-up of a document-wide AutoCorrect run, and the protocol that asks through it: every other
// window disabled for the run, a nested message loop per question, and the correction blinking (shown undone
// for one tick in seven) while the user decides.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/dialogs/FormEx.h"

class TButton;
class TLabel;
class TLabelW;
class TPanel;
class TSpeedButton;

class TAutocorrectForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAutocorrectForm(TComponent* owner);

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;

    // Passive: the pop-up stays up between questions with only Cancel enabled.
    void ShowQuestion(int32_t language, const std::wstring& word, bool passive, const std::wstring& description);
    // After an answer: the blinking stops with the correction shown applied.
    void Finish();
    // One tick of the blink timer.
    void BlinkTick();
    // The word goes to the language's "Do&n't correct:" list and the change is rejected.
    void AddToExceptionsClick();
    // The options dialog of the question's language, over the pop-up.
    void OptionsClick();

    uint8_t Answer = 0;
    bool Passive = false;
    int32_t Language = 0;
    std::wstring Word;
    int32_t BlinkStep = 0;
    bool ShownUndone = false;
    // Takes the question's correction back (true) or makes it again (false) in the document.
    std::function<void(bool undo)> ShowCorrection;

    TLabel* SuggestLbl = nullptr;
    TPanel* Bevel = nullptr;
    TLabelW* Correct2Lbl = nullptr;
    TButton* AcceptBtn = nullptr;
    TButton* AcceptAllBtn = nullptr;
    TButton* AutoCorrAllBtn = nullptr;
    TButton* RejectBtn = nullptr;
    TButton* RejectAllBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TSpeedButton* AddExceptionBtn = nullptr;  // made in code, owned by the form
    TSpeedButton* OptionsBtn = nullptr;
};

// The questions of one run. Begin disables every window of the program but the pop-up; End enables them again,
// hides the pop-up and gives the focus back to the window that had it.
void BeginAutocorrectQuestions();
void EndAutocorrectQuestions();
// Shows the question and waits for its answer (caAccept .. caCancel), the correction blinking through
// showCorrection. Passive: processes the pending messages once and returns at once (caCancel when the user
// cancelled, else 0). A quit message while waiting answers Cancel and is posted again.
uint8_t AskAutocorrect(const std::wstring& description, const std::wstring& word, int32_t language, bool passive,
                       const std::function<void(bool undo)>& showCorrection);
// The pop-up, made on the first question; null before.
TAutocorrectForm* AutocorrectQuestionForm();
void FreeAutocorrectQuestionForm();
