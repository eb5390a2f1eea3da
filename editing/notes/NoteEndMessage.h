// The refusal of an edit whose selection holds the last paragraph mark of a note.
#pragma once

constexpr char kNoteEndMessage[] =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";
