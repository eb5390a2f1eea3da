// Pasting at the selection: floating shapes placed clear of the page's shapes, the source turned into a content
// fragment of this document (or typed as text in its formatting), inserted as one recorded step, and the
// inserted range given the formats the destination asks for.
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/commands/InsertDocument.h"
#include "editing/paste/PasteInternal.h"
#include "editing/tables/TablesInternal.h"
#include "editing/text/InputLanguage.h"
#include "foundation/strings/CodePages.h"
#include "foundation/settings/Options.h"

using namespace paste_internal;

namespace {

constexpr int32_t kShapeNear = 35;   // twips: edges this close collide
constexpr int32_t kShapeStep = 180;  // twips a colliding shape moves

void AppendParMarkRecord(TMemory& out) {
    AppendFormatRecord(out, ckSpecialChar, 2);
}

// Style indexes of the source mapped by name to this document's; a style it lacks becomes the base style.
int16_t MapStyle(TDoc& source, TDoc& dest, int16_t index, std::unordered_map<int16_t, int16_t>& cache) {
    const auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    int16_t mapped = 0;
    if (const TStyle* style = source.GetStyles().StyleAt(index)) {
        const int found = dest.GetStyles().IndexOfName(style->Name);
        if (found >= 0) mapped = static_cast<int16_t>(found);
    }
    cache[index] = mapped;
    return mapped;
}

}  // namespace

