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

}  // namespace

void MatchWordInstances(TDoc& doc, int32_t par, const std::wstring& pattern,
                        std::vector<std::pair<int32_t, int32_t>>& found) {
    TPattern compiled;
    std::wstring error;
    if (!CompileFindWhat(pattern, {}, compiled, error)) return;
    const TFindOptions options{.exactMatch = (Options().optionFlags & kExactInstancesFlag) != 0};
    TFindEngine engine(compiled, options);
    TDocFindSubject subject(doc);
    TFindWalk walk;
    walk.firstPar = walk.lastPar = par;
    walk.scan = {par, 0};
    const int32_t markAt = doc.GetParLength(par) - 1;
    for (;;) {
        const TFindResult r = engine.Search(subject, walk);
        if (!r.found || r.targetStart.par != par || r.targetEnd.par != par || r.targetEnd.chr > markAt) break;
        found.emplace_back(r.targetStart.chr, r.targetEnd.chr);
        walk.scan = r.targetEnd;
    }
}

void InstallWordInstanceMatching() {
    Install<TSelInstancesServices>({MatchWordInstances});
}

void RemoveWordInstanceMatching() {
    Install<TSelInstancesServices>({});
}
