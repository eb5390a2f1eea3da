// Smart spacing: the classes of the characters on both sides of a position by the language's spacing tables,
// and the spaces put right at the edges of an insertion or deletion.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TDoc;

// A language's spacing options: the characters that take a space before them and none after (SepL, opening
// signs), those that take one after and none before (SepR, closing signs), the quote style and whether two
// spaces after a sentence end stay.
struct TSpacingLangOptions {
    uint8_t SepL[256] = {};
    uint8_t SepR[256] = {};
    uint8_t Quotes = 0;       // 2 German quotes, 3 German guillemets
    uint8_t TwoSentSpcs = 0;  // keep two spaces after a sentence end
};

// Character classes of a spacing context.
enum TSpacingClass : uint8_t { scSpace = 0, scOpening = 1, scClosing = 2, scOther = 3 };

struct TSpacingContext {
    uint8_t LeftClass = scOpening;   // of the character before the position; opening at a paragraph's start
    uint8_t RightClass = scClosing;  // of the character at the position; closing at a paragraph's end
    uint8_t RightInSepL = 0;
    uint8_t RightInSepR = 0;  // also at the paragraph's end
    uint8_t RightInNeither = 0;
};

struct TSmartSpaceResult {
    int32_t RemovedBefore = 0;
    int32_t RemovedAfter = 0;
    int32_t Inserted = 0;  // 1 when a space was inserted
};

// The tables used when the settings hold none: one set for French (but French Canadian), one for the others.
void DefaultSpacingOptions(int32_t language, TSpacingLangOptions& options);

// Where the options of a language come from: the autocorrect settings once they exist. A null entry takes the
// defaults and the standard opening quotation marks.
struct TSmartSpacingServices {
    void (*langOptions)(int32_t language, TSpacingLangOptions& options) = nullptr;
    bool (*isOpeningQuoteMark)(int32_t language, uint8_t ch) = nullptr;
};

// The options of the language through the services.
void GetSpacingLangOptions(int32_t language, TSpacingLangOptions& options);

// Fills the context of the position; options nil: those of the language at the position.
void GetSpacingContext(TDoc& doc, int32_t parIndex, int32_t charIndex, TSpacingContext& context,
                       const TSpacingLangOptions* options);
// Puts the spaces right at an edge of an insertion or deletion, recorded; call inside an open operation.
void SmartSpaceAfterEdit(TDoc& doc, const TDocPosRec& pos, TSmartSpaceResult& result);
// A field start or end mark stands at the offset.
bool IsFieldMarkAt(TDoc& doc, int32_t parIndex, int32_t charIndex);

// Installs smart spacing into the insert and delete primitives.
void InstallSmartSpacing();
