// AutoCorrect over the selection or the whole editable text, every change confirmed by the user.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;

// The answers to one question.
enum TAutoCorrectAnswer : uint8_t {
    caUnanswered = 0,
    caAccept = 1,
    caAcceptAll = 2,       // this rule (this replaced text) from now on without asking
    caAutoCorrectAll = 3,  // every rule not refused yet, without asking any more
    caReject = 4,
    caRejectAll = 5,       // this rule (this replaced text) never again in the run
    caCancel = 6,
};

// The question, installed by the program: shows one change (made in the document while it asks) and waits for
// the answer. Not installed, the run does nothing.
struct TAutocorrectQuestionServices {
    uint8_t (*ask)(const std::wstring& description, const std::wstring& word, int32_t language) = nullptr;
    // Before the first question and after the run however it ended; nothing when null.
    void (*begin)() = nullptr;
    void (*end)() = nullptr;
    // Between paragraphs once a question was answered: caCancel when the user cancelled since; 0 when null.
    uint8_t (*poll)() = nullptr;
};

// The question's text for one rule of the run (the language picks the texts of rules 12 to 14).
std::wstring AutoCorrectRuleDescription(int rule, int32_t language);

// Runs the corrections and reports "AutoCorrect complete." with the number of changes accepted; the accepted
// changes undo as one step. Returns that number, -1 when the user cancelled.
int32_t AutoCorrectDocument(TDoc& doc);
