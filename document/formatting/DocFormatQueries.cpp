// Formatting queries: the character format at a position (adjusted after drop caps and at field ends), the
// formats common to a range list, and the typing format with the formats on both sides of the caret.
//
// Every lookup walks a paragraph's stream once, skipping text runs with one scan each; nothing is stored per
// character. The field adjustments scan field marks only right after a field end (or at a paragraph start
// behind a field start), so plain text never pays for them.
#include <algorithm>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/FormatQueries.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/words/WordsInternal.h"
#include "document/fonts/FontQueries.h"

using par_internal::FieldInfoOf;
using par_internal::TFieldInfo;

namespace {

TTypingModeState gTypingModes;

using par_internal::TFieldMark;

// Visits the field marks of a paragraph in stream order until visit answers false.
template <class F>
void ForEachMark(const TPar& par, F&& visit) {
    par_internal::ForEachFieldMark(par.Content.Data(), par.Content.Length(), visit);
}

THandle MarkHandle(const TFieldMark& m) {
    return static_cast<THandle>(m.handle);
}

// True when a mark of the kind stands at position c (among the zero-width records just before character c).
bool HasMarkAt(const TPar& par, int32_t c, uint8_t kind) {
    const uint8_t* p = par.Content.Data();
    int32_t off = c >= par.GetCharCount() ? par.Content.Length() : par.CharToStreamOffset(c);
    while (RecordEndsAt(p, off) && IsZeroWidthKind(p[off - kRecordSize + 1])) {
        if (p[off - kRecordSize + 1] == kind) return true;
        off -= kRecordSize;
    }
    return false;
}

struct TFoundField {
    TField* field;
    uint8_t kind;
    uint8_t type;
    TDocRangeRec range;
};

// The innermost field whose range holds position q of the paragraph, from the document's field index.
bool FindInnermostField(const TDoc& doc, int32_t parIndex, int32_t q, TFoundField& out) {
    TDocPosRec pos{};
    SetDocPos(parIndex, q, pos);
    TDocRangeRec range{};
    TField* field = view_internal::FieldAt(doc, pos, 255, &range);
    if (!field) return false;
    out = TFoundField{field, field->Kind, field->Type, range};
    return true;
}

// The format of the text outside a field that ends at c: before the outermost field that starts in this
// paragraph, else after the outermost field that ends in it.
bool OutsideFormat(TDoc& doc, const TPar& par, int32_t c, const TFoundField& field, TCharFormatRec& outside) {
    const int32_t pi = par.Index;
    if (c > 0 && field.range.StartPos.ParIndex == pi) {
        int32_t s = field.range.StartPos.CharIndex;
        while (s > 0) {
            TFoundField around;
            if (!FindInnermostField(doc, pi, s - 1, around)) {
                par.GetFormatAtPos(s, outside);
                return true;
            }
            if (around.range.StartPos.ParIndex != pi || around.range.StartPos.CharIndex >= s) break;
            s = around.range.StartPos.CharIndex;
        }
    }
    if (field.range.EndPos.ParIndex != pi) return false;
    int32_t e = field.range.EndPos.CharIndex;
    while (e < par.GetCharCount()) {
        TFoundField around;
        if (!FindInnermostField(doc, pi, e, around)) {
            par.GetFormatOfChar(e, outside);
            return true;
        }
        if (around.range.EndPos.ParIndex != pi || around.range.EndPos.CharIndex <= e) break;
        e = around.range.EndPos.CharIndex;
    }
    return false;
}

// Typing after a note reference is not raised, after a symbol not in the symbol font, after a hyperlink not
// underlined in the link colour.
void AdjustAtFieldEnd(TDoc& doc, const TPar& par, int32_t c, TCharFormatRec& format) {
    if (c > 0 ? !HasMarkAt(par, c, ckFieldEnd) : !HasMarkAt(par, 0, ckFieldStart)) return;
    const int32_t pi = par.Index;
    TFoundField field;
    if (!FindInnermostField(doc, pi, std::max(0, c - 1), field)) return;
    const TDocRangeRec& r = field.range;
    const bool applies = c == 0 ? r.StartPos.ParIndex == pi && r.StartPos.CharIndex == 0 && r.EndPos.ParIndex == pi
                                : r.EndPos.ParIndex == pi && r.EndPos.CharIndex == c;
    if (!applies) return;
    TCharFormatRec outside;
    if (!OutsideFormat(doc, par, c, field, outside)) return;
    if (field.kind == fkNoteReference || field.kind == fkNoteNumber) {
        format[cpVertPos] = outside[cpVertPos];
    } else if (field.type == ftSymbol) {
        format[cpFont] = outside[cpFont];
    } else if (field.type == ftHyperlink) {
        format[cpUnderline] = outside[cpUnderline];
        format[cpColor] = outside[cpColor];
    }
}

// The position of a field's mark in the paragraph; -1 when it is not there.
int32_t MarkPosInPar(const TPar& par, THandle handle, bool start) {
    int32_t pos = -1;
    ForEachMark(par, [&](const TFieldMark& m) {
        if (m.start != start || MarkHandle(m) != handle) return true;
        pos = m.charPos;
        return false;
    });
    return pos;
}

int32_t ClampPar(const TDoc& doc, int32_t index) {
    return std::clamp(index, 0, doc.GetParCount() - 1);
}

// The one range, or every range of the list.
template <class F>
void ForEachRange(const TCompoundFragment* list, const TDocRangeRec& range, F&& visit) {
    if (!list) {
        visit(range);
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) visit(*list->GetRange(i));
}

void AdjustToInputLanguage(TDoc& doc, TCharFormatRec& format) {
    if (!Answers<TTypingFormatServices>().inputLanguageAndFont) return;
    int32_t language = format[cpLanguage], font = format[cpFont];
    Answers<TTypingFormatServices>().inputLanguageAndFont(doc, format[cpFont], language, font);
    format[cpLanguage] = language;
    format[cpFont] = font;
}

bool IsHighlightColor(int32_t v) {
    return v != kUndefined && v != kAutoColorValue;
}

}  // namespace

