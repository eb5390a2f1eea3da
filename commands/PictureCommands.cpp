// Pictures, drop caps, sections and the Format Brush's application. Every change is one edit operation, so
// each command is one undo step; properties a command would leave as they are add nothing to the undo list.
#include "commands/PictureCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/shapes/ShapeCommands.h"
#include "foundation/AskUser.h"
#include "foundation/Format.h"
#include "foundation/List.h"

namespace {
constexpr int32_t kFirstObjectCommand = 15000, kLastObjectCommand = 15835;
constexpr int32_t kBehindProp = 954, kPosH = 911, kPosRelH = 912, kPosV = 913, kPosRelV = 914;

// The commands whose every path needs a dialog, the band, a side pane, the Format Palette or page numbers.
bool NeedsMissingNeighbour(int32_t id) {
    switch (id) {
        case 15000: case 15110: case 15130:    // picture, horizontal line and drop cap dialogs
        case 15500: case 15600: case 15700:    // template, columns and page numbering dialogs
        case 15640:                            // command-bar band
        case 15643: case 15660: case 15661: case 15662: case 15663: case 15664: case 15675:  // Sections pane
        case 15750:                            // page numbers
        case 15800: case 15811: case 15812: case 15813: case 15814: case 15820: case 15825: case 15830:
        case 15835:                            // Format Palette
        case 15131:                            // drop-cap ranges
            return true;
        default: return false;
    }
}

void SayNotAvailableYet(int32_t id) {
    const std::string name = CommandManager().GetCommandHint(id, false, false, false);
    MsgBoxInfo(Format("The \"%s\" command cannot do this here: it is not available yet.", {name}));
}

bool IsTightOrThrough(int32_t kind) { return kind == lkTight || kind == lkThrough; }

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
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        if (shape && !shape->IsHorizontalLine()) pictures.push_back(shape);
    }
    return pictures;
}

void LayoutPictures(TDoc& doc, int32_t id) {
    const std::vector<TShape*> pictures = SelectedPictures(doc);
    if (id == 15095 || id == 15096) {
        bool any = false;
        for (TShape* shape : pictures)
            any |= shape->Props->LayoutKind != lkInline && AnchorChangeNeeded(id, shape->Props->GetProp(kPosRelV));
        if (any) SayNotAvailableYet(id);  // keeping the picture in place needs its laid-out frame
        return;
    }
    std::vector<std::unique_ptr<TShapeProps>> copies;
    TList changed, props;
    for (TShape* shape : pictures) {
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(*shape->Props);
        bool trace = false;
        ApplyPictureLayout(id, *copy, trace);
        if (trace) {
            TMemory polygon;
            shape->Picture->TraceWrapPolygon(polygon);
            copy->ExtraData.Assign(polygon);
        }
        const int32_t kind = copy->LayoutKind;
        copy->LayoutKind = shape->Props->LayoutKind;
        copy->ConvertLayout(*shape, kind != lkInline);
        copy->LayoutKind = kind;
        if (copy->Equals(*shape->Props)) continue;
        changed.Add(shape);
        props.Add(copy.get());
        copies.push_back(std::move(copy));
    }
    if (changed.Count() == 0) return;
    RunOperation(doc, TFormatShapesArgs{.shapes = &changed, .kind = sfkProperties, .data = &props});
}

// 15045 the selected pictures, 15115 the selected horizontal lines become the selection: in-line ones by
// their characters, floating pictures as the selected shapes.
void SelectObjects(TDoc& doc, int32_t id) {
    TStateFlagScope collecting(doc, 18, true);
    doc.PaginateToEnd();
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 1);
    const bool lines = id == 15115;
    TPooledFragment ranges;
    bool any = false;
    std::vector<TShape*> floating;
    for (int i = 0; i < shapes.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        if (!shape || shape->IsHorizontalLine() != lines) continue;
        const int32_t par = ShapeAnchorParIndex(shape);
        if (shape->Props->LayoutKind != lkInline || par < 0) {
            if (!lines) floating.push_back(shape);
            continue;
        }
        if (!any) {
            ranges->SetSingleRange(par, shape->AnchorChar, par, shape->AnchorChar + 1);
            any = true;
        } else {
            TDocRangeRec range;
            SetDocRange(par, shape->AnchorChar, par, shape->AnchorChar + 1, range);
            ranges->Add(range);
        }
    }
    const TDocPosRec caret = doc.CaretPos;
    if (any)
        doc.Selection->Assign(*ranges);
    else
        doc.Selection->SetSingleRange(caret.ParIndex, caret.CharIndex, caret.ParIndex, caret.CharIndex);
    doc.SelectionChanged();
    doc.SelectedShapes.Clear();
    for (TShape* shape : floating) doc.SelectedShapes.Add(shape);
    if (doc.GetStateFlag(17) || !any) return;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    const bool inside = CompareDocPos(span.StartPos, caret) <= 0 && CompareDocPos(caret, span.EndPos) <= 0;
    if (!inside) {
        TStateFlagScope moving(doc, 13, true);
        doc.CaretPos = span.StartPos;
    }
}

// 15047, 15120: what the selection command takes is deleted, floating pictures with it.
void DeleteObjects(TDoc& doc, int32_t id) {
    {
        TStateFlagScope quiet(doc, 17, true);
        CommandManager().ExecuteCommand(id == 15047 ? 15045 : 15115);
    }
    if (!doc.HasSelection() && doc.SelectedShapes.Count() == 0) return;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    const TDocPosRec start = span.StartPos, end = span.EndPos;
    RunOperation(doc,
                 TDeleteTextArgs{.ranges = doc.Selection, .start = &start, .end = &end, .flags = dfSelectedShapes});
}

