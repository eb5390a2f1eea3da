// The field-type codes are the Word field type numbers, so the keywords follow that numbering.
#include "editing/fields/FieldKeywords.h"

namespace {

// The index is the type code, so the "?" entries must stay: the one at 36, for example, keeps
// PAGEREF at 37, the code the field update uses for page references. An entry inserted or dropped
// would shift the keywords after it.
const char* const kFieldKeywordTable[96] = {
    /*  0 */ "?", "?", "BOOKMARK", "REF", "XE", "FTNREF", "SET", "IF",
    /*  8 */ "INDEX", "TC", "STYLEREF", "RD", "SEQ", "TOC", "INFO", "TITLE",
    /* 16 */ "SUBJECT", "AUTHOR", "KEYWORDS", "COMMENTS", "LASTSAVEDBY", "CREATEDATE", "SAVEDATE", "PRINTDATE",
    /* 24 */ "REVNUM", "EDITTIME", "NUMPAGES", "NUMWORDS", "NUMCHARS", "FILENAME", "TEMPLATE", "DATE",
    /* 32 */ "TIME", "PAGE", "=", "QUOTE", "?", "PAGEREF", "ASK", "FILLIN",
    /* 40 */ "?", "NEXT", "NEXTIF", "SKIPIF", "MERGEREC", "DDE", "DDEAUTO", "?",
    /* 48 */ "PRINT", "EQ", "?", "MACROBUTTON", "AUTONUMOUT", "AUTONUMLGL", "AUTONUM", "?",
    /* 56 */ "LINK", "SYMBOL", "EMBED", "MERGEFIELD", "USERNAME", "USERINITIALS", "USERADDRESS", "BARCODE",
    /* 64 */ "DOCVARIABLE", "SECTION", "SECTIONPAGES", "INCLUDEPICTURE", "INCLUDETEXT", "FILESIZE", "FORMTEXT",
             "FORMCHECKBOX",
    /* 72 */ "NOTEREF", "TOA", "TA", "MERGESEQ", "?", "PRIVATE", "DATABASE", "AUTOTEXT",
    /* 80 */ "COMPARE", "ADDIN", "?", "FORMDROPDOWN", "ADVANCE", "DOCPROPERTY", "?", "?",
    /* 88 */ "HYPERLINK", "AUTOTEXTLIST", "LISTNUM", "?", "?", "?", "?", "SHAPE",
};

}  // namespace

// The range is tested before the table is read, so -1 and 96 both give "?" and the result is never
// null. The bound has to change together with the table's size.
const char* FieldKeyword(int type) {
    return type >= 0 && type < 96 ? kFieldKeywordTable[type] : "?";
}
