// Inserting a symbol goes through the paste of one character, which picks its code page, font and field.
#include <string>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "editing/EditPrimitives.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/commands/PictureShapes.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/CodePages.h"

namespace {

constexpr uint8_t kInsertingSymbol = 138;

}  // namespace

void InsertSymbol(TDoc& doc, int32_t character, const std::string& fontName, uint8_t keyboard) {
    TStateFlagScope inserting(doc, kInsertingSymbol, true);
    if (Answers<TPasteBridgeServices>().pasteChar) {
        Answers<TPasteBridgeServices>().pasteChar(doc, character, fontName, keyboard);
        return;
    }
    // Without the paste: the character typed as any text is, then given the font asked for.
    const wchar_t unit = static_cast<wchar_t>(character);
    TMemory text;
    text.AppendBuffer(reinterpret_cast<const uint8_t*>(&unit), 2);
    doc.TypeText(text, ifUnicode);
    if (fontName.empty()) return;
    const TDocPosRec end = doc.GetPostActions().CaretPos;
    if (end.CharIndex < 1) return;
    TDocRangeRec typed;
    SetDocRange(end.ParIndex, end.CharIndex - 1, end.ParIndex, end.CharIndex, typed);
    TCharFormatRec font = UndefinedCharFormat;
    font[cpFont] = FontManager().GetFontIndexW(Utf8ToWide(fontName), kUndefined, false);
    doc.ApplyCharFormat(nullptr, &typed, font, 0);
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = end;
    post.Selection->Clear();
}
