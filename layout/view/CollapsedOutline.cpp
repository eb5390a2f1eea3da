// The collapsed outline.
//
// The spans are a sorted vector of disjoint (first, last) pairs of hidden main-story paragraphs, rebuilt in one
// pass over the main story when they are stale, so that the per-paragraph questions of layout and pagination
// cost a binary search. The same pass notes the note references that lie in a span: their notes are hidden too.
#include "layout/view/CollapsedOutline.h"

#include <algorithm>
#include <functional>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/tables/TableRow.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/SelInstances.h"
#include "layout/view/ViewFeatures.h"
#include "layout/view/ViewFeaturesInternal.h"

using namespace features_internal;

namespace {

constexpr int8_t kBodyLevel = 9;
constexpr int kMaxNesting = 64;  // heading levels nest at most ten deep; a guard against a loop that cannot end

bool InTable(const TPar* par) {
    return par->Format.InTable > 0;
}

// An undefined or out-of-range level reads as body text.
int8_t LevelOf(const TPar* par) {
    const int8_t level = par->Format.OutlineLevel;
    return level >= 0 && level <= kBodyLevel ? level : kBodyLevel;
}

// Unrelated pointers are ordered by std::less, which is total where < is not.
bool ByMark(const TField* a, const TField* b) {
    return std::less<const TField*>()(a, b);
}

bool IsNoteStory(TStory story) {
    return story == stFootnotes || story == stEndnotes;
}

// The note mark at the paragraph's start (before its first character), or nil.
const TField* LeadingNoteMark(const TPar& par) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    for (int32_t off = 0; off + kRecordSize <= n; off += kRecordSize) {
        if (p[off] != 0) return nullptr;
        const uint8_t kind = p[off + 1];
        if (kind == ckFieldStart) {
            const TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
            if (field && field->Kind == fkNoteBody) return field;
        } else if (IsCharacterKind(kind)) {
            return nullptr;
        }
    }
    return nullptr;
}

// The mark of the note a note paragraph belongs to: the nearest note start at or before it in its story.
const TField* NoteMarkOf(TDoc& doc, int32_t par) {
    const int32_t first = doc.GetStoryFirstPar(doc.GetStoryOfPar(par));
    for (int32_t q = par; q >= first && q >= 0; --q)
        if (const TField* mark = LeadingNoteMark(*doc.GetPar(q))) return mark;
    return nullptr;
}

void NoteReferencesIn(TDoc& doc, int32_t par, std::vector<TDocView::THiddenNote>& notes) {
    const TPar& p = *doc.GetPar(par);
    const uint8_t* s = p.Content.Data();
    const int32_t n = p.Content.Length();
    for (int32_t off = 0; off < n;) {
        if (s[off] != 0) {
            off += TextRunLength(s + off, n - off);
            continue;
        }
        if (s[off + 1] == ckFieldStart) {
            const TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(s + off)));
            if (field && field->Kind == fkNoteReference && field->Partner) notes.push_back({field->Partner, par});
        }
        off += kRecordSize;
    }
}

void Rebuild(TDoc& doc) {
    TDocView& view = doc.View();
    view.CollapsedSpans.clear();
    view.HiddenNotes.clear();
    view.CollapsedMarksSeen = 0;
    const int32_t first = doc.GetStoryFirstPar(stMain), last = doc.GetStoryLastPar(stMain);
    for (int32_t p = std::max(first, 0); p <= last; ++p) {
        const TPar* heading = doc.GetPar(p);
        if (heading->Format.Collapsed <= 0) continue;
        view.CollapsedMarksSeen = 1;
        if (InTable(heading)) continue;
        const int8_t level = LevelOf(heading);
        if (level >= kBodyLevel) continue;
        int32_t q = p + 1;
        while (q <= last) {
            if (InTable(doc.GetPar(q))) {
                TDocRangeRec table{};
                doc.GetTableRange(q, table);
                q = std::max(table.EndPos.ParIndex, q) + 1;
            } else if (LevelOf(doc.GetPar(q)) > level) {
                ++q;
            } else {
                break;
            }
        }
        q = std::min(q, last + 1);
        if (q - 1 >= p + 1) {
            view.CollapsedSpans.push_back({p + 1, q - 1});
            p = q - 1;
        }
    }
    if (doc.StoryParCounts[stFootnotes] + doc.StoryParCounts[stEndnotes] > 0) {
        for (const TDocView::TCollapsedSpan& span : view.CollapsedSpans)
            for (int32_t p = span.first; p <= span.last; ++p) NoteReferencesIn(doc, p, view.HiddenNotes);
        std::sort(view.HiddenNotes.begin(), view.HiddenNotes.end(),
                  [](const auto& a, const auto& b) { return ByMark(a.noteMark, b.noteMark); });
    }
}