TTypingModeState::TTypingModeState() : brushCharFormat{} {
    for (int32_t& v : brushCharFormat.v) v = kUndefined;
}

TTypingModeState& TypingModeState() {
    return gTypingModes;
}

void ApplyCharRecords(const uint8_t* stream, int32_t from, int32_t to, TCharFormatRec& format, bool intersect) {
    for (int32_t off = from; off < to;) {
        if (stream[off] != 0) {
            off += TextRunLength(stream + off, to - off);
            continue;
        }
        const uint8_t kind = stream[off + 1];
        off += kRecordSize;
        if (!IsCharPropKind(kind)) continue;
        const int32_t value = RecordValue(stream + off - kRecordSize);
        int32_t& current = format[kind];
        if (value == current) continue;
        if (!intersect)
            current = value;
        else if (current != kUndefined && !(kind == cpFont && FontsOfSameFaceGroup(current, value)))
            current = kUndefined;
    }
}

namespace words_internal {

bool FindFieldRange(const TDoc& doc, const TField* field, TDocRangeRec& range) {
    return doc.GetFieldRange(field, range);
}

}  // namespace words_internal

void TDoc::GetCharFormatInPar(int32_t parIndex, int32_t charIndex, TCharFormatRec& format) {
    if (parIndex < 0 || parIndex >= GetParCount()) {
        format = DefaultCharFormat;
        return;
    }
    TPar* par = GetPar(parIndex);
    par->NormalizeContent();
    int32_t c = std::clamp(charIndex, 0, par->GetCharCount());
    par->GetFormatAtPos(c, format);
    if (GetStateFlag(sfIgnoreFieldBounds)) return;
    // The position after a drop cap takes the format of the text after it.
    if (par->Flags & pfStartsWithDropCap)
        if (TField* dropCap = GetDropCapField(parIndex))
            if (MarkPosInPar(*par, dropCap->Handle(), false) == c) par->GetFormatAtPos(++c, format);
    AdjustAtFieldEnd(*this, *par, c, format);
}

void TDoc::GetCharFormatAtPos(const TDocPosRec& pos, TCharFormatRec& format) {
    GetCharFormatInPar(pos.ParIndex, pos.CharIndex, format);
}

int32_t TDoc::GetLanguageAt(int32_t parIndex, int32_t charIndex) {
    TCharFormatRec f;
    GetCharFormatInPar(parIndex, charIndex, f);
    return f[cpLanguage];
}