// 15046: the pictures are copied by themselves and the user's selection comes back.
void CopyObjects(TDoc& doc) {
    TStateFlagScope quiet(doc, 17, true);
    TPooledFragment selection;
    selection->Assign(*doc.Selection);
    TList shapes;
    shapes.AddList(doc.SelectedShapes);
    const TDocPosRec caret = doc.CaretPos;
    CommandManager().ExecuteCommand(15045);
    CommandManager().ExecuteCommand(3340);
    doc.Selection->Assign(*selection);
    doc.CaretPos = caret;
    doc.SelectionChanged();
    doc.SelectedShapes.Clear();
    doc.SelectedShapes.AddList(shapes);
}

void ExecuteObjectCommand(int32_t id, void*) {
    TDoc* doc = CurrentDoc();
    if (doc) {
        doc->AccumulateEditTime();
        doc->DeactivateOvertypeMulSelection();
        if (id >= 15050 && id <= 15057) {
            RunOperation(*doc, TFormatPictureArgs{.depth = static_cast<uint8_t>(id - 15050)});
        } else if ((id >= 15081 && id <= 15089) || (id >= 15095 && id <= 15105)) {
            LayoutPictures(*doc, id);
        } else if (id >= 15090 && id <= 15093) {
            const std::vector<TShape*> pictures = SelectedPictures(*doc);
            TList shapes;
            for (TShape* shape : pictures) shapes.Add(shape);
            const uint8_t order = static_cast<uint8_t>(id - 15090);
            if (shapes.Count() > 0)
                RunOperation(*doc, TFormatShapesArgs{.shapes = &shapes, .kind = sfkStacking, .data = &order});
        } else if (id >= 15650 && id <= 15653) {
            const auto kind = static_cast<TSectionBreakKind>(id - 15650);
            RunOperation(*doc, TChangeSectionBreakArgs{.par = doc->CaretPos.ParIndex, .kind = kind});
        } else {
            switch (id) {
                case 15045: case 15115: SelectObjects(*doc, id); break;
                case 15046: CopyObjects(*doc); break;
                case 15047: case 15120: DeleteObjects(*doc, id); break;
                case 15132: RunOperation(*doc, TDropCapArgs{}); break;
                case 15550:
                    RunOperation(*doc, TFormatBrushArgs{});
                    if (!(CommandManager().Flags & cfBrushForPalette)) {
                        const TDocPosRec caret = doc->CaretPos;
                        doc->Selection->SetSingleRange(caret.ParIndex, caret.CharIndex, caret.ParIndex,
                                                       caret.CharIndex);
                        doc->SelectionChanged();
                    }
                    break;
                case 15641: case 15642: {
                    const int32_t par = doc->CaretPos.ParIndex;
                    TSection* here = doc->GetSectionOfPar(par);
                    TSection* next = par + 1 < doc->GetParCount() ? doc->GetSectionOfPar(par + 1) : nullptr;
                    if (!here || !next || here == next) break;
                    const bool intoPrevious = id == 15641;
                    RunOperation(*doc, TAssignSectionFormatArgs{.target = intoPrevious ? next : here,
                                                                .source = intoPrevious ? here : next});
                    break;
                }
                default: break;  // no case: the refresh only
            }
        }
    }
    const TCommandServices& services = CommandServices();
    if (services.requestUIUpdate) services.requestUIUpdate();
}

bool HandlesObjectCommand(int32_t id) { return !NeedsMissingNeighbour(id); }
}  // namespace

bool AnchorChangeNeeded(int32_t id, int32_t verticalReference) {
    const bool movesWithText = verticalReference == 2 || verticalReference == 3;
    return id == 15095 ? !movesWithText : movesWithText;
}

bool ApplyPictureLayout(int32_t id, TShapeProps& props, bool& trace) {
    trace = false;
    const int32_t old = props.LayoutKind;
    struct TWrapRow {
        int32_t id;
        int32_t kind;
        bool behind;
    };
    static constexpr TWrapRow kWraps[] = {
        {15081, lkInline, false}, {15082, lkSquare, false}, {15083, lkTopAndBottom, false},
        {15084, lkNoWrap, true},  {15085, lkNoWrap, false}, {15086, lkTight, true}, {15087, lkThrough, true},
    };
    for (const TWrapRow& row : kWraps) {
        if (row.id != id) continue;
        SetKind(props, row.kind, row.behind);
        trace = IsTightOrThrough(row.kind) && !props.HasWrapPolygon() && !IsTightOrThrough(old);
        return true;
    }
    if (id == 15088) {
        if (!IsTightOrThrough(old)) {
            SetKind(props, lkTight, true);
            trace = !props.HasWrapPolygon();
        }
        return true;
    }
    if (id == 15089) {
        props.ExtraData.Clear();
        return true;
    }
    if (id >= 15097 && id <= 15105) {
        if (!IsTightOrThrough(old)) SetKind(props, lkSquare, false);
        const int n = id - 15097;
        props.SetProp(kPosH, n / 3 + 1);
        props.SetProp(kPosV, n % 3 + 1);
        props.SetProp(kPosRelH, 0);
        props.SetProp(kPosRelV, 0);
        return true;
    }
    return false;
}

void InstallObjectCommands() {
    RegisterCommandExecutor({kFirstObjectCommand, kLastObjectCommand, ExecuteObjectCommand, HandlesObjectCommand});
}
