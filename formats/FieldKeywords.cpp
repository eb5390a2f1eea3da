// The field keywords by field type and the switch spellings of other languages' instructions.
#include <cstring>

#include "formats/ImportHelpers.h"

namespace {

const char* const kKeywords[kFieldKeywordCount] = {
    "?", "?", "BOOKMARK", "REF", "XE", "FTNREF", "SET", "IF", "INDEX", "TC",                        // 0
    "STYLEREF", "RD", "SEQ", "TOC", "INFO", "TITLE", "SUBJECT", "AUTHOR", "KEYWORDS", "COMMENTS",  // 10
    "LASTSAVEDBY", "CREATEDATE", "SAVEDATE", "PRINTDATE", "REVNUM", "EDITTIME", "NUMPAGES",        // 20
    "NUMWORDS", "NUMCHARS", "FILENAME",                                                            //
    "TEMPLATE", "DATE", "TIME", "PAGE", "=", "QUOTE", "?", "PAGEREF", "ASK", "FILLIN",             // 30
    "?", "NEXT", "NEXTIF", "SKIPIF", "MERGEREC", "DDE", "DDEAUTO", "?", "PRINT", "EQ",             // 40
    "?", "MACROBUTTON", "AUTONUMOUT", "AUTONUMLGL", "AUTONUM", "?", "LINK", "SYMBOL", "EMBED",     // 50
    "MERGEFIELD",                                                                                  //
    "USERNAME", "USERINITIALS", "USERADDRESS", "BARCODE", "DOCVARIABLE", "SECTION", "SECTIONPAGES",  // 60
    "INCLUDEPICTURE", "INCLUDETEXT", "FILESIZE",                                                   //
    "FORMTEXT", "FORMCHECKBOX", "NOTEREF", "TOA", "TA", "MERGESEQ", "?", "PRIVATE", "DATABASE",    // 70
    "AUTOTEXT",                                                                                    //
    "COMPARE", "ADDIN", "?", "FORMDROPDOWN", "ADVANCE", "DOCPROPERTY", "?", "?", "HYPERLINK",      // 80
    "AUTOTEXTLIST",                                                                                //
    "LISTNUM", "?", "?", "?", "?", "SHAPE",                                                        // 90
};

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

const char* FieldKeyword(int type) {
    return type >= 0 && type < kFieldKeywordCount ? kKeywords[type] : "?";
}

int FieldTypeOfKeyword(const std::string& upperWord) {
    if (upperWord.empty() || upperWord == "?") return -1;
    for (int type = 0; type < kFieldKeywordCount; ++type)
        if (upperWord == kKeywords[type]) return type;
    if (upperWord == "E" || upperWord == "EX") return 4;
    return -1;
}

const char* CanonicalSwitchSpelling(const std::string& upperWord) {
    for (const auto& row : kSwitchSpellings)
        for (int column = 1; column < 4; ++column)
            if (upperWord == row[column]) return row[0];
    return nullptr;
}
