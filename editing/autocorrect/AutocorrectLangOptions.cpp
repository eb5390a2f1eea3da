// One language's AutoCorrect options: loading and saving them, the exception lists, ordinals and quotation marks.
#include "editing/autocorrect/AutocorrectLangOptions.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/strings/TxtResources.h"
#include "editing/commands/SmartSpacing.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/program/Resources.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/CharTables.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/TextCodecs.h"

// An option's position in its captions is also its bit in Flags, so a row's order must match the
// flag constants: the French caption 1, "Separate thousands with spaces", is bit 0x2,
// kFrenchThousands. ExtraOption reads no bit at or beyond count.
const TLangSpecificOptions LangSpecificOptionsTable[] = {
    {kPrimaryLangFrench,
     3,
     {"Replace \"ae\" with \"æ\", \"oe\" with \"œ\"", "Separate thousands with spaces",
      "Accept unaccented UPPERCASE characters (EDITION)"}},
    {kPrimaryLangSpanish, 1, {"Replace \"a\" and \"o\" in ordinals with \"ª\" and \"º\" (\"1o\" >> \"1º\")", nullptr, nullptr}},
};
const int32_t kLangSpecificOptionsCount = static_cast<int32_t>(std::size(LangSpecificOptionsTable));

uint8_t DecodeDashChar(uint8_t b) {
    return b == 150 ? 14 : b == 151 ? 13 : b;
}

// Control codes other than 13 and 14, and the space, give 0 and are therefore left out of a stored
// set. ReadSet takes the codes below 32 from the defaults instead.
uint8_t EncodeDashChar(int i) {
    if (i == 13) return 151;
    if (i == 14) return 150;
    return i >= 33 ? static_cast<uint8_t>(i) : 0;
}

namespace {

constexpr char kOptionsBaseKey[] = "\\Software\\Velmoran Word Processor\\";
// Every bit below the sign bit, because the flags pass through ReadInteger and WriteInteger as a
// signed 32-bit value.
constexpr uint32_t kAllFlags = 0x7FFFFFFF;
constexpr uint32_t kFrenchCanadaLocale = 0x0C0C;
constexpr const char* kFrenchArticles[] = {"le", "les", "ce", "ces", "cet", "cette", "de", "des", "me", "mes"};

std::string LangKey(int32_t language) {
    return "Autocorrect\\" + std::to_string(language);
}

// Binary search, so the list must already be in this same case-insensitive order for this locale;
// in any other order an entry that is present can be missed.
bool InSortedTextList(const std::vector<std::string>& list, uint32_t lcid, std::string_view word) {
    auto it = std::lower_bound(list.begin(), list.end(), word, [lcid](const std::string& e, std::string_view w) {
        return CompareListText(lcid, true, e, w) < 0;
    });
    return it != list.end() && CompareListText(lcid, true, *it, word) == 0;
}

}  // namespace

// CompareStringA answers 1, 2 or 3, and subtracting 2 gives the usual sign; its failure value 0
// comes out as -2 and reads as "less". The lengths are passed, so the views need no terminator.
// SORT_STRINGSORT treats hyphen and apostrophe like other symbols instead of giving them the
// special weights of a word sort.
int CompareListText(uint32_t lcid, bool ignoreCase, std::string_view a, std::string_view b) {
    return CompareStringA(lcid, (ignoreCase ? NORM_IGNORECASE : 0) | SORT_STRINGSORT, a.data(),
                          static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) -
           2;
}

// Language holds a primary language only, so the default sublanguage completes it: French, 12,
// gives 0x040C.
uint32_t TAutocorrectLangOptions::ListLocale() const {
    return static_cast<uint32_t>(MAKELANGID(Language, SUBLANG_DEFAULT));
}

