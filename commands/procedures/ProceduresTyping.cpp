// Typing characters and breaks, and section breaks. A page or column break always stands in a paragraph of its
// own; in a table it first splits the table so the break lands between the two halves, and one undo removes
// both the split and the break.
#include <cstring>

#include "foundation/CommandIds.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "commands/Play.h"
#include "commands/procedures/RunNested.h"
#include "commands/procedures/ParInTable.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/runtime/Memory.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

// Characters of the commands 3000..3027, in identifier order.
constexpr uint16_t kSpecialCharacters[] = {
    13,  11,  12,  9,   169, 174,    153,    160,    16,  31,   // 3000..3009
    133, 151, 150, 39,  145, 146,    147,    148,    171, 187,  // 3010..3019
    132, 147, 15,  167, 182, 0x2003, 0x2002, 0x2005,            // 3020..3027
};

bool IsBreakCommand(int32_t id) {
    return id == kCmdInsertParagraphEndMark || id == kCmdInsertLineBreak || id == kCmdInsertPageBreak ||
           id == kCmdInsertColumnBreak;
}

// The start of the first selected range, or the caret.
TDocPosRec InsertionPoint(TDoc& doc) {
    return doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
}

uint32_t AutocorrectFlags() {
    return Answers<TProcedureServices>().autocorrectFlags ? Answers<TProcedureServices>().autocorrectFlags() : 0;
}

// Step one of typing a break: a selection whose last range takes in the end of a table's last paragraph gives
// that mark back, so the break is not typed over the row's end.
void ShortenSelectionAtTableEnd(TDoc& doc) {
    if (!doc.HasSelection()) return;
    const TDocRangeRec last = *doc.Selection->ActiveRange();
    const int32_t par = last.EndPos.ParIndex;
    if (!ParInTable(doc, par) || ParInTable(doc, par + 1)) return;
    if (last.EndPos.CharIndex < doc.GetParLength(par) || last.EndPos.CharIndex == 0) return;
    if (doc.Selection->GetCount() == 1) {
        doc.Select(last.StartPos.ParIndex, last.StartPos.CharIndex, par, last.EndPos.CharIndex - 1, slReplace);
    } else {
        doc.Selection->ActiveRange()->EndPos.CharIndex -= 1;
    }
}

// Splits the table around the insertion point for a page, column or section break; the operation the split
// added, or nil.
TOperation* SplitTableForBreak(TDoc& doc) {
    if (!ParInTable(doc, InsertionPoint(doc).ParIndex)) return nullptr;
    const int32_t before = doc.UndoHistory().Index();
    TOperation* const previous = doc.UndoHistory().Newest();
    RunNested(kCmdSplitTable);
    TOperation* const split = doc.UndoHistory().Newest();
    return doc.UndoHistory().Index() != before || split != previous ? split : nullptr;
}

// The typing joins the split it followed: one undo step, under the split's caption.
void LinkToSplit(TDoc& doc, TOperation* split) {
    TOperation* const typed = doc.UndoHistory().Newest();
    if (!split || !typed || typed == split) return;
    typed->NameIndex = split->NameIndex;
    typed->Flags |= ofLinked;
}

void TypeBytes(TDoc& doc, const TMemory& text, int32_t flags) {
    RunOperation(doc, TTypeTextArgs{.text = &text, .flags = flags});
}

// AutoCorrect as you type over the character just typed at the position. The character goes as the input byte
// the document window passes too: a code the code page lacks is 0.
void AutoCorrectTyped(TDoc& doc, uint16_t code, const TDocPosRec& at, bool oneRange) {
    if (!(AutocorrectFlags() & acfAsYouType) || !oneRange) return;
    const int32_t before = doc.UndoHistory().Index();
    TOperation* const previous = doc.UndoHistory().Newest();
    const auto ch = static_cast<uint8_t>(code <= 0xFF ? code : 0);
    RunOperation(doc, TAutoCorrectTypedArgs{.ch = ch, .pos = &at});
    if (doc.UndoHistory().Index() != before || doc.UndoHistory().Newest() != previous) Play(psAutoCorrected);
}

}  // namespace

uint16_t SpecialCharacterCode(int32_t id) {
    if (id < kCmdFirstInsertCharacter || id > kCmdLastInsertCharacter) return 0;
    return kSpecialCharacters[id - kCmdFirstInsertCharacter];
}

void InsertSpecialCharacter(TDoc& doc, int32_t id, TEditRun&) {
    const uint16_t code = SpecialCharacterCode(id);
    if (!code) return;
    if (id == kCmdInsertParagraphEndMark && !doc.HasSelection() && ParInTable(doc, doc.CaretPos.ParIndex)) {
        TDocRangeRec table{};
        doc.GetTableRange(doc.CaretPos.ParIndex, table);
        if (CompareDocPos(table.StartPos, doc.CaretPos) == 0) {
            // Enter before a table's first character opens a paragraph above the table.
            RunNested(kCmdSplitTable);
            return;
        }
    }
    const bool oneRange = doc.Selection->GetCount() == 1;
    if (!IsBreakCommand(id)) {
        const TDocPosRec at = InsertionPoint(doc);
        if (Answers<TClipboardCommandServices>().pasteCharacter) {
            Answers<TClipboardCommandServices>().pasteCharacter(doc, code);
            AutoCorrectTyped(doc, code, at, oneRange);
            return;
        }
        // Typed instead; those outside the code page go in as UTF-16.
        TMemory text;
        int32_t flags = 0;
        if (code > 0xFF) {
            text.AppendBuffer(&code, sizeof code);
            flags = ifUnicode;
        } else {
            const char c = static_cast<char>(code);
            text.AppendBuffer(&c, 1);
        }
        TypeBytes(doc, text, flags);
        AutoCorrectTyped(doc, code, at, oneRange);
        return;
    }
    ShortenSelectionAtTableEnd(doc);
    TOperation* const split =
        id == kCmdInsertPageBreak || id == kCmdInsertColumnBreak ? SplitTableForBreak(doc) : nullptr;
    if (doc.Selection->GetCount() > 1) {
        const TDocRangeRec first = *doc.Selection->GetRange(0);
        doc.Select(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex, first.EndPos.CharIndex,
                   slReplace);
    }
    const TDocPosRec at = InsertionPoint(doc);
    std::string text;
    if ((id == kCmdInsertPageBreak || id == kCmdInsertColumnBreak) && at.CharIndex > 0) text += '\r';
    text += static_cast<char>(code);
    if (id == kCmdInsertPageBreak) text += '\r';
    TMemory buffer;
    buffer.AppendBuffer(text.data(), static_cast<int32_t>(text.size()));
    TypeBytes(doc, buffer, 0);
    if (TypingSoundsOn())
        Play(psEnterTyped);
    AutoCorrectTyped(doc, code, at, oneRange);
    LinkToSplit(doc, split);
}

void InsertSectionBreak(TDoc& doc, int32_t id, TEditRun&) {
    if (id < kCmdFirstInsertSectionBreak || id > kCmdLastInsertSectionBreak) return;
    ShortenSelectionAtTableEnd(doc);
    TOperation* const split = SplitTableForBreak(doc);
    const char text[3] = {12, 0, static_cast<char>(id - kCmdFirstInsertSectionBreak)};
    TMemory buffer;
    buffer.AppendBuffer(text, 3);
    TypeBytes(doc, buffer, 0);
    if (TypingSoundsOn())
        Play(psEnterTyped);
    LinkToSplit(doc, split);
}
