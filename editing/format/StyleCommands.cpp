// Applying a style to paragraphs and installing a changed style list.
//
// A style applied with its formats gives each paragraph the style's complete character format, but a property
// that varies inside the paragraph is direct formatting and stays where the style itself leaves the property
// open (one bold word stays bold under a style that says nothing about bold). Hyperlink text keeps its colour
// and underline and note marks their raised position, whatever the style says. The letters of a drop cap keep
// their own format: their size makes the drop cap.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchFlags.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/ListRecords.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoRecord.h"

using namespace format_internal;

namespace {

// A stretch of a paragraph's characters that lies wholly inside or wholly outside hyperlinks and note marks.
struct TStyleRun {
    int32_t start, end;
    bool inLink, inNote;
};

// The hyperlinks (not those of a table of contents), tables of contents and note marks open at a point of the
// text, by their marks' handles.
class TOpenMarks {
public:
    void Open(const TField& field, int32_t handle) {
        if (field.Kind == fkField && field.Type == ftToc) {
            tocs_.push_back(handle);
        } else if (field.Kind == fkField && field.Type == ftHyperlink) {
            if (tocs_.empty()) links_.push_back(handle);
        } else if (field.Kind == fkNoteReference || field.Kind == fkNoteNumber) {
            notes_.push_back(handle);
        }
    }
    void Close(int32_t handle) {
        for (std::vector<int32_t>* open : {&tocs_, &links_, &notes_}) {
            const auto it = std::find(open->begin(), open->end(), handle);
            if (it != open->end()) open->erase(it);
        }
    }
    bool InLink() const { return !links_.empty(); }
    bool InNote() const { return !notes_.empty(); }

private:
    std::vector<int32_t> tocs_, links_, notes_;
};

// The marks open where paragraph p starts: fields whose start mark lies in an earlier paragraph and whose end
// mark lies in this one or later. Tables of contents first, so the links inside them are known as such.
void MarksOpenAtStart(TDoc& doc, int32_t p, TOpenMarks& marks) {
    if (p == 0) return;
    TDocRangeRec at;
    SetDocRange(p, 0, p, 0, at);
    TPooledList fields;
    doc.CollectFieldsInRange(at, *fields);
    std::vector<std::pair<const TField*, TDocRangeRec>> open;
    for (int i = 0; i < fields->Count(); ++i) {
        const auto* field = static_cast<const TField*>((*fields)[i]);
        TDocRangeRec range;
        if (doc.GetFieldRange(field, range) && range.StartPos.ParIndex < p && range.EndPos.ParIndex >= p)
            open.emplace_back(field, range);
    }
    std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) {
        return CompareDocPos(a.second.StartPos, b.second.StartPos) < 0;
    });
    for (const auto& entry : open) marks.Open(*entry.first, static_cast<int32_t>(entry.first->Handle()));
}

bool SameValue(int prop, int32_t a, int32_t b) {
    return prop == cpFont ? FontsOfSameFaceGroup(a, b) : a == b;
}

// What the style's format may overwrite in one paragraph: which properties vary between its text runs (other
// than single spaces), Unicode characters and shapes, and the runs between hyperlink and note marks. Both start
// after a drop cap, with the values in effect there.
struct TParAnalysis {
    bool varying[kCharPropCount] = {};
    std::vector<TStyleRun> runs;
};

TParAnalysis AnalyseParagraph(TDoc& doc, int32_t parIndex) {
    TParAnalysis out;
    TPar* par = doc.GetPar(parIndex);
    par->NormalizeContent();
    const TField* dropCap = doc.GetDropCapField(parIndex);
    const int32_t dropCapHandle = dropCap ? static_cast<int32_t>(dropCap->Handle()) : -1;
    TOpenMarks marks;
    MarksOpenAtStart(doc, parIndex, marks);

    TCharFormatRec values = DefaultCharFormat, previous{};
    bool havePrevious = false;
    bool active = !dropCap;
    int32_t chr = 0, runStart = 0;
    bool inLink = marks.InLink(), inNote = marks.InNote();
    auto item = [&] {
        if (!active) return;
        if (havePrevious)
            for (int prop = 0; prop < kCharPropCount; ++prop)
                if (!SameValue(prop, previous[prop], values[prop])) out.varying[prop] = true;
        previous = values;
        havePrevious = true;
    };
    auto cut = [&] {
        const bool link = marks.InLink(), note = marks.InNote();
        if (link == inLink && note == inNote) return;
        if (active && chr > runStart) out.runs.push_back({runStart, chr, inLink, inNote});
        runStart = chr;
        inLink = link;
        inNote = note;
    };

    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            if (run != 1 || p[off] != ' ') item();
            chr += run;
            off += run;
            continue;
        }
        if (off + kRecordSize > n) break;
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        off += kRecordSize;
        if (IsCharPropKind(kind)) {
            values[kind] = value;
        } else if (kind == ckFieldStart || kind == ckFieldEnd) {
            if (kind == ckFieldEnd && value == dropCapHandle && !active) {
                active = true;
                runStart = chr;
            }
            const TField* field = ObjectOf<TField>(static_cast<THandle>(value));
            if (!field) continue;
            if (kind == ckFieldStart)
                marks.Open(*field, value);
            else
                marks.Close(value);
            cut();
        } else {
            if (kind == ckUnicodeChar || kind == ckAnchoredObject) item();
            ++chr;
        }
    }
    if (!active) runStart = chr;  // a drop cap without its end mark covers the paragraph
    if (chr > runStart) out.runs.push_back({runStart, chr, inLink, inNote});
    return out;
}

