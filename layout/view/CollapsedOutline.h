// The collapsed outline: headings whose body is hidden, the spans of hidden main-story paragraphs they make, and
// the notes hidden with their references. Layout, navigation and pagination skip the hidden paragraphs.
#pragma once
#include <cstdint>

class TCompoundFragment;
class TDoc;
struct TDocPosRec;

// A main-story paragraph before the story's last, outside tables, followed by a deeper outline level or by a
// table while its own level is a heading's (below 9).
bool IsCollapsibleHeading(TDoc& doc, int32_t par);

// The number of spans, rebuilt first when they are stale.
int GetCollapsedRangeCount(TDoc& doc);
// The span holding the paragraph; first = -1 (and last = -1) when none or while collapsing is suspended.
void GetCollapsedRange(TDoc& doc, int32_t par, int32_t& first, int32_t& last);
// The spans must be rebuilt on their next query (a heading's Collapsed or an outline level changed).
void MarkCollapsedSpansDirty(TDoc& doc);

// Flips the Collapsed flag of the heading at the position, lays out again from its page and puts the caret
// there. A paragraph that cannot be collapsed and is not collapsed is left alone.
void ToggleHeadingCollapsed(TDoc& doc, const TDocPosRec& pos);
// Expands every heading that hides a paragraph of the ranges (or the reference of a note they hold); true when
// any was expanded, after which the document is laid out again.
bool ExpandHeadingsInRange(TDoc& doc, const TCompoundFragment& ranges);

// The heading of the span holding the paragraph; otherwise the nearest paragraph at or before it that is not a
// note hidden with its reference.
int32_t GetVisiblePar(TDoc& doc, int32_t par);
// A position in a hidden paragraph moves to the end of the visible paragraph before it.
void ClipPosToVisible(TDoc& doc, TDocPosRec& pos);
// A footnote or endnote paragraph whose note's reference lies under a collapsed heading.
bool IsNoteAnchorCollapsed(TDoc& doc, int32_t par);
// In a covered table cell, in a span, or a note hidden with its reference.
bool IsParHidden(TDoc& doc, int32_t par);

// Suspends collapsing for a scope: every paragraph counts as shown.
class TCollapsingSuspendedScope {
public:
    explicit TCollapsingSuspendedScope(TDoc& doc);
    ~TCollapsingSuspendedScope();
    TCollapsingSuspendedScope(const TCollapsingSuspendedScope&) = delete;
    TCollapsingSuspendedScope& operator=(const TCollapsingSuspendedScope&) = delete;

private:
    TDoc& doc_;
    uint8_t old_;
};