// What hid or showed text elsewhere follows the new spans: spell marks, the instances, the find panel.
void AfterSpansChanged(TDoc& doc) {
    const TViewFeatureServices& services = Answers<TViewFeatureServices>();
    if (const auto restart = Answers<TSpellcheckServices>().restart) restart(doc);
    ResetSelInstances(doc);
    ClearFindHighlight(doc);
    if (IsCurrentDoc(doc) && services.setFindRestartTick) services.setFindRestartTick(ViewFeatureTick());
}

// Besides the dirty flag, a paragraph count other than the one they were built for makes them stale: indexes
// of a list that grew or shrank would name the wrong paragraphs.
void EnsureSpans(TDoc& doc) {
    TDocView& view = doc.View();
    const bool changed = doc.CollapsedRangesDirty != 0;
    if (!changed && view.CollapsedSpansBuilt && view.CollapsedSpansParCount == doc.GetParCount()) return;
    // Without a collapsed mark anywhere, paragraphs coming or going hide nothing: one that arrives carrying a
    // mark makes the spans dirty. This spares typing Enter a walk over every paragraph.
    if (!changed && view.CollapsedSpansBuilt && !view.CollapsedMarksSeen) {
        view.CollapsedSpansParCount = doc.GetParCount();
        return;
    }
    Rebuild(doc);
    doc.CollapsedRangesDirty = 0;
    view.CollapsedSpansBuilt = 1;
    view.CollapsedSpansParCount = doc.GetParCount();
    if (changed) AfterSpansChanged(doc);
}

const TDocView::THiddenNote* HiddenNoteOf(TDoc& doc, int32_t par) {
    const TField* mark = NoteMarkOf(doc, par);
    if (!mark) return nullptr;
    const std::vector<TDocView::THiddenNote>& notes = doc.View().HiddenNotes;
    const auto it =
        std::lower_bound(notes.begin(), notes.end(), mark,
                         [](const TDocView::THiddenNote& n, const TField* m) { return ByMark(n.noteMark, m); });
    return it != notes.end() && it->noteMark == mark ? &*it : nullptr;
}

void DropWordFrequencies(TDoc& doc) {
    if (Answers<TViewFeatureServices>().dropWordFrequencies) Answers<TViewFeatureServices>().dropWordFrequencies(doc);
}

// The heading to expand so that the paragraph shows: the one whose span holds it, or holds its note's
// reference; -1 when it is visible.
int32_t HidingHeading(TDoc& doc, int32_t par) {
    int32_t first = -1, last = -1;
    GetCollapsedRange(doc, par, first, last);
    if (first < 0 && IsNoteAnchorCollapsed(doc, par))
        if (const TDocView::THiddenNote* note = HiddenNoteOf(doc, par))
            GetCollapsedRange(doc, note->refPar, first, last);
    return first > 0 ? first - 1 : -1;
}

// After a change of the spans: the selection as it was (with its hidden part), pages again from a page, the
// caret at a position.
void RelayoutAfterChange(TDoc& doc, int32_t fromPage, TDocPosRec caret) {
    doc.Selection->Assign(*doc.PrevSelection);
    doc.SelectionChanged();
    {
        TStateFlagScope caretOff(doc, sfCaretFollowsView, false);
        doc.Paginate(std::max(fromPage, 0), doc.GetPageCount());
        caret.LineIndex = kLineToLookUp;
        doc.LocatePosition(caret, 0);
        doc.RequestSpotlightCentering();
        doc.SetCaretPos(caret, 0);
        Paint(doc);
    }
    RebuildCaret(doc);
    RequestUIUpdate();
}

}  // namespace

bool IsCollapsibleHeading(TDoc& doc, int32_t par) {
    if (par < 0 || par >= doc.GetParCount() || doc.GetStoryOfPar(par) != stMain) return false;
    if (par >= doc.GetStoryLastPar(stMain)) return false;
    const TPar* heading = doc.GetPar(par);
    if (InTable(heading)) return false;
    const TPar* next = doc.GetPar(par + 1);
    const int8_t level = LevelOf(heading);
    return LevelOf(next) > level || (InTable(next) && level < kBodyLevel);
}

int GetCollapsedRangeCount(TDoc& doc) {
    EnsureSpans(doc);
    return static_cast<int>(doc.View().CollapsedSpans.size());
}

