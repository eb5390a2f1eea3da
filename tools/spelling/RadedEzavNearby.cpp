/*
 * Scores completion candidates by their use in the document's text: 3 points for an occurrence as
 * a word, 1 for an occurrence as a phrase. ScoreNearbyText does this directly on one text.
 * TRadedEzavNearbyUse avoids rescanning the document by keeping word counts per paragraph and
 * their running totals. Its Score first brings the paragraph list up to date, then reads further
 * paragraphs while time lasts, and answers words from the totals. The caret's paragraph and those
 * that may hold a candidate phrase are taken out of the totals and scored from their text, because
 * counts alone cannot show which words stand side by side.
 */
#include "tools/spelling/RadedEzavNearby.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/RadedEzav.h"

// The apostrophe test comes before the table, so apostrophesJoin decides for these characters
// whatever WordSeparators holds for them.
bool RadedEzavSeparator(char ch, bool apostrophesJoin) {
    const auto c = static_cast<uint8_t>(ch);
    if (std::find(std::begin(kApostropheChars), std::end(kApostropheChars), c) != std::end(kApostropheChars))
        return !apostrophesJoin;
    return WordSeparators[c] != 0;
}

std::string RadedEzavParagraphText(TDoc& doc, int32_t par, uint32_t codePage) {
    std::wstring w;
    doc.GetParTextW(par, w);
    std::string bytes = WideToCodePage(w, codePage);
    // Paragraph offsets and byte offsets must agree. When the conversion gives another length, the
    // text is replaced by as many blanks.
    if (bytes.size() != w.size()) bytes.assign(w.size(), ' ');
    return NormalizeApostrophes(std::move(bytes));
}

namespace {

// A hyphen counts as part of the word even where the table calls it a separator, so "well-known"
// is one word.
bool NearbyWordChar(char ch, bool apostrophesJoin) {
    return !RadedEzavSeparator(ch, apostrophesJoin) || ch == '-';
}

}  // namespace

// Adds to the scores already there, so scores needs an entry for each candidate. With the
// candidates "good" and "good morning", the text "good morning" gives "good" 3 points, then the
// phrase 1 point and takes the 3 back, leaving 0 and 1.
void ScoreNearbyText(std::string_view text, bool apostrophesJoin, const std::vector<std::string_view>& candidates,
                     std::vector<int64_t>& scores) {
    // Returns the first equal candidate's score, so a later duplicate gets nothing. The length
    // test comes first and spares most of the locale comparisons.
    auto find = [&](std::string_view t) -> int64_t* {
        for (size_t k = 0; k < candidates.size(); ++k)
            if (candidates[k].size() == t.size() && CompareTextLoc(candidates[k], t) == 0) return &scores[k];
        return nullptr;
    };
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (!NearbyWordChar(text[i], apostrophesJoin)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && NearbyWordChar(text[end], apostrophesJoin)) ++end;
        int64_t* single = find(text.substr(i, end - i));
        if (single) *single += 3;
        size_t joined = end;
        // Lengthens the phrase word by word from the same start, across single spaces only.
        while (joined < n && text[joined] == ' ') {
            size_t next = joined + 1;
            while (next < n && NearbyWordChar(text[next], apostrophesJoin)) ++next;
            // An empty next word, as after a double space or before punctuation, ends the phrase,
            // and so does a length beyond the limit, counted from the first word's start.
            if (next == joined + 1 || next - i > static_cast<size_t>(kRadedEzavNearbyPhrase)) break;
            if (int64_t* phrase = find(text.substr(i, next - i))) {
                *phrase += 1;
                // The word's 3 points are taken back once, however many longer phrases match from
                // the same start.
                if (single) {
                    *single -= 3;
                    single = nullptr;
                }
            }
            joined = next;
        }
        // Goes on after the first word, not after the phrase, so that the following words are also
        // tried as starts.
        i = end;
    }
}

namespace {

struct TKeyCount {
    uint32_t key;
    uint32_t count;
};

// One paragraph's words, each a folded text's key with its count, sorted by key.
struct TParWords {
    const TPar* par = nullptr;  // compared, never followed: the paragraph may be gone
    uint64_t serial = 0;
    bool read = false;
    bool apostrophe = false;  // joining apostrophes gives other words, kept in `joined`
    // `joined` stays empty when the paragraph has no apostrophe, since both ways of splitting then
    // give the same words.
    std::vector<TKeyCount> apart, joined;

