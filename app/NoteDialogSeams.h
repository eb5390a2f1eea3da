// The note commands that need the user interface: Insert > Footnote & Endnote and Note Options with their dialog,
// and the direct insertion of a footnote or an endnote.
#pragma once
#include <cstdint>

struct TCharFormatRec;
struct TNoteOptionsRec;
class TDoc;

void InstallNoteDialogSeams();
void RemoveNoteDialogSeams();

// The two settings blocks (footnotes, endnotes) and the two mark formats applied to the sections of the
// apply-to choice as one undoable operation; true when the document changed.
bool ApplyNoteSettings(TDoc& doc, uint8_t applyTo, const TNoteOptionsRec* blocks, const TCharFormatRec* markFormats);
