// "Optional Messages": which optional questions are asked, and for each one switched off the answer the
// program assumes in its place. Edits a copy of the answer bytes (bit 7: not asked; bits 0-6: the button).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "framework/FrameworkSettings.h"

class TCheckListBox;
class TComboBox;
class TLabel;

using TOptionalAnswers = std::array<uint8_t, kOptionalMessageCount>;

class TOptionalMsgForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOptionalMsgForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TOptionalAnswers& answers);
    // The list's check boxes become the bytes: a checked message is asked, an unchecked one assumes an answer.
    void ChecksChanged();
    // Shows the assumed answer of the selected message when it is not asked.
    void SelectionChanged();
    void AnswerChanged();

    TOptionalAnswers Answers{};
    TCheckListBox* ChkLstBx = nullptr;
    TLabel* Lbl2 = nullptr;
    TComboBox* AnswerCmbBx = nullptr;

private:
    void ShowHintAt(int x, int y);
    std::vector<bool> cut_;          // per item: its text did not fit and ends in "..."
    std::vector<int> comboButtons_;  // the button index of each answer offered
};

// The messages in the order the dialog lists them, by id.
const std::vector<uint8_t>& OptionalMessageOrder();
// A message as one list line: CRs become spaces, "%s" becomes "###" and "%d" "#".
std::string OptionalMessageLine(const char* text);
// The answer assumed when a message is switched off: the stored one when it is one of the message's buttons,
// else its first button other than Cancel (a button index).
int AssumedAnswer(uint8_t stored, uint16_t buttons);

// True on OK, with the edited bytes in answers.
bool ShowOptionalMessagesDialog(TOptionalAnswers& answers);
