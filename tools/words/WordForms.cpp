// Word forms by rules.
//
// A word is lowered, then stems are gathered in a work list: the word, the word without a prefix (English), and
// for every entry the results of stripping each suffix that ends with the entry's last letter, with English
// spelling repairs (a doubled consonant, y for i, a restored e, f for v). The suffix table is grouped by last
// letter, so one binary search finds the suffixes worth trying. Stems of 3 characters or fewer say nothing.
#include "tools/words/WordForms.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>
#include <string_view>

#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"

namespace {

// Depth counts only steps from user group to user group. A form found at the limit is still
// listed, but its own groups are not followed.
constexpr int kMaxRelatedDepth = 16;  // user groups chain into each other; a cycle ends at the list check anyway

// Read by GenerateWordForms and held at true for the lifetime of a TWordFormPrefixesOff.
bool gPrefixesOff = false;

// BlockOf does a binary search on the first character, so a new prefix must go among those with
// the same initial. The order within one initial is free.
const std::string_view kEnglishPrefixes[] = {
    "anti", "counter", "de",  "dis",   "dys",  "extra", "fore",  "hyper", "im",    "in",   "inter", "ir",
    "mega", "micro",   "mid", "mini",  "mis",  "mono",  "multi", "non",   "out",   "over", "post",  "pre",
    "pro",  "re",      "semi", "sub",  "super", "tele", "trans", "ultra", "un",    "under"};
// The count is pinned so that an entry lost or added by accident stops the build; change it
// together with the table.
static_assert(std::size(kEnglishPrefixes) == 34);

// Grouped by last character, ascending; repeats kept as the list was handed down.
const std::string_view kEnglishSuffixes[] = {
    "'", "ic", "istic", "'d", "ed", "anced", "enced", "ified", "ioned", "ered", "ised", "icised", "alised",
    "tionised", "erised", "atised", "itised", "ated", "icated", "erated", "ested", "ized", "icized", "alized",
    "tionized", "erized", "atized", "itized", "hood", "ee", "ance", "ence", "icide", "age", "like", "able", "ionable",
    "isable", "erisable", "izable", "erizable", "ible", "aire", "ure", "ture", "ature", "ise", "alise", "tionise",
    "erise", "atise", "itise", "ate", "icate", "erate", "ite", "ive", "ative", "ize", "alize", "tionize", "erize",
    "atize", "itize", "ing", "ancing", "encing", "ioning", "ering", "ising", "alising", "tionising", "erising",
    "atising", "itising", "ating", "icating", "erating", "esting", "ifying", "izing", "alizing", "tionizing",
    "erizing", "atizing", "itizing", "ish", "al", "ical", "istical", "ial", "atorial", "ential", "inal", "ional",
    "ational", "ational", "itional", "ental", "mental", "estal", "ual", "estual", "ival", "atival", "full", "ifull",
    "ful", "ism", "alism", "entialism", "inalism", "ationalism", "ionism", "tionism", "ationism", "atism", "ivism",
    "ativism", "ian", "ician", "arian", "itarian", "ion", "tion", "ation", "cation", "ification", "isation",
    "icisation", "alisation", "erisation", "atisation", "itisation", "ization", "alization", "atization", "itization",
    "ition", "erisazion", "ship", "anceship", "atorship", "antship", "er", "eer", "ancer", "ier", "ifier", "iser",
    "atiser", "izer", "atizer", "or", "ator", "icator", "s", "'s", "ics", "istics", "ereds", "hoods", "es", "ances",
    "ences", "icides", "ees", "ages", "cies", "acies", "eracies", "ancies", "encies", "ifies", "aries", "onaries",
    "ionaries", "eries", "ories", "atories", "ties", "ities", "icities", "alities", "entialities", "inalities",
    "abilities", "isabilities", "izabilities", "ibilities", "arities", "ivities", "alties", "ables", "isables",
    "izables", "ibles", "aires", "ures", "tures", "atures", "ises", "ises", "alises", "tionises", "erises", "atises",
    "itises", "enses", "nesses", "ednesses", "ienesses", "ablenesses", "iblenesses", "atenesses", "ivenesses",
    "ativenesses", "ingnesses", "alnesses", "ousnesses", "ates", "icates", "erates", "ites", "entes", "ives",
    "atives", "izes", "alizes", "tionizes", "erizes", "atizes", "itizes", "ings", "ancings", "erings", "isings",
    "alisings", "atings", "ifyings", "izings", "alizings", "als", "icals", "ials", "atorials", "entials", "inals",
    "ionals", "ationals", "ationals", "itionals", "mentals", "uals", "estuals", "ivals", "ativals", "fulls", "ifulls",
    "fuls", "isms", "alisms", "inalisms", "ationalisms", "ionisms", "tionisms", "ationisms", "atisms", "ivisms",
    "ians", "icians", "arians", "itarians", "ions", "tions", "ations", "cations", "ifications", "isations",
    "icisations", "alisations", "erisations", "atisations", "itisations", "izations", "alizations", "erizations",
    "atizations", "itizations", "itions", "ships", "anceships", "atorships", "antships", "ers", "ancers", "eers",
    "iers", "ifiers", "isers", "atisers", "izers", "atizers", "ors", "ators", "icators", "less", "ateless", "iveless",
    "ionless", "tionless", "ness", "edness", "ieness", "ableness", "ibleness", "ateness", "iveness", "ativeness",
    "ingness", "ishness", "iness", "liness", "ariness", "itariness", "alness", "entialness", "fullness", "fulness",
    "tionness", "lessness", "ousness", "uousness", "ants", "ents", "ients", "ments", "isements", "izements", "ests",
    "iests", "ists", "alists", "entialists", "ationalists", "ionists", "tionists", "ationists", "erists", "atists",
    "us", "ous", "ious", "itious", "uous", "ivous", "ant", "ent", "ient", "ment", "isement", "izement", "est", "iest",
    "ist", "alist", "entialist", "ationalist", "ionist", "tionist", "ationist", "erist", "atist", "cy", "acy",
    "eracy", "ancy", "ency", "ify", "ly", "ably", "isably", "izably", "ibly", "edly", "atedly", "ately", "ively",
    "atively", "ingly", "atingly", "ishly", "ily", "arily", "orily", "ally", "ically", "istically", "ially",
    "atorially", "entially", "ionally", "ationally", "ationally", "entally", "estally", "ually", "estually", "fully",
    "ifully", "arly", "lessly", "ionlessly", "ousnessly", "ously", "iously", "uously", "antly", "ently", "ary",
    "onary", "ionary", "tionary", "itary", "ery", "ory", "atory", "icatory", "ty", "ity", "icity", "ality",
    "entiality", "inality", "ability", "isability", "izability", "ibility", "arity", "ivity", "alty",
};
// As for the prefixes, a deliberate change to the table must change this number. A new suffix
// belongs in the block of its last character, or BlockOf can miss it.
static_assert(std::size(kEnglishSuffixes) == 441);

// French gets the plain plural only, and StripSuffix makes no spelling repairs for it.
const std::string_view kFrenchSuffixes[] = {"s"};

// An ending that is replaced rather than stripped: from is cut off the word and to is put in its
// place.
struct TSwap {
    std::string_view from, to;
};
const TSwap kEnglishSwaps[] = {{"phobiacs", "phobe"}, {"phobiac", "phobe"}, {"phobia", "phobe"}, {"men", "man"}};

// The letter y counts as a vowel here and is absent from IsConsonant. Digits, apostrophes and
// accented letters are in neither set, so no repair that needs one of the two classes fires on
// them.
bool IsVowel(char c) {
    return std::string_view("aeiouy").find(c) != std::string_view::npos;
}
bool IsConsonant(char c) {
    return std::string_view("bcdfghjklmnpqrstvwxz").find(c) != std::string_view::npos;
}
// The size test must come first: without it the subtraction would wrap around for a word shorter
// than the ending.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The block of entries whose first (byFirst) or last character is c.
template <size_t N>
std::pair<const std::string_view*, const std::string_view*> BlockOf(const std::string_view (&table)[N], char c,
                                                                     bool byFirst) {
    // Characters are compared as unsigned bytes, so one above 0x7F sorts after the ASCII entries
    // instead of before them. Table entries must not be empty, since front or back is read from
    // each.
    auto key = [byFirst](std::string_view s) { return static_cast<uint8_t>(byFirst ? s.front() : s.back()); };
    const auto u = static_cast<uint8_t>(c);
    const auto* lo = std::lower_bound(std::begin(table), std::end(table), u,
                                      [&](std::string_view s, uint8_t v) { return key(s) < v; });
    const auto* hi = std::upper_bound(lo, std::end(table), u, [&](uint8_t v, std::string_view s) { return v < key(s); });
    // When no entry has the character, both pointers are equal and the caller's loop does nothing.
    return {lo, hi};
}

// Appends the bare stem first and then, for English, each spelling the stem may have had before
// the suffix was joined to it. The guesses need not be real words: they only matter if another
// word leads to the same string.
void StripSuffix(const std::string& e, std::string_view x, bool english, std::vector<std::string>& work) {
    // At least 3 characters must remain: "used" keeps its "ed" because 2 + 2 is not below 4. This
    // also guarantees that s and s2 below are not empty when their last characters are read.
    if (!(x.size() + 2 < e.size()) || !EndsWith(e, x)) return;
    const std::string s = e.substr(0, e.size() - x.size());
    work.push_back(s);
    if (!english) return;
    const char c = s.back();
    const std::string s2 = s.substr(0, s.size() - 1);
    // These repairs undo changes that a suffix starting with a vowel causes in the stem.
    if (IsVowel(x.front())) {
        // A doubled consonant is reduced, "stopped" giving "stopp" and then "stop"; a k added
        // after c is dropped, "panicked" giving "panick" and then "panic".
        if ((IsConsonant(c) && c == s2.back()) || (s2.back() == 'c' && c == 'k')) work.push_back(s2);
        // "cities" without "es" is "citi", which becomes "city".
        if (c == 'i') work.push_back(s2 + "y");
        // The dropped letter cannot be told from the stem, so both are tried: "making" gives
        // "mak", then "make" and "maky".
        if (IsConsonant(c)) {
            work.push_back(s + "e");
            work.push_back(s + "y");
        }
        // Here the suffix took an e that belonged to the word: "agreed" leaves "agre", restored to
        // "agree".
        if (x == "ed" && c == 'e') work.push_back(s + "e");
        // Both spellings are tried: "wolves" leaves "wolv" and gives "wolf" and "wolfe", "knives"
        // leaves "kniv" and gives "knif" and "knife".
        if (x == "es" && c == 'v') {
            work.push_back(s2 + "f");
            work.push_back(s2 + "fe");
        }
    }
    // Outside the vowel branch because these suffixes start with t.
    if (x.starts_with("tion") && c == 'i') work.push_back(s + "sh");  // abolition: abolish
}

// The English repairs of a stem's ending that no suffix covers (cities, happy, poetry, photograph).
void RepairEnding(const std::string& e, std::vector<std::string>& work) {
    const size_t n = e.size();
    if (n > 4 && EndsWith(e, "y") && IsConsonant(e[n - 2])) {
        work.push_back(e.substr(0, n - 1));
        work.push_back(e.substr(0, n - 1) + "e");
    }
    if (n > 5 && EndsWith(e, "ie") && IsConsonant(e[n - 3])) {
        const std::string s = e.substr(0, n - 2);
        work.push_back(s);
        work.push_back(s + "e");
        work.push_back(s + "y");
    }
    if (n > 6) {
        if (EndsWith(e, "ies") && IsConsonant(e[n - 4])) {
            const std::string s = e.substr(0, n - 3);
            work.push_back(s);
            work.push_back(s + "e");
            work.push_back(s + "y");
        }
        // Only "ry" is cut and the t stays: "chemistry" gives "chemist".
        if (EndsWith(e, "try")) work.push_back(e.substr(0, n - 2));
        // Each "ph" becomes "f", so "photograph" gives "fotograf" and can meet a spelling with f.
        // The extra step of i skips the h.
        if (e.find("ph") != std::string::npos) {
            std::string f;
            for (size_t i = 0; i < n; ++i) {
                if (e[i] == 'p' && i + 1 < n && e[i + 1] == 'h') {
                    f += 'f';
                    ++i;
                } else {
                    f += e[i];
                }
            }
            work.push_back(f);
        }
    }
    // The plural of the "try" case: "chemistries" loses "ries" and also gives "chemist".
    if (n > 8 && EndsWith(e, "tries")) work.push_back(e.substr(0, n - 4));
}

// More than margin characters must stand before the ending. With margin 0 "women" gives "woman",
// while "men" alone is left as it is. Results go straight to list, not to the work list, so no
// suffix is stripped from them.
void AppendSwaps(const std::string& s, size_t margin, int32_t tag, TTaggedWords& list) {
    for (const TSwap& swap : kEnglishSwaps)
        if (s.size() > swap.from.size() + margin && EndsWith(s, swap.from))
            list.emplace_back(s.substr(0, s.size() - swap.from.size()) + std::string(swap.to), tag);
}

// A scan over the whole index, because WordsEqual decides what matches, not the container's own
// key lookup. The cost is paid for each form longer than 3 characters that GenerateWordForms
// filters.
bool InIndex(const std::string& word, const TOverusedWords_LangData& data, const TWordIndex& index) {
    for (const auto& e : index)
        if (data.WordsEqual(e.first, word)) return true;
    return false;
}

bool Contains(const std::vector<std::string>& list, const std::string& word, const TOverusedWords_LangData& data) {
    for (const auto& w : list)
        if (data.WordsEqual(w, word)) return true;
    return false;
}

// Takes the user's groups first, then the built-in inflected groups, and falls back on the rules
// only when the built-in groups add nothing. The word goes in last without a check, so a form that
// was followed recursively stands in list twice; callers must accept duplicates.
void CollectRelated(const std::string& word, const TOverusedWords_LangData& data, std::vector<std::string>& list,
                    int depth) {
    TTaggedWords forms;
    data.AddWordGroup(word, 0, forms, data.userGroupIndex, data.userGroups);
    // Marks the border in forms: entries below it came from user groups, and only those are
    // followed further.
    const size_t fromUser = forms.size();
    data.AddWordGroup(word, 0, forms, data.inflectedIndex, data.inflectedGroups);
    if (forms.size() == fromUser) GenerateWordForms(word, data.language, 0, forms, &data);
    // The form is put in list before the recursion, which is what stops two groups that name each
    // other from looping. The reference passed down points into this call's own forms, so it stays
    // valid while list grows.
    for (size_t i = forms.size(); i-- > 0;) {
        const std::string& form = forms[i].first;
        if (data.WordsEqual(form, word) || Contains(list, form, data)) continue;
        list.push_back(form);
        if (i < fromUser && depth < kMaxRelatedDepth) CollectRelated(form, data, list, depth + 1);
    }
    list.push_back(word);
}

// The answers per language, keyed "a/b" case-sensitively.
std::map<int32_t, std::map<std::string, bool>>& FormAnswers() {
    // The key keeps the order of the pair, so "walk/walked" and "walked/walk" are separate
    // entries. The outer key is the primary language, the low 10 bits: 0x0409 and 0x0809 both use
    // entry 0x009.
    static std::map<int32_t, std::map<std::string, bool>> answers;
    return answers;
}

// A word's related forms, lowered and sorted, per language: a search compares each word with its next
// neighbours, so one word's forms are asked for many times.
struct TFormLists {
    size_t groups = 0;  // the groups' sizes the lists were made with: other groups make them stale
    // References to the stored lists survive later insertions, a property of unordered_map that
    // AreWordForms needs while it holds two of them.
    std::unordered_map<std::string, std::vector<std::string>> forms;
};

std::map<int32_t, TFormLists>& FormLists() {
    static std::map<int32_t, TFormLists> lists;
    return lists;
}

// The returned reference points into the cache and lasts until the language's lists are cleared,
// here or by ForgetWordForms.
const std::vector<std::string>& SortedRelatedForms(const std::string& word, int32_t language,
                                                   const TOverusedWords_LangData& data) {
    TFormLists& cached = FormLists()[language & 0x3FF];
    // Both sizes are packed into one number: 3 user entries and 5000 inflected ones give 3 *
    // 1048576 + 5000 = 3150728. Only sizes are seen, so an edit that leaves both unchanged needs
    // ForgetWordForms.
    const size_t groups = (data.userGroupIndex.size() << 20) ^ data.inflectedIndex.size();
    if (cached.groups != groups) {
        cached.forms.clear();
        cached.groups = groups;
    }
    auto& lists = cached.forms;
    if (const auto it = lists.find(word); it != lists.end()) return it->second;
    std::vector<std::string> forms;
    CollectRelatedForms(word, data, forms);
    TCompareLocaleScope locale(static_cast<LCID32>(language));
    // Lowering has to come before the sort, since it can change the order that binary_search in
    // AreWordForms depends on.
    for (auto& f : forms) f = LocaleLowerCase(f);
    std::sort(forms.begin(), forms.end());
    return lists.emplace(word, std::move(forms)).first->second;
}

}  // namespace