    const std::vector<TKeyCount>& Words(bool apostrophesJoin) const {
        return apostrophesJoin && apostrophe ? joined : apart;
    }
};

// Needs the list sorted by key, as Tokenise leaves it; an absent key counts 0.
uint32_t CountOf(const std::vector<TKeyCount>& words, uint32_t key) {
    const auto at = std::lower_bound(words.begin(), words.end(), key,
                                     [](const TKeyCount& w, uint32_t k) { return w.key < k; });
    return at != words.end() && at->key == key ? at->count : 0;
}

// Keys are dealt upwards from 0, so this value stands for a word not in the table.
constexpr uint32_t kNoKey = 0xFFFFFFFF;

}  // namespace

// Two rules hold between calls: `totals` is the sum of the counts of the paragraphs marked read,
// and `unread` is the number of the others in `pars`. A change to a paragraph's words or its read
// mark must keep both in step.
struct TRadedEzavNearbyUse::TState {
    const TDoc* doc = nullptr;
    uint32_t codePage = 0;
    LCID32 locale = 0;
    uint8_t fold[256] = {};
    std::vector<TParWords> pars;  // by paragraph index
    int32_t unread = 0;
    // Folded text to key. Words no longer in the text keep their key, with totals of 0, until
    // Reset.
    std::unordered_map<std::string, uint32_t> keys;
    std::vector<int64_t> totals[2];  // by key, over the paragraphs read: apostrophes apart, joined
    std::string scratch;
    std::vector<uint32_t> found;
    int32_t readLastTime = 0;

    void Reset(const TDoc* d, uint32_t cp, LCID32 lcid) {
        doc = d;
        codePage = cp;
        locale = lcid;
        pars.clear();
        unread = 0;
        keys.clear();
        totals[0].clear();
        totals[1].clear();
    }

    // The result points into `scratch` and holds only until the next Fold.
    std::string_view Fold(std::string_view text) {
        scratch.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            scratch[i] = static_cast<char>(fold[static_cast<uint8_t>(text[i])]);
        return scratch;
    }

    // Looks up without adding, so candidates that do not occur in the text do not enlarge the
    // table.
    uint32_t KeyOf(std::string_view text) {
        const auto at = keys.find(std::string(Fold(text)));
        return at == keys.end() ? kNoKey : at->second;
    }

    uint32_t AddKey(std::string_view text) {
        Fold(text);
        const auto [at, added] = keys.try_emplace(scratch, static_cast<uint32_t>(keys.size()));
        // A key is also the index into both totals, so they grow together with the table.
        if (added) {
            totals[0].push_back(0);
            totals[1].push_back(0);
        }
        return at->second;
    }

