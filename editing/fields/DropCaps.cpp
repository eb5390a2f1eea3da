// Drop caps as fields of kind 8 over a paragraph's first characters; their parameter record (position, lines,
// distance, then a 32-bit word the layout keeps its height in) is the field's drop-cap data.
#include "editing/fields/DropCaps.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/runtime/Memory.h"
#include "foundation/numbers/Units.h"

using namespace fields_internal;

namespace {

// Makes, sizes, removes and restores drop caps. A request enters through FormatDropCaps, which
// settles the paragraphs and hands each to ApplyDropCap; that one takes an existing cap away,
// makes the field anew, has MeasureDropCap find a font size and offset for the wanted lines, and
// formats the characters. SuspendDropCap and ResumeDropCap work as a pair around an edit and share
// the one record saved on the document. RemoveInvalidDropCaps takes away caps that no longer
// qualify. InstallDropCaps hooks these into the edit primitives and text commands and must run
// before they are needed there.
constexpr int32_t kMeasureScale = 16;
// In half points, so the search in MeasureDropCap runs from 1 to 1000 points.
constexpr int32_t kMinDropSize = 2;
constexpr int32_t kMaxDropSize = 2000;
constexpr int32_t kClassUnicode = 17;

// 0x80, and 0x8000 for the distance, mean "leave as it is". Changing just the lines of an existing
// drop cap thus keeps its position and distance.
void Override(TDropCapRecord& rec, const TDropCapParams& params) {
    if (params.Position != 0x80) rec.Position = params.Position;
    if (params.Lines != 0x80) rec.Lines = params.Lines;
    if (params.Distance != static_cast<int16_t>(0x8000)) rec.Distance = params.Distance;
}

// Values out of their ranges are taken into them; a position that is no drop cap makes none. The height starts
// at 0 for the layout to fill.
TField* MakeDropCap(TDoc& doc, int32_t par, int32_t length, const TDropCapRecord& wanted) {
    TDropCapRecord rec;
    // The record is built before the field, so a refused position returns with the document
    // unchanged.
    if (!MakeDropCapRecord(wanted.Position, wanted.Lines, wanted.Distance, 0, rec)) return nullptr;
    TField* field = AddFieldRecorded(doc, fkDropCap, 0, L"", MakePos(par, 0), MakePos(par, length), kMarkOrderLast,
                                     kMarkOrderLast);
    if (field) SetDropCapRecord(*field, rec);
    return field;
}

// The number of characters from the paragraph's start, at least 1. A field without a range, or one
// that ends in another paragraph, counts as one character, so callers can use the result as a
// length without testing it.
int32_t DropLength(TDoc& doc, TField* field) {
    TDocRangeRec range;
    if (!doc.GetFieldRange(field, range)) return 1;
    return std::max(1, range.EndPos.ParIndex == range.StartPos.ParIndex ? range.EndPos.CharIndex : 1);
}

// Recorded, leaving the post actions alone: the primitives that call in here place the caret themselves.
void RemoveDropCapAt(TDoc& doc, TField* field) {
    TDocRangeRec range;
    if (!doc.GetFieldRange(field, range)) return;
    auto* record = new TInsDelFieldOperation(&doc, field, 1);
    // The ends are stored in the record before Execute takes the field away, while the field still
    // has a range to read.
    record->StartPar = range.StartPos.ParIndex;
    record->StartChar = range.StartPos.CharIndex;
    record->EndPar = range.EndPos.ParIndex;
    record->EndChar = range.EndPos.CharIndex;
    record->Execute();
}

bool IsPlainParagraph(TDoc& doc, int32_t par) {
    return doc.GetStoryOfPar(par) == stMain && doc.GetPar(par)->Format.InTable <= 0;
}

// The height of the font in pixels at 96 dots per inch, measured at sixteen times the size.
int32_t ScaledHeight(int32_t halfPoints) {
    // There are 144 half points to an inch: 24 of them, 12 points, give 24 * 16 * 96 / 144 = 256,
    // which is 16 pixels times 16. The larger scale keeps fractions of a pixel that whole numbers
    // would lose.
    const int64_t n = static_cast<int64_t>(halfPoints) * kMeasureScale * 96;
    return static_cast<int32_t>(n / 144);
}

// Gives the same unit as ScaledHeight, so the two can be compared directly: 240 twips, again 12
// points, also give 256.
int32_t ScaledTwips(int32_t twips) {
    return static_cast<int32_t>(static_cast<int64_t>(twips) * 96 * kMeasureScale / 1440);
}

// Ascent and descent of the characters' glyphs at one size: the highest origin and the deepest black box below it.
bool GlyphExtent(HDC dc, const std::string& face, uint8_t charset, int32_t halfPoints, const std::wstring& chars,
                 int32_t& ascent, int32_t& descent) {
    LOGFONTA lf{};
    // A negative height asks GDI for the size of the characters themselves, without the internal
    // leading a positive one would include.
    lf.lfHeight = -ScaledHeight(halfPoints);
    lf.lfCharSet = charset;
    // The structure starts zeroed and one byte less than the field is copied, so a name that is
    // too long is cut and still ends in a null.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&lf);
    if (!font) return false;
    HGDIOBJ old = SelectObject(dc, font);
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    ascent = 0;
    descent = 0;
    bool any = false;
    for (wchar_t ch : chars) {
        GLYPHMETRICS gm{};
        // With GGO_METRICS and no buffer the call fills in the measurements alone. A character
        // that fails is skipped; the function returns false when none could be measured.
        if (GetGlyphOutlineW(dc, ch, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) continue;
        any = true;
        ascent = std::max<int32_t>(ascent, gm.gmptGlyphOrigin.y);
        // A box 250 high with its origin 200 above the baseline reaches 50 below it. The cast
        // comes first because the box height is unsigned, and a glyph that ends above the baseline
        // must give a negative number, which the maximum then ignores.
        descent = std::max<int32_t>(descent, static_cast<int32_t>(gm.gmBlackBoxY) - gm.gmptGlyphOrigin.y);
    }
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(font);
    return any;
}

// A new drop cap (or the existing one again) at the paragraph, sized to its lines. The font's name comes as UTF-8, so
// that a name the ANSI code page cannot hold is the font of that exact name.
void ApplyDropCap(TDoc& doc, int32_t par, const TDropCapParams& params, const std::string& fontName) {
    TField* existing = doc.GetDropCapField(par);
    int32_t length = 1;
    TDropCapRecord rec;
    TCharFormatRec format = UndefinedCharFormat;
    TCharFormatRec start;
    doc.GetPar(par)->GetFormatOfChar(0, start);
    if (existing) {
        // Length, record and format are read before the field is removed; together they let the
        // cap be made again with whatever the parameters leave open.
        length = DropLength(doc, existing);
        rec = DropCapRecordOf(existing);
        format = start;
        RemoveDropCapAt(doc, existing);
    } else {
        // A new cap sets the font here and size and offset below; the other properties stay
        // undefined in the format applied.
        format[cpFont] = start[cpFont];
    }
    Override(rec, params);
    if (!fontName.empty()) format[cpFont] = FontManager().GetFontIndexW(Utf8ToWide(fontName), DefaultCharset(), true);
    // These checks follow the removal, so an existing cap in a paragraph that does not qualify is
    // taken away and not made again.
    if (!IsPlainParagraph(doc, par)) return;
    TPar* p = doc.GetPar(par);
    // The count includes the mark: an empty paragraph has 1 character, no more than the length of
    // 1, and gets no drop cap.
    if (p->GetCharCount() <= length) return;
    if (!existing) {
        const uint8_t cls = p->GetCharClass(0);
        if (!(cls > 32 || cls == kClassUnicode)) return;  // no drop cap on a space, a tab or a break
    }
    TField* field = MakeDropCap(doc, par, length, rec);
    if (!field) return;
    std::wstring chars;
    for (int32_t c = 0; c < length; ++c) chars.push_back(doc.GetWideCharAt(par, c));
    int32_t size = 0, offset = 0;
    // The lines are read back from the field and not from rec, because making the record may have
    // brought them into range.
    MeasureDropCap(doc, par, chars, format[cpFont], DropCapRecordOf(field).Lines, size, offset);
    // A size of 0 means that nothing could be measured; the cap then stays, and the format goes on
    // without a new size or offset.
    if (size > 0) {
        format[cpSize] = size;
        format[cpOffset] = offset;
    }
    TDocRangeRec range{};
    SetDocRange(par, 0, par, length, range);
    doc.ApplyCharFormat(nullptr, &range, format, 1);
}

void RemoveDropCapsOfSelection(TDoc& doc) {
    doc.CollectSelectionFields(kAnyFieldType);
    const TList& list = doc.GetSelectionFields().dropCaps;
    std::vector<TField*> caps;
    // The pointers are copied because the list belongs to the document and fields are removed
    // during the loop below. Each is tested again there before it is used.
    for (int i = 0; i < list.Count(); ++i) caps.push_back(static_cast<TField*>(list[i]));
    for (auto it = caps.rbegin(); it != caps.rend(); ++it) {
        TField* cap = *it;
        TDocRangeRec range;
        if (!FieldExists(doc, cap) || !doc.GetFieldRange(cap, range)) continue;
        TCharFormatRec after;
        // The format of the first character after the cap, read before the removal, is given to
        // the former cap characters, so they look like the text they rejoin.
        doc.GetPar(range.EndPos.ParIndex)->GetFormatOfChar(range.EndPos.CharIndex, after);
        RemoveFieldRecorded(doc, cap);
        if (CompareDocPos(range.StartPos, range.EndPos) < 0) doc.ApplyCharFormat(nullptr, &range, after, 1);
    }
    KeepCaretAndSelection(doc);
}

intptr_t DropCapRoutine(TDoc& doc, const TDropCapArgs& args) {
    // Null parameters pass through and mean removal. A missing font name becomes an empty one,
    // which leaves the font as it is.
    FormatDropCaps(doc, args.dropCaps, args.params, args.fontName ? *args.fontName : std::string());
    return 0;
}

}  // namespace

void MeasureDropCap(TDoc& doc, int32_t par, const std::wstring& chars, int32_t font, int32_t lines, int32_t& size,
                    int32_t& offset) {
    size = 0;
    offset = 0;
    TPar* p = doc.GetPar(par);
    TCharFormatRec textFormat;
    // Samples the character just behind the cap, held to the paragraph's last one, so that the
    // lines are measured by the body text and not by the enlarged characters.
    p->GetFormatOfChar(std::min(chars.size(), static_cast<size_t>(std::max(p->GetCharCount() - 1, 0))), textFormat);
    const int32_t b = ScaledHeight(textFormat[cpSize] > 0 ? textFormat[cpSize] : 20);
    int32_t c = b;
    const TParFormatRec& f = p->Format;
    // The spacing has three forms. A multiple counts 240 as single: with b = 256 and 360, c is 256
    // + 256 * 120 / 240 = 384. A negative value is an exact line height, and a positive one a
    // minimum that b can exceed.
    if (f.LineSpacingMultiple) {
        const int32_t s = f.LineSpacing > 0 ? f.LineSpacing : 240;
        c = std::max(1, b + b * (s - 240) / 240);
    } else if (f.LineSpacing < 0) {
        c = ScaledTwips(-f.LineSpacing);
    } else if (f.LineSpacing > 0) {
        c = std::max(b, ScaledTwips(f.LineSpacing));
    }
    // The first line counts with the text's own height and the further ones with the line
    // distance; under exact spacing every line has the same height. Three lines with b = 256 and c
    // = 384 make 256 + 384 * 2 = 1024, of which 95 percent is the target.
    const int32_t base = f.LineSpacing < 0 && !f.LineSpacingMultiple ? c : b;
    const int32_t height = PercentOf(base + c * (lines - 1), 95);
    // Returning here, or below without a device context, leaves size and offset at 0, which
    // ApplyDropCap takes as "not measured".
    if (!FontManager().IsRegFont(font)) return;
    const std::string face = FontManager().RegFontOf(font).name;
    const uint8_t charset = FontManager().RegFontCharset(font);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    // The extent grows with the size, so the first size that reaches the height is found by halving.
    int32_t lo = kMinDropSize, hi = kMaxDropSize + 1;
    int32_t ascent = 0, descent = 0;
    // The upper bound starts one past the largest size and stands for "no size reaches the
    // height". A size that cannot be measured is treated as too small, so the search moves up.
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (GlyphExtent(dc, face, charset, mid, chars, ascent, descent) && ascent + descent >= height)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The search ends on the first size that reaches the height, so the one before it is used: 117
    // if 118 is the first. The clamp covers both ends, where the result would be 1 or 2001.
    const int32_t used = std::clamp(lo - 1, kMinDropSize, kMaxDropSize);
    // Measured again because the last size tried in the loop need not be the one chosen, and the
    // offset needs the descent of the chosen one.
    GlyphExtent(dc, face, charset, used, chars, ascent, descent);
    DeleteDC(dc);
    size = used;
    // Dividing by 320 takes out the measuring scale of 16 and turns twips into points, 20 to each.
    // Glyphs that reach less than a fifth of the height below the baseline get a positive offset
    // or 0, deeper ones a negative offset or 0.
    offset = -(PixelsToTwips(descent - PercentOf(height, 20)) / 320);
}

void FormatDropCaps(TDoc& doc, const TList* dropCaps, const TDropCapParams* params, const std::string& fontName) {
    // Removal goes by the selection; a list of drop caps passed along with null parameters is not
    // looked at.
    if (!params) {
        RemoveDropCapsOfSelection(doc);
        return;
    }
    std::vector<int32_t> pars;
    // Given drop caps take precedence over the selection, and the selection over the caret.
    if (dropCaps && dropCaps->Count() > 0) {
        for (int i = 0; i < dropCaps->Count(); ++i) {
            TDocRangeRec range;
            if (doc.GetFieldRange(static_cast<TField*>((*dropCaps)[i]), range)) pars.push_back(range.StartPos.ParIndex);
        }
    } else if (doc.HasSelection()) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) pars.push_back(doc.Selection->GetRange(i)->StartPos.ParIndex);
    } else {
        pars.push_back(doc.CaretPos.ParIndex);
    }
    // Two ranges can start in the same paragraph, which must be handled once: 7, 3, 7 becomes 3,
    // 7. The work then runs from the last paragraph to the first.
    std::sort(pars.begin(), pars.end());
    pars.erase(std::unique(pars.begin(), pars.end()), pars.end());
    for (auto it = pars.rbegin(); it != pars.rend(); ++it)
        if (*it >= 0 && *it < doc.GetParCount()) ApplyDropCap(doc, *it, *params, fontName);
    KeepCaretAndSelection(doc);
}

