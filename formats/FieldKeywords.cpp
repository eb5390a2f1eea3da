// The field type of a keyword (the keywords are the editing engine's one table) and the switch spellings of
// other languages' instructions.
#include <cstring>

#include "formats/ImportHelpers.h"

namespace {

// Code page 1252: canonical spelling, then the three alternatives.
const char* const kSwitchSpellings[12][4] = {
    {"ALPHABETIC", "ALPHABETIQUE", "ALPHABETISCH", "ALFAB\xC9TICO"},
    {"ARABIC", "ARABE", "ARABISCH", "AR\xC1" "BIGO"},
    {"CAPS", "INITIALESMAJ", "INITIAL", "MAY\xDASCULAS"},
    {"CARDTEXT", "TEXTECARD", "GRUNDTEXT", "CARDTEXTO"},
    {"CHARFORMAT", "FORMATCAR", "ZEICHENFORMAT", "FORMATOCAR\xC1" "C"},
    {"DOLLARTEXT", "TEXTEMONNAIE", "W\xC4HRUNGSTEXT", "TEXTOMONEDA"},
    {"FIRSTCAP", "PREMIEREMAJ", "SATZANFANGGROSS", "PRIMERAMAY\xDAS"},
    {"HEXLOWER", "HEXMINUSCULE", "HEXKLEINBUCHSTABEN", "HEXMIN\xDAS"},
    {"MERGEFORMAT", "FUSIONFORMAT", "FORMATVERBINDEN", "COMFORMATO"},
    {"ORDINAL", "ORDINAL", "ORDNUNGSZAHL", "ORDINAL"},
    {"ORDTEXT", "TEXTEORD", "ORDTEXT", "ORDTEXTO"},
    {"ROMANUPPER", "ROMAINMAJUSCULE", "R\xD6MISCHGROSSBUCHSTABEN", "ROMANOMAY\xDAS"},
};

}  // namespace

int FieldTypeOfKeyword(const std::string& upperWord) {
    if (upperWord.empty() || upperWord == "?") return -1;
    for (int type = 0; type < kFieldKeywordCount; ++type)
        if (upperWord == FieldKeyword(type)) return type;
    if (upperWord == "E" || upperWord == "EX") return 4;
    return -1;
}

const char* CanonicalSwitchSpelling(const std::string& upperWord) {
    for (const auto& row : kSwitchSpellings)
        for (int column = 1; column < 4; ++column)
            if (upperWord == row[column]) return row[0];
    return nullptr;
}
