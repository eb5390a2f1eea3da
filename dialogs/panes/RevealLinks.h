// What the reveal-formatting report's links do to the document: select the text a link speaks of, open the
// font or paragraph dialog on it, copy formatting between the two compared selections, delete styles no
// paragraph uses. Each change is one undo step.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "document/DocPos.h"

class TDoc;
struct TRevealDirectGroup;

// The ranges become the selection, the caret at their start; ranges that already are the selection are left.
// False for an empty list.
bool SelectRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges);

// The Font or Paragraph dialog on the ranges' common format; a confirmed change is applied to the ranges and
// the caret goes to their start (unless caretToStart is false). False when cancelled or nothing changed.
bool EditRevealRangesFont(TDoc& doc, const std::vector<TDocRangeRec>& ranges, bool caretToStart = true);
bool EditRevealRangesParagraph(TDoc& doc, const std::vector<TDocRangeRec>& ranges, bool caretToStart = true);

// The common character and paragraph formats of source applied to target as one undo step named "paste all
// formatting"; the caret goes to the target's start. False when either side is empty or nothing changed.
bool CopyComparedFormatting(TDoc& doc, const std::vector<TDocRangeRec>& source,
                            const std::vector<TDocRangeRec>& target);

// The styles (indexes into the document's list; the default style is never deleted) deleted without asking,
// the last first, as one undo step. False when none went.
bool DeleteRevealStyles(TDoc& doc, const std::vector<int32_t>& styles);

// The group's direct formatting taken off the ranges: each of its properties gets the value the style of the
// ranges' paragraph gives it (a left indent its first-line indent too, a line spacing its kind), one undo step;
// the language and the paragraph style are never touched. The caret goes to the ranges' start. False when
// nothing changed.
bool RemoveRevealDirectFormatting(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const TRevealDirectGroup& group);

// The group's direct formatting made the default formatting of the style of the ranges' paragraph (and so of
// the styles based on it), one undo step. False when nothing changed.
bool MoveRevealFormattingIntoStyle(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const TRevealDirectGroup& group);

// The language chooser on the ranges' common language; a different choice becomes the ranges' language as one
// "change language" step. False when cancelled or unchanged.
bool ChangeRevealRangesLanguage(TDoc& doc, const std::vector<TDocRangeRec>& ranges);

// The style editor on a copy of the style (an index into the document's list); OK makes the copy the style, one
// undo step, the styles based on it following. False when cancelled or there is no such style.
bool EditRevealStyle(TDoc& doc, int32_t style);

// The ranges lent to a command as the selection, the caret at their start; afterwards the selection and the caret
// are given back as they were. False for an empty list or no command.
bool RunOnRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const std::function<void()>& command);

// The ranges become locked ranges (one undo step) while the selection stays as it is.
bool LockRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges);

// The ranges, sorted and merged, are the selection.
bool RevealRangesAreSelection(TDoc& doc, const std::vector<TDocRangeRec>& ranges);
