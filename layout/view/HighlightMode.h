// The highlight mode: a list of ranges (found items, bookmarks, index entries) is selected and brought into view
// for a few seconds, the painter animating it step by step, and the view is then put back.
#pragma once
#include <cstdint>

class TCompoundFragment;
class TDoc;
struct TDocRangeRec;

constexpr uint32_t kHighlightStepMs = 500;  // the idle duty steps the mode this often

// The ranges are the list, else the single range; an end inside collapsed text moves to its heading's end. A
// mode that was off saves the caret, the selection, the scroll position and whether special symbols showed.
// The step becomes 1.
void BeginHighlightMode(TDoc& doc, const TCompoundFragment* ranges, const TDocRangeRec* single, bool showSymbols);
// One step (the idle duty calls it while HighlightStepDue): step 1 selects the ranges and brings them into view,
// steps 2 to 5 advance the animation, step 6 returns to 2 and shows the next selected item.
void StepHighlightMode(TDoc& doc);
bool HighlightStepDue(TDoc& doc, uint32_t now);
// Ends the mode and puts back the special symbols, the scroll position, the caret and the selection saved when
// it began. Nothing while the mode is placing its selection.
void CancelHighlightMode(TDoc& doc);
// Ends the mode keeping the view; with collapse and a selection the caret goes to the start of the first range
// and the selection is cleared.
void EndHighlightMode(TDoc& doc, bool collapse);