// Row-end paragraphs carry no text of their own and do not count.
void TDoc::GetCommonParFormat(const TCompoundFragment* list, const TDocRangeRec& range, TParFormatRec& format) {
    bool any = false;
    ForEachRange(list, range, [&](const TDocRangeRec& r) {
        const int32_t last = ClampPar(*this, r.EndPos.ParIndex);
        for (int32_t i = ClampPar(*this, r.StartPos.ParIndex); i <= last; ++i) {
            if (IsRowEndPar(i)) continue;
            const TParFormatRec& own = GetPar(i)->Format;
            if (!any) {
                format = own;
                any = true;
                continue;
            }
            for (int p = kParPropCount - 1; p >= 0; --p)
                if (GetParProp(format, p) != GetParProp(own, p)) SetParPropUndefined(format, p);
        }
    });
    if (!any) format = DefaultTableParFormat;
}

// Per paragraph: the records before the first selected character set the start, those among the selected
// characters intersect; the paragraphs' results are intersected in turn.
void TDoc::GetCommonCharFormat(const TCompoundFragment* list, const TDocRangeRec& range, TCharFormatRec& format) {
    bool any = false;
    ForEachRange(list, range, [&](const TDocRangeRec& r) {
        const int32_t firstPar = ClampPar(*this, r.StartPos.ParIndex);
        const int32_t lastPar = ClampPar(*this, r.EndPos.ParIndex);
        for (int32_t i = firstPar; i <= lastPar; ++i) {
            TPar* par = GetPar(i);
            if (par->GetCharCount() == 0 || IsRowEndPar(i)) continue;
            par->NormalizeContent();
            const uint8_t* p = par->Content.Data();
            const int32_t startChar = i == r.StartPos.ParIndex ? std::max(0, r.StartPos.CharIndex) : 0;
            const int32_t from = par->CharToStreamOffset(startChar);
            int32_t to = par->Content.Length();
            if (i == r.EndPos.ParIndex) {
                const int32_t lastChar = r.EndPos.CharIndex - 1;
                to = lastChar < startChar ? from : par->CharToStreamOffset(lastChar);
            }
            TCharFormatRec own = DefaultCharFormat;
            ApplyCharRecords(p, 0, from, own, false);
            ApplyCharRecords(p, from, std::max(from, to), own, true);
            if (!any) {
                format = own;
                any = true;
            } else {
                IntersectCharFormats(format, own);
            }
        }
    });
    if (!any) format = DefaultCharFormat;
}

void TDoc::UpdateRangeEdgeFormats(const TDocRangeRec& range) {
    TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
    GetCharFormatInPar(range.StartPos.ParIndex, range.StartPos.CharIndex + 1, RangeStartFormat);
    GetCharFormatInPar(range.EndPos.ParIndex, range.EndPos.CharIndex + 1, RangeEndFormat);
}

