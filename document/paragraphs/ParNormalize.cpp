// Normalisation of a paragraph's content stream: the canonical form every reader of the stream relies on.
//
// 1. Field marks stand before the property records of their run of zero-width records, so a format change at
//    a field boundary applies inside the field ("bold on" before a field start ends up after it). Marks that
//    meet are put in order by a few pairwise rules. A pair is swapped only when the rules order it one way:
//    read literally, some rules also swap the pair back (two note-mark starts, or a note-mark start and the
//    end of a type-4 field), which would flip the pair at every normalisation and cross the fields' nesting.
// 2. Redundant property records go, in one forward pass that writes the kept items over the stream: a record
//    that sets the value in effect; the earlier of two records of one property with no character between
//    (and the later too when it restores the value at the last character). The pass also recomputes the
//    content flags and records where anchored objects stand.
// 3. Property records after the last character go.
// Each step is linear in the stream; a record deleted late costs a move of the few zero-width records written
// since the last character.
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/ParLeadingText.h"
#include "document/paragraphs/ParServices.h"
#include "document/fonts/FontQueries.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

using namespace par_internal;

namespace {

constexpr int32_t kShortestTrimmedStream = 13;

bool IsNoteKind(uint8_t kind) {
    return kind == kKindNoteMark || kind == kKindNoteReference || kind == kKindNoteNumber;
}

struct TMark {
    bool start;
    TFieldInfo info;
    THandle handle;
};

TMark MarkAt(const uint8_t* rec) {
    const int32_t value = RecordValue(rec);
    return {rec[1] == ckFieldStart, FieldInfoOf(value), static_cast<THandle>(value)};
}

// Whether mark m, standing right after mark p, is to go before it, by the rules as written.
bool RulesMove(const TMark& m, const TMark& p) {
    if (!m.info.field || !p.info.field) return false;
    if (m.start && p.start && IsNoteKind(m.info.kind) && IsNoteKind(p.info.kind)) return true;
    if (m.start && m.info.kind == kKindNoteMark && !p.start &&
        (p.info.kind == kKindBookmark || (p.info.kind == kKindField && p.info.type == kTypeFour)))
        return true;
    if (!m.start && !p.start && IsNoteKind(p.info.kind) && !IsNoteKind(m.info.kind)) return true;
    if (!m.start && m.info.kind == kKindField && m.info.type == kTypeFour && m.handle != p.handle &&
        p.info.kind != kKindField)
        return true;
    return false;
}

bool MarkPasses(const TMark& m, const TMark& p) {
    return RulesMove(m, p) && !RulesMove(p, m);
}

}  // namespace

void TPar::NormalizeContent() {
    if (Flags & pfNormalized) return;
    Flags &= static_cast<uint16_t>(~pfContentFlags);
    Flags &= static_cast<uint16_t>(~pfStatCountsValid);  // ==== statistics: the counts are of the old content
    if (AnchoredObjects) AnchoredObjects->SetCount(0);
    MoveFieldMarksBeforeProps();
    DropRedundantRecords();
    const uint8_t* p = Content.Data();
    while (Content.Length() > kShortestTrimmedStream && RecordEndsAt(p, Content.Length()) &&
           IsCharPropKind(p[Content.Length() - kRecordSize + 1]))
        Content.SetSize(Content.Length() - kRecordSize);
    MemFree(WidthCache);
    WidthCache = nullptr;
    ForgetLeadingText(this);
    ContentSerial = NextContentSerial();
    Flags |= pfNormalized;
}

// Each mark walks back over the zero-width records before it as far as the rules let it, then moves there in
// one step.
void TPar::MoveFieldMarksBeforeProps() {
    uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (IsFieldMarkKind(p[off + 1])) {
            const TMark mark = MarkAt(p + off);
            int32_t target = off;
            while (RecordEndsAt(p, target)) {
                const uint8_t* prev = p + target - kRecordSize;
                if (IsCharPropKind(prev[1]) || (IsFieldMarkKind(prev[1]) && MarkPasses(mark, MarkAt(prev))))
                    target -= kRecordSize;
                else
                    break;
            }
            if (target < off) {
                uint8_t rec[kRecordSize];
                std::memcpy(rec, p + off, kRecordSize);
                std::memmove(p + target + kRecordSize, p + target, static_cast<size_t>(off - target));
                std::memcpy(p + target, rec, kRecordSize);
            }
        }
        off += kRecordSize;
    }
}

