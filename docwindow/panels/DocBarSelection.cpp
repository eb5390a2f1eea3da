// Shift extends from the active document, as a list box extends from its anchor; Ctrl takes the active document
// in first so that the first Ctrl click already selects two documents.
#include "docwindow/panels/DocBarSelection.h"

#include <algorithm>

namespace {

int32_t IndexIn(const std::vector<TDoc*>& docs, const TDoc* doc) {
    const auto it = std::find(docs.begin(), docs.end(), doc);
    return it == docs.end() ? -1 : static_cast<int32_t>(it - docs.begin());
}

void Join(std::vector<TDoc*>& selected, TDoc* doc) {
    if (doc && IndexIn(selected, doc) < 0) selected.push_back(doc);
}

}  // namespace

void SelectDocsByClick(std::vector<TDoc*>& selected, const std::vector<TDoc*>& docs, TDoc* active, TDoc* clicked,
                       TDocBarClick click) {
    if (click == dbcPlain || !clicked) return;
    if (click == dbcShift) {
        int32_t a = IndexIn(docs, active), b = IndexIn(docs, clicked);
        if (a < 0) a = b;
        if (b < 0) return;
        for (int32_t i = std::min(a, b); i <= std::max(a, b); ++i) Join(selected, docs[static_cast<size_t>(i)]);
    } else {
        if (selected.empty()) Join(selected, active);
        const int32_t at = IndexIn(selected, clicked);
        if (at >= 0)
            selected.erase(selected.begin() + at);
        else
            selected.push_back(clicked);
    }
    if (selected.size() == 1) selected.clear();
}

bool ReorderDocs(std::vector<TDoc*>& docs, int32_t from, int32_t to) {
    const int32_t count = static_cast<int32_t>(docs.size());
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1) return false;
    TDoc* moved = docs[static_cast<size_t>(from)];
    docs.erase(docs.begin() + from);
    if (to > from) --to;
    docs.insert(docs.begin() + to, moved);
    return true;
}
