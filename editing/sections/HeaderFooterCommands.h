// Header and footer steps of the section commands: replacing a section's header/footer anchors, providing the
// "Header" and "Footer" styles, and linking a header or footer with the previous section's.
#pragma once
#include <cstdint>

class TDoc;
class TField;
class TSection;

// The section's six header/footer anchors (THeaderFooterSlot order) become these, recorded. Call inside an open
// operation.
void SetSectionHeaders(TDoc& doc, TSection* section, TField* const anchors[6]);

// Makes sure the document has the "Header" and "Footer" styles before header/footer editing starts; a style
// taken from the built-in sheet gets a centred tab stop at half the first section's text width and a right one
// at its full width. Each import is a recorded style-list change (call inside an open operation).
void EnsureHeaderFooterStyles(TDoc& doc);

// A copy of the anchor's paragraphs at the start of the header/footer story inside a new anchor (recorded; call
// inside an open operation); nil when the anchor has no paragraphs in the document.
TField* CopyHeaderFooterStory(TDoc& doc, TField* anchor);

// Same as Previous for the header or footer edited in place (code 44): an inherited one becomes the section's
// own copy, an own one goes and the previous section's is edited instead.
void ToggleSameAsPrevious(TDoc& doc);