    void Tokenise(std::string_view text, bool apostrophesJoin, std::vector<TKeyCount>& out) {
        found.clear();
        const size_t n = text.size();
        for (size_t i = 0; i < n;) {
            if (!NearbyWordChar(text[i], apostrophesJoin)) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && NearbyWordChar(text[end], apostrophesJoin)) ++end;
            found.push_back(AddKey(text.substr(i, end - i)));
            i = end;
        }
        // Sorting brings equal keys together for counting and gives the order CountOf needs: 4, 2,
        // 4 becomes key 2 once and key 4 twice.
        std::sort(found.begin(), found.end());
        out.clear();
        for (const uint32_t key : found) {
            if (!out.empty() && out.back().key == key) ++out.back().count;
            else out.push_back({key, 1});
        }
    }

    // Adds a paragraph's counts to the totals with sign 1 and removes them with -1. Without an
    // apostrophe, the one list serves both sides.
    void Count(const TParWords& w, int64_t sign) {
        for (const TKeyCount& k : w.apart) {
            totals[0][k.key] += sign * k.count;
            if (!w.apostrophe) totals[1][k.key] += sign * k.count;
        }
        if (w.apostrophe)
            for (const TKeyCount& k : w.joined) totals[1][k.key] += sign * k.count;
    }

    // The counts must leave the totals before the lists are cleared, or they could no longer be
    // subtracted.
    void Forget(TParWords& w) {
        if (w.read) {
            Count(w, -1);
            ++unread;
        }
        w.read = false;
        w.apart.clear();
        w.joined.clear();
    }

    // Only for a paragraph not marked read; otherwise its words would be counted twice and
    // `unread` would fall too far.
    void Read(TDoc& d, int32_t index, TParWords& w) {
        const std::string text = RadedEzavParagraphText(d, index, codePage);
        const TPar* par = d.GetPar(index);
        w.par = par;
        w.serial = par->ContentSerial;
        Tokenise(text, false, w.apart);
        w.apostrophe = text.find('\'') != std::string::npos;
        if (w.apostrophe) Tokenise(text, true, w.joined);
        w.read = true;
        --unread;
        Count(w, 1);
    }

    // The list follows the document's paragraphs: moved ones keep their words, changed ones lose them.
    void Follow(TDoc& d) {
        const int32_t n = d.GetParCount();
        bool aligned = static_cast<int32_t>(pars.size()) == n;
        for (int32_t i = 0; aligned && i < n; ++i) aligned = pars[static_cast<size_t>(i)].par == d.GetPar(i);
        if (!aligned) {
            // Paragraphs are found again by address, so inserting or moving some does not cost the
            // words of the rest.
            std::unordered_map<const TPar*, size_t> was;
            for (size_t i = 0; i < pars.size(); ++i) was.emplace(pars[i].par, i);
            std::vector<TParWords> now(static_cast<size_t>(n));
            std::vector<bool> kept(pars.size(), false);
            int32_t missing = 0;
            for (int32_t i = 0; i < n; ++i) {
                const TPar* p = d.GetPar(i);
                const auto at = was.find(p);
                TParWords& w = now[static_cast<size_t>(i)];
                // An entry is handed over once, as its lists are moved out.
                if (at != was.end() && !kept[at->second]) {
                    kept[at->second] = true;
                    w = std::move(pars[at->second]);
                    if (!w.read) ++missing;
                } else {
                    w.par = p;
                    ++missing;
                }
            }
            // Paragraphs that left the document take their counts out of the totals before the old
            // list is dropped.
            for (size_t i = 0; i < pars.size(); ++i)
                if (!kept[i] && pars[i].read) Count(pars[i], -1);
            pars = std::move(now);
            unread = missing;
        }
        for (int32_t i = 0; i < n; ++i) {
            TParWords& w = pars[static_cast<size_t>(i)];
            if (!w.read) continue;
            const TPar* p = d.GetPar(i);
            // The same address does not prove the same content, so the serial noted at reading
            // must still match.
            if (!(p->Flags & pfNormalized) || p->ContentSerial != w.serial) Forget(w);
        }
    }
};

TRadedEzavNearbyUse::TRadedEzavNearbyUse() : state_(std::make_unique<TState>()) {}
// Defined here because destroying the state needs the complete TState.
TRadedEzavNearbyUse::~TRadedEzavNearbyUse() = default;

int32_t TRadedEzavNearbyUse::RememberedParagraphs() const {
    return static_cast<int32_t>(std::count_if(state_->pars.begin(), state_->pars.end(),
                                              [](const TParWords& w) { return w.read; }));
}

int32_t TRadedEzavNearbyUse::ParagraphsReadLastTime() const {
    return state_->readLastTime;
}

