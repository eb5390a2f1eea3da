// Pictures, drop caps, sections and the Format Brush's application. Every change is one edit operation, so
// each command is one undo step; properties a command would leave as they are add nothing to the undo list.
#include "commands/executors/PictureCommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "foundation/strings/CodePages.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/FormatPaletteCommands.h"
#include "commands/executors/SectionPaneCommands.h"
#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/PageNumForm.h"
#include "dialogs/insert/ShpFormatForm.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/DropCapRecord.h"
#include "document/sections/Section.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "commands/procedures/ProceduresHooks.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/shapes/HorizontalLine.h"
#include "editing/shapes/ShapeCommands.h"
#include "layout/boxes/Box.h"
#include "layout/flow/ShapeFrame.h"
#include "document/paragraphs/Line.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/List.h"

namespace {
// Both ends of the identifier range that InstallObjectCommands registers. An identifier inside it
// without a case of its own still reaches ExecuteObjectCommand and causes just the user-interface
// refresh.
constexpr int32_t kFirstObjectCommand = kCmdFirstObject;
constexpr int32_t kLastObjectCommand = kCmdApplyHighlightedFormatToDocumentSelection;
constexpr int32_t kBehindProp = spBehindDocument, kPosH = spPosH, kPosRelH = spPosRelH;
constexpr int32_t kPosV = spPosV, kPosRelV = spPosRelV;

// The commands whose every path needs a dialog, the band or a side pane.
bool PictureCommandNeedsMissingNeighbour(int32_t id) {
    // An identifier listed here is reported as not handled by HandlesObjectCommand. The
    // section-break one is answered there earlier, through its hook, so for it this row is not
    // reached.
    switch (id) {
        case kCmdChangeSectionBreakType:  // command-bar band
        case kCmdSelectDropCap:           // drop-cap ranges
            return true;
        default: return false;
    }
}


// The two kinds for which ApplyPictureLayout asks for a wrap polygon. A change from one to the
// other therefore needs no new trace.
bool IsTightOrThrough(int32_t kind) { return kind == lkTight || kind == lkThrough; }

// Kind and flag are set together, because lkNoWrap alone does not tell "behind text" from "in
// front of text". Without the flag the property is removed rather than written as 0, so no value
// from the previous layout is left behind.
void SetKind(TShapeProps& props, int32_t kind, bool behind) {
    props.LayoutKind = kind;
    if (behind)
        props.SetProp(kBehindProp, 1);
    else
        props.RemoveProp(kBehindProp);
}

// The selected pictures (not horizontal lines).
std::vector<TShape*> SelectedPictures(TDoc& doc) {
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 1);
    std::vector<TShape*> pictures;
    for (int i = 0; i < shapes.Count(); ++i) {
        // The collected list is untyped, so each entry is read as a TObject first and dynamic_cast
        // then drops whatever is not a TShape.
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        if (shape && !shape->IsHorizontalLine()) pictures.push_back(shape);
    }
    return pictures;
}

// The new property lists of the shapes whose lists change, applied as one step.
class TShapePropsBatch {
public:
    // Takes ownership of the copy. One equal to the shape's present properties is freed on return
    // and leaves no trace in the batch. The others are appended to changed_ and props_ together,
    // so index i of one list belongs to index i of the other.
    void Add(TShape* shape, std::unique_ptr<TShapeProps> copy) {
        if (copy->Equals(*shape->Props)) return;
        changed_.Add(shape);
        props_.Add(copy.get());
        copies_.push_back(std::move(copy));
    }
    void Run(TDoc& doc) {
        // With no changed shape there is no operation, and so no empty undo step.
        if (changed_.Count() == 0) return;
        RunOperation(doc, TFormatShapesArgs{.shapes = &changed_, .kind = sfkProperties, .data = &props_});
    }

private:
    // Owns the objects that props_ points to, so the batch must live until the operation has
    // returned.
    std::vector<std::unique_ptr<TShapeProps>> copies_;
    TList changed_, props_;
};