// The store is shared and SetRoot below moves its root, so the root is taken first and put back as
// the last step. ExtraOptionsIndex stays -1 for a language without a row in the table.
TAutocorrectLangOptions::TAutocorrectLangOptions(int32_t language, TSettingsStorage& store) : Language(language) {
    for (int32_t i = 0; i < kLangSpecificOptionsCount; ++i) {
        if (LangSpecificOptionsTable[i].language == Language && LangSpecificOptionsTable[i].count > 0) {
            ExtraOptionsIndex = i;
            break;
        }
    }
    const std::string root = store.Root();
    store.OpenKey(LangKey(Language));
    // With nothing stored all options are on, except that French starts without the thousands
    // rule: 0x7FFFFFFF without bit 0x2 is 0x7FFFFFFD.
    Flags = static_cast<uint32_t>(store.ReadInteger("Flags", 0, 0x7FFFFFFF,
                                                    static_cast<int32_t>(Language == kPrimaryLangFrench
                                                                             ? kAllFlags & ~kFrenchThousands
                                                                             : kAllFlags)));
    AllowQuotes = store.ReadBool("AllowQuotes", true);
    // 2 makes 0x93 a closing mark and 3 swaps the two angle marks, as IsOpeningQuoteMark and
    // IsClosingQuoteMark show.
    Quotes = static_cast<uint8_t>(
        store.ReadInteger("Quotes", 0, 3, Language == kPrimaryLangGerman ? 2 : Language == kPrimaryLangFrench ? 1 : 0));
    // French uses the sets of the other languages where the user's locale is French Canadian.
    TSpacingLangOptions defaults;
    const bool canadian = Language == kPrimaryLangFrench && GetUserDefaultLCID() == kFrenchCanadaLocale;
    DefaultSpacingOptions(canadian ? static_cast<int32_t>(kFrenchCanadaLocale) : Language, defaults);
    ReadSet(store, "SepL", SepL, defaults.SepL);
    ReadSet(store, "SepR", SepR, defaults.SepR);
    TwoSentSpcs = store.ReadBool("TwoSentSpcs", true);
    NonbrSpcs = store.ReadBool("NonbrSpcs", true);

    // The lists are read below this fixed path, the option values above relative to the root the
    // caller set. WriteSettings makes the same switch at the same point, and the two must stay in
    // step.
    store.SetRoot(std::string(kOptionsBaseKey) + LangKey(Language) + "\\");
    CapSentEx = ReadMergedList(store.ReadChunkedString("CapSentEx", ""), "CapSentEx_" + std::to_string(Language),
                               store.ReadChunkedString("CapSentEx_Rmv", ""), false, false);
    OtherEx = ReadMergedList(store.ReadChunkedString("OtherEx", ""), "OtherEx_" + std::to_string(Language),
                             store.ReadChunkedString("OtherEx_Rmv", ""), false, false);
    RplcTxt = ReadMergedList(store.ReadChunkedString("RplcTxt", ""), ReplaceResourceName(),
                             store.ReadChunkedString("RplcTxt_Rmv", ""), true, true);
    // FirstIndex and LastIndex have no initial values, so nothing may look up a replacement before
    // this call.
    BuildReplaceIndex();

    const std::string ordinalsName = "Ordinals_" + std::to_string(Language);
    std::string text;
    // Built-in ordinals win: a stored "Ordinals" value is then not even read, and OrdinalsCustom
    // keeps WriteSettings from writing one.
    if (LoadRawResource(ordinalsName.c_str(), "TXT").Found()) {
        for (const auto& line : LoadTxtResource(ordinalsName)) text += line + "\r\n";
        OrdinalsCustom = false;
    } else {
        text = DecodeLineBreaks(store.ReadChunkedString("Ordinals", ""));
        OrdinalsCustom = true;
    }
    Ordinals = SplitNonEmpty(text, "\r\n");
    // The list keeps its loaded order until the first FindOrdinalSuffix call sorts it.
    OrdinalsSorted = false;
    store.SetRoot(root);
}

// An absent value is the whole default set; a stored one keeps the default control codes and adds only the
// characters that separate words.
void TAutocorrectLangOptions::ReadSet(TSettingsStorage& store, const char* name, uint8_t* set,
                                      const uint8_t* defaults) {
    // A lone NUL character marks a missing value, which keeps it apart from a stored empty one;
    // the latter clears every entry from 32 up.
    const std::string absent(1, '\0');
    const std::string value = store.ReadString(name, absent);
    if (value == absent) {
        std::memcpy(set, defaults, 256);
        return;
    }
    std::memcpy(set, defaults, 32);
    std::memset(set + 32, 0, 256 - 32);
    for (char c : value) {
        // The delimiter test looks at the decoded entry: byte 151 is checked and set as entry 13.
        const uint8_t entry = DecodeDashChar(static_cast<uint8_t>(c));
        if (WordDelimiterTable[entry]) set[entry] = 1;
    }
}

