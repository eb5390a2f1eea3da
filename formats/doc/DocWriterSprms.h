// The property modifiers the Word binary writer emits: one table per family (the property it encodes, its
// codes, its operand form), and the encoders that read only these tables.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/FormatRec.h"

struct TBorderRec;

using TBytes = std::vector<uint8_t>;

// Operand forms.
enum TSprmForm : uint8_t {
    sfByte,       // one byte
    sfWord,       // 16 bits
    sfLong,       // 32 bits
    sfColor,      // text colour: the nearest basic colour index (byte) to the first code, the colour to the second
    sfHighlight,  // a basic colour gives the first code, any other colour the second as a shading record
    sfHalfPoints, // the value doubled, 16 bits
    sfSpacing,    // space before or after: 16-bit value to the first code, the automatic flag byte to the second
    sfLineSpacing,// value and multiple flag
    sfShading,    // a shading record with the colour as background
};

struct TSprmRow {
    uint8_t prop;
    uint16_t code;
    uint16_t code2;  // 0: none
    uint8_t form;
};

extern const TSprmRow kCharSprms[];
extern const int kCharSprmCount;
extern const TSprmRow kParSprms[];
extern const int kParSprmCount;

// Codes the encoders use outside the property loops.
enum : uint16_t {
    sprmCIstd = 0x4A30, sprmCFSpec = 0x0855, sprmCFFldVanish = 0x0802, sprmCFVanish = 0x083C,
    sprmCPicLocation = 0x6A03, sprmPIlvl = 0x260A, sprmPIlfo = 0x460B, sprmPChgTabsPapx = 0xC60D,
    sprmPChgTabs = 0xC615, sprmPFInTable = 0x2416, sprmPFTtp = 0x2417, sprmPHugePapx = 0x6646, sprmPOutLvl = 0x2640,
    sprmPBrcTop80 = 0x6424, sprmPBrcTop = 0xC64E,
    sprmTDxaGapHalf = 0x9602, sprmTDefTable = 0xD608, sprmTDyaRowHeight = 0x9407, sprmTTableWidth = 0xF614,
    sprmTFCantSplit90 = 0x3403, sprmTTableHeader = 0x3404, sprmTJc90 = 0x5400, sprmTJc = 0x548A,
    sprmTDefTableShd80 = 0xD609, sprmTCellPaddingDefault = 0xD634, sprmTCellPadding = 0xD632,
    sprmTWidthIndent = 0xF661, sprmTCellBrcType = 0xD662, sprmTDefTableShd = 0xD612, sprmTDefTableShdRaw = 0xD670,
    sprmTSetShdTable = 0xD660, sprmTTableBorders80 = 0xD605, sprmTTableBorders = 0xD613,
    sprmSBOrientation = 0x301D, sprmSXaPage = 0xB01F, sprmSYaPage = 0xB020, sprmSDxaLeft = 0xB021,
    sprmSDxaRight = 0xB022, sprmSDyaTop = 0x9023, sprmSDyaBottom = 0x9024, sprmSDyaHdrTop = 0xB017,
    sprmSDyaHdrBottom = 0xB018, sprmSFTitlePage = 0x300A, sprmSCcolumns = 0x500B, sprmSBkc = 0x3009,
    sprmSFEvenlySpaced = 0x3005, sprmSDxaColumns = 0x900C, sprmSDxaColWidth = 0xF203, sprmSDxaColSpacing = 0xF204,
    sprmSLBetween = 0x3019, sprmSNfcPgn = 0x300E, sprmSFPgnRestart = 0x3011, sprmSPgnStart97 = 0x501C,
};

void PutSprm(TBytes& out, uint16_t code);
void PutByte(TBytes& out, uint8_t v);
void PutWord(TBytes& out, uint16_t v);
void PutLong(TBytes& out, uint32_t v);

// The sprms of every defined property; fontNumber maps a font-manager index to its file number.
void EncodeCharProps(const TCharFormatRec& f, TBytes& out, int32_t (*fontNumber)(int32_t));
// The paragraph sprms of every defined property (no istd); tabs and lists are the caller's.
void EncodeParProps(const TParFormatRec& f, TBytes& out, bool headingStyle, bool tablesPrepared);
// 0xFFFFFFFF for no line.
uint32_t EncodeBrc80(const TBorderRec& b);
// The operand of a tab change, cut to whole entries so that its count byte holds: deleted and added positions
// (twips) and one kind-and-leader byte per added stop.
void EncodeTabChanges(TBytes& out, const std::vector<int16_t>& deleted, const std::vector<int32_t>& added);