// 15095 and 15096: the vertical reference of each floating picture becomes the paragraph or the margin, and the
// picture stays where it is on its page: its laid-out rectangle is turned back into offsets from the new
// reference (an aligned position becomes an offset, which alone keeps the place). A picture whose anchor is not
// laid out only changes its reference.
void ChangeVerticalReference(TDoc& doc, const std::vector<TShape*>& pictures, int32_t id) {
    TShapePropsBatch batch;
    // In-line pictures have no floating position to convert, and those whose reference already
    // counts as the wanted one keep their exact value, for example 3 under 15095.
    for (TShape* shape : pictures) {
        if (shape->Props->LayoutKind == lkInline || !AnchorChangeNeeded(id, shape->Props->GetProp(kPosRelV)))
            continue;
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(*shape->Props);
        // The new reference is in the copy before RectToRelative receives it. Values: 2 is the
        // paragraph, 0 the margin.
        copy->SetProp(kPosRelV, id == kCmdMoveWithText ? 2 : 0);
        TLine* line = shape->GetAnchorLine();
        TPlacementFrame frame;
        // Both the anchor line and its frame are needed for the conversion. Without them the copy
        // keeps its old alignment and offsets.
        if (line && LineShapeFrame(*line, frame)) {
            copy->SetProp(kPosV, 0);
            shape->RectToRelative(shape->Rect, frame, *copy, line->Top, copy->FloatRect);
        }
        batch.Add(shape, std::move(copy));
    }
    batch.Run(doc);
}

// 15088: the picture's wrap points become editable, or stop being so when they already are; the window's press
// on a vertex or an edge of the polygon then drags it.
void ToggleWrapPointEditing(TDoc& doc, TShape& picture) {
    // Active already means the command was given a second time, so editing ends and the selection
    // is left as it is.
    if (doc.ActiveShape == &picture) {
        doc.ActiveShape = nullptr;
    } else {
        // This runs SelectObjects through the command manager. ActiveShape is set afterwards, so
        // whatever the selection change does to it cannot undo the assignment.
        CommandManager().ExecuteCommand(kCmdSelectPicture);
        doc.ActiveShape = &picture;
    }
    // The repaint service may be unregistered, in which case nothing is scheduled.
    if (const auto schedule = Answers<TModelLayoutServices>().scheduleRepaint) schedule(doc, 0);
}

// Each picture goes through the same path: copy the properties, let ApplyPictureLayout change the
// copy, trace an outline if asked, convert the position, add to the batch. The shapes themselves
// stay untouched until the batch runs, so several pictures change in one step. The two anchor
// commands leave early, as they need the laid-out rectangle instead.
void LayoutPictures(TDoc& doc, int32_t id) {
    const std::vector<TShape*> pictures = SelectedPictures(doc);
    if (id == kCmdMoveWithText || id == kCmdFixPositionOnPage) {
        ChangeVerticalReference(doc, pictures, id);
        return;
    }
    TShapePropsBatch batch;
    for (TShape* shape : pictures) {
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(*shape->Props);
        bool trace = false;
        ApplyPictureLayout(id, *copy, trace);
        // ApplyPictureLayout sees the properties but not the image, so it can just ask for the
        // outline. The traced polygon is stored in ExtraData, the same place that resetting the
        // wrap points clears.
        if (trace) {
            TMemory polygon;
            shape->Picture->TraceWrapPolygon(polygon);
            copy->ExtraData.Assign(polygon);
        }
        // ConvertLayout must see the layout the picture is coming from, while the flag tells it
        // whether the target floats. So the old kind is put back for the call and the new one
        // restored after it. From in-line to square: kind holds lkSquare, the copy goes back to
        // lkInline, ConvertLayout gets true, then lkSquare is written again.
        const int32_t kind = copy->LayoutKind;
        copy->LayoutKind = shape->Props->LayoutKind;
        copy->ConvertLayout(*shape, kind != lkInline);
        copy->LayoutKind = kind;
        batch.Add(shape, std::move(copy));
    }
    batch.Run(doc);
    // Done after the batch, when the tight wrap and polygon are already on the shape. With two or
    // more pictures the wrap still changes, but no polygon becomes editable, since ActiveShape
    // holds a single shape.
    if (id == kCmdEditWrapPoints && pictures.size() == 1) ToggleWrapPointEditing(doc, *pictures.front());
}