void TPar::DropRedundantRecords() {
    uint8_t* p = Content.Data();
    const int32_t n = Content.Length();
    int32_t cur[kCharPropCount], atChar[kCharPropCount], pending[kCharPropCount];
    uint8_t pendingProps[kCharPropCount];
    int pendingCount = 0;
    for (int i = 0; i < kCharPropCount; ++i) {
        cur[i] = atChar[i] = DefaultCharFormat[i];
        pending[i] = -1;
    }
    // A character fixes the values in effect and forgets the records seen since the last one.
    auto atCharacter = [&] {
        for (int k = 0; k < pendingCount; ++k) {
            const uint8_t prop = pendingProps[k];
            atChar[prop] = cur[prop];
            pending[prop] = -1;
        }
        pendingCount = 0;
    };
    auto forgetPending = [&](uint8_t prop) {
        pending[prop] = -1;
        for (int k = 0; k < pendingCount; ++k)
            if (pendingProps[k] == prop) {
                pendingProps[k] = pendingProps[--pendingCount];
                break;
            }
    };
    int32_t r = 0, w = 0, c = 0;
    while (r < n) {
        if (p[r] != 0) {
            const int32_t run = TextRunLength(p + r, n - r);
            if (r != w) std::memmove(p + w, p + r, static_cast<size_t>(run));
            r += run;
            w += run;
            c += run;
            atCharacter();
            continue;
        }
        const uint8_t kind = p[r + 1];
        const int32_t value = RecordValue(p + r);
        if (IsCharPropKind(kind)) {
            bool keep = value != cur[kind];
            if (keep && pending[kind] >= 0) {
                const int32_t at = pending[kind];
                std::memmove(p + at, p + at + kRecordSize, static_cast<size_t>(w - at - kRecordSize));
                w -= kRecordSize;
                for (int k = 0; k < pendingCount; ++k)
                    if (pending[pendingProps[k]] > at) pending[pendingProps[k]] -= kRecordSize;
                if (value == atChar[kind]) {
                    keep = false;
                    cur[kind] = value;
                    forgetPending(kind);
                }
            } else if (keep) {
                pendingProps[pendingCount++] = kind;
            }
            if (keep) {
                if (r != w) std::memmove(p + w, p + r, kRecordSize);
                cur[kind] = value;
                pending[kind] = w;
                w += kRecordSize;
                if (kind == cpFont && FontCharset(value) == kSymbolCharset) Flags |= pfSpecialContent;
                if (kind == cpOffset && value != 0) Flags |= pfHasOffset;
            }
            r += kRecordSize;
            continue;
        }
        if (r != w) std::memmove(p + w, p + r, kRecordSize);
        r += kRecordSize;
        w += kRecordSize;
        if (kind == ckUnicodeChar) {
            Flags |= pfSpecialContent;
        } else if (kind == ckAnchoredObject) {
            TObject* shape = ObjectOfHandle(static_cast<THandle>(value));
            Flags |= shape && IsHorizontalLineObject(shape) ? pfHasHorizontalLines : pfHasAnchoredObjects;
            if (shape) PlaceAnchoredObject(shape, this, c, nullptr);
        } else if (kind == ckFieldStart) {
            const TFieldInfo info = FieldInfoOf(value);
            if (info.field && info.kind == kKindShapeAnchor) {
                Flags |= pfHasShapeFields;
                TObject* object = AnchoredObjectOfField(info.field);
                if (object) {
                    if (!AnchoredObjects) AnchoredObjects = new TList;
                    AnchoredObjects->Add(object);
                    PlaceAnchoredObject(object, this, c, info.field);
                }
            } else if (info.field && info.kind == kKindDropCap && c == 0) {
                Flags |= pfStartsWithDropCap;
            } else if (info.field && info.kind == kKindField && info.type == kTypeSymbol) {
                Flags |= pfSpecialContent;
            }
        }
        if (IsCharacterKind(kind)) {
            ++c;
            atCharacter();
        }
    }
    Content.SetSize(w);
}
