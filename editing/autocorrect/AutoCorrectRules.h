// AutoCorrect while typing (edit-operation code 25) and one rule at a position (code 26).
#pragma once
#include <cstdint>
#include <string>

// Bits of the global AutoCorrect flags word (the options' "Autocorrect" "Flags") that gate the rules.
enum : uint32_t {
    acAsYouType = 0x1,
    acTwoInitialCaps = 0x2,
    acSentenceCapitals = 0x4,
    acCapsLock = 0x8,
    acSmartSpaces = 0x10,
    acReplaceText = 0x20,
    acOrdinals = 0x40,
    acFractions = 0x80,
    acHyperlinks = 0x100,
    acAutomaticLists = 0x200,
    acChangeAllAddsPairs = 0x400,
    acAlignTables = 0x800,
    acHorizontalLines = 0x1000,
};

// The rule numbers a typed character runs: 0, 1, 2, 4 and 8 to 16 after a separator that ends a web address
// (tab, breaks, Enter, space, dashes), the same without 10 after any other; 11, 15 and 16 only after Enter.
constexpr uint32_t kTypedRulesAtSeparator = 0x1FF17;
constexpr uint32_t kTypedRules = 0x1FB17;
constexpr uint32_t kEnterOnlyRules = (1u << 11) | (1u << 15) | (1u << 16);

// What the last replacement (rule 0) changed, for the question of a document-wide run: the list's key, the text
// replaced and what replaced it, and whether part of it was set as superscript.
struct TAutoCorrectReport {
    std::string key;
    std::wstring replaced;
    std::wstring replacement;
    bool superscript = false;
};
const TAutoCorrectReport& LastAutoCorrectReport();

// Registers codes 25 and 26. Without the autocorrect manager both do nothing.
void InstallAutoCorrectRules();

class TDoc;

// Corrects text put in without typing (one paragraph's range) as typing it would have: each rule the mask admits
// runs as its own step of code 26, linked to the step before it so that one undo takes the text and its
// corrections back together. True when anything changed.
bool AutoCorrectRange(TDoc& doc, int32_t parIndex, int32_t start, int32_t length, uint32_t ruleMask);