void TAutocorrectLangOptions::Assign(const TAutocorrectLangOptions& source) {
    *this = source;
    BuildReplaceIndex();
}

// Mirrors the constructor: the same keys, value names, roots and list parameters, so a change to
// one needs the same change in the other.
void TAutocorrectLangOptions::WriteSettings(TSettingsStorage& store) const {
    const std::string root = store.Root();
    store.OpenKey(LangKey(Language));
    store.WriteInteger("Flags", static_cast<int32_t>(Flags));
    store.WriteBool("AllowQuotes", AllowQuotes);
    store.WriteInteger("Quotes", Quotes);
    // Inside the pairs the arrays decay to pointers, so neither set is copied.
    for (const auto& [name, set] : {std::pair{"SepL", SepL}, std::pair{"SepR", SepR}}) {
        std::string value;
        for (int i = 0; i < 256; ++i) {
            // No NUL is ever appended, so a written value can't be mistaken for the marker ReadSet
            // uses for a missing one.
            if (set[i] && EncodeDashChar(i)) value += static_cast<char>(EncodeDashChar(i));
        }
        store.WriteString(name, value);
    }
    store.WriteBool("TwoSentSpcs", TwoSentSpcs);
    store.WriteBool("NonbrSpcs", NonbrSpcs);

    store.SetRoot(std::string(kOptionsBaseKey) + LangKey(Language) + "\\");
    WriteMergedList(store, CapSentEx, "CapSentEx_" + std::to_string(Language), "CapSentEx", false, false);
    WriteMergedList(store, OtherEx, "OtherEx_" + std::to_string(Language), "OtherEx", false, false);
    WriteMergedList(store, RplcTxt, ReplaceResourceName(), "RplcTxt", true, true);
    if (OrdinalsCustom) {
        std::string text;
        for (size_t i = 0; i < Ordinals.size(); ++i) text += (i ? "\r\n" : "") + Ordinals[i];
        store.WriteChunkedString("Ordinals", EncodeLineBreaks(text));
    }
    store.SetRoot(root);
}

bool TAutocorrectLangOptions::IsCapSentException(std::string_view word) const {
    return InSortedTextList(CapSentEx, ListLocale(), word);
}

bool TAutocorrectLangOptions::IsOtherException(std::string_view word) const {
    return InSortedTextList(OtherEx, ListLocale(), word);
}

// The count test matters because the default Flags have bits set that belong to no option: Spanish
// has one option, so option 1 is off although bit 0x2 is set. The option number must not be
// negative.
bool TAutocorrectLangOptions::ExtraOption(int32_t option) const {
    return ExtraOptionsIndex >= 0 && option < LangSpecificOptionsTable[ExtraOptionsIndex].count &&
           (Flags >> option & 1) != 0;
}

// "21st" gives "21" and "st", "XIVe" gives "14" and "e". Only capitals count as Roman digits, and
// a run of them without a positive value leaves the number empty. The result is false unless both
// parts have text, so "12" alone is no ordinal.
bool SplitOrdinal(std::string_view text, bool allowRoman, std::string& number, bool& isRoman, std::string& suffix) {
    isRoman = false;
    number.clear();
    suffix.clear();
    if (text.empty()) return false;
    constexpr std::string_view kRomanLetters = "CDILMVX";
    size_t n = 0;
    if (allowRoman && kRomanLetters.find(text[0]) != std::string_view::npos) {
        while (n < text.size() && kRomanLetters.find(text[n]) != std::string_view::npos) ++n;
        const int value = RomanToInt(text.substr(0, n), -1);
        if (value > 0) {
            number = std::to_string(value);
            isRoman = true;
        }
    } else {
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
        number = std::string(text.substr(0, n));
    }
    suffix = std::string(text.substr(n));
    return !number.empty() && !suffix.empty();
}

