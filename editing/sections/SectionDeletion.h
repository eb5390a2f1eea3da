// A whole section deleted, its text and its break, as the Sections pane's Delete section does it.
#pragma once

class TDoc;
class TSection;

// Deletes the section's paragraphs with the break that ends it; the last section, which has no break of its own,
// takes the break before it instead, after exchanging formatting with the section before, so that what remains
// keeps that section's settings. The caret goes to where the section was. Call inside an open operation; false
// when the section is the document's only one or not the document's.
bool DeleteSectionText(TDoc& doc, TSection* section);
