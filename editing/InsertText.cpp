// Insertion: a content fragment through one content record, and typed or pasted text turned into a fragment.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "editing/AddressHyperlinks.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/FormatRec.h"

void TDoc::InsertContent(const TMemory& fragment, const TDocPosRec& pos, int32_t parBreaks, uint8_t story,
                         int32_t flags) {
    std::vector<TField*> links;
    if (parBreaks == 0) {
        TDocRangeRec at;
        SetCharDocRange(pos.ParIndex, pos.CharIndex, at);
        links = CollectAddressHyperlinks(*this, at);
    }
    // The fields that start where the content goes (a note reference, a field; with paragraph breaks a bookmark
    // too) are not the content's: their start marks wait aside and come back after it. Inserted after them, the
    // text typed before a note's reference became part of the reference. A replacement has lifted its marks.
    // Content appended after the last paragraph (a story that begins there) meets no marks: the scan would clamp
    // the position into the paragraph before and lift that paragraph's marks.
    const bool liftMarks = !GetStateFlag(sfSpanMarksLifted) && pos.ParIndex < GetParCount();
    if (liftMarks) {
        TStateFlagScope bookmarks(*this, sfKeepBookmarkMarks, parBreaks > 0 || GetStateFlag(sfKeepBookmarkMarks));
        CollectRangeMarks(*this, pos, pos, true);
    }
    auto* record = new TInsDelOperation(this);
    record->Content.Assign(fragment);
    // The text after the insertion keeps its own format. A formatted fragment ends in whatever format its
    // last text has: the format of the character at the position follows it.
    if (!(flags & ifFormatted)) {
        AppendCharFormatRecords(record->Content, FormatAfterCaret);
    } else if (!(flags & ifEndsInCaretFormat) && pos.ParIndex >= 0 && pos.ParIndex < GetParCount()) {
        TPar* par = GetPar(pos.ParIndex);
        par->NormalizeContent();
        TCharFormatRec following;
        par->GetFormatOfChar(std::clamp(pos.CharIndex, 0, std::max(par->GetCharCount() - 1, 0)), following);
        AppendCharFormatRecords(record->Content, following);
    }
    record->Direction = idInsert;
    record->StartPar = pos.ParIndex;
    record->StartChar = pos.CharIndex;
    record->ParBreaks = parBreaks;
    record->OwnsObjects = (flags & ifObjectsNotOwned) ? 0 : 1;
    record->Story = story;
    record->Redo();
    TDocPosRec end;
    InsDelEndPos(*record, end);
    TPostActions& post = GetPostActions();
    post.Selection->Clear();
    AddSubOperation(record);  // the record may be gone from here on
    if (liftMarks) RestoreRangeMarks(*this, end, end);

    TDocPosRec caret = end;
    TDocPosRec start = pos;
    const auto& services = Answers<TEditPrimitiveServices>();
    if ((flags & ifSmartSpacing) && services.adjustSmartSpacing) {
        caret.CharIndex += services.adjustSmartSpacing(*this, end);
        if (end.ParIndex != pos.ParIndex || pos.CharIndex < end.CharIndex) {
            const int32_t atStart = services.adjustSmartSpacing(*this, pos);
            if (caret.ParIndex == pos.ParIndex) caret.CharIndex += atStart;
        }
        if (CompareDocPos(start, caret) > 0) start = caret;
    }
    if (flags & ifSelectInserted)
        post.Selection->SetSingleRange(start.ParIndex, start.CharIndex, caret.ParIndex, caret.CharIndex);
    post.CaretPos = caret;
    post.CaretPos.LineIndex = 0;
    UpdateAddressHyperlinks(*this, links);
    if (services.removeInvalidDropCaps) {
        services.removeInvalidDropCaps(*this, pos.ParIndex);
        if (caret.ParIndex != pos.ParIndex) services.removeInvalidDropCaps(*this, caret.ParIndex);
    }
    FixNoteOrder();
}

namespace {

// Builds the fragment of an insertion, character by character.
class TTextFragmentBuilder {
public:
    TTextFragmentBuilder(TDoc& doc, const TDocPosRec& pos, int32_t flags)
        : doc_(doc), pos_(pos), typing_(doc.TypingFormat) {
        const TPar* par = doc.GetPar(pos.ParIndex);
        inTable_ = par->Format.InTable != 0;
        breaksToLines_ = inTable_ && !(flags & ifIgnoreTable);
        AppendCharFormatRecords(fragment, typing_);
    }