// Entries with longer numbers come first, so "11th" is tried before "1st" and vetoes it for 11st.
TOrdinalSuffix TAutocorrectLangOptions::FindOrdinalSuffix(std::string_view word) {
    TOrdinalSuffix result;
    if (Ordinals.empty()) return result;
    const uint32_t lcid = ListLocale();
    if (!OrdinalsSorted) {
        // The results of SplitOrdinal are ignored here: an entry without a number has length 0 and
        // goes to the end. Roman entries are ranked by the length of their decimal number.
        std::stable_sort(Ordinals.begin(), Ordinals.end(), [lcid](const std::string& a, const std::string& b) {
            std::string na, sa, nb, sb;
            bool ra, rb;
            SplitOrdinal(a, true, na, ra, sa);
            SplitOrdinal(b, true, nb, rb, sb);
            if (na.size() != nb.size()) return na.size() > nb.size();
            return CompareListText(lcid, true, a, b) < 0;
        });
        OrdinalsSorted = true;
    }
    const bool french = Language == kPrimaryLangFrench;
    std::string number, suffix;
    bool roman = false;
    if (!SplitOrdinal(word, Language == kPrimaryLangEnglish || french, number, roman, suffix)) return result;
    if (roman) {
        TCompareLocaleScope locale(lcid);
        // Capitalized words can look like Roman ordinals: "Dr" reads as 500 and "r", and the limit
        // of 30 turns it away.
        if (!HasNoUpperCase(suffix) || std::stoi(number) > 30) return result;
        if (french) {
            const std::string lower = LocaleLowerCase(word);
            for (const char* article : kFrenchArticles) {
                if (lower == article) return result;
            }
        }
    }
    // The length of the last entry number that ended the word's number. For "21st", "11th" doesn't
    // fit the ending and leaves this at 0, then "1st" fits and gives offset 2, length 2.
    size_t best = 0;
    for (const auto& entry : Ordinals) {
        std::string entryNumber, entrySuffix;
        bool entryRoman;
        if (!SplitOrdinal(entry, true, entryNumber, entryRoman, entrySuffix)) continue;
        if (number.size() < entryNumber.size() ||
            number.compare(number.size() - entryNumber.size(), entryNumber.size(), entryNumber) != 0)
            continue;
        // A longer number already fitted but its suffix didn't, so the shorter ones must not
        // answer.
        if (entryNumber.size() < best) return result;
        // French also needs the suffix in the same case as the entry; elsewhere case is ignored.
        if (CompareListText(lcid, true, suffix, entrySuffix) == 0 && (!french || suffix == entrySuffix) &&
            !IsOtherException(word)) {
            // Counted back from the end of the word, because the decimal number can differ in
            // length from the Roman one: "XIVe" has "14" but its suffix starts at 3.
            result.offset = static_cast<int32_t>(word.size() - suffix.size());
            result.length = static_cast<int32_t>(suffix.size());
            return result;
        }
        best = entryNumber.size();
    }
    return result;
}

bool IsOpeningQuoteMark(const TAutocorrectLangOptions& options, uint8_t ch) {
    if (ch == 0x84) return true;
    if (ch == 0x93) return options.Quotes != 2;
    return ch == (options.Quotes == 3 ? 0xBB : 0xAB);
}

// The complement of IsOpeningQuoteMark for 0x93, 0xAB and 0xBB: whatever Quotes holds, each of
// them is either opening or closing, not both. 0x84 only opens and 0x94 only closes.
bool IsClosingQuoteMark(const TAutocorrectLangOptions& options, uint8_t ch) {
    if (ch == 0x94) return true;
    if (ch == 0x93) return options.Quotes == 2;
    return ch == (options.Quotes == 3 ? 0xAB : 0xBB);
}

bool IsOpeningQuoteOrBracket(const TAutocorrectLangOptions& options, uint8_t ch) {
    return IsOpeningQuoteMark(options, ch) || ch == '(' || ch == '[' || ch == '{';
}

bool IsClosingQuoteOrBracket(const TAutocorrectLangOptions& options, uint8_t ch) {
    return IsClosingQuoteMark(options, ch) || ch == ')' || ch == ']' || ch == '}';
}
