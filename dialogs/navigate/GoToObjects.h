// The objects Go To counts in a document, each by the position it goes to, with the one that holds the caret:
// the sections, the paragraphs (shown, holding more than their mark), the tables and the notes of a story.
#pragma once
#include <cstdint>
#include <vector>

#include "document/DocPos.h"

class TDoc;

struct TGoToObjects {
    std::vector<TDocPosRec> starts;  // in document order
    int32_t current = -1;            // the caret's object (see each function); -1 for none
    // The number box's greatest value, which may exceed the objects (see GoToParagraphs).
    int32_t count = 0;
};

// current: the counted paragraphs before the caret's visible paragraph. count: that number for the last
// paragraph of the editable text, plus 1; a number past the counted paragraphs goes to the last visible one.
TGoToObjects GoToParagraphs(TDoc& doc);
// Each section's first paragraph; current: the caret's section.
TGoToObjects GoToSections(TDoc& doc);
// Each table's first paragraph; current: the table holding or last before the caret's paragraph (0 for none).
TGoToObjects GoToTables(TDoc& doc);
// The start of each note's text of the story (footnotes or endnotes); current: the note holding the caret.
TGoToObjects GoToNotes(TDoc& doc, bool endnotes);
// Each page's first text line, a page without one taking the next page's that has one (the last text line
// when none follows); current: the caret's page. Pagination is completed first.
TGoToObjects GoToPages(TDoc& doc);
// The start of every text line of every page, page after page; current: the caret's line.
TGoToObjects GoToLines(TDoc& doc);
// The position the object with the index goes to; the last one past the end, the document start with none.
TDocPosRec GoToObjectStart(const TGoToObjects& objects, int32_t index);