    void ParEnd() {
        AppendFormatRecord(fragment, ckSpecialChar, 2);
        fragment.AppendByte(kFragmentParEnd);
        ++parBreaks;
        ++chars;
        AppendCharFormatRecords(fragment, typing_);
    }
    void Special(uint8_t code) {
        if (breaksToLines_ && (code == scPageBreak || code == scColumnBreak)) code = scLineBreak;
        AppendFormatRecord(fragment, ckSpecialChar, code);
        ++chars;
    }
    void Byte(uint8_t byte) {
        fragment.AppendByte(byte);
        ++chars;
    }
    void Unicode(wchar_t unit) {
        AppendFormatRecord(fragment, ckUnicodeChar, static_cast<int32_t>(unit));
        ++chars;
    }
    // A run of one code page is shown in the insertion font's face in that code page's character set.
    void RunFont(TCodePage codePage) {
        TFontManager& fonts = FontManager();
        const int32_t font =
            fonts.GetFontIndexForCharset(fonts.RegFontOf(typing_[cpFont]).faceGroup, CodePageToCharset(codePage));
        if (font < 0) return;
        typing_[cpFont] = font;
        AppendFormatRecord(fragment, cpFont, font);
    }
    // A character the current font lacks switches to a font that has it.
    void CoverChar(uint32_t ch, TCodePage codePage) {
        const auto fontForChar = Answers<TEditPrimitiveServices>().fontForChar;
        if (!fontForChar) return;
        const int32_t charset = codePage != kNoCodePage ? CodePageToCharset(codePage) : -1;
        const int32_t font = fontForChar(doc_, ch, typing_[cpFont], charset);
        if (font < 0 || font == typing_[cpFont]) return;
        typing_[cpFont] = font;
        AppendFormatRecord(fragment, cpFont, font);
    }
    bool CanBreakSection() const { return !inTable_ && doc_.GetStoryOfPar(pos_.ParIndex) == stMain; }
    // A section copied from the position's; the first one takes the position's headers and footers.
    void SectionBreak(uint8_t kind) {
        TSection* current = doc_.GetSectionOfPar(pos_.ParIndex);
        auto* section = new TSection(&doc_);
        if (current) section->Assign(*current); else section->SetDefaults();
        section->Format.BreakKind = kind;
        if (current && !headersMoved_) {
            headersMoved_ = true;
            for (int i = 0; i < kHeaderFooterSlots; ++i) section->HeadersFooters[i] = current->HeadersFooters[i];
            auto* record = new TChangeSectHeadersOperation(&doc_);
            record->Section = current;  // its anchors become none
            record->Execute();
        }
        AppendFormatRecord(fragment, ckSectionBreak, static_cast<int32_t>(section->Handle()));
        fragment.AppendByte(kFragmentParEnd);
        ++parBreaks;
        ++chars;
        AppendCharFormatRecords(fragment, typing_);
    }
    // The text after the insertion keeps the format it had.
    void Finish() {
        for (int k = 0; k < kCharPropCount; ++k)
            if (doc_.FormatAfterCaret[k] != typing_[k]) AppendFormatRecord(fragment, k, doc_.FormatAfterCaret[k]);
    }

    TMemory fragment;
    int32_t parBreaks = 0;
    int32_t chars = 0;

private:
    TDoc& doc_;
    TDocPosRec pos_;
    TCharFormatRec typing_;
    bool inTable_ = false, breaksToLines_ = false, headersMoved_ = false;
};

// The control characters both buffer kinds share; false when c is not one. i may advance past consumed units.
template <class TUnit>
bool ControlChar(TTextFragmentBuilder& b, const TUnit* text, int32_t n, int32_t& i) {
    const uint32_t c = static_cast<uint32_t>(text[i]);
    if (c == 13 || c == 10) {
        b.ParEnd();
        if (i + 1 < n && static_cast<uint32_t>(text[i + 1]) == (c == 13 ? 10u : 13u)) ++i;
        return true;
    }
    if (c == 12 && i + 2 < n && text[i + 1] == 0 && b.CanBreakSection()) {
        b.SectionBreak(static_cast<uint8_t>(text[i + 2]));
        i += 2;
        return true;
    }
    if (c < 32) {
        if (const uint8_t code = TextInputCode(static_cast<uint8_t>(c))) b.Special(code);
        return true;  // other control bytes are dropped
    }
    return false;
}

}  // namespace

// The text takes the typing format and leaves the format after the caret behind it. A caller inserting away
// from the caret sets both for its position first (UpdateTypingFormat(pos, true), or a replacement's own).
void TDoc::InsertText(const TMemory& buffer, const TDocPosRec& pos, int32_t flags) {
    TTextFragmentBuilder b(*this, pos, flags);
    if (flags & ifUnicode) {
        const int32_t n = buffer.Length() / 2;
        std::vector<wchar_t> text(n);
        if (n > 0) std::memcpy(text.data(), buffer.Data(), static_cast<size_t>(n) * 2);
        std::vector<char> bytes(n);
        TList runEnds, runCodePages;
        if (n > 0) SplitIntoCodePageRuns(text.data(), bytes.data(), n, runEnds, runCodePages);
        int32_t i = 0;
        for (int run = 0; run < runEnds.Count(); ++run) {
            const auto codePage = static_cast<TCodePage>(runCodePages.IntAt(run));
            const bool hasCodePage = codePage != kNoCodePage;
            if (hasCodePage) b.RunFont(codePage);
            for (; i < runEnds.IntAt(run); ++i) {
                if (ControlChar(b, text.data(), n, i)) continue;
                const uint8_t special = UnicodeToSpecialCode(text[i]);
                if (special != kNotSpecialChar) {
                    b.Special(special);
                    continue;
                }
                b.CoverChar(static_cast<uint32_t>(text[i]), codePage);
                if (hasCodePage)
                    b.Byte(static_cast<uint8_t>(bytes[i]));
                else
                    b.Unicode(text[i]);
            }
            i = std::max(i, runEnds.IntAt(run));
        }
    } else {
        const auto* text = buffer.Data();
        const int32_t n = buffer.Length();
        for (int32_t i = 0; i < n; ++i) {
            if (ControlChar(b, text, n, i)) continue;
            if (const uint8_t code = TextInputCode(text[i]))
                b.Special(code);
            else
                b.Byte(text[i]);
        }
    }
    if (b.chars == 0) {
        TPostActions& post = GetPostActions();
        post.CaretPos = CaretPos;
        post.CaretPos.LineIndex = 0;
        return;
    }
    b.Finish();
    // The builder ended the fragment in the format after the caret.
    InsertContent(b.fragment, pos, b.parBreaks, GetStoryOfPar(pos.ParIndex),
                  flags | ifFormatted | ifEndsInCaretFormat);
}
