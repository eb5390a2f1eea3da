// The document map's list of headings and the rules its clicks, drags and commands follow, kept apart from the
// map's window so that they are checked on plain lists.
#include "docwindow/panels/DocMapItems.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "graphics/DrawUtils.h"

namespace {

TMapHeadingStamp StampOf(const TPar& par) {
    TMapHeadingStamp stamp;
    stamp.serial = par.ContentSerial;
    if (par.ListLabel) stamp.labelSerial = par.ListLabel->ContentSerial;
    stamp.autoList = par.Format.AutoList;
    stamp.listLevel = par.Format.ListLevel;
    return stamp;
}

bool Normalized(const TPar& par) {
    return (par.Flags & pfNormalized) && (!par.ListLabel || (par.ListLabel->Flags & pfNormalized));
}

}  // namespace

TMapHeadingStamp TakeMapHeadingStamp(TPar& par) {
    par.NormalizeContent();
    if (par.ListLabel) par.ListLabel->NormalizeContent();
    return StampOf(par);
}

// Every change of a paragraph's bytes ends in ContentChanged or DropLayout, which clear pfNormalized, and the next
// normalisation takes a new serial: a normalised paragraph with the stamp's serials has not changed since.
bool MapHeadingStampHolds(const TPar& par, const TMapHeadingStamp& stamp) {
    return Normalized(par) && StampOf(par) == stamp;
}

int32_t DocMapIndent() {
    return ScaleToScreenDpi(kDocMapIndent);
}

int32_t DocMapTextMargin() {
    return ScaleToScreenDpi(7);
}

int32_t DocMapTopMargin() {
    return ScaleToScreenDpi(5);
}

int32_t DocMapBoxSize() {
    return ScaleToScreenDpi(9) | 1;
}

const wchar_t* const kDocMapNoHeadings = L"<No heading in document>";
const wchar_t* const kDocMapTextless = L"_textless heading_";

int32_t TDocMapItems::FindHeadingOfPar(int32_t parIndex, int32_t maxLevel) const {
    int32_t found = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        const TDocMapItem& item = items[static_cast<size_t>(i)];
        if (item.ParIndex > parIndex) break;
        if (item.Level <= maxLevel) found = i;
    }
    if (found < 0 && !items.empty() && items.front().Level <= maxLevel) return 0;
    return found;
}

int32_t TDocMapItems::IndexOfPar(const TPar* par) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (items[static_cast<size_t>(i)].Par == par) return i;
    return -1;
}

int32_t TDocMapItems::CountMarked() const {
    return static_cast<int32_t>(std::count_if(items.begin(), items.end(), [](const TDocMapItem& i) { return i.Marked; }));
}

void TDocMapItems::ClearMarks() {
    for (TDocMapItem& item : items) item.Marked = false;
}

std::wstring DocMapItemText(const std::wstring& label, const std::wstring& text) {
    std::wstring shown = label + text;
    while (!shown.empty() && shown.back() < L' ') shown.pop_back();
    if (shown.find_first_not_of(L' ') == std::wstring::npos) return kDocMapTextless;
    if (shown.size() > static_cast<size_t>(kDocMapTextLimit)) {
        shown.resize(kDocMapTextLimit);
        shown.erase(0, shown.find_first_not_of(L' '));
        shown.erase(shown.find_last_not_of(L' ') + 1);
    }
    return shown;
}

namespace {

// Finds the old item of a paragraph. Lists mostly keep their order, so the item after the last one found is tried
// first; the paragraph table is built only when that guess fails.
class THeadingMatcher {
public:
    explicit THeadingMatcher(const TDocMapItems& old) : old_(old) {}
    int32_t Find(const TPar* par) {
        if (next_ < old_.items.size() && old_.items[next_].Par == par) return static_cast<int32_t>(next_++);
        if (!indexed_) {
            indexed_ = true;
            byPar_.reserve(old_.items.size());
            for (size_t i = 0; i < old_.items.size(); ++i) byPar_.emplace(old_.items[i].Par, static_cast<int32_t>(i));
        }
        const auto it = byPar_.find(par);
        if (it == byPar_.end()) return -1;
        next_ = static_cast<size_t>(it->second) + 1;
        return it->second;
    }

private:
    const TDocMapItems& old_;
    size_t next_ = 0;
    bool indexed_ = false;
    std::unordered_map<const TPar*, int32_t> byPar_;
};

bool SameBytes(const std::string& raw, const TPar* par) {
    return raw.size() == static_cast<size_t>(par->Content.Length()) &&
           std::equal(raw.begin(), raw.end(), reinterpret_cast<const char*>(par->Content.Data()));
}

}  // namespace