// 15000: the selected pictures, the one at the caret first, edited as copies; OK formats those whose copy
// changed, as one undo step.
void EditPictureFormat(TDoc& doc) {
    std::vector<TShape*> pictures = SelectedPictures(doc);
    if (pictures.empty()) return;
    const TDocPosRec caret = doc.CaretPos;
    // A picture is at the caret when both its anchor paragraph and its anchor character match.
    const auto atCaret = std::find_if(pictures.begin(), pictures.end(), [&](TShape* shape) {
        return ShapeAnchorParIndex(shape) == caret.ParIndex && shape->AnchorChar == caret.CharIndex;
    });
    // Moves one element to the front and keeps the order of the rest: A, B, C with the caret at B
    // becomes B, A, C. This must come before the copies are made, because those are matched to the
    // pictures by index.
    if (atCaret != pictures.end()) std::rotate(pictures.begin(), atCaret, atCaret + 1);
    // copies owns the objects; props holds plain pointers to them for the dialog, in the order of
    // pictures.
    std::vector<std::unique_ptr<TShapeProps>> copies;
    std::vector<TShapeProps*> props;
    for (TShape* shape : pictures) {
        copies.push_back(std::make_unique<TShapeProps>());
        copies.back()->Assign(*shape->Props);
        props.push_back(copies.back().get());
    }
    // On Cancel the edited copies are dropped and the document has not been touched.
    if (!ShowPictureFormatDialog(pictures, props)) return;
    TList changed, changedProps;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Compared after the dialog, so pressing OK without changing anything adds no undo step.
        if (props[i]->Equals(*pictures[i]->Props)) continue;
        changed.Add(pictures[i]);
        changedProps.Add(props[i]);
    }
    if (changed.Count() > 0)
        RunOperation(doc, TFormatShapesArgs{.shapes = &changed, .kind = sfkProperties, .data = &changedProps});
}

// 15045 the selected pictures, 15115 the selected horizontal lines become the selection: in-line ones by
// their characters, floating pictures as the selected shapes.
void SelectObjects(TDoc& doc, int32_t id) {
    // Stays set until the function returns, so the SelectionChanged call and the caret move below
    // both run under it.
    TStateFlagScope collecting(doc, sfKeepSelectedShapes, true);
    doc.PaginateToEnd();
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 1);
    const bool lines = id == kCmdSelectHorizontalLine;
    TPooledFragment ranges;
    bool any = false;
    std::vector<TShape*> floating;
    for (int i = 0; i < shapes.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        // Keeps pictures for 15045 and horizontal lines for 15115; the other kind is passed over.
        if (!shape || shape->IsHorizontalLine() != lines) continue;
        const int32_t par = ShapeAnchorParIndex(shape);
        // A shape that floats, or has no anchor paragraph, cannot be selected as a character.
        // Pictures are remembered for SelectedShapes instead; horizontal lines in that state are
        // left out.
        if (shape->Props->LayoutKind != lkInline || par < 0) {
            if (!lines) floating.push_back(shape);
            continue;
        }
        // An in-line object takes one character, so one at character 7 gives the range 7 to 8. The
        // first range replaces the content of the pooled fragment, and the later ones are added to
        // it.
        if (!any) {
            ranges->SetSingleRange(par, shape->AnchorChar, par, shape->AnchorChar + 1);
            any = true;
        } else {
            TDocRangeRec range;
            SetDocRange(par, shape->AnchorChar, par, shape->AnchorChar + 1, range);
            ranges->Add(range);
        }
    }
    // Remembered before the selection changes, both as the place for an empty selection and for
    // the test at the end.
    const TDocPosRec caret = doc.CaretPos;
    if (any)
        doc.Selection->Assign(*ranges);
    else
        doc.Selection->SetSingleRange(caret.ParIndex, caret.CharIndex, caret.ParIndex, caret.CharIndex);
    doc.SelectionChanged();
    // Filled after SelectionChanged, so the list ends up with just the floating pictures found
    // above, whatever that call did to it.
    doc.SelectedShapes.Clear();
    for (TShape* shape : floating) doc.SelectedShapes.Add(shape);
    // DeleteObjects and CopyObjects set the quiet flag, and for them the caret stays where it was.
    // The same holds when no in-line object was found, as the selection is then empty at the
    // caret.
    if (doc.GetStateFlag(sfNoSelectionRepaint) || !any) return;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    // A caret within the span, its ends included, is left alone; otherwise it moves to the first
    // selected object.
    const bool inside = CompareDocPos(span.StartPos, caret) <= 0 && CompareDocPos(caret, span.EndPos) <= 0;
    if (!inside) {
        TStateFlagScope moving(doc, sfScrollStoreOnly, true);
        doc.CaretPos = span.StartPos;
    }
}

