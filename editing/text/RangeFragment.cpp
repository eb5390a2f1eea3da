// Copying ranges of a document into one content fragment. Each paragraph's bytes are taken as they stand, from
// the insertion point of the range's start, and the character format in effect there is put first, so the copy
// keeps its formatting wherever it lands. What the content refers to is copied too, so the copy and the source
// never share an object: fields whose two marks both lie in the range, drawing objects, section breaks where
// the target can hold one. What the target cannot hold becomes plain: a cell end becomes a paragraph mark, a
// row-end paragraph is left out, a section break elsewhere is a paragraph mark, and the marks of markers that
// belong to their place (notes, header and footer anchors, drop caps, half-copied fields) are left out.
#include "editing/text/RangeFragment.h"

#include <algorithm>
#include <unordered_set>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "editing/undo/ContentFragment.h"

namespace {

struct TSegment {
    int32_t par, from, to;
    bool endsPar;  // the paragraph's end is copied
};

void AppendParMark(TMemory& out) {
    AppendFormatRecord(out, ckSpecialChar, 2);
}

}  // namespace

TRangeFragmentBuilder::~TRangeFragmentBuilder() {
    for (const TObjectCopy& copy : objects_) {
        switch (copy.kind) {
        case ckSectionBreak:
            delete static_cast<TSection*>(copy.object);
            break;
        case ckAnchoredObject:
            doc_.DeleteShape(static_cast<TShape*>(copy.object));
            break;
        case ckFieldStart: {
            auto* field = static_cast<TField*>(copy.object);
            if (TShape* shape = ShapeOfAnchorField(field)) {
                LinkAnchorField(field, nullptr);
                doc_.DeleteShape(shape);
            }
            delete field;
            break;
        }
        default:
            break;
        }
    }
}

// Bookmarks and locked ranges name or guard one place: a copy would give them twice, a move takes them along.
// Hidden bookmarks belong to the command that made them.
bool TRangeFragmentBuilder::Carries(const TField& field) const {
    switch (field.Kind) {
    case fkField:
    case fkObjectAnchor:
        return true;
    case fkBookmark:
        return target_.moving && !(field.Flags & 2);
    case fkLockedRange:
        return target_.moving;
    default:
        return false;
    }
}

TField* TRangeFragmentBuilder::FieldCopy(TField* field) {
    auto* copy = new TField;
    copy->Kind = field->Kind;
    copy->Type = field->Type;
    copy->Flags = field->Flags;
    copy->Instruction = field->Instruction;
    objects_.push_back({ckFieldStart, copy});
    if (field->Kind == fkObjectAnchor)
        if (TShape* shape = ShapeOfAnchorField(field)) {
            TShape* shapeCopy = doc_.CopyShape(shape);
            // Hidden until its anchor stands in the text.
            shapeCopy->Flags |= shfRemoved;
            LinkAnchorField(copy, shapeCopy);
        }
    return copy;
}

void TRangeFragmentBuilder::AppendStream(const uint8_t* p, int32_t from, int32_t to) {
    for (int32_t off = from; off < to;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, to - off);
            Fragment.AppendBuffer(p + off, run);
            Chars += run;
            off += run;
            continue;
        }
        if (off + kRecordSize > to) break;
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        switch (kind) {
        case ckSectionBreak:
            if (auto* section = ObjectOf<TSection>(static_cast<THandle>(value)); section && target_.sectionsAllowed) {
                auto* copy = new TSection(&doc_);
                copy->Assign(*section);  // headers and footers stay with the source section
                objects_.push_back({ckSectionBreak, copy});
                AppendFormatRecord(Fragment, ckSectionBreak, static_cast<int32_t>(copy->Handle()));
            } else {
                AppendParMark(Fragment);
            }
            ++Chars;
            break;
        case ckCellEnd:
            AppendParMark(Fragment);
            ++Chars;
            break;
        case ckRowEnd:
            break;  // row-end paragraphs are not copied
        case ckAnchoredObject:
            if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) {
                TShape* copy = doc_.CopyShape(shape);
                copy->Flags |= shfRemoved;
                objects_.push_back({ckAnchoredObject, copy});
                AppendFormatRecord(Fragment, ckAnchoredObject, static_cast<int32_t>(copy->Handle()));
                ++Chars;
            }
            break;
        case ckFieldStart:
        case ckFieldEnd: {
            const auto it = copies_.find(ObjectOf<TField>(static_cast<THandle>(value)));
            if (it != copies_.end()) AppendFormatRecord(Fragment, kind, static_cast<int32_t>(it->second->Handle()));
            break;
        }
        default:
            Fragment.AppendBuffer(p + off, kRecordSize);
            if (IsCharacterKind(kind)) ++Chars;
            break;
        }
        off += kRecordSize;
    }
}

