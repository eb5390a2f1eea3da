// Hyperlink fields: made from the selection, turned back into text, shown as their address, followed with a
// back/forward history, and checked for links to bookmarks that no longer exist.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"
#include "foundation/FormatRec.h"

class TDoc;
class TField;

// The character format new hyperlinks take: the options' underline and colour, every other property undefined.
TCharFormatRec HyperlinkCharFormat();

// The innermost field of the type (88 for hyperlinks) at the caret, or at the first selected range's start when the
// selection does not hold the caret; its range is written when asked. Nil when none.
TField* GetHyperlinkAt(TDoc& doc, TDocRangeRec* range, uint8_t type);
// Inside an open operation: the hyperlink's marks go and its text takes the underline and colour of what
// surrounds it; the post actions clear the selection.
void DeactivateHyperlink(TDoc& doc, TField* link);
// Code 34: every hyperlink of the selection, the selection and caret kept.
void DeactivateHyperlinks(TDoc& doc);
// Code 35 after the dispatcher removed the selection's hyperlinks: each selected range (or, without one, the text
// typed at the caret) becomes a hyperlink with the instruction; a display text, when given, replaces the ranges'
// text. Returns the last hyperlink made.
TField* SetHyperlinks(TDoc& doc, const std::wstring& instruction, const std::wstring* text);
// Code 36: each hyperlink of the selection shows its address (with "#bookmark") as its text.
void HyperlinkAddressesAsText(TDoc& doc);

// Following, outside the undo system: a bookmark of this document is jumped to (and the link enters the history);
// any other target is opened through the shell.
void FollowHyperlink(TDoc& doc, TField* link);
void PushHyperlinkHistory(TDoc& doc, TField* link);
void HyperlinkBack(TDoc& doc);
void HyperlinkForward(TDoc& doc);
// Whether there is an entry to go back or forward to (the commands' enabled state).
bool CanHyperlinkBack(TDoc& doc);
bool CanHyperlinkForward(TDoc& doc);
// Offers to select the hyperlinks whose bookmark no longer exists; returns how many there are.
int SelectBrokenHyperlinks(TDoc& doc);

// Registers the routines of codes 33, 34, 35 (A0 -> std::wstring instruction, A1 -> std::wstring display text or
// nil) and 36.
void RegisterHyperlinkRoutines();