// 15047, 15120: what the selection command takes is deleted, floating pictures with it.
void DeleteObjects(TDoc& doc, int32_t id) {
    {
        // The inner block ends the quiet flag before the deletion, so the deletion itself runs
        // with the flag as the caller had it.
        TStateFlagScope quiet(doc, sfNoSelectionRepaint, true);
        CommandManager().ExecuteCommand(id == kCmdDeletePicture ? kCmdSelectPicture : kCmdSelectHorizontalLine);
    }
    // Both must be checked: a floating picture leaves the text selection empty and appears just in
    // SelectedShapes.
    if (!doc.HasSelection() && doc.SelectedShapes.Count() == 0) return;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    // The arguments take addresses, so the two positions are copied into locals that last through
    // the call.
    const TDocPosRec start = span.StartPos, end = span.EndPos;
    RunOperation(doc,
                 TDeleteTextArgs{.ranges = doc.Selection, .start = &start, .end = &end, .flags = dfSelectedShapes});
}

// 15700: the numbering of the section at the caret, or of the page whose header or footer is being edited.
void EditPageNumbering(TDoc& doc) {
    TSection* section = nullptr;
    // While a header or footer is edited, the page being edited decides the section. If that page
    // cannot be found, the caret's section is used.
    if (doc.EditedHeaderFooter)
        if (const TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) section = page->GetSection();
    if (!section) section = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    if (!section) return;
    // The dialog edits a copy, so Cancel leaves the section's numbering as it was.
    TPageNumberingRec numbering = section->PageNumbering;
    if (ShowPageNumberFormatDialog(numbering)) RunOperation(doc, TPageNumbersArgs{.numbering = &numbering});
}

// 15130: the selected drop caps with the values they share (the others undefined, so each keeps its own); the
// kind "none" removes them.
void EditDropCaps(TDoc& doc) {
    TList caps;
    // The caps are gathered in a list of their own, so the dialog's values and the operation refer
    // to the same set.
    caps.AddList(doc.GetSelectionFields().dropCaps);
    if (caps.Count() == 0) return;
    TDropCapParams common;
    // The first cap supplies the starting values; each later one that differs turns that value
    // back into the default of TDropCapParams, which means undefined. With line counts 3, 3 and 2,
    // Lines stays 3 after the second cap and becomes undefined at the third.
    for (int i = 0; i < caps.Count(); ++i) {
        const TDropCapRecord r = DropCapRecordOf(static_cast<TField*>(caps[i]));
        if (i == 0) {
            common = TDropCapParams{r.Position, r.Lines, r.Distance};
            continue;
        }
        if (common.Position != r.Position) common.Position = TDropCapParams{}.Position;
        if (common.Lines != r.Lines) common.Lines = TDropCapParams{}.Lines;
        if (common.Distance != r.Distance) common.Distance = TDropCapParams{}.Distance;
    }
    std::wstring font;
    if (!ShowDropCapDialog(common, font)) return;
    const std::string fontName = WideToUtf8(font);  // the operation takes the exact name as UTF-8
    // Removal passes neither caps nor parameters, exactly as the Remove Drop Cap command does.
    if (common.Position == dpNone)
        RunOperation(doc, TDropCapArgs{});
    else
        RunOperation(doc, TDropCapArgs{.dropCaps = &caps, .params = &common, .fontName = &fontName});
}