TShapeRect MoveShapeClear(TShapeRect rect, const TShapeRect* others, int count) {
    auto isNear = [](int32_t a, int32_t b) { return std::abs(a - b) <= kShapeNear; };
    // Each move goes 180 twips further; a bounded number of rounds keeps a crowded page from looping.
    for (int round = 0; round < 10000; ++round) {
        bool moved = false;
        for (int i = 0; i < count && !moved; ++i) {
            const TShapeRect& o = others[i];
            int32_t dx = 0, dy = 0;
            if (isNear(rect.Left, o.Left)) dx = kShapeStep;
            else if (isNear(rect.Top, o.Top)) dy = kShapeStep;
            else if (isNear(rect.Right, o.Right)) dx = kShapeStep;
            else if (isNear(rect.Bottom, o.Bottom)) dy = kShapeStep;
            if (dx || dy) {
                rect.Left += dx;
                rect.Right += dx;
                rect.Top += dy;
                rect.Bottom += dy;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return rect;
}

namespace paste_internal {

// The source's paragraphs as a fragment of this document: text and formats as they are, styles by name, copies
// of shapes and of fields whose both marks come along, table rows as new rows; lists stay behind.
bool TPasteRun::SourceFragment(TMemory& fragment, int32_t& parBreaks, const TDocRangeRec* range) {
    fragment.Clear();
    parBreaks = 0;
    TDoc& src = *Source;
    const int32_t last = src.GetStoryLastPar(stMain);
    if (last < 0) return false;
    int32_t firstPar = 0, lastPar = last, fromChar = 0, toChar = INT32_MAX;
    if (range) {
        firstPar = std::clamp(range->StartPos.ParIndex, 0, last);
        lastPar = std::clamp(range->EndPos.ParIndex, firstPar, last);
        fromChar = range->StartPos.CharIndex;
        toChar = range->EndPos.CharIndex;
    }
    // The last paragraph of the story closes the pasted text only when the reader ended it; an open one joins
    // the destination's paragraph.
    std::unordered_map<int16_t, int16_t> styles;
    std::unordered_map<TField*, TField*> fields;
    std::unordered_set<TField*> starts, ends;
    for (int32_t p = firstPar; p <= lastPar; ++p) {
        TPar* par = src.GetPar(p);
        par->NormalizeContent();
        const uint8_t* c = par->Content.Data();
        for (int32_t off = 0; off + kRecordSize <= par->Content.Length();) {
            if (c[off] != 0) {
                off += TextRunLength(c + off, par->Content.Length() - off);
                continue;
            }
            if (IsFieldMarkKind(c[off + 1]))
                if (TField* f = ObjectOf<TField>(static_cast<THandle>(RecordValue(c + off))))
                    (c[off + 1] == ckFieldStart ? starts : ends).insert(f);
            off += kRecordSize;
        }
    }
    for (TField* f : starts) {
        if (!ends.count(f) || (f->Kind != fkField && f->Kind != fkObjectAnchor && f->Kind != fkBookmark)) continue;
        auto* copy = new TField;
        copy->Kind = f->Kind;
        copy->Type = f->Type;
        copy->Flags = f->Flags;
        copy->Instruction = f->Instruction;
        if (f->Kind == fkObjectAnchor)
            if (TShape* shape = ShapeOfAnchorField(f)) {
                TShape* shapeCopy = Doc.CopyShape(shape);
                shapeCopy->Flags |= shfRemoved;
                LinkAnchorField(copy, shapeCopy);
            }
        fields[f] = copy;
    }

    TCharFormatRec start = DefaultCharFormat;
    AppendCharFormatRecords(fragment, start);
    for (int32_t p = firstPar; p <= lastPar; ++p) {
        TPar* par = src.GetPar(p);
        const uint8_t* c = par->Content.Data();
        const int32_t n = par->Content.Length();
        int32_t item = 0;  // character index of the current item
        bool ended = false;
        for (int32_t off = 0; off < n;) {
            const bool inRange = (p > firstPar || item >= fromChar) && (p < lastPar || item < toChar);
            if (c[off] != 0) {
                if (inRange) fragment.AppendByte(c[off]);
                ++off;
                ++item;
                continue;
            }
            if (off + kRecordSize > n) break;
            const uint8_t kind = c[off + 1];
            const int32_t value = RecordValue(c + off);
            off += kRecordSize;
            if (IsCharPropKind(kind)) {
                if (kind != cpCharStyle) fragment.AppendBuffer(c + off - kRecordSize, kRecordSize);
                continue;
            }
            if (IsFieldMarkKind(kind)) {
                const auto it = fields.find(ObjectOf<TField>(static_cast<THandle>(value)));
                if (inRange && it != fields.end())
                    AppendFormatRecord(fragment, kind, static_cast<int32_t>(it->second->Handle()));
                continue;
            }
            ++item;
            if (!inRange) continue;
            switch (kind) {
            case ckSpecialChar:
                fragment.AppendBuffer(c + off - kRecordSize, kRecordSize);
                if ((value & 0xFF) == 2 && off >= n) ended = true;
                break;
            case ckSectionBreak:
                AppendParMarkRecord(fragment);
                ended = off >= n;
                break;
            case ckCellEnd:
                if (src.GetStateFlag(sfSrcNoTables))
                    AppendParMarkRecord(fragment);
                else
                    AppendFormatRecord(fragment, ckCellEnd, 0);
                ended = true;
                break;
            case ckRowEnd:
                if (src.GetStateFlag(sfSrcNoTables)) break;
                if (const TTableRow* row = ObjectOf<TTableRow>(static_cast<THandle>(value))) {
                    AppendFormatRecord(fragment, ckRowEnd,
                                       static_cast<int32_t>(table_internal::NewRow(row->GetImage())->Handle()));
                    ended = true;
                }
                break;
            case ckAnchoredObject:
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) {
                    TShape* copy = Doc.CopyShape(shape);
                    copy->Flags |= shfRemoved;
                    AppendFormatRecord(fragment, ckAnchoredObject, static_cast<int32_t>(copy->Handle()));
                }
                break;
            default:
                fragment.AppendBuffer(c + off - kRecordSize, kRecordSize);
                break;
            }
        }
        if (!ended) {
            // A row-end paragraph left out of a flattened table has nothing to end.
            if (src.IsRowEndPar(p) && src.GetStateFlag(sfSrcNoTables)) continue;
            // The story's last paragraph joins the destination's unless the range ends beyond it.
            if (p == lastPar) break;
            AppendParMarkRecord(fragment);
        }
        TParFormatRec format = par->Format;
        format.StyleIndex = MapStyle(src, Doc, format.StyleIndex, styles);
        format.AutoList = 0;
        format.ListLevel = 0;
        if (src.GetStateFlag(sfSrcNoTables)) format.InTable = Doc.GetPar(Doc.CaretPos.ParIndex)->Format.InTable;
        AppendParFormatBlock(fragment, format);
        ++parBreaks;
    }
    return fragment.Length() > 0;
}

// The whole source through the document insertion, which carries its styles, lists, shapes and stories over;
// a lone picture, which has no paragraph of its own, is copied as it stands.
bool TPasteRun::WholeSourceFragment(TMemory& fragment, int32_t& parBreaks) {
    if (Info.Picture) return SourceFragment(fragment, parBreaks);
    fragment.Clear();
    parBreaks = InsertDocument(Doc, *Source, Info.ParCount, fragment);
    return fragment.Length() > 0;
}

std::wstring TPasteRun::SourceText(const TDocRangeRec* range) {
    if (!range && !PlainSourceText.empty()) return PlainSourceText;
    TDocRangeRec all{};
    const int32_t last = Source->GetStoryLastPar(stMain);
    SetDocPos(0, 0, all.StartPos);
    // The last paragraph's mark stays behind; a text file that ends without a line break ends without one, and
    // its last character is text.
    const TPar* lastPar = Source->GetPar(last);
    const int32_t count = lastPar->GetCharCount();
    const bool marked = count > 0 && lastPar->GetCharClass(count - 1) == kClassParEnd;
    SetDocPos(last, marked ? count - 1 : count, all.EndPos);
    std::wstring text;
    Source->GetRangeTextW(range ? *range : all, 0, text);
    return text;
}

// Floating shapes of the source keep clear of those already on the page; in a table they lose their place.
void TPasteRun::PlaceSourceShapes() {
    const bool inTable = Doc.GetPar(Doc.CaretPos.ParIndex)->Format.InTable == 1;
    std::vector<TShapeRect> page;
    for (int i = 0; i < Doc.Shapes.Count(); ++i) {
        const auto* shape = static_cast<const TShape*>(Doc.Shapes[i]);
        if (shape->Flags & shfRemoved) continue;
        const TRect& r = shape->Props->FloatRect;
        if (r.left == kUndefinedValue) continue;
        page.push_back({r.left, r.top, r.right, r.bottom});
    }
    for (int i = 0; i < Source->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(Source->Shapes[i]);
        TRect& r = shape->Props->FloatRect;
        if (inTable) {
            r = TRect{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
            continue;
        }
        if (r.left == kUndefinedValue) continue;
        const TShapeRect moved =
            MoveShapeClear({r.left, r.top, r.right, r.bottom}, page.data(), static_cast<int>(page.size()));
        r = TRect{moved.Left, moved.Top, moved.Right, moved.Bottom};
    }
}

void TPasteRun::PasteAtSelection() {
    if (Source->Shapes.Count() > 0) PlaceSourceShapes();
    const bool clipboard = Data.SourceKind == psClipboard;
    if (clipboard && Info.Format == FileGroupFormat()) {
        // A dragged Internet shortcut becomes a hyperlink to its address.
        TMemory text;
        text.SetWideString(PlainSourceText);
        Doc.TypeText(text, ifUnicode);
        TDocRangeRec inserted{};
        inserted.EndPos = Doc.GetPostActions().CaretPos;
        inserted.StartPos = inserted.EndPos;
        inserted.StartPos.CharIndex = std::max(inserted.EndPos.CharIndex - static_cast<int32_t>(PlainSourceText.size()), 0);
        auto* link = new TField;
        link->Type = ftHyperlink;
        link->Instruction = BuildHyperlinkInstr(PlainSourceText, std::wstring(), std::wstring());
        if (!InsertFieldMarks(Doc, link, inserted.StartPos, inserted.EndPos)) delete link;
        return;
    }
    int32_t flags = 0;
    const bool wholeWords = (Data.SourceKind == psMemory && !(Data.Options & poNotWholeWords)) ||
                            (clipboard && !ClipHas(NonWholeWordsFormat())) || Data.SourceKind == psFile;
    if ((Options().optionFlags & ofSmartCutPaste) && Data.SourceKind != psCharacter && !Info.Picture &&
        !Doc.GetStateFlag(sfNoPasteExtras) && (Mode == pmPaste || Mode == pmPasteAsEnvironment) && wholeWords)
        flags |= ifSmartSpacing;
    const bool dropping =
        SelectInserted || (Answers<TPasteServices>().dropping && Answers<TPasteServices>().dropping());
    if (dropping && (Mode == pmPaste || Mode == pmPasteAsEnvironment)) flags |= ifSelectInserted;

    TDocPosRec start = Doc.CaretPos;
    if (Doc.HasSelection()) start = Doc.Selection->GetRange(0)->StartPos;
    Doc.UpdateTypingFormat(start, !Doc.HasSelection());
    if (PlainText) {
        std::wstring text = SourceText();
        std::wstring lines;
        lines.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
            lines += text[i] == L'\n' ? L'\r' : text[i];
        }
        if (lines.empty()) return;
        TMemory buffer;
        buffer.SetWideString(lines);
        TStateFlagScope pasting(Doc, sfPastingFromClipboard, clipboard);
        const TCharFormatRec typing = Doc.TypingFormat;
        Doc.TypeText(buffer, flags | ifUnicode);
        if (Data.SourceKind == psCharacter) {
            TDocRangeRec inserted{};
            inserted.EndPos = Doc.GetPostActions().CaretPos;
            inserted.StartPos = inserted.EndPos;
            inserted.StartPos.CharIndex = std::max(inserted.EndPos.CharIndex - 1, 0);
            AdaptFormatting(inserted, Doc.GetPar(inserted.StartPos.ParIndex)->Format, typing, nullptr);
            // Formatting the character leaves the caret on it; typing goes on after it.
            TPostActions& post = Doc.GetPostActions();
            post.CaretPos = inserted.EndPos;
            post.Selection->Clear();
        }
        return;
    }
    TMemory fragment;
    int32_t parBreaks = 0;
    if (!WholeSourceFragment(fragment, parBreaks)) return;
    const bool startsWithTable = Source->GetPar(0)->Format.InTable != 0;
    // The fragment owns all it needs; the scratch document's paragraphs go back to the heap before the
    // insertion makes as many again, which then find blocks of their sizes free instead of searching the heap
    // for room.
    Source.reset();
    if (startsWithTable && start.CharIndex > 0) {
        TMemory withBreak;
        AppendParMarkRecord(withBreak);
        AppendParFormatBlock(withBreak, Doc.GetPar(start.ParIndex)->Format);
        withBreak.AppendMemory(fragment);
        fragment.Assign(withBreak);
        ++parBreaks;
    }
    const TParFormatRec parFormat = Doc.GetPar(start.ParIndex)->Format;
    const TCharFormatRec typing = Doc.TypingFormat;
    TPooledFragment before;
    if (Doc.Selection) before->Assign(*Doc.Selection);
    Doc.InsertTextBuffer(fragment, parBreaks, flags | ifFormatted);
    TDocRangeRec inserted{};
    inserted.StartPos = start;
    inserted.EndPos = Doc.GetPostActions().CaretPos;
    AdaptFormatting(inserted, parFormat, typing, before.get());
    Doc.SetStateFlag(sfCharFormatPinned, false);
}

// A picture and a character take the typing format they land in; a private-use character is shown through a
// SYMBOL field in its font.
void TPasteRun::AdaptFormatting(const TDocRangeRec& range, const TParFormatRec& parFormat,
                                const TCharFormatRec& typing, const TCompoundFragment* selectionBefore) {
    (void)parFormat;
    (void)selectionBefore;
    if (CompareDocPos(range.StartPos, range.EndPos) >= 0) return;
    if (Info.Picture) {
        Doc.ApplyCharFormat(nullptr, &range, typing, 0);
        return;
    }
    if (Data.SourceKind != psCharacter) return;
    TCharFormatRec format = typing;
    if (!Data.FontName.empty()) {
        const uint8_t charset = CharCodePage == static_cast<int32_t>(0x80000000)
                                    ? 1
                                    : CodePageToCharset(static_cast<TCodePage>(CharCodePage));
        format[cpFont] = FontManager().GetFontIndexW(Utf8ToWide(Data.FontName), charset, true);
    }
    Doc.ApplyCharFormat(nullptr, &range, format, 0);
    const int32_t c = Data.Character & 0xFFFF;
    if (c >= 0xE000 && c <= 0xF8FF) {
        auto* symbol = new TField;
        symbol->Type = ftSymbol;
        symbol->Instruction = BuildSymbolInstr(c, Utf8ToWide(Data.FontName));
        if (!InsertFieldMarks(Doc, symbol, range.StartPos, range.EndPos)) delete symbol;
    }
}

}  // namespace paste_internal