void TDoc::UpdateTypingFormat(const TDocPosRec& pos, bool newPosition) {
    TDocPosRec p = pos;
    if (p.ParIndex >= GetParCount()) SetDocPos(GetParCount() - 1, GetPar(GetParCount() - 1)->GetCharCount(), p);
    if (p.ParIndex < 0) SetDocPos(0, 0, p);
    const auto parLength = [&](int32_t i) { return GetPar(ClampPar(*this, i))->GetCharCount(); };

    if (!IsFragmentEmpty(Selection) && !newPosition) {
        const TDocRangeRec r = *Selection->GetRange(0);
        if (GetStateFlag(sfTypeParEndFormat))
            GetCharFormatInPar(r.EndPos.ParIndex, parLength(r.EndPos.ParIndex), TypingFormat);
        else
            GetCharFormatAtPos(r.StartPos, TypingFormat);
        FormatBeforeCaret = r.StartPos.CharIndex == 0 ? DefaultCharFormat : TypingFormat;
        TDocPosRec e = r.EndPos;
        if (e.CharIndex >= parLength(e.ParIndex) && e.ParIndex < GetStoryLastPar(stMain))
            SetDocPos(e.ParIndex + 1, 0, e);
        else if (e.CharIndex < parLength(e.ParIndex))
            ++e.CharIndex;
        GetCharFormatAtPos(e, FormatAfterCaret);
        const int32_t highlight = CurCharFormat[cpHighlight];
        TypingFormat[cpHighlight] = highlight == kUndefined ? kAutoColorValue : highlight;
    } else if (newPosition || CompareDocPos(p, CaretPos) != 0) {
        {
            TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
            GetCharFormatAtPos(p, FormatBeforeCaret);
            FormatAfterCaret = FormatBeforeCaret;
        }
        GetCharFormatAtPos(p, TypingFormat);
        if (p.CharIndex < parLength(p.ParIndex)) {
            TCharFormatRec next;
            GetCharFormatInPar(p.ParIndex, p.CharIndex + 1, next);
            TypingFormat[cpHighlight] = next[cpHighlight];
        }
    } else {
        const int32_t pi = ClampPar(*this, CaretPos.ParIndex);
        const int32_t c = std::clamp(CaretPos.CharIndex, 0, parLength(pi));
        TPar* par = GetPar(pi);
        par->NormalizeContent();
        if (GetStateFlag(sfTypeParEndFormat)) {
            GetCharFormatInPar(pi, parLength(pi), TypingFormat);
        } else {
            TypingFormat = CurCharFormat;
            AdjustToInputLanguage(*this, TypingFormat);
        }
        // What stands right after the character before the caret: the marks that close fields there, or the
        // start of a field.
        const uint8_t* s = par->Content.Data();
        const int32_t n = par->Content.Length();
        const auto itemEnd = [&](int32_t off) { return off >= n ? n : s[off] != 0 ? off + 1 : off + kRecordSize; };
        // At the paragraph's start nothing stands before: the stream opens with the marks there (normalised,
        // they precede the property records of their run), or with property records then a mark.
        int32_t after = 0;
        if (c > 0)
            after = itemEnd(par->CharToStreamOffset(c - 1));
        else
            while (after + kRecordSize <= n && s[after] == 0 && IsCharPropKind(s[after + 1])) after += kRecordSize;
        bool closesField = false;
        for (int32_t off = after; c > 0 && off + kRecordSize <= n && s[off] == 0 && IsFieldMarkKind(s[off + 1]);
             off += kRecordSize) {
            if (s[off + 1] != ckFieldEnd) continue;
            const uint8_t kind = FieldInfoOf(RecordValue(s + off)).kind;
            if (kind == fkField || kind == fkNoteReference || kind == fkNoteNumber) closesField = true;
        }
        const bool opensField = after + kRecordSize <= n && s[after] == 0 && s[after + 1] == ckFieldStart;
        TDocPosRec at = CaretPos;
        SetDocPos(pi, c, at);
        if (closesField) {
            TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
            GetCharFormatInPar(pi, c, FormatBeforeCaret);
            GetCharFormatInPar(pi, c + 1, FormatAfterCaret);
        } else if (opensField) {
            TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
            GetCharFormatInPar(pi, c + 1, FormatAfterCaret);
            if (c == 0)
                FormatBeforeCaret = FormatAfterCaret;
            else
                GetCharFormatInPar(pi, c - 1, FormatBeforeCaret);
        } else if (GetStateFlag(sfTypingFormatChanged)) {
            GetCharFormatAtPos(at, FormatBeforeCaret);
            FormatAfterCaret = FormatBeforeCaret;
        } else {
            FormatBeforeCaret = CurCharFormat;
            GetCharFormatAtPos(at, FormatAfterCaret);
        }
        // Typing continues a highlight only inside highlighted text.
        if (IsHighlightColor(TypingFormat[cpHighlight])) {
            TCharFormatRec next;
            if (c < parLength(pi) - 1) GetCharFormatInPar(pi, c + 1, next);
            TypingFormat[cpHighlight] = c < parLength(pi) - 1 ? next[cpHighlight] : kAutoColorValue;
        }
    }

    const TTypingModeState& modes = TypingModeState();
    if (modes.mouseMode == mmFormatBrush) {
        OverlayCharFormat(TypingFormat, modes.brushCharFormat);
        AdjustToInputLanguage(*this, TypingFormat);
    } else if (modes.mouseMode == mmHighlight) {
        TypingFormat[cpHighlight] = modes.highlightColor;
    } else if (modes.mouseMode == mmFontColor) {
        TypingFormat[cpColor] = modes.fontColor;
    }
}