void TRangeFragmentBuilder::AppendParEnd(const TParFormatRec& format) {
    AppendParFormatBlock(Fragment, format);
    ++ParBreaks;
}

void TRangeFragmentBuilder::AddRange(const TDocRangeRec& range) {
    const int32_t count = doc_.GetParCount();
    if (count == 0) return;
    const int32_t s = std::clamp(range.StartPos.ParIndex, 0, count - 1);
    int32_t e = range.EndPos.ParIndex;
    int32_t ec = range.EndPos.CharIndex;
    if (e >= count) {
        e = count - 1;
        ec = doc_.GetPar(e)->GetCharCount();
    }
    const bool throughEnd = ec >= doc_.GetPar(e)->GetCharCount();

    std::vector<TSegment> segments;
    for (int32_t p = s; p <= e; ++p) {
        if (doc_.IsRowEndPar(p)) continue;
        TPar* par = doc_.GetPar(p);
        par->NormalizeContent();
        TSegment segment{p, 0, 0, p < e || throughEnd};
        if (p == s) segment.from = InsertionPoint(*par, range.StartPos.CharIndex);
        segment.to = segment.endsPar ? par->Content.Length() : ItemOffset(*par, ec);
        if (segment.to > segment.from || segment.endsPar) segments.push_back(segment);
    }
    if (segments.empty()) return;

    // Pairs first: a field travels only when both its marks do.
    copies_.clear();
    std::unordered_set<TField*> starts, ends;
    for (const TSegment& segment : segments) {
        const uint8_t* p = doc_.GetPar(segment.par)->Content.Data();
        for (int32_t off = segment.from; off + kRecordSize <= segment.to;) {
            if (p[off] != 0) {
                off += TextRunLength(p + off, segment.to - off);
                continue;
            }
            if (IsFieldMarkKind(p[off + 1]))
                if (TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)))) {
                    if (field->Kind == fkNoteReference) HasNoteReference = true;
                    (p[off + 1] == ckFieldStart ? starts : ends).insert(field);
                }
            off += kRecordSize;
        }
    }
    for (TField* field : starts)
        if (ends.count(field) && Carries(*field)) copies_[field] = FieldCopy(field);

    if (!endsWithPar_) {
        AppendParMark(Fragment);
        ++Chars;
        AppendParEnd(lastFormat_);
    }
    const TSegment& first = segments.front();
    TPar* firstPar = doc_.GetPar(first.par);
    TCharFormatRec start = DefaultCharFormat;
    if (first.from > 0) firstPar->GetFormatAtPos(range.StartPos.CharIndex, start);
    AppendCharFormatRecords(Fragment, start);
    for (const TSegment& segment : segments) {
        TPar* par = doc_.GetPar(segment.par);
        AppendStream(par->Content.Data(), segment.from, segment.to);
        lastFormat_ = par->Format;
        lastFormat_.InTable = target_.inTable ? 1 : 0;
        if (segment.endsPar) AppendParEnd(lastFormat_);
    }
    endsWithPar_ = segments.back().endsPar;
}
