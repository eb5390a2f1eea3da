// The 256-entry character tables of the text engine, indexed by an 8-bit character code of the document text.
// Class tables hold 1 for a member; the mapping tables hold the code a character becomes.
#pragma once
#include "foundation/Constants.h"

extern TByteTable WordDelimiterTable;
extern TByteTable WordDelimiterTableNoBlank;  // the spaces (32, 11, 18 to 20) left out
extern TByteTable BreakCodeTable;
extern TByteTable LineBreakAfterTable;
extern TByteTable SentenceEndTable;
extern TByteTable BlankCodeTable;
extern TByteTable WordPrefixTable;
extern TByteTable WordSuffixTable;
extern TByteTable WordPrefixTable2;
extern TByteTable WordSuffixTable2;
extern TByteTable DigitTable;
extern TByteTable RtfPlainCharTable;
extern TByteTable PathForbiddenCharTable;
extern TByteTable LowerCaseTable;
extern TByteTable AsciiLetterTable;   // A-Z and a-z to lower case, everything else 0
extern TByteTable ControlCodeGlyphs;  // what formatting marks show for a code; 0 none
extern TByteTable TextToSpecialCode;  // the special code a character of plain text becomes; 0 none

// Builds every table; with Spanish as the user's language the inverted marks 161 and 191 delimit words and
// may begin them. The tables hold the non-Spanish build until the command line is parsed.
void BuildCharTables(bool spanish);
