// The repairs the open frame runs after every reader, in this order: styles, imported lists, symbol bullets,
// linked pictures, note styles, shapes, tables.
#pragma once
#include <cstdint>

struct TDocOpenContext;
struct TCellBorder;

void FixUpStyles(TDocOpenContext& ctx);
void MergeImportedLists(TDocOpenContext& ctx);
void FixUpSymbolBullets(TDocOpenContext& ctx);
void FixUpNoteStyles(TDocOpenContext& ctx);

void LoadLinkedPictures(TDocOpenContext& ctx);
void FixUpShapes(TDocOpenContext& ctx);
void FixUpTables(TDocOpenContext& ctx);
// Brings a row-end paragraph back to its single row-end character, splitting off what followed it.
void NormalizeRowEnd(TDocOpenContext& ctx, int32_t parIndex);
// A border of style 0 takes the default (when given); any set style but none becomes single, 5..120 twips wide.
void NormalizeTableBorder(TCellBorder& border, const TCellBorder* defaultBorder);
// White outside the middle third of its rows (a placeholder picture).
bool IsBlankPicture(class TShape* shape);