// 15110: the dialog edits the first selected line (the caret's first); OK gives all of them its values.
void EditHorizontalLines(TDoc& doc) {
    const std::vector<TShape*> lines = SelectedHorizontalLines(doc);
    if (lines.empty()) return;
    // The lines are not edited directly: the dialog works on a copy of the first one, and the
    // helper gives the result to all of them as the change.
    TShapeProps edited;
    edited.Assign(*lines.front()->Props);
    if (!ShowHorizontalLineDialog(edited, HorizontalLineWidthLimit(doc))) return;
    ApplyHorizontalLineProps(doc, lines, edited);
}

// 15046: the pictures are copied by themselves and the user's selection comes back.
void CopyObjects(TDoc& doc) {
    // Covers both the nested commands and the restoring, so SelectObjects leaves the caret in
    // place.
    TStateFlagScope quiet(doc, sfNoSelectionRepaint, true);
    TPooledFragment selection;
    selection->Assign(*doc.Selection);
    // A separate list is needed, because SelectedShapes itself is refilled by the select command
    // and cleared below.
    TList shapes;
    shapes.AddList(doc.SelectedShapes);
    const TDocPosRec caret = doc.CaretPos;
    CommandManager().ExecuteCommand(kCmdSelectPicture);
    CommandManager().ExecuteCommand(kCmdCopy);
    doc.Selection->Assign(*selection);
    // The caret goes back before SelectionChanged, so that call sees selection and caret in
    // agreement. The floating shapes follow it, in the same order as in SelectObjects.
    doc.CaretPos = caret;
    doc.SelectionChanged();
    doc.SelectedShapes.Clear();
    doc.SelectedShapes.AddList(shapes);
}

