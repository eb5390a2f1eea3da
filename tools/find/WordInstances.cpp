// The highlighted-word instances through the find engine: the paragraph alone is the scope, "Exact match" only
// when the editing option asks for it, no other option and no format.
#include "tools/find/WordInstances.h"

#include "document/Doc.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "layout/view/SelInstances.h"
#include "tools/find/DocFindSubject.h"

namespace {

constexpr uint32_t kExactInstancesFlag = 0x20000;  // in the "Edit" flags word

bool IsApostropheLike(wchar_t c) {
    return c == L'\'' || c == 0x2018 || c == 0x2019 || c == 0x02BC;
}

// The search runs paragraph by paragraph over the view with one word: it is compiled once, not per paragraph.
struct TCompiledWord {
    std::wstring pattern;
    bool filled = false;
    bool valid = false;
    TPattern compiled;
};

TCompiledWord& CompiledWord(const std::wstring& pattern) {
    static TCompiledWord last;
    if (!last.filled || last.pattern != pattern) {
        last.filled = true;
        last.pattern = pattern;
        last.compiled = TPattern{};
        std::wstring error;
        last.valid = CompileFindWhat(pattern, {}, last.compiled, error);
    }
    return last;
}

}  // namespace

void MatchWordInstances(TDoc& doc, int32_t par, const std::wstring& pattern,
                        std::vector<std::pair<int32_t, int32_t>>& found) {
    TCompiledWord& word = CompiledWord(pattern);
    if (!word.valid) return;
    const TFindOptions options{.exactMatch = (Options().optionFlags & kExactInstancesFlag) != 0};
    TFindEngine engine(word.compiled, options);
    TDocFindSubject subject(doc);
    TFindWalk walk;
    walk.firstPar = walk.lastPar = par;
    walk.scan = {par, 0};
    const int32_t markAt = doc.GetParLength(par) - 1;
    // A match counts only standing at word bounds where the word itself begins or ends with a word character;
    // apostrophes separate here, so «cat» counts in «cat's».
    const std::wstring_view text = subject.ParText(par);
    auto separates = [&](int32_t chr) {
        if (chr < 0 || chr >= markAt) return true;
        const wchar_t c = text[static_cast<size_t>(chr)];
        return IsApostropheLike(c) || subject.IsWordBreak(par, chr);
    };
    for (;;) {
        const TFindResult r = engine.Search(subject, walk);
        if (!r.found || r.targetStart.par != par || r.targetEnd.par != par || r.targetEnd.chr > markAt) break;
        // The match holds the word's own first and last characters.
        const bool wordFirst = !separates(r.targetStart.chr), wordLast = !separates(r.targetEnd.chr - 1);
        const bool counted =
            (!wordFirst || separates(r.targetStart.chr - 1)) && (!wordLast || separates(r.targetEnd.chr));
        if (counted) found.emplace_back(r.targetStart.chr, r.targetEnd.chr);
        // A match that is part of a longer word may hide an instance overlapping it: the next try is one further.
        walk.scan = counted ? r.targetEnd : TFindPos{par, r.targetStart.chr + 1};
    }
}

void InstallWordInstanceMatching() {
    Install<TSelInstancesServices>({MatchWordInstances});
}

void RemoveWordInstanceMatching() {
    Install<TSelInstancesServices>({});
}
