// The field's instruction is 8-bit text; its code and font come from the field reader's own parser, so the
// window shows what the field displays.
#include "docwindow/SymbolFieldClick.h"

#include <string>

#include "dialogs/insert/InsertSymbolForm.h"
#include "dialogs/insert/SymbolCodes.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "foundation/FormatRec.h"
#include "foundation/strings/CodePages.h"

namespace {

std::string NarrowInstruction(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

TField* EditableSymbolFieldAt(const TDoc& doc, const TDocPosRec& pos, TDocRangeRec& range) {
    TField* field = doc.GetFieldAt(pos, &range, nullptr, ftSymbol, fkField);
    if (!field || field->Kind != fkField || field->Type != ftSymbol) return nullptr;
    for (const TField* parent = field->ParentAtStart; parent; parent = parent->ParentAtStart)
        if (parent->Kind == fkNoteReference || parent->Kind == fkNoteNumber) return nullptr;
    return field;
}

void ShowSymbolOfField(const TField& field) {
    const TSymbolInstr instr = ParseSymbolInstr(NarrowInstruction(field.Instruction));
    TFontManager& fonts = FontManager();
    std::string font = instr.Font;
    if (font.empty() || fonts.IndexOfFamily(font) < 0) font = "Symbol";
    const bool symbolCharset =
        fonts.IndexOfFamily(font) >= 0 && fonts.RegFontCharset(fonts.GetFontIndex(font, kUndefined, false)) == kSymbolCharset;
    ShowSymbolsWindow();
    SymbolsWindow().ShowSymbolMagnified(WideToUtf8(CodePageNameToWide(font, kNoCodePage)),
                                        SymbolFieldCharCode(instr.Code, symbolCharset), instr.Code);
}