void GetCollapsedRange(TDoc& doc, int32_t par, int32_t& first, int32_t& last) {
    first = last = -1;
    if (doc.View().CollapsingSuspended) return;
    EnsureSpans(doc);
    const std::vector<TDocView::TCollapsedSpan>& spans = doc.View().CollapsedSpans;
    auto it = std::upper_bound(spans.begin(), spans.end(), par,
                               [](int32_t p, const TDocView::TCollapsedSpan& s) { return p < s.first; });
    if (it == spans.begin()) return;
    --it;
    if (par > it->last) return;
    first = it->first;
    last = it->last;
}

void MarkCollapsedSpansDirty(TDoc& doc) {
    doc.CollapsedRangesDirty = 1;
}

void ToggleHeadingCollapsed(TDoc& doc, const TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    TPar* heading = doc.GetPar(pos.ParIndex);
    const bool collapsed = heading->Format.Collapsed > 0;
    if (!collapsed && !IsCollapsibleHeading(doc, pos.ParIndex)) return;
    heading->Format.Collapsed = collapsed ? 0 : 1;
    MarkCollapsedSpansDirty(doc);
    DropWordFrequencies(doc);
    TDocPosRec at = pos;
    at.LineIndex = kLineToLookUp;
    doc.LocatePosition(at, 0);
    RelayoutAfterChange(doc, at.PageIndex, at);
}

bool ExpandHeadingsInRange(TDoc& doc, const TCompoundFragment& ranges) {
    bool expanded = false;
    const int32_t lastPar = doc.GetParCount() - 1;
    for (int k = ranges.GetCount() - 1; k >= 0; --k) {
        const TDocRangeRec& r = *ranges.GetRange(k);
        const int32_t from = std::max(r.StartPos.ParIndex, 0);
        for (int32_t p = std::min(r.EndPos.ParIndex, lastPar); p >= from; --p) {
            for (int guard = 0; guard < kMaxNesting; ++guard) {
                const int32_t heading = HidingHeading(doc, p);
                if (heading < 0) break;
                doc.GetPar(heading)->Format.Collapsed = 0;
                MarkCollapsedSpansDirty(doc);
                DropWordFrequencies(doc);
                expanded = true;
            }
        }
    }
    if (!expanded) return false;
    RelayoutAfterChange(doc, 0, doc.CaretPos);
    return true;
}

// Stepping back out of the notes may land in hidden main text, whose heading is then the answer.
int32_t GetVisiblePar(TDoc& doc, int32_t par) {
    int32_t first = -1, last = -1;
    GetCollapsedRange(doc, par, first, last);
    if (first >= 0) return first - 1;
    int32_t q = par;
    while (q > 0 && IsNoteAnchorCollapsed(doc, q)) --q;
    if (q != par) {
        GetCollapsedRange(doc, q, first, last);
        if (first >= 0) return first - 1;
    }
    return q;
}

void ClipPosToVisible(TDoc& doc, TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    int32_t first = -1, last = -1;
    GetCollapsedRange(doc, pos.ParIndex, first, last);
    if (first < 0 && !IsNoteAnchorCollapsed(doc, pos.ParIndex)) return;
    const int32_t visible = GetVisiblePar(doc, pos.ParIndex);
    SetDocPos(visible, std::max(doc.GetParLength(visible) - 1, 0), pos);
    pos.LineIndex = kLineToLookUp;
}

bool IsNoteAnchorCollapsed(TDoc& doc, int32_t par) {
    if (par < 0 || par >= doc.GetParCount() || !IsNoteStory(doc.GetStoryOfPar(par))) return false;
    if (doc.View().CollapsingSuspended) return false;
    EnsureSpans(doc);
    if (doc.View().CollapsedSpans.empty() || doc.View().HiddenNotes.empty()) return false;
    return HiddenNoteOf(doc, par) != nullptr;
}

bool IsParHidden(TDoc& doc, int32_t par) {
    if (par < 0 || par >= doc.GetParCount()) return false;
    if (doc.IsParInMergedCell(par)) return true;
    int32_t first = -1, last = -1;
    GetCollapsedRange(doc, par, first, last);
    return first >= 0 || IsNoteAnchorCollapsed(doc, par);
}

TCollapsingSuspendedScope::TCollapsingSuspendedScope(TDoc& doc) : doc_(doc), old_(doc.View().CollapsingSuspended) {
    doc.View().CollapsingSuspended = 1;
}

TCollapsingSuspendedScope::~TCollapsingSuspendedScope() {
    doc_.View().CollapsingSuspended = old_;
}
