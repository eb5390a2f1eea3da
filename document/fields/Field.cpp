// Field markers: lifetime, note numbers, display names and the formatting of field results.
#include "document/fields/Field.h"

#include <windows.h>

#include <algorithm>

#include "document/fields/DatePicture.h"
#include "document/fields/FieldInstr.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/Section.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/settings/Options.h"

TField::TField() : slot_(this) {}

// The two marks of a note point at each other; the one that stays must not point at a freed object.
TField::~TField() {
    if (Partner && Partner->Partner == this) Partner->Partner = nullptr;
}

bool TField::SetNoteNumber(const TSection& section, int32_t number) {
    NoteNumber = number;
    const TNoteOptionsRec& options = Partner && Partner->Endnote ? section.EndnoteOptions : section.FootnoteOptions;
    std::string text = FormatListNumberText(number, options.NumberFormat);
    if (text == NoteNumberText) return false;
    NoteNumberText = std::move(text);
    return true;
}

const char* FieldTypeName(int type) {
    return type >= 0 && type < kFieldTypeCount ? txt::kFieldTypeNames[type] : nullptr;
}

// Instructions read from files usually begin with a space; the first word is the one after it.
std::string GetFieldDisplayName(const TField& field) {
    if (const char* name = FieldTypeName(field.Type)) return name;
    const std::wstring& instr = field.Instruction;
    const size_t start = std::min(instr.find_first_not_of(L' '), instr.size());
    const size_t end = instr.find(L' ', start);
    return WideToCodePage(std::wstring_view(instr).substr(start, end == std::wstring::npos ? end : end - start),
                          DefaultCodePage());
}

std::wstring FormatFieldNumber(const TField& field, int32_t number, int32_t defaultStyle) {
    const int32_t style = ParseNumberFormatSwitch(field.Instruction, defaultStyle);
    return ApplyCaseSwitch(field, CodePageToWide(FormatPageNumber(number, style), DefaultCodePage()));
}

// A zero date-time is "no date" (a property never set), not 1899-12-30.
std::wstring FormatFieldDate(const TField& field, int32_t language, TDateTime dateTime) {
    if (dateTime == 0) return {};
    std::wstring picture = ParseDatePicture(field.Instruction);
    if (picture.empty()) {
        const std::string format = FirstDateTimeFormat(language, field.Type == ftCurrentTime ? 2 : 1);
        picture = CodePageToWide(format, DefaultCodePage());
    }
    return ApplyCaseSwitch(field, FormatDateTimePicture(picture, dateTime, language));
}

// Case mapping in the comparison locale; "Caps" capitalises every run of letters and digits.
std::wstring ApplyCaseSwitch(const TField& field, const std::wstring& text) {
    const TCaseSwitch which = ParseCaseSwitch(field.Instruction);
    if (which == csNone || text.empty()) return text;
    if (which == csUpper) return LocaleUpperCaseW(text);
    std::wstring result = LocaleLowerCaseW(text);
    if (which == csFirstCap) {
        result[0] = CharUpperLocW(result[0]);
    } else if (which == csCaps) {
        bool inWord = false;
        for (wchar_t& c : result) {
            const bool alnum = IsCharAlphaNumericW(c);
            if (alnum && !inWord) c = CharUpperLocW(c);
            inWord = alnum;
        }
    }
    return result;
}

bool FieldHasHyperlinkSwitch(const TField& field) {
    if (field.Type == ftPageRef) return ParseRefFieldInstr(field.Instruction).Hyperlink;
    if (field.Type == ftNoteRef)
        return ParseNoteRefInstr(WideToCodePage(field.Instruction, DefaultCodePage())).Hyperlink;
    return false;
}
