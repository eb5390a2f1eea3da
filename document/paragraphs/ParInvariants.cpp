// The paragraph's invariants, checked by walking its stream once: whole items, a class byte for each character
// that is that character's class, the paragraph's end last; then the line records over the same stream.
#include "document/paragraphs/ParInvariants.h"

#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"

namespace {

bool EndsParagraph(uint8_t cls) {
    return cls == kClassParEnd || cls == kClassSectionBreak || cls == kClassCellEnd || cls == kClassRowEnd;
}

}  // namespace

// An auxiliary paragraph (a list label, the line numbers) holds characters drawn for another one and has no end
// of its own; a new paragraph has no characters, and so no last one, until it is built or read.
const char* BrokenParInvariant(const TPar& par) {
    if (par.Content.BrokenInvariant()) return "TPar: Content keeps the buffer's invariants";
    if (par.Classes.BrokenInvariant()) return "TPar: Classes keeps the buffer's invariants";
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    const uint8_t* classes = par.Classes.Data();
    const int32_t count = par.Classes.Length();
    int32_t chars = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            if (p[off] < 32) return "TPar: Content holds whole items (text bytes 32 to 255)";
            if (chars >= count || classes[chars] != p[off]) return "TPar: each class byte is its character's class";
            ++chars;
            ++off;
            continue;
        }
        if (off + kRecordSize > n || p[off + kRecordSize - 1] != 0x01 || p[off + 1] > ckFieldEnd)
            return "TPar: Content holds whole items (7-byte records of a known kind closed by 0x01)";
        const uint8_t kind = p[off + 1];
        if (IsCharacterKind(kind)) {
            if (chars >= count || classes[chars] != ClassOfRecord(kind, RecordValue(p + off)))
                return "TPar: each class byte is its character's class";
            ++chars;
        }
        off += kRecordSize;
    }
    if (chars != count) return "TPar: one class byte per character of Content";
    if (!(par.Flags & pfAuxiliary)) {
        if (count > 0 && !EndsParagraph(classes[count - 1]))
            return "TPar: the last character ends the paragraph (mark, section break, cell end or row end)";
    }
    if ((par.Flags & pfWideTextValid) && static_cast<int32_t>(par.WideText.size()) != count)
        return "TPar: WideText holds one unit per character while pfWideTextValid";
    if ((par.SpellMarkCount & kSpellMarkCountMask) != par.SpellMarks.size())
        return "TPar: the low 30 bits of SpellMarkCount == SpellMarks.size()";
    return nullptr;
}

const char* BrokenLineChainInvariant(const TPar& par) {
    if (!par.Lines) return nullptr;
    if (par.Lines->BrokenInvariant()) return "TPar: Lines keeps the list's invariants";
    const int32_t streamEnd = par.Content.Length();
    int32_t offset = 0, firstChar = 0;
    for (int i = 0; i < par.Lines->Count(); ++i) {
        const TLine* line = par.GetLine(i);
        if (!line) return "TLine chain: every entry of Lines is a line";
        if (line->Par != &par || line->Index != i) return "TLine chain: a line's Par and Index name its place";
        if (line->StreamOffset != offset)
            return "TLine chain: StreamOffset == the previous line's StreamOffset + StreamLength";
        if (line->FirstChar != firstChar) return "TLine chain: FirstChar == the previous line's FirstChar + CharCount";
        if (line->StreamLength < 0 || line->CharCount < 0 || offset + line->StreamLength > streamEnd)
            return "TLine chain: each line lies within the content stream";
        if (line->CharCount != CountStreamChars(par.Content.Data() + offset, line->StreamLength))
            return "TLine chain: CharCount counts the characters of the line's stream";
        if (line->Positions && line->Positions[0] >= 0 && line->Positions[0] < 4 * (line->CharCount + 1))
            return "TLine chain: Positions[0] >= 4 * (CharCount + 1) once built";
        if (line->IsPacked() && -line->Positions[0] < 2 * (line->CharCount + 1))
            return "TLine chain: -Positions[0] >= 2 * (CharCount + 1) when packed";
        offset += line->StreamLength;
        firstChar += line->CharCount;
    }
    // A paragraph marked laid out holds all its text, unless the flow stopped it at the range end.
    if ((par.Flags & pfLaidOut) && !(par.Flags & pfLaidOutToRangeEnd) && par.Lines->Count() > 0 && offset != streamEnd)
        return "TLine chain: the lines of a laid-out paragraph reach the end of its stream";
    return nullptr;
}