// The earlier value is saved and put back, so when scopes are nested the end of the inner one does
// not switch prefixes on for the outer one.
TWordFormPrefixesOff::TWordFormPrefixesOff() : previous_(gPrefixesOff) {
    gPrefixesOff = true;
}
TWordFormPrefixesOff::~TWordFormPrefixesOff() {
    gPrefixesOff = previous_;
}

// Seeds the work list with the word and its prefix-free variants, strips suffixes from those seeds
// once, then filters what was added. Languages other than English and French get at most the
// lowered word itself. The result may hold duplicates.
void GenerateWordForms(const std::string& word, int32_t language, int32_t tag, TTaggedWords& list,
                       const TOverusedWords_LangData* data) {
    if (word.empty()) return;
    const auto primary = static_cast<LCID32>(language & 0x3FF);
    const bool english = primary == kPrimaryEnglish;
    std::string w;
    {
        TCompareLocaleScope locale(static_cast<LCID32>(language));
        w = LocaleLowerCase(word);
    }
    // Entries the caller already had in list lie before this index and are left alone by the
    // filter at the end.
    const size_t start = list.size();
    list.emplace_back(w, tag);
    std::vector<std::string> work{w};
    // Without its e, "examine" gives "examin", the same stem that "examination" leaves when
    // "ation" is stripped.
    if (english && w.size() > 6 && w.back() == 'e') work.push_back(w.substr(0, w.size() - 1));
    if (english && !gPrefixesOff) {
        const auto [first, last] = BlockOf(kEnglishPrefixes, w.front(), true);
        // Each matching prefix is tried on the full word, not just the longest: "international"
        // gives "ternational" through "in" and "national" through "inter". Prefixes are not
        // removed from the results again.
        for (const auto* p = first; p != last; ++p) {
            // At least 4 characters must remain, so "undone" gives "done" but "redo" is not cut.
            if (!(p->size() + 3 < w.size()) || !w.starts_with(*p)) continue;
            const std::string s = w.substr(p->size());
            work.push_back(s);
            if (s.size() > 6 && s.back() == 'e') work.push_back(s.substr(0, s.size() - 1));
            AppendSwaps(s, 2, tag, list);
        }
    }
    if (english || primary == kPrimaryFrench) {
        // Counts down from the size at the start, so stems appended during the loop are not
        // visited. That keeps it to one round of stripping and makes it end.
        for (size_t i = work.size(); i-- > 0;) {
            const std::string e = work[i];  // copied: the work list grows below
            const auto [first, last] =
                english ? BlockOf(kEnglishSuffixes, e.back(), false) : BlockOf(kFrenchSuffixes, e.back(), false);
            for (const auto* x = first; x != last; ++x) StripSuffix(e, *x, english, work);
            if (english) RepairEnding(e, work);
        }
    }
    // Starts at 1 because work[0] is the lowered word, which is already in list.
    for (size_t i = 1; i < work.size(); ++i) list.emplace_back(work[i], tag);
    if (english) AppendSwaps(w, 0, tag, list);
    // Runs backwards so that an erase does not shift entries still to be checked. The word itself
    // is filtered too: a word of 3 characters may add nothing at all.
    for (size_t i = list.size(); i-- > start;) {
        if (list[i].first.size() <= 3 || (data && InIndex(list[i].first, *data, data->inflectedIndex)))
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        else
            list[i].second = tag;
    }
}

