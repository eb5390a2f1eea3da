// Private declarations shared by the pagination files (Paginate*.cpp).
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TBox;
class TCompoundFragment;
class TDoc;
class TLine;
class TPage;
class TPar;
class TSection;

namespace pagination_internal {

// The page being built by one TDoc::Paginate call.
struct TPageJob {
    TDoc& doc;
    TPage& page;
    TDocPosRec mainEnd;         // the flow of the main story stops there
    TBox* columnSet = nullptr;      // the column set the last TDoc.Paginate.LayoutColumnSet made
    TSection* setSection = nullptr;  // and its section
};

bool IsPageLayout(const TDoc& doc);
// The last line of the main story placed on any page (searched from the last page back), or nil.
TLine* LastPlacedMainLine(const TDoc& doc);
// The line's paragraph, or the last paragraph of the collapsed span that follows it when the line ends its
// paragraph.
int32_t LastPlacedPar(TDoc& doc, const TLine& line);
bool LineEndsPar(const TLine& line);
// The section whose break the line's paragraph ends with, when the line ends it; else nil.
TSection* SectionEndedBy(const TLine* line);
// Where the main story's flow goes on after the line (nil: the story's start).
void FlowStartAfter(TDoc& doc, const TLine* line, TDocPosRec& start);
bool HasPendingNotes(const TPage& page);
// The main story's last paragraph (or the collapsed heading hiding it) is placed to its end.
bool IsMainStoryPlaced(TDoc& doc);
// Columns of the section as laid out (1 outside page layout); never below 1.
int ColumnCountOf(const TDoc& doc, const TSection& section);

// ---- PaginateHeaders.cpp
void LayOutHeadersAndFooters(TDoc& doc, TPage& page);
// ---- PaginateBody.cpp: 0 the next section continues on this page, 1 the page is finished, 2 restart
uint8_t LayOutPageBody(TPageJob& job);
// ---- PaginateNotes.cpp
// Places the page's pending notes of the story (1 footnotes, 2 endnotes) into the column; TFlowResult bits.
uint8_t LayOutPendingNotes(TPageJob& job, TBox& column, uint8_t story);
// The story's paragraphs whose references are shown, consecutive ones as one range; the list is made when nil.
void CollectVisibleNotes(TDoc& doc, uint8_t story, TCompoundFragment*& list);
void CollectSectionEndnotes(TDoc& doc, TPage& page, const TSection& section);

}  // namespace pagination_internal
