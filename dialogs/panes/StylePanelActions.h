// What the Styles pane's commands do to the active document, without the pane's windows: each acts on the
// style the pane highlights in that document (its internal name, kept per document), and each change of the
// style list is one undo step.
#pragma once
#include <cstdint>

class TDoc;

// The highlighted style's index in the document's list; -1 when none is highlighted or it is gone.
int32_t HighlightedStyleIndex(TDoc& doc);
void SetHighlightedStyle(TDoc& doc, int32_t index);

// New style, modify the highlighted one, import styles: the editor (or the import dialog) on a working copy,
// then one change of the document's style list; the style worked on becomes the highlighted one. False when the
// user cancelled or nothing could be done.
bool ChangeStyles(TDoc& doc, int32_t commandId);
// Deletes the highlighted style after the user's answer (the default style refused); true when deleted.
bool DeleteSelectedStyle(TDoc& doc);
// The paragraphs of the editable range (the header or footer being edited, else the main text and the notes)
// that carry the highlighted style, table row ends left out; unless only counting they become the selection.
int32_t SelectAllWithStyle(TDoc& doc, bool countOnly);
// The highlighted style applied to the selected paragraphs; the selection's formatting taken into it.
bool ApplyHighlightedStyle(TDoc& doc);
bool UpdateHighlightedStyle(TDoc& doc);