void CollectRelatedForms(const std::string& word, const TOverusedWords_LangData& data, std::vector<std::string>& list) {
    CollectRelated(word, data, list, 0);
}

// Two words are related when their lists share at least one form; neither has to contain the other
// word. "walking" and "walked" can meet in "walk".
bool AreWordForms(const std::string& a, const std::string& b, int32_t language, const TOverusedWords_LangData& data) {
    auto& answers = FormAnswers()[language & 0x3FF];
    const std::string key = a + "/" + b;
    if (const auto it = answers.find(key); it != answers.end()) return it->second;
    // A shared group makes the pair a candidate at once. Otherwise the case classes of the
    // dictionary spellings must agree, which spares the costlier lists for pairs that differ;
    // without a spellchecker the lists decide alone.
    bool candidates = data.InSameGroup(a, b, data.inflectedIndex) || data.InSameGroup(a, b, data.userGroupIndex);
    if (!candidates) {
        TSpellchecker* speller = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
        candidates = !speller ||
                     CaseClass(speller->GetDictionaryCase(a), language) == CaseClass(speller->GetDictionaryCase(b), language);
    }
    bool answer = false;
    if (candidates) {
        // formsA is still held while the second call may insert. That works because both calls use
        // the same language and data, so the second finds the group sizes unchanged and does not
        // clear the lists.
        const std::vector<std::string>& formsA = SortedRelatedForms(a, language, data);
        const std::vector<std::string>& formsB = SortedRelatedForms(b, language, data);
        for (const auto& f : formsB)
            if (!f.empty() && std::binary_search(formsA.begin(), formsA.end(), f)) {
                answer = true;
                break;
            }
    }
    // Negative answers are stored as well, so an unrelated pair is not worked out again.
    answers[key] = answer;
    return answer;
}