void SuspendDropCap(TDoc& doc, const TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return;
    TField* cap = doc.GetDropCapField(pos.ParIndex);
    TDocRangeRec range;
    // A position at or behind the cap's end leaves it alone: with a cap over the first character,
    // an edit at 0 suspends it and an edit at 1 does not.
    if (!cap || !doc.GetFieldRange(cap, range) || CompareDocPos(pos, range.EndPos) >= 0) return;
    // There is room for one suspended cap. Suspending another before ResumeDropCap has run
    // overwrites the first.
    auto& saved = doc.SuspendedDropCap;
    saved.Active = true;
    saved.ParIndex = pos.ParIndex;
    saved.Length = DropLength(doc, cap);
    saved.Params = DropCapRecordOf(cap);
    doc.GetPar(pos.ParIndex)->GetFormatOfChar(0, saved.Format);
    RemoveDropCapAt(doc, cap);
}

void ResumeDropCap(TDoc& doc) {
    auto& saved = doc.SuspendedDropCap;
    if (!saved.Active) return;
    // Cleared before the checks, so a cap that cannot come back is dropped and does not turn up
    // after some later edit.
    saved.Active = false;
    const int32_t par = saved.ParIndex;
    if (par < 0 || par >= doc.GetParCount() || !IsPlainParagraph(doc, par)) return;
    // The edit may have shortened the paragraph or given it another cap. The index is used as
    // saved, so whatever paragraph has it now is the one tested.
    if (doc.GetPar(par)->GetCharCount() <= saved.Length || doc.GetDropCapField(par)) return;
    if (!MakeDropCap(doc, par, saved.Length, saved.Params)) return;
    TDocRangeRec range{};
    SetDocRange(par, 0, par, saved.Length, range);
    doc.ApplyCharFormat(nullptr, &range, saved.Format, 1);
}

