// The find panel's match highlight, painted as the selected-text instances are.
#pragma once

class TDoc;

// Not in print preview, the find panel shows its matches in this document, and they are valid and not empty.
bool ShowsFindHighlight(TDoc& doc);
// The painters paint the matches as the selection between two calls (regions and alternate-highlight flag
// exchanged as well).
void SwapFindHighlight(TDoc& doc);
// The matches become invalid; a repaint in 100 ms when the last paint showed them.
void ClearFindHighlight(TDoc& doc);