// The tests run from the special cases to the general one: hooks, the palette, identifier ranges,
// then the switch. Contiguous ranges turn into a value by subtracting the first identifier, so the
// order of the identifiers in each range must match the order of the values it stands for. The
// void pointer is not used.
void ExecuteObjectCommand(int32_t id, void*) {
    // Hook commands return without the refresh at the end. HandlesObjectCommand refuses them while
    // no hook is installed, and the test here covers a direct call.
    if (id == kCmdApplyDocumentTemplate || id == kCmdChangeSectionBreakType) {
        if (const TCommandHook hook = CommandHook(id)) hook(id);
        return;
    }
    // Tested before a document is fetched, so the palette works with none open.
    if (id >= kCmdAddNewFormat && id <= kCmdApplyHighlightedFormatToDocumentSelection) {
        RunFormatPaletteCommand(id);  // the palette is the program's, not the document's
        return;
    }
    TDoc* doc = CurrentDoc();
    if (doc) {
        doc->AccumulateEditTime();
        doc->DeactivateOvertypeMulSelection();
        // The first identifier of the range gives depth 0, the next 1, and so on.
        if (id >= kCmdFirstReduceColors && id <= kCmdLastReduceColors) {
            RunOperation(*doc, TFormatPictureArgs{.depth = static_cast<uint8_t>(id - kCmdFirstReduceColors)});
        } else if ((id >= kCmdFirstPictureWrap && id <= kCmdResetWrapPoints) ||
                   (id >= kCmdMoveWithText && id <= kCmdLastPicturePosition)) {
            LayoutPictures(*doc, id);
        } else if (id >= kCmdBringForward && id <= kCmdSendToBack) {
            const std::vector<TShape*> pictures = SelectedPictures(*doc);
            TList shapes;
            for (TShape* shape : pictures) shapes.Add(shape);
            // The stacking order is 0 for kCmdBringForward and counts up through the range. It is
            // passed by address, which is fine as the local outlives the call.
            const uint8_t order = static_cast<uint8_t>(id - kCmdBringForward);
            if (shapes.Count() > 0)
                RunOperation(*doc, TFormatShapesArgs{.shapes = &shapes, .kind = sfkStacking, .data = &order});
        } else if (IsSectionPaneCommand(id)) {
            RunSectionPaneCommand(*doc, id);
        } else if (id >= kCmdFirstSectionBreakKind && id <= kCmdLastSectionBreakKind) {
            const auto kind = static_cast<TSectionBreakKind>(id - kCmdFirstSectionBreakKind);
            RunOperation(*doc, TChangeSectionBreakArgs{.par = doc->CaretPos.ParIndex, .kind = kind});
        } else {
            switch (id) {
                case kCmdPictureFormat: EditPictureFormat(*doc); break;
                case kCmdSelectPicture:
                case kCmdSelectHorizontalLine: SelectObjects(*doc, id); break;
                case kCmdCopyPicture: CopyObjects(*doc); break;
                case kCmdDeletePicture:
                case kCmdDeleteHorizontalLine: DeleteObjects(*doc, id); break;
                case kCmdRemoveDropCap: RunOperation(*doc, TDropCapArgs{}); break;
                case kCmdColumns: ShowColumnsDialog(*doc); break;
                case kCmdPageNumberingFormat: EditPageNumbering(*doc); break;
                case kCmdDropCapFormat: EditDropCaps(*doc); break;
                case kCmdHorizontalLineFormat: EditHorizontalLines(*doc); break;
                case kCmdInsertPageNumbers: InsertPageNumbers(*doc); break;
                case kCmdApplyFormatBrush:
                    RunOperation(*doc, TFormatBrushArgs{});
                    // Without the palette flag the brush leaves an empty selection at the caret.
                    // With the flag the selection stays.
                    if (!(CommandManager().Flags & cfBrushForPalette)) {
                        const TDocPosRec caret = doc->CaretPos;
                        doc->Selection->SetSingleRange(caret.ParIndex, caret.CharIndex, caret.ParIndex,
                                                       caret.CharIndex);
                        doc->SelectionChanged();
                    }
                    break;
                case kCmdDeleteSectionBreakAndMergeNextSectionIntoPreviousOne:
                case kCmdDeleteSectionBreakAndMergePreviousSectionIntoNextOne: {
                    // A break can be removed when the caret's paragraph is the last of its
                    // section. If paragraph 9 ends one section and 10 starts the next, here and
                    // next differ and the merge runs. With the caret in 8, both lookups give the
                    // same section and nothing happens, as is the case in the document's last
                    // paragraph.
                    const int32_t par = doc->CaretPos.ParIndex;
                    TSection* here = doc->GetSectionOfPar(par);
                    TSection* next = par + 1 < doc->GetParCount() ? doc->GetSectionOfPar(par + 1) : nullptr;
                    if (!here || !next || here == next) break;
                    const bool intoPrevious = id == kCmdDeleteSectionBreakAndMergeNextSectionIntoPreviousOne;
                    // The merge works by giving one section the other's format. Merging into the
                    // previous one gives the following section the format of the caret's section;
                    // the other command does the reverse.
                    RunOperation(*doc, TAssignSectionFormatArgs{.target = intoPrevious ? next : here,
                                                                .source = intoPrevious ? here : next});
                    break;
                }
                default: break;  // no case: the refresh only
            }
        }
    }
    // Also reached without a document, so buttons and menus are brought up to date in either case.
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.requestUIUpdate) services.requestUIUpdate();
}

