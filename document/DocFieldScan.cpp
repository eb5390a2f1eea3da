// Field lookups by scanning the start and end marks in the paragraphs of a story: the innermost field at a
// position, a field's range and the fields that meet a range. They need no index, so they are right while the
// field index is stale; a field never spans stories, so a scan starts at its story's first paragraph.
#include <vector>

#include "document/DocViewInternal.h"
#include "document/Field.h"
#include "document/ParInternal.h"

namespace view_internal {

namespace {

using par_internal::TFieldMark;

// The marks of a paragraph in stream order with the character position each stands at.
template <class F>
void ForEachMark(const TPar* par, F&& visit) {
    par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), visit);
}

bool KindMatches(int32_t handle, uint8_t kind, TField** field) {
    const par_internal::TFieldInfo info = par_internal::FieldInfoOf(handle);
    if (!info.field) return false;
    if (kind != 255 && info.kind != kind) return false;
    *field = info.field;
    return true;
}

}  // namespace

TField* FieldAt(const TDoc& doc, const TDocPosRec& pos, uint8_t kind, TDocRangeRec* range) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    struct TOpen {
        int32_t handle;
        TDocPosRec start;
    };
    std::vector<TOpen> open;
    const int32_t first = doc.GetStoryFirstPar(doc.GetStoryOfPar(pos.ParIndex));
    for (int32_t i = first; i <= pos.ParIndex; ++i) {
        const bool last = i == pos.ParIndex;
        ForEachMark(doc.GetPar(i), [&](const TFieldMark& m) {
            if (last && m.charPos > pos.CharIndex) return false;
            if (m.start) {
                TOpen o{m.handle, {}};
                SetDocPos(i, m.charPos, o.start);
                open.push_back(o);
            } else {
                for (size_t k = open.size(); k-- > 0;)
                    if (open[k].handle == m.handle) {
                        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                        break;
                    }
            }
            return true;
        });
    }
    for (size_t k = open.size(); k-- > 0;) {
        TField* field = nullptr;
        if (!KindMatches(open[k].handle, kind, &field)) continue;
        if (range && !FieldRange(doc, field, *range)) return nullptr;
        return field;
    }
    return nullptr;
}

// A start mark without its end mark (a damaged document) ends at the end of its story.
bool FieldRange(const TDoc& doc, const TField* field, TDocRangeRec& range) {
    if (!field) return false;
    const int32_t handle = static_cast<int32_t>(field->Handle());
    bool haveStart = false, haveEnd = false;
    int32_t storyLast = doc.GetParCount() - 1;
    for (int32_t i = 0; i < doc.GetParCount() && !haveEnd; ++i) {
        if (haveStart && i > storyLast) break;
        ForEachMark(doc.GetPar(i), [&](const TFieldMark& m) {
            if (m.handle != handle) return true;
            if (m.start && !haveStart) {
                haveStart = true;
                SetDocPos(i, m.charPos, range.StartPos);
                storyLast = doc.GetStoryLastPar(doc.GetStoryOfPar(i));
            } else if (!m.start && haveStart) {
                haveEnd = true;
                SetDocPos(i, m.charPos, range.EndPos);
                return false;
            }
            return true;
        });
    }
    if (!haveStart) return false;
    if (!haveEnd) SetDocPos(storyLast, doc.GetPar(storyLast)->GetCharCount(), range.EndPos);
    return true;
}

// The scan runs on past the range until every field open there has ended (or the story ends), so each span is
// whole.
void FieldsInRange(const TDoc& doc, const TDocRangeRec& range, uint8_t kind, std::vector<TFieldSpan>& fields) {
    const int32_t count = doc.GetParCount();
    if (count == 0 || range.StartPos.ParIndex < 0 || range.StartPos.ParIndex >= count) return;
    const TStory story = doc.GetStoryOfPar(range.StartPos.ParIndex);
    const int32_t storyLast = doc.GetStoryLastPar(story);
    struct TSpan {
        int32_t handle;
        TDocPosRec start, end;
        bool ended;
    };
    std::vector<TSpan> spans;
    int open = 0;
    for (int32_t i = doc.GetStoryFirstPar(story); i <= storyLast; ++i) {
        if (i > range.EndPos.ParIndex && open == 0) break;
        const bool pastRange = i > range.EndPos.ParIndex;
        ForEachMark(doc.GetPar(i), [&](const TFieldMark& m) {
            if (m.start) {
                if (pastRange) return true;
                TSpan s{m.handle, {}, {}, false};
                SetDocPos(i, m.charPos, s.start);
                spans.push_back(s);
                ++open;
            } else {
                for (TSpan& s : spans)
                    if (s.handle == m.handle && !s.ended) {
                        s.ended = true;
                        SetDocPos(i, m.charPos, s.end);
                        --open;
                        break;
                    }
            }
            return true;
        });
    }
    const bool empty = IsDocRangeEmpty(range);
    for (TSpan& s : spans) {
        if (!s.ended) SetDocPos(storyLast, doc.GetPar(storyLast)->GetCharCount(), s.end);
        const bool startsBefore = empty ? CompareDocPos(s.start, range.StartPos) <= 0
                                        : CompareDocPos(s.start, range.EndPos) < 0;
        const bool endsAfter = CompareDocPos(s.end, range.StartPos) > 0;
        TField* field = nullptr;
        if (!startsBefore || !endsAfter || !KindMatches(s.handle, kind, &field)) continue;
        bool seen = false;
        for (const TFieldSpan& f : fields) seen = seen || f.field == field;
        if (!seen) fields.push_back({field, {s.start, s.end}});
    }
}

}  // namespace view_internal