TDocMapItems CollectHeadings(TDoc& doc, const TDocMapItems* previous) {
    TDocMapItems list;
    if (doc.GetParCount() == 0) return list;
    std::optional<THeadingMatcher> matcher;
    if (previous) {
        matcher.emplace(*previous);
        list.WidthFontSize = previous->WidthFontSize;
    }
    const int32_t last = doc.GetStoryLastPar(stMain);
    std::wstring text, label;
    for (int32_t p = doc.GetStoryFirstPar(stMain); p <= last; ++p) {
        TPar* par = doc.GetPar(p);
        const int32_t level = par->Format.OutlineLevel;
        if (level < 0 || level >= kBodyTextLevel) continue;
        TDocMapItem item;
        const int32_t was = matcher ? matcher->Find(par) : -1;
        const TDocMapItem* old = was >= 0 ? &previous->items[static_cast<size_t>(was)] : nullptr;
        const bool held = old && MapHeadingStampHolds(*par, old->Stamp);
        // Normalised before its bytes are compared, as the old item's bytes were.
        item.Stamp = TakeMapHeadingStamp(*par);
        if (held) {
            label = old->Label;
        } else {
            par->GetListLabelText(label);
            if (!label.empty() && label.back() != L' ') label += L' ';
        }
        if (old && old->Label == label && (held || SameBytes(old->RawText, par))) {
            item.Text = old->Text;
            item.RawText = old->RawText;
            item.Width = old->Width;
        } else {
            // The paragraph's text has its list label in front already.
            doc.GetParTextW(p, text);
            item.Text = DocMapItemText(std::wstring(), text);
            item.RawText.assign(reinterpret_cast<const char*>(par->Content.Data()),
                                static_cast<size_t>(par->Content.Length()));
        }
        item.Label = label;
        item.ParIndex = p;
        item.Par = par;
        item.Level = level;
        item.NewLevel = level;
        list.items.push_back(std::move(item));
    }
    return list;
}

namespace {

// The stamp stands for the text: no byte of a heading is read while nothing changed it.
bool HeadingUnchanged(const TDocMapItem& item, const TPar* par, int32_t index) {
    return item.Par == par && item.ParIndex == index && item.Level == par->Format.OutlineLevel &&
           MapHeadingStampHolds(*par, item.Stamp);
}

bool HeadingsUnchanged(TDoc& doc, const TDocMapItems& list) {
    if (doc.GetParCount() == 0) return list.items.empty();
    const int32_t last = doc.GetStoryLastPar(stMain);
    size_t next = 0;
    for (int32_t p = doc.GetStoryFirstPar(stMain); p <= last; ++p) {
        const TPar* par = doc.GetPar(p);
        if (par->Format.OutlineLevel < 0 || par->Format.OutlineLevel >= kBodyTextLevel) continue;
        if (next == list.items.size() || !HeadingUnchanged(list.items[next], par, p)) return false;
        ++next;
    }
    return next == list.items.size();
}

}  // namespace

bool RefreshMapHeadings(TDoc& doc, TDocMapItems& list) {
    if (HeadingsUnchanged(doc, list)) return false;
    TDocMapItems fresh = CollectHeadings(doc, &list);
    if (SameHeadings(fresh, list)) {
        // Same texts under other bytes or stamps (a format change): the new ones recognise the headings from now on.
        for (size_t i = 0; i < fresh.items.size(); ++i) {
            list.items[i].Par = fresh.items[i].Par;
            list.items[i].RawText = std::move(fresh.items[i].RawText);
            list.items[i].Stamp = fresh.items[i].Stamp;
            list.items[i].Label = std::move(fresh.items[i].Label);
        }
        return false;
    }
    TakeOverMapState(fresh, list);
    list = std::move(fresh);
    return true;
}

bool SameHeadings(const TDocMapItems& a, const TDocMapItems& b) {
    if (a.Count() != b.Count()) return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const TDocMapItem& x = a.items[i];
        const TDocMapItem& y = b.items[i];
        if (x.ParIndex != y.ParIndex || x.Level != y.Level || x.Text != y.Text) return false;
    }
    return true;
}

// A renamed heading is a new heading: it does not inherit the old one's collapsed state.
void TakeOverMapState(TDocMapItems& fresh, const TDocMapItems& old) {
    THeadingMatcher matcher(old);
    for (TDocMapItem& item : fresh.items) {
        const int32_t was = matcher.Find(item.Par);
        if (was < 0) continue;
        const TDocMapItem& before = old.items[static_cast<size_t>(was)];
        if (before.RawText != item.RawText) continue;
        item.Collapsed = before.Collapsed;
        item.Marked = before.Marked;
    }
    fresh.HorzPos = old.HorzPos;
    fresh.TopIndex = old.TopIndex;
}

