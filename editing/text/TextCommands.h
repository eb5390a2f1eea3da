// The text commands' registration, the state they read and the window's part of typing.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
class TList;
struct TDocPosRec;

// State flag ids the text commands read and set.
enum : uint8_t {
    sfKeepHyperlinkOnReplace = 85,
    sfFastNavMarking = 101,          // fast-navigation marks are being made
    sfNoOvertype = 124,              // overtype does not delete (the clip bank pastes through typing)
    sfKeepParFormatsOnReplace = 134,  // a replacement with paragraph breaks keeps each paragraph's formats
    sfOvertypeBuffers = 139,         // overtype also deletes after an inserted fragment
};

// Flags of TDoc::DragDropFragment (code 18).
enum TDragDropFlags : int32_t {
    ddSelectInserted = 0x2,  // the dropped content is selected afterwards
    ddSaveOption = 0x400,    // an option of the saved form of the source
    ddMove = 0x4000,         // the source goes (else it is copied)
};

// What the text commands ask of the window, the dispatcher, the table and structure commands.
struct TTextCommandServices {
    // The main window's overtype mode. Fallback: insert mode.
    bool (*overtypeMode)() = nullptr;
    // A drop cap that pos lies inside is remembered and removed; resumeDropCap makes it again over the text
    // that then starts its paragraph. Fallback: drop caps are left as they are.
    void (*suspendDropCap)(TDoc& doc, const TDocPosRec& pos) = nullptr;
    void (*resumeDropCap)(TDoc& doc) = nullptr;
    // Deletes the parts of the selected table, recorded; kind: the table-selection kind, 1 cells, 2 rows, 3 the
    // table. Installed by the table commands (editing/tables/TableStructure.h).
    void (*deleteTableParts)(TDoc& doc, uint8_t kind) = nullptr;
    // The dispatcher's fast-navigation slot takes the document and an emptied list, which it returns for the
    // mark fields. Fallback: nil, no slot; the marks are still made.
    TList* (*fastNavSlot)(TDoc& doc, int32_t slot) = nullptr;
};

// Registers the dispatcher's routines of codes 12 (A0 -> TMemory fragment, *A1 paragraph breaks, *A2 insert
// flags), 13 (A0 -> TMemory text, *A1 insert flags), 17 (A0 -> start, A1 -> end, A2 -> TMemory text, *A3 insert
// flags), 18 (A0 source range list or nil, A1 -> source start, A2 -> source end, A3 -> target, *A4 flags),
// 83 (no arguments) and 84 (*A0 slot), and TDoc::GetInputLanguageAndFont as the typing format's language.
void InstallTextCommands();
// Registers the routines of codes 19 and 20 (*A0 first paragraph, *A1 last), 21 (*A0 first paragraph, *A1 last,
// *A2 byte: 1 descending; result: whether any run was sorted) and 22 (*A0 direction: negative up, else down).
void InstallParagraphCommands();

// The window's character handler marks the typing step it has just committed, so undo takes consecutive
// characters together: ch is the typed character (a space and a no-break space count as spaces); group:
// TOperationGroup. Nothing when the last command committed nothing.
void MarkTypingStep(TDoc& doc, uint32_t ch, uint8_t group);
