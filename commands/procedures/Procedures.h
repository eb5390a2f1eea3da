// The command procedures that change a document: typing characters and breaks, deleting, the table-join
// epilogue, selecting units, undo and paragraph operations. They take the document they work on and reach the
// rest of the program (nested commands, sounds, the main window's modes) through TProcedureServices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;
class TField;

// Sound events the procedures play.
enum TProcedureSound : int32_t {
    psAutoCorrected = 2200,
    psDeleted = 2300,
    psCopied = 2320,
    psPasted = 2340,
    psCut = 2360,
    psDateInserted = 2460,
    psInsertToggled = 2520,
    psUndone = 2540,
    psRedone = 2560,
    psEnterTyped = 12400,
};

// Smart cut and paste: bit 5 of the Edit flags.
constexpr uint32_t kSmartCutPasteFlag = 0x20;

// Bits of the AutoCorrect flags word the procedures read.
enum : uint32_t {
    acfAsYouType = 0x1,
    acfAlignJoinedTables = 0x800,  // deleting the paragraph between two tables aligns the lower one
};

// Undo captions the procedures give their operations (indices into the operation-name table).
enum : uint8_t {
    kCaptionParagraphMark = 13,
    kCaptionPasteFormatting = 14,
};

// What the procedures ask of the command manager and the windows above them; a null entry is the fallback
// named beside it.
struct TProcedureServices {
    // Runs another command nested in this one (the manager's execution, with its enabled test). Fallback:
    // nothing runs.
    void (*executeCommand)(int32_t id) = nullptr;
    // Runs a data command with its record (nil for none), as the manager's data entry. Fallback: nothing runs.
    void (*executeDataCommand)(int32_t id, void* data) = nullptr;
    // The AutoCorrect flags word. Fallback: 0 (nothing corrected, no table alignment).
    uint32_t (*autocorrectFlags)() = nullptr;
    // The main window's mouse mode (0 normal, 2 Format Brush, 4 Highlight, 5 Font Color). Fallback: 0.
    uint8_t (*mouseMode)() = nullptr;
    // An interface refresh soon (now: at once). Fallback: nothing.
    void (*requestUIUpdate)(bool now) = nullptr;
    // Visits every open document. Fallback: the current document alone.
    void (*forEachOpenDoc)(void (*visit)(TDoc& doc)) = nullptr;
};

// Browsing by "Find", answered by the find commands. Fallback: "Find" is not browsed (the commands stay off).
struct TBrowseFindServices {
    // The find window's Find tab; its pattern searched forward (next) or backward, else the window shown.
    void (*browseFind)(TDoc& doc, bool next) = nullptr;
};

// The per-command state of the Edit executor: the table-join flag the deletions set for the epilogue.
struct TEditRun {
    bool tableJoin = false;
};

// 3000..3027: a character or break at the caret or over the selection.
void InsertSpecialCharacter(TDoc& doc, int32_t id, TEditRun& run);
// 3080..3083: a section break of kind id - 3080.
void InsertSectionBreak(TDoc& doc, int32_t id, TEditRun& run);
// The character a command 3000..3027 inserts (UTF-16 for 3025..3027, else a Windows-1252 code); 0 outside.
uint16_t SpecialCharacterCode(int32_t id);

// Deleting: the selection (clipboard: a cut or Delete), the next or previous character, words and line parts.
void DeleteSelection(TDoc& doc, bool clipboard, TEditRun& run);
void DeleteCommand(TDoc& doc, TEditRun& run);                  // 3200
void BackspaceCommand(TDoc& doc, TEditRun& run);               // 3220
void DeleteWordCommand(TDoc& doc, int32_t id);                 // 3240, 3260
void DeleteLinePart(TDoc& doc, int32_t id);                    // 3280, 3300, 3320
// After every Edit command: a deletion that joined two tables aligns the lower one with the upper one.
void TableJoinEpilogue(TDoc& doc, const TEditRun& run);
// The message shown instead of deleting a note's last paragraph mark.
void ShowNoteEndMessage();

// 3511: the paragraph format, then the font format, pasted as one undo step.
void PasteAllFormatting(TDoc& doc);
// 3760..3810: the word, line, sentence, paragraph, page or section at the selection start (or the caret).
void SelectUnit(TDoc& doc, int32_t id);
// After a selection command: the mouse mode's format goes onto the new selection.
void ApplyMouseModeToSelection(TDoc& doc);

// Lists of fields: selected as one range per field (merged, the caret at the first's start), copied through the
// Copy command with the selection kept, deleted as two linked steps; a note's last mark refuses the deletion.
void SelectFieldList(TDoc& doc, const std::vector<TField*>& fields);
void CopyFieldList(TDoc& doc, const std::vector<TField*>& fields);
void DeleteFieldList(TDoc& doc, const std::vector<TField*>& fields);
// The hyperlink, table-of-contents, field, index, note and locked-selection commands; false for other ids.
bool RunFieldListProcedure(TDoc& doc, int32_t id);

// 3540, 3560, 4260..4300: the date or the time in the language at the caret, in its default date or time format
// or the format numbered id - 4260; an updating DATE or TIME field when the option asks for fields, else text.
// Both take the remembered case format.
void InsertDateTime(TDoc& doc, int32_t id);
// The instruction of such a field: the picture escaped in quotes, then the case switch (1..4) if any.
std::string DateTimeFieldInstruction(const std::string& picture, uint8_t caseFormat);
// 1 upper case, 2 lower case, 3 the first character capital, 4 every word's first letter capital; 0 as it is.
std::wstring ApplyDateTimeCase(const std::wstring& text, uint8_t caseFormat);
// The date or time in the language's format number index (its default date when the language has no such
// format), as a field or as text the way InsertDateTime writes it; the Date & Time dialog ends here.
void InsertDateTimeFormat(TDoc& doc, int32_t language, int32_t index);
// 4225, 4226: to the previous or next object of the options' browse object (bit 0x4 of the manager's flags
// raised meanwhile); only the objects BrowseObjectBuilt answers are browsed here.
void BrowseObject(TDoc& doc, int32_t id);
bool BrowseObjectBuilt(uint8_t object);
// 4531, 4537: a bookmark over the selection, named in the one-line editor from a suggestion (spaces as "_").
void NewBookmark(TDoc& doc);
// The editor's check of a new bookmark name on the current document; shows why a name is refused.
bool ValidateBookmarkName(const std::string& name);
// 3620: the files chosen in the open dialog inserted at the selection (only the first into several ranges).
void InsertFiles(TDoc& doc);
// 3500: the selection copied behind itself; whole paragraphs land in paragraphs of their own.
void DuplicateSelection(TDoc& doc);

// 5800: the highlighting of other instances of the selected text switched; switching it off clears every
// document's highlight and says where to switch it on again. 5801: exact matching of instances switched.
void ToggleInstanceHighlighting(TDoc* doc);
void ToggleExactInstances(TDoc* doc);

// 5065..5070: the current, previous or next footnote or endnote; 5075, 5076: between a note and its reference.
void GoToNote(TDoc& doc, int32_t id);
void SwitchNoteAndReference(TDoc& doc, int32_t id);

// 5810..5813: the selected (5810, 5811) or all (5812, 5813) collapsible headings collapsed or expanded.
void CollapseHeadings(TDoc& doc, int32_t id);

// Runs the procedure of the Edit identifier on the document; false when the identifier has none here.
bool RunEditProcedure(TDoc& doc, int32_t id, TEditRun& run);
