// The note commands: inserting a footnote or endnote, converting notes between the two kinds, the note options
// of sections with the formats of the note marks, and the note separators. Call inside an open operation.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/FormatRec.h"

class TCompoundFragment;
class TDoc;
class TList;
struct TNoteOptionsRec;

// What a note insertion reads; filled by the note commands and the footnote dialog.
struct TInsertNote_Options {
    TCharFormatRec FootnoteMarkFormat{};
    TCharFormatRec EndnoteMarkFormat{};
    std::wstring CustomMark;  // empty: numbered automatically
    std::wstring SymbolFont;  // the exact name of a symbol mark's font; empty for a typed mark
    int32_t Language = 0;     // gives the character set when the symbol font is not a symbol font
    uint8_t NoteKind = 1;     // 1 footnote, 2 endnote (also the story of the note text)
};

// Registers the routines of codes 59 (A0 -> TInsertNote_Options), 60 (A0 -> TList of note-body fields) and 82
// (*A0 byte), and installs the note-options step of the section-format command.
void InstallNoteCommands();

// The reference mark at the selection's start (the selection deleted first) or the caret, and the note text at
// the start of its note story, the caret after the note's mark (code 59).
void InsertNote(TDoc& doc, const TInsertNote_Options& options);
// Each note body of the list becomes a note of the other kind, its text moved to the other story (code 60).
void ConvertNotes(TDoc& doc, const TList& notes);
// Footnote and endnote options for the sections of the ranges and the formats of the two kinds of note marks
// (markFormats: footnote, endnote; nil keeps the document's); the marks are reformatted when their format changes.
void FormatNotes(TDoc& doc, const TCompoundFragment& ranges, const TNoteOptionsRec& footnotes,
                 const TCharFormatRec* markFormats, const TNoteOptionsRec& endnotes);
// The note-separator byte (bit 0 footnotes, bit 1 endnotes) (code 82).
void SetNoteSeparator(TDoc& doc, uint8_t value);