// Each run of the paragraph takes the complete format, less what direct formatting, hyperlinks and note marks
// keep.
void ApplyStyleCharFormat(TDoc& doc, int32_t parIndex, const TCharFormatRec& complete, const TCharFormatRec& own) {
    if (doc.IsRowEndPar(parIndex)) return;
    const TParAnalysis analysis = AnalyseParagraph(doc, parIndex);
    for (const TStyleRun& run : analysis.runs) {
        TCharFormatRec format = complete;
        for (int prop = 0; prop < kCharPropCount; ++prop)
            if (analysis.varying[prop] && own[prop] == kUndefined) format[prop] = kUndefined;
        if (run.inLink) format[cpUnderline] = format[cpColor] = kUndefined;
        if (run.inNote) format[cpVertPos] = kUndefined;
        TDocRangeRec range;
        SetDocRange(parIndex, run.start, parIndex, run.end, range);
        doc.ApplyCharFormat(nullptr, &range, format, 0);
    }
}

}  // namespace

void TDoc::ApplyStyle(const TCompoundFragment* list, const TDocRangeRec* range, int32_t styleIndex,
                      bool applyFormats, const TCharFormatRec* charFormat, const TParFormatRec* parFormat) {
    const TStyle* style = GetStyles().StyleAt(styleIndex);
    if (!style) return;
    TOwnedRanges target = TargetCopy(*this, list, range);
    if (IsFragmentEmpty(target.get()))
        target->SetSingleRange(CaretPos.ParIndex, CaretPos.CharIndex, CaretPos.ParIndex, CaretPos.CharIndex);
    if (!applyFormats) {
        TParFormatRec change = UndefinedParFormat;
        change.StyleIndex = static_cast<int16_t>(styleIndex);
        ApplyParFormat(target.get(), nullptr, change);
        return;
    }
    TCharFormatRec complete, own;
    TParFormatRec paragraph;
    style->GetEffectiveFormats(&complete, nullptr, 0);
    style->GetEffectiveFormats(&own, nullptr, efUndefinedBase);
    style->GetEffectiveFormats(nullptr, &paragraph, efListIndents);
    if (charFormat) complete = *charFormat;
    if (parFormat) paragraph = *parFormat;
    // Whatever formats were given, the paragraphs end up in this style.
    paragraph.StyleIndex = static_cast<int16_t>(styleIndex);
    SetStateFlag(dsfTypingFormatChanged, false);
    for (int i = 0; i < target->GetCount(); ++i) {
        const TDocRangeRec r = *target->GetRange(i);
        int32_t first, last;
        ParsOfRange(*this, r, first, last);
        for (int32_t p = first; p <= last; ++p) ApplyStyleCharFormat(*this, p, complete, own);
        ApplyParFormat(nullptr, &r, paragraph);
    }
}

// Ownership of info passes in at once, so that every exit path frees it or hands it to the record.
void TDoc::ApplyStyleListChange(const TCompoundFragment* list, const TDocRangeRec* range,
                                TFormatStyleListInfo* info) {
    std::unique_ptr<TFormatStyleListInfo> owned(info);
    if (!info) return;
    if (info->NewListDefs) {
        for (int i = 0; i < AutoLists.Count() && i < info->NewListDefs->Count(); ++i) {
            auto* current = static_cast<TAutoList*>(AutoLists[i]);
            const auto* definition = static_cast<const TAutoList*>((*info->NewListDefs)[i]);
            if (definition && !SameAutoLists(*current, *definition, 0)) ChangeList(current, *definition);
        }
    }
    // New definitions join the document before the styles that use them, each its own part of this step.
    if (info->NewStyles && info->AddedLists) {
        while (info->AddedLists->Count() > 0) {
            auto* list = static_cast<TAutoList*>((*info->AddedLists)[0]);
            info->AddedLists->Delete(0);
            (new TAddAutoListOperation(this, list))->Execute();
        }
    }
    const int32_t styleToApply = info->StyleToApply;
    if (info->NewStyles) {
        std::unique_ptr<TSubOperation> record(new TFormatStyleListOperation(this, owned.release()));
        record->Redo();
        AddSubOperation(record.release());
    }
    if (styleToApply != -1) ApplyStyle(list, range, styleToApply, true, nullptr, nullptr);
    PostCaretAndSelection(*this);
    if (!GetStateFlag(dsfTypingFormatChanged)) SetStateFlag(dsfCharFormatPinned, false);
}
