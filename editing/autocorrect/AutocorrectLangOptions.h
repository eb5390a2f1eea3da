// What AutoCorrect consults for one primary language: option values, exception lists, the replacement list with
// its lookup index, ordinal suffixes, the quotation style and the spacing sets.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSettingsStorage;

// The primary language numbers the lists and rules single out.
constexpr int32_t kPrimaryLangGerman = 7;
constexpr int32_t kPrimaryLangEnglish = 9;
constexpr int32_t kPrimaryLangSpanish = 10;
constexpr int32_t kPrimaryLangFrench = 12;

// Language-specific flag bits (TAutocorrectLangOptions::Flags).
constexpr uint32_t kFrenchLigatureRule = 0x1;        // rule 12: "ae" and "oe" become ligatures
constexpr uint32_t kFrenchThousands = 0x2;           // rule 13: thousands separated with spaces
constexpr uint32_t kFrenchUnaccentedCapitals = 0x4;  // capitals match their accented forms
constexpr uint32_t kSpanishOrdinalLetters = 0x1;
constexpr uint32_t kLigaturesApplied = 0x1000;  // ApplyLigatures runs for French

// One replacement line taken apart.
struct TReplaceText_Pair {
    std::string replace;  // the replaced text
    std::string with;     // everything after the TAB, "^_#U" marker included
    std::wstring withW;   // the decoded replacement
};

// A row of the language-specific options: language and the captions of its options (the bits of Flags).
struct TLangSpecificOptions {
    int32_t language;
    int32_t count;
    const char* captions[3];
};
extern const TLangSpecificOptions LangSpecificOptionsTable[];
extern const int32_t kLangSpecificOptionsCount;

// The part of a word to set as an ordinal suffix; length 0 for none.
struct TOrdinalSuffix {
    int32_t offset = 0;
    int32_t length = 0;
};

class TAutocorrectLangOptions {
public:
    // Loads the language from store (Root() is the program's base key; a defaults-only store gives the
    // built-in lists and defaults).
    TAutocorrectLangOptions(int32_t language, TSettingsStorage& store);
    TAutocorrectLangOptions(const TAutocorrectLangOptions&) = default;
    TAutocorrectLangOptions& operator=(const TAutocorrectLangOptions&) = default;

    // A copy for a dialog to restore on Cancel, and the restore.
    void Assign(const TAutocorrectLangOptions& source);
    // Writes the option values, the lists as additions and removals against the built-in lists, and custom
    // ordinals; the store's root is restored.
    void WriteSettings(TSettingsStorage& store) const;

    // The replacement list.
    void BuildReplaceIndex();
    int32_t FindReplacement(std::string_view text) const;
    TReplaceText_Pair GetReplacePair(int32_t index) const;
    void AddReplacement(const std::string& replace, const std::string& with);
    // The line index of the first and last lines whose replaced text starts with a byte of lower-case form c; -1
    // when none.
    int32_t FirstLine(uint8_t c) const { return FirstIndex[c]; }
    int32_t LastLine(uint8_t c) const { return LastIndex[c]; }

    TOrdinalSuffix FindOrdinalSuffix(std::string_view word);
    // Case-insensitive membership of the two exception lists.
    bool IsCapSentException(std::string_view word) const;
    bool IsOtherException(std::string_view word) const;
    // The comparison locale of the lists.
    uint32_t ListLocale() const;
    // A language-specific option (its row's option number) is on.
    bool ExtraOption(int32_t option) const;

    bool OrdinalsSorted = false;
    int32_t Language = 0;
    std::vector<std::string> CapSentEx;  // sorted, case-insensitive
    std::vector<std::string> OtherEx;    // sorted, case-insensitive
    std::vector<std::string> RplcTxt;    // sorted, case-sensitive; lines "replace TAB ^_#U hex"
    int32_t FirstIndex[256];             // invariant: rebuilt by BuildReplaceIndex after every change of RplcTxt
    int32_t LastIndex[256];
    uint32_t MaxReplaceLen = 0;
    std::vector<std::pair<std::string, int32_t>> Decisions;  // sorted; 1 Accept All, 2 Reject All
    bool RplcTxtChanged = false;
    bool OrdinalsCustom = false;
    std::vector<std::string> Ordinals;
    int32_t ExtraOptionsIndex = -1;
    uint32_t Flags = 0;
    bool AllowQuotes = true;
    uint8_t Quotes = 0;
    uint8_t SepL[256] = {};
    uint8_t SepR[256] = {};
    bool TwoSentSpcs = true;
    bool NonbrSpcs = true;

private:
    void ReadSet(TSettingsStorage& store, const char* name, uint8_t* set, const uint8_t* defaults);
    void SortList(std::vector<std::string>& list, bool caseSensitive) const;
    std::vector<std::string> ReadMergedList(const std::string& stored, const std::string& resource,
                                            const std::string& removed, bool hexForm, bool caseSensitive) const;
    void WriteMergedList(TSettingsStorage& store, const std::vector<std::string>& list, const std::string& resource,
                         const std::string& valueName, bool hexForm, bool caseSensitive) const;
    std::string ReplaceResourceName() const;
};

// The lists' comparison: CompareStringA with SORT_STRINGSORT in the locale, -1, 0 or 1.
int CompareListText(uint32_t lcid, bool ignoreCase, std::string_view a, std::string_view b);

// A replacement line in the stored form: the text after the TAB (or the whole line without one) as "^_#U" and
// the UTF-16 hex of its code-page text, unless it already has that form.
std::string ToHexReplaceLine(const std::string& line, uint32_t codePage);

// A spacing set names the dashes by their code-page bytes (the em dash 151, the en dash 150) and no other
// control code; EncodeDashChar gives 0 for a code without a byte.
uint8_t DecodeDashChar(uint8_t b);
uint8_t EncodeDashChar(int i);

// Splits an ordinal into its number (decimal text, also for a Roman numeral) and its suffix.
bool SplitOrdinal(std::string_view text, bool allowRoman, std::string& number, bool& isRoman, std::string& suffix);

bool IsOpeningQuoteMark(const TAutocorrectLangOptions& options, uint8_t ch);
bool IsClosingQuoteMark(const TAutocorrectLangOptions& options, uint8_t ch);
bool IsOpeningQuoteOrBracket(const TAutocorrectLangOptions& options, uint8_t ch);
bool IsClosingQuoteOrBracket(const TAutocorrectLangOptions& options, uint8_t ch);

// "ae" and "oe" as ligatures, and back.
std::string ApplyLigatures(const TAutocorrectLangOptions& options, std::string_view text);
bool RemoveLigatures(const TAutocorrectLangOptions& options, std::string& word);