// The template dialog lives above the executors; its hook runs the command.
bool HandlesObjectCommand(int32_t id) {
    // The section break's drop-down is the band's, answered through a hook like the template's dialog.
    if (id == kCmdApplyDocumentTemplate || id == kCmdChangeSectionBreakType) return CommandHook(id) != nullptr;
    return !PictureCommandNeedsMissingNeighbour(id);
}
}  // namespace

// References 2 and 3 both count as moving with the text. A picture with 3 is thus unchanged by
// 15095 but changed by 15096; for one with 0 it is the other way round.
bool AnchorChangeNeeded(int32_t id, int32_t verticalReference) {
    const bool movesWithText = verticalReference == 2 || verticalReference == 3;
    return id == kCmdMoveWithText ? !movesWithText : movesWithText;
}

// Works on the property copy alone and leaves position conversion and tracing to LayoutPictures.
// The old kind is read first, since SetKind overwrites it and the later rules compare with it.
bool ApplyPictureLayout(int32_t id, TShapeProps& props, bool& trace) {
    trace = false;
    const int32_t old = props.LayoutKind;
    struct TWrapRow {
        int32_t id;
        int32_t kind;
        bool behind;
    };
    // Tight and through wraps carry the behind flag as well, which is why it is stored per row
    // rather than derived from lkNoWrap.
    static constexpr TWrapRow kWraps[] = {
        {kCmdInLineWithText, lkInline, false},
        {kCmdSquareWrap, lkSquare, false},
        {kCmdTopAndBottomWrap, lkTopAndBottom, false},
        {kCmdBehindText, lkNoWrap, true},
        {kCmdInFrontOfText, lkNoWrap, false},
        {kCmdTightWrap, lkTight, true},
        {kCmdThroughWrap, lkThrough, true},
    };
    for (const TWrapRow& row : kWraps) {
        if (row.id != id) continue;
        SetKind(props, row.kind, row.behind);
        // An outline is traced when the picture enters this group without a polygon. Square to
        // tight asks for one; tight to through does not, and neither does a picture that still has
        // its points.
        trace = IsTightOrThrough(row.kind) && !props.HasWrapPolygon() && !IsTightOrThrough(old);
        return true;
    }
    if (id == kCmdEditWrapPoints) {
        // A picture already wrapped tight or through keeps its kind, flag and polygon. Any other
        // becomes tight first, since it needs a polygon to edit.
        if (!IsTightOrThrough(old)) {
            SetKind(props, lkTight, true);
            trace = !props.HasWrapPolygon();
        }
        return true;
    }
    if (id == kCmdResetWrapPoints) {
        // Clears the stored polygon but not the layout kind, so a tight picture remains tight.
        props.ExtraData.Clear();
        return true;
    }
    if (id >= kCmdFirstPicturePosition && id <= kCmdLastPicturePosition) {
        // A position needs a floating picture, so in-line ones become square. Other kinds outside
        // tight and through become square too.
        if (!IsTightOrThrough(old)) SetKind(props, lkSquare, false);
        // The nine positions are numbered 0 to 8. The quotient gives the horizontal alignment 1 to
        // 3 and the remainder the vertical one: n = 5 gives 5 / 3 + 1 = 2 and 5 % 3 + 1 = 3. Both
        // references then go to 0, so an earlier reference to a paragraph does not shift the
        // result.
        const int n = id - kCmdFirstPicturePosition;
        props.SetProp(kPosH, n / 3 + 1);
        props.SetProp(kPosV, n % 3 + 1);
        props.SetProp(kPosRelH, 0);
        props.SetProp(kPosRelV, 0);
        return true;
    }
    return false;
}

void InstallObjectCommands() {
    // One entry covers the whole range; HandlesObjectCommand decides which identifiers in it are
    // available.
    RegisterCommandExecutor({kFirstObjectCommand, kLastObjectCommand, ExecuteObjectCommand, HandlesObjectCommand});
}
