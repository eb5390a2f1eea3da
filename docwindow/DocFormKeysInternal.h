// What the key handler's files share: key sets, the shift state, position helpers and the steps that live in
// their own files (tables, shapes, vertical movement).
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TDoc;
class TDocForm;
class TLine;

namespace keys_internal {

// The sounds of the lock keys.
constexpr int32_t kSoundCapsLock = 12420, kSoundNumLock = 12430;

enum TMoveMode : int { mmExtend = 0, mmMove = 1, mmKeepSelection = 2 };
constexpr int32_t kLastLine = 0x7FFFFFFF;

bool IsNavigationKey(uint32_t key);
bool IsBackwardKey(uint32_t key);
// 1 Shift, 2 Alt (from the key data), 4 Ctrl.
uint8_t KeyShift(intptr_t keyData);
TDocPosRec Pos(int32_t par, int32_t ch, int32_t line = kLineToLookUp);
// The paragraph exists and lies in a table.
bool InTablePar(TDoc& doc, int32_t par);
// The position's line, laid out first; nil when its paragraph has none.
TLine* CaretLine(TDoc& doc, const TDocPosRec& pos);
// The last place on the line a caret may take: before a break that ends it, before the paragraph's mark.
int32_t LineEnd(TDoc& doc, const TLine& line);

// ---- tables (DocFormKeysTables.cpp)
// Enter at a row's end mark with nothing selected adds a row below: true when it did.
bool EnterAtRowEnd(TDocForm& form);
// Tab and Shift+Tab in a table paragraph: true when the caret was in one.
bool TabInTable(TDocForm& form, bool back);
// Shift with an arrow while a block of whole cells is selected and the anchor lies in it: true when the key
// was taken as a block step (false: it extends as text).
bool CellBlockKey(TDocForm& form, uint32_t key);
// The selection is a block of whole cells holding the anchor.
bool InCellBlockMode(TDoc& doc);

// ---- shapes (DocFormKeysShapes.cpp)
bool HasSelectedFloatingShapes(TDoc& doc);
void SelectNextShape(TDocForm& form, bool back);
void NudgeShapes(TDocForm& form, uint32_t key, bool shift);
// A copy of a shape rectangle moved or resized by one nudge (twips); false when a resize would leave the size
// range. key: VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN.
struct TNudgeRect {
    int32_t left, top, right, bottom;
};
bool NudgeRect(TNudgeRect& rect, uint32_t key, bool resize, int32_t step);
// 20 twips a key, 160 once the run of keys is older than two seconds.
int32_t NudgeStep(uint32_t startTick, uint32_t now);
// The horizontal alignment after Left or Right (1 left, 2 centre, 3 right).
int32_t NextAlignment(int32_t alignment, bool right);

// ---- vertical movement (DocFormKeysVertical.cpp)
// The position on the line above or below the caret's at the goal x, across boxes, cells and pages.
TDocPosRec LineAcrossBoxes(TDocForm& form, bool up, const TDocPosRec& caret);
// Takes the goal from the caret when unset: x in its line, the line's left x and its cell column.
void RememberGoalX(TDocForm& form, const TDocPosRec& caret);
// The character of the line nearest the goal x.
int32_t CharAtGoalX(TDocForm& form, TLine& line, bool moving);

}  // namespace keys_internal

// The previous cell of the caret's table becomes the selection; nothing in the table's first cell.
void SelectPreviousCell(TDoc& doc);
