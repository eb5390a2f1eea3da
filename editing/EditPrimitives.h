// Flags, state flags and replaceable services of the insert and delete primitives (TDoc::InsertContent,
// InsertText, DeleteText, DeleteRange, FixNoteOrder), and the text-input table.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TDoc;
class TField;
class TInsDelOperation;

enum TInsertFlags : int32_t {
    ifFormatted = 0x1,         // the fragment carries its formatting: no format records are appended
    ifSelectInserted = 0x2,
    ifObjectsNotOwned = 0x4,
    ifSmartSpacing = 0x40,
    ifKeepFinalMark = 0x100,
    ifUnicode = 0x1000,        // the buffer holds UTF-16 code units
    ifIgnoreTable = 0x8000,    // page and column breaks stay breaks in tables
    ifEndsInCaretFormat = 0x10000,  // a formatted fragment already ending in the format after the caret
};

enum TDeleteFlags : int32_t {
    dfObjectsNotOwned = 0x4,
    dfKeepEndFormat = 0x8,
    dfKeepNotes = 0x10,
    dfKeepHeaders = 0x20,
    dfSmartSpacing = 0x40,
    dfSmartSpacingByWord = 0x80,
    dfFinalParRules = 0x100,
    dfNoParEndExtension = 0x200,
    dfListFormatAtStart = 0x800,
    dfNoHeaderMove = 0x2000,
    dfSelectedShapes = 0x10000,
};

// State flag ids the primitives read and push.
enum : uint8_t {
    sfSpanMarksLifted = 81,
    sfReplacementLifted = 82,
    sfWholeStoryDeleted = 83,
    sfNoReplacementLift = 84,
    sfInsertingPars = 88,
    sfNoNoteOrder = 135,
    sfNoDeletionCleanup = 141,
    sfWholeCellDeletion = 144,
    sfDeleting = 145,
    sfCellEndDeletion = 149,
};

// Deletes, recorded, a header/footer or note body anchor with its whole paragraphs; a story left empty keeps
// one empty paragraph.
void DeleteAnchoredStoryPart(TDoc& doc, TField* anchor);
// Deletes, recorded, every paragraph after the main text (notes, headers and footers) whole, with the fields
// and objects they hold, and takes every section's header/footer anchors away first. Call inside an open operation.
void DeleteStoriesAfterMainText(TDoc& doc);

// The special-character code of an input byte; 0 for an ordinary byte.
uint8_t TextInputCode(uint8_t byte);

// The end of the content a performed insertion put in; the start for a record not performed.
void InsDelEndPos(const TInsDelOperation& record, TDocPosRec& pos);

// Work of commands outside the primitives, installed at start-up. A null entry does nothing.
struct TEditPrimitiveServices {
    // Smart spacing at a position; returns the characters it added (negative: removed) before the position.
    int32_t (*adjustSmartSpacing)(TDoc& doc, const TDocPosRec& pos) = nullptr;
    // The drop caps around the paragraph that no longer qualify are removed, recorded.
    void (*removeInvalidDropCaps)(TDoc& doc, int32_t parIndex) = nullptr;
    // Repairs a table after its text changed (the table commands' normalisation).
    void (*normalizeTable)(TDoc& doc, const TDocRangeRec& table) = nullptr;
    // Deletes, recorded with their z-order, the shapes anchored in the paragraphs first..last.
    void (*deleteShapesRecorded)(TDoc& doc, int32_t first, int32_t last) = nullptr;
    // Records the selected shapes and takes their anchors out (deleting with the selected shapes).
    void (*deleteSelectedShapes)(TDoc& doc, bool removeAnchors) = nullptr;
    // The font an inserted UTF-16 character takes when the current font lacks it, in the character set
    // (negative: any); -1 keeps the current font.
    int32_t (*fontForChar)(TDoc& doc, uint32_t ch, int32_t currentFont, int32_t charset) = nullptr;
};

// Registers the dispatcher's routine of code 16 (delete text: A0 range list or nil, A1 -> start, A2 -> end,
// *A3 delete flags) and installs TDoc::FixNoteOrder where the field-mark bracket asks for it.
void InstallEditPrimitives();