// The current heading cannot hide inside a collapsed ancestor: the walk goes up through the ancestors (each one
// level shallower than the last) and the outermost collapsed one wins.
void RebuildMapRows(TDocMapItems& list, int32_t k, int32_t maxLevel, std::vector<int32_t>& rows) {
    k = std::min(k, list.Count() - 1);
    if (k >= 0 && list.items[static_cast<size_t>(k)].Level > 0) {
        int32_t bound = list.items[static_cast<size_t>(k)].Level - 1;
        for (int32_t i = k - 1; i >= 0; --i) {
            const TDocMapItem& item = list.items[static_cast<size_t>(i)];
            if (item.Level > bound) continue;
            if (item.Collapsed) k = i;
            if (item.Level == 0) break;
            bound = item.Level - 1;
        }
    }
    list.Current = k;
    rows.clear();
    for (int32_t i = 0; i < list.Count();) {
        const TDocMapItem& item = list.items[static_cast<size_t>(i)];
        if (item.Level > maxLevel) {
            ++i;
            continue;
        }
        rows.push_back(i);
        ++i;
        if (item.Collapsed)
            while (i < list.Count() && list.items[static_cast<size_t>(i)].Level > item.Level) ++i;
    }
}

void MarkCurrentHeading(TDocMapItems& list, bool followCaret) {
    if (list.Current < 0) return;
    const int32_t marked = list.CountMarked();
    if (marked > 0 && (!followCaret || marked > 1)) return;
    list.ClearMarks();
    list.items[static_cast<size_t>(list.Current)].Marked = true;
}

int32_t KeepCurrentVisible(const TDocMapItems& list, const std::vector<int32_t>& rows, int32_t pageRows) {
    const int32_t count = static_cast<int32_t>(rows.size());
    int32_t top = list.TopIndex;
    if (list.Current < 0 || count == 0) return std::max(0, top);
    top = std::max(0, std::min(top, count - 1));
    pageRows = std::max(1, pageRows);
    while (top >= 1 && rows[static_cast<size_t>(top)] > list.Current) --top;
    const int32_t lastTop = std::max(0, count - pageRows);
    while (top < lastTop && rows[static_cast<size_t>(std::min(count - 1, top + pageRows - 1))] < list.Current) ++top;
    return top;
}

std::vector<int32_t> SelectedHeadings(const TDocMapItems& list) {
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TDocMapItem& item = list.items[static_cast<size_t>(i)];
        if (!item.Marked) continue;
        selected.push_back(i);
        if (!item.Collapsed) continue;
        while (i + 1 < list.Count() && list.items[static_cast<size_t>(i + 1)].Level > item.Level)
            selected.push_back(++i);
    }
    return selected;
}

bool CanShiftLevels(TDocMapItems& list, int32_t delta, int32_t maxLevel) {
    for (int32_t i : SelectedHeadings(list)) {
        TDocMapItem& item = list.items[static_cast<size_t>(i)];
        item.NewLevel = item.Level + delta;
        if (item.NewLevel < 0 || item.NewLevel > maxLevel) return false;
    }
    return true;
}

std::wstring MapOutlineText(const TDocMapItems& list, const std::vector<int32_t>& rows) {
    if (rows.empty()) return kDocMapNoHeadings;
    std::wstring text;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TDocMapItem& item = list.items[static_cast<size_t>(rows[r])];
        if (r > 0) text += L"\r\n";
        text.append(static_cast<size_t>(item.Level), L'\t');
        text += item.Text;
    }
    return text;
}

int32_t LevelShiftOf(int32_t dx) {
    const int32_t indent = DocMapIndent();
    const int32_t whole = (std::abs(dx) + indent / 2) / indent * indent;
    return dx < 0 ? -whole : whole;
}

// Each move takes its block out and puts it back before the target in the numbering before the move, so the
// target paragraph keeps its index when the block comes from above it and moves down by the block when the block
// comes from below; later blocks' starts follow the same shift.
std::vector<TParMove> PlanBlockMoves(std::vector<TMoveBlock> blocks, int32_t target) {
    std::vector<TParMove> moves;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const TMoveBlock block = blocks[b];
        if (target >= block.start && target <= block.start + block.count) {
            target = block.start + block.count;
            continue;
        }
        moves.push_back({block.start, block.count, target});
        const int32_t landed = target > block.start ? target - block.count : target;
        for (size_t later = b + 1; later < blocks.size(); ++later) {
            int32_t& start = blocks[later].start;
            if (start > block.start) start -= block.count;
            if (start >= landed) start += block.count;
        }
        if (target < block.start) target += block.count;
    }
    return moves;
}