// Returns false with the scores untouched when the locale gives no byte folding table. Paragraphs
// not reached within the budget add nothing this time and are left for later calls.
bool TRadedEzavNearbyUse::Score(const TNearbyQuestion& q, const std::vector<std::string_view>& candidates,
                                std::vector<int64_t>& scores) {
    TState& s = *state_;
    const auto begin = std::chrono::steady_clock::now();
    const auto deadline = begin + std::chrono::milliseconds(q.budgetMs);
    const LCID32 locale = CompareLocale();
    // Keys depend on the code page and the folding, so a change of either, or of the document,
    // discards everything remembered.
    if (s.doc != q.doc || s.codePage != q.codePage || s.locale != locale) {
        s.Reset(q.doc, q.codePage, locale);
        // Folding byte by byte stands for the locale's comparison ignoring case only in a one-byte code page.
        if (!LocaleLowerCaseByteTable(s.fold)) {
            // With no document noted, the next call starts afresh instead of using an unfilled
            // table.
            s.doc = nullptr;
            return false;
        }
    }
    TDoc& doc = *q.doc;
    // Must come before `pars` is indexed: it gives the list one entry per paragraph of the
    // document.
    s.Follow(doc);

    // Paragraphs not read yet, nearest the caret first, as long as the budget lasts.
    s.readLastTime = 0;
    const int32_t n = doc.GetParCount();
    if (s.unread > 0 && n > 0) {
        const int32_t caret = std::clamp(q.caretPar, 0, n - 1);
        auto read = [&](int32_t at) {
            TParWords& w = s.pars[static_cast<size_t>(at)];
            if (w.read) return false;
            s.Read(doc, at, w);
            ++s.readLastTime;
            return true;
        };
        // The caret's paragraph is read whatever the budget; the clock is looked at after each
        // actual reading.
        bool more = !read(caret) || std::chrono::steady_clock::now() < deadline;
        int32_t up = caret - 1, down = caret + 1;
        for (bool upward = true; more && s.unread > 0 && (up >= 0 || down < n); upward = !upward) {
            // Alternates between the sides until one runs out, then stays on the other: with 5
            // paragraphs and the caret in 1, the order is 1, 0, 2, 3, 4.
            const int32_t at = (upward && up >= 0) || down >= n ? up-- : down++;
            if (read(at)) more = std::chrono::steady_clock::now() < deadline;
        }
    }

    // Which candidates are words and which phrases; a phrase can match only where its first word stands.
    const int side = q.apostrophesJoin ? 1 : 0;
    std::vector<uint32_t> wordKey(candidates.size(), kNoKey), phraseKeys;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const std::string_view c = candidates[k];
        const size_t space = c.find(' ');
        const bool word = std::all_of(c.begin(), c.end(), [&](char ch) { return NearbyWordChar(ch, q.apostrophesJoin); });
        if (word) {
            if (!c.empty()) wordKey[k] = s.KeyOf(c);
        } else if (space != std::string_view::npos && space > 0 &&
                   std::all_of(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(space),
                               [&](char ch) { return NearbyWordChar(ch, q.apostrophesJoin); })) {
            const uint32_t key = s.KeyOf(c.substr(0, space));
            // A first word without a key stands in no paragraph read, so the phrase needs no
            // rereading.
            if (key != kNoKey) phraseKeys.push_back(key);
        }
    }
    // Paragraphs holding a phrase's first word are scored in full from their text.
    std::vector<int32_t> reread;
    if (!phraseKeys.empty()) {
        for (int32_t i = 0; i < n; ++i) {
            const TParWords& w = s.pars[static_cast<size_t>(i)];
            // The caret's paragraph is left out here because it is scored from q.caretText below.
            if (i == q.caretPar || !w.read) continue;
            const auto& words = w.Words(q.apostrophesJoin);
            if (std::any_of(phraseKeys.begin(), phraseKeys.end(), [&](uint32_t key) { return CountOf(words, key) > 0; }))
                reread.push_back(i);
        }
    }
    const TParWords* caret = q.caretPar >= 0 && q.caretPar < n ? &s.pars[static_cast<size_t>(q.caretPar)] : nullptr;
    std::vector<uint32_t> claimed;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const uint32_t key = wordKey[k];
        // A word goes to the first candidate equal to it.
        if (key == kNoKey || std::find(claimed.begin(), claimed.end(), key) != claimed.end()) continue;
        claimed.push_back(key);
        // What remains is the count outside the texts scored directly: 7 in all, less 2 in the
        // caret's paragraph and 1 in a reread one, leaves 4 and adds 12.
        int64_t count = s.totals[side][key];
        if (caret && caret->read) count -= CountOf(caret->Words(q.apostrophesJoin), key);
        for (const int32_t i : reread) count -= CountOf(s.pars[static_cast<size_t>(i)].Words(q.apostrophesJoin), key);
        scores[k] += 3 * count;
    }
    // The question's own text stands in for the caret's paragraph, whose remembered counts were
    // subtracted above.
    ScoreNearbyText(q.caretText, q.apostrophesJoin, candidates, scores);
    for (const int32_t i : reread)
        ScoreNearbyText(RadedEzavParagraphText(doc, i, q.codePage), q.apostrophesJoin, candidates, scores);
    return true;
}

// One instance for the whole program, created at the first call. It remembers one document at a
// time.
TRadedEzavNearbyUse& RadedEzavNearbyUse() {
    static TRadedEzavNearbyUse use;
    return use;
}
