// Horizontal lines: the marks that make a shape one, the text width a line's percentage is measured against,
// a new line in a paragraph of its own, and edited properties given to the selected lines. Each change is one
// undo step named "horizontal line".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TShape;
class TShapeProps;

// Shape type 1 first, a thickness of 30 twips when none or none positive is set, filled without an outline,
// and the three horizontal-rule marks.
void SetHorizontalLineProps(TShapeProps& props);
// The properties a new line starts from: the stored default text ("HRProps") with the horizontal-rule mark,
// made those of a line. Text that is not shape-property text gives the plain gray centred line.
void DefaultHorizontalLineProps(const std::string& storedText, TShapeProps& props);
// The widest text width of the sections of the selected ranges' first paragraphs, else that of the caret's
// page; twips, at least 1.
int32_t HorizontalLineWidthLimit(TDoc& doc);
// The RTF pasted for a new line: a paragraph break ("\" + CR) before it unless it starts its paragraph, and one
// after it unless it ends it, so that the line always stands in a paragraph of its own.
std::string HorizontalLineRtf(const TShapeProps& props, bool breakBefore, bool breakAfter);
// Pastes the line at the selection, one undo step.
void InsertHorizontalLine(TDoc& doc, const TShapeProps& props);
// Every line of the list takes the edited properties (made those of a line), one undo step; false, with
// nothing recorded, when they equal the first line's own.
bool ApplyHorizontalLineProps(TDoc& doc, const std::vector<TShape*>& lines, const TShapeProps& edited);
// The selected horizontal lines, the one anchored at the caret first.
std::vector<TShape*> SelectedHorizontalLines(TDoc& doc);
