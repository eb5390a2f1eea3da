// The wrong-language question: when the background check has finished a document and many misspellings remain,
// every installed spellchecker measures the text while the user rests; when another language fits far better,
// the user is asked whether the text is in that language, and Yes marks it so in one undoable step.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TDoc;
class TCompoundFragment;
struct TDocSpellState;

// Whether a finished check calls for the measurement: not asked before, no header or footer edited, fewer than
// 32768 paragraphs, complete with text of no known language and one spellchecker installed, or with
// misspellings and two; at least ten misspellings; the question not answered No for good.
bool LanguageCheckWanted(TDoc& doc, const TDocSpellState& state, int installedSpellcheckers);
// After the background check completed the document: arms the measurement when it is wanted.
void ArmLanguageCheck(TDoc& doc);
// One step of an armed measurement (timer 9, while the background check is not running): a spellchecker
// loaded, a slice of text measured, or, once all is measured and the user has rested, the question.
void LanguageCheckStep(TDoc& doc);

// The ranges of the re-marking, collected from the boundaries between text marked not to be proofed (language
// 1024) and other text, in document order.
class TLanguageRanges {
public:
    TLanguageRanges(TDoc& doc, TCompoundFragment& list, TDocPosRec start, bool inNoProofing);
    // A boundary at (paragraph, offset): the text before it, unless not to be proofed, becomes a range.
    void AddLanguageRange(int32_t parIndex, int32_t offset);
    bool InNoProofing;  // the text before the next boundary is not to be proofed

private:
    TDoc& doc_;
    TCompoundFragment& list_;
    TDocPosRec last_;
};
// The editable text outside text not to be proofed.
void CollectProofedRanges(TDoc& doc, TCompoundFragment& list);
// Yes to the question: the proofed text and the document's default language become the language, as one
// undoable operation.
void ApplyDocumentLanguage(TDoc& doc, int32_t language);