// A drop cap qualifies only as one field over the start of one main-text paragraph outside tables, short of its
// mark, over characters that are no breaks.
void RemoveInvalidDropCaps(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || doc.Fields.Count() == 0) return;
    TDocRangeRec whole{};
    SetDocRange(parIndex, 0, parIndex, doc.GetPar(parIndex)->GetCharCount(), whole);
    TList around;
    doc.CollectFieldsInRange(whole, around);
    std::vector<TField*> invalid;
    std::vector<int32_t> parsWithCap;
    for (int i = 0; i < around.Count(); ++i) {
        auto* field = static_cast<TField*>(around[i]);
        TDocRangeRec r;
        if (field->Kind != fkDropCap || !doc.GetFieldRange(field, r)) continue;
        // The field's own starting paragraph, which need not be parIndex: a cap that runs over
        // from an earlier paragraph is collected too.
        const int32_t par = r.StartPos.ParIndex;
        bool bad = r.EndPos.ParIndex != par || r.StartPos.CharIndex != 0 ||
                   r.EndPos.CharIndex >= doc.GetPar(par)->GetCharCount() - 1 ||
                   doc.GetStoryOfPar(par) != stMain || doc.GetPar(par)->Format.InTable > 0 ||
                   std::find(parsWithCap.begin(), parsWithCap.end(), par) != parsWithCap.end();
        if (!bad && r.EndPos.ParIndex == par) {
            const TPar* p = doc.GetPar(par);
            for (int32_t c = 0; c < r.EndPos.CharIndex && c < p->GetCharCount() && !bad; ++c) {
                const uint8_t cls = p->GetCharClass(c);
                // Classes 9 and 14 upward pass; the rest count as breaks.
                bad = cls <= 8 || (cls >= 10 && cls <= 13);
            }
        }
        // Noted for bad caps as well, so of several caps starting in one paragraph at most the
        // first one found is kept.
        parsWithCap.push_back(par);
        if (bad) invalid.push_back(field);
    }
    // Removal waits until the loop is done, so the ranges read there are not disturbed, and then
    // goes from the last to the first.
    for (auto it = invalid.rbegin(); it != invalid.rend(); ++it) RemoveDropCapAt(doc, *it);
}

void InstallDropCaps() {
    RegisterEditRoutine<TDropCapArgs, DropCapRoutine>();
    // The current services are copied, changed in one member and installed again, so that
    // functions others have put there stay in place. The text command services below are treated
    // the same way.
    TEditPrimitiveServices primitives = Answers<TEditPrimitiveServices>();
    primitives.removeInvalidDropCaps = RemoveInvalidDropCaps;
    Install<TEditPrimitiveServices>(primitives);
    TTextCommandServices text = Answers<TTextCommandServices>();
    text.suspendDropCap = SuspendDropCap;
    text.resumeDropCap = ResumeDropCap;
    Install<TTextCommandServices>(text);
}
