// Horizontal lines. A new line is pasted as a small RTF text, so the reader makes its shape and its picture of
// the fill colour exactly as it does for a line read from a file.
#include "editing/shapes/HorizontalLine.h"

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/paste/Paste.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

namespace {
// Makes and edits horizontal rules as shapes described by property lists. Default and edited lists
// both go through SetHorizontalLineProps, which forces the marks of a rule onto them. Insertion
// turns a list into RTF text and runs the paste operation on it, while editing runs the
// shape-format operation with one copy of the list per shape. InsertHorizontalLine writes its list
// as given, so the caller has to pass one that already carries the marks. Both paths set the undo
// name before they run their operation.
constexpr int32_t kShapeTypeRectangle = 1;
constexpr int32_t kDefaultThickness = 30;
constexpr int32_t kGray = 0x808080;
constexpr int32_t kCentred = 1;
const char* const kRuleMark = "{\\sp{\\sn fHorizRule}{\\sv 1}}";
}  // namespace

void SetHorizontalLineProps(TShapeProps& props) {
    props.RemoveProp(spShapeType);
    props.SetProp(spShapeType, kShapeTypeRectangle);
    // A positive thickness is kept, so 45 stays 45, while an undefined one, 0 or -5 becomes 30.
    const int32_t thickness = props.GetProp(spHeightHR);
    if (thickness == kUndefinedValue || thickness <= 0) props.SetProp(spHeightHR, kDefaultThickness);
    props.SetProp(spFilled, 1);
    props.SetProp(spLine, 0);
    props.SetProp(spStandardHR, 1);
    props.SetProp(spNoShadeHR, 1);
    props.SetProp(spHorizRule, 1);
}

void DefaultHorizontalLineProps(const std::string& storedText, TShapeProps& props) {
    TShapeProps parsed;
    // Parsing into a separate list keeps a failed parse from leaving half-read properties in
    // props.
    if (parsed.ParseRtfText(storedText + kRuleMark)) {
        props.Assign(parsed);
    } else {
        // The empty list first drops whatever the caller's props held, so the fallback doesn't mix
        // with it.
        props.Assign(TShapeProps{});
        props.SetProp(spFillColor, kGray);
        props.SetProp(spAlignHR, kCentred);
    }
    SetHorizontalLineProps(props);
}

int32_t HorizontalLineWidthLimit(TDoc& doc) {
    int32_t widest = 0;
    if (doc.HasSelection()) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) {
            const TDocRangeRec& range = *doc.Selection->GetRange(i);
            // A range may run backwards: one stored from paragraph 9 to paragraph 4 counts with
            // the section of paragraph 4.
            const TDocPosRec& first =
                CompareDocPos(range.StartPos, range.EndPos) <= 0 ? range.StartPos : range.EndPos;
            if (const TSection* section = doc.GetSectionOfPar(first.ParIndex))
                widest = std::max(widest, section->PageParams.TextWidth);
        }
    }
    // Also taken when a selection's sections aren't found or give no positive width.
    if (widest <= 0) {
        TPageParamsRec page{};
        doc.GetCaretPageParams(page);
        widest = page.TextWidth;
    }
    return std::max(widest, 1);
}

std::string HorizontalLineRtf(const TShapeProps& props, bool breakBefore, bool breakAfter) {
    std::string rtf = "{\\rtf1\\ansi";
    if (breakBefore) rtf += "\\\r";
    rtf += "{\\pict{\\*\\picprop" + props.ToRtfText() + "}}";
    if (breakAfter) rtf += "\\\r";
    return rtf + "}";
}

void InsertHorizontalLine(TDoc& doc, const TShapeProps& props) {
    bool before = false, after = false;
    if (!doc.HasSelection()) {
        const TDocPosRec caret = doc.CaretPos;
        before = caret.CharIndex > 0;
        // The last index is the paragraph mark. With a length of 4, a caret at 3 stands at the end
        // and needs no break after, at 1 it needs both breaks; an empty paragraph (length 1, caret
        // 0) needs neither.
        after = caret.CharIndex < doc.GetParLength(caret.ParIndex) - 1;
    }
    // The paste data only points to this buffer, so both locals must live until RunOperation
    // returns.
    TMemory rtf;
    rtf.SetString(HorizontalLineRtf(props, before, after));
    TPasteData data;
    data.SourceKind = psMemory;
    data.Options = poNotWholeWords;
    data.Content = &rtf;
    doc.UndoHistory().SetNameOverride(onHorizontalLine);
    RunOperation(doc, TPasteArgs{.data = &data});
}

bool ApplyHorizontalLineProps(TDoc& doc, const std::vector<TShape*>& lines, const TShapeProps& edited) {
    if (lines.empty()) return false;
    TShapeProps made;
    made.Assign(edited);
    SetHorizontalLineProps(made);
    // Compared after the marks are set, and with the first line only: if that one already matches,
    // other lines that differ stay as they are.
    if (made.Equals(*lines.front()->Props)) return false;
    // Owns the lists; props holds bare pointers to them, in the same order as shapes, so this
    // vector must outlive RunOperation.
    std::vector<std::unique_ptr<TShapeProps>> copies;
    TList shapes, props;
    for (TShape* line : lines) {
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(made);
        shapes.Add(line);
        props.Add(copy.get());
        copies.push_back(std::move(copy));
    }
    doc.UndoHistory().SetNameOverride(onHorizontalLine);
    RunOperation(doc, TFormatShapesArgs{.shapes = &shapes, .kind = sfkProperties, .data = &props});
    return true;
}

std::vector<TShape*> SelectedHorizontalLines(TDoc& doc) {
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 2);
    std::vector<TShape*> lines;
    const TDocPosRec caret = doc.CaretPos;
    for (int i = 0; i < shapes.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        if (!shape || !shape->IsHorizontalLine()) continue;
        const bool atCaret = ShapeAnchorParIndex(shape) == caret.ParIndex && shape->AnchorChar == caret.CharIndex;
        // The order matters to ApplyHorizontalLineProps, which takes the front line as the one to
        // compare with.
        if (atCaret)
            lines.insert(lines.begin(), shape);
        else
            lines.push_back(shape);
    }
    return lines;
}
