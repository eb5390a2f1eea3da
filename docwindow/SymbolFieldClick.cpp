// The field's code and font come from the field reader's own parser, so the window shows what the field displays,
// in the font of the exact name the field gives.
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

// Installed families are kept by their ANSI spelling when it holds the name exactly, else by the exact name.
bool IsInstalledFamilyOfSymbolField(const TFontManager& fonts, const std::wstring& name) {
    std::string narrow;
    if (WideToCodePageExact(name, kNoCodePage, narrow)) return fonts.IndexOfFamily(narrow) >= 0;
    return fonts.IndexOfWideFamily(name) >= 0;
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
    const TSymbolInstr instr = ParseSymbolInstr(field.Instruction);
    TFontManager& fonts = FontManager();
    std::wstring font = instr.Font;
    if (font.empty() || !IsInstalledFamilyOfSymbolField(fonts, font)) font = L"Symbol";
    const bool symbolCharset = IsInstalledFamilyOfSymbolField(fonts, font) &&
                               fonts.RegFontCharset(fonts.GetFontIndexW(font, kUndefined, false)) == kSymbolCharset;
    ShowSymbolsWindow();
    SymbolsWindow().ShowSymbolMagnified(WideToUtf8(font), SymbolFieldCharCode(instr.Code, symbolCharset), instr.Code);
}