// Both caches must go together: a kept answer would be returned before the new lists were ever
// consulted.
void ForgetWordForms(int32_t language) {
    FormAnswers().erase(language & 0x3FF);
    FormLists().erase(language & 0x3FF);
}

// Tells only whether an answer is stored, not what it is. It uses find, so asking does not create
// an entry for the language.
bool WordFormsCached(const std::string& a, const std::string& b, int32_t language) {
    const auto it = FormAnswers().find(language & 0x3FF);
    return it != FormAnswers().end() && it->second.count(a + "/" + b) != 0;
}

// A part is a run of letters; "Jean-Paul" and "O'Neill" are capitalised, "McDonald" and "iPhone" are mixed.
int CaseClass(const std::string& word, int32_t language) {
    TCompareLocaleScope locale(static_cast<LCID32>(language));
    if (HasNoUpperCase(word)) return 0;
    // Must come before the loop, which would return 2 for a word all in capitals at its second
    // letter.
    if (HasNoLowerCase(word)) return 3;
    bool partStart = true;
    for (char c : word) {
        const bool upper = IsUpperCaseChar(c), lower = IsLowerCaseChar(c);
        if (!upper && !lower) {
            partStart = true;
            continue;
        }
        // In "McDonald" the D follows a letter of the same part, so the result is 2; in
        // "Jean-Paul" the hyphen has started a new part before the P. "USA-wide" is mixed too,
        // because of its S.
        if (upper && !partStart) return 2;
        partStart = false;
    }
    return 1;
}
