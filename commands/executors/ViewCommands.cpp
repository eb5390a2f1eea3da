// View commands: display flags, bars, zoom and the Control Board's tabs and placement. The settings live in the
// options record; the main window and the boards follow them through the hooks.
#include "commands/executors/ViewCommands.h"

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/FontCommands.h"
#include "commands/executors/ParagraphCommands.h"
#include "commands/executors/PictureCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ZoomForm.h"
#include "dialogs/panes/HyperBoxMenuTarget.h"
#include "docwindow/panels/DocMap.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"

namespace {
// Both ends belong to the range, which is registered as one executor. The handlers below turn ids
// into tab numbers, positions and modes by subtracting the first id of a group, so the ids inside
// each group must stay consecutive and in order.
constexpr int32_t kFirstViewCommand = kCmdFirstView, kLastViewCommand = kCmdCollapseHyperBox;

// Turns a tab number into its bit in the hidden and secondBoard masks, so tab 3 gives 0x8. The
// toggles check the range first, because a number past 15 would be lost in the 16-bit result.
uint16_t TabBit(int tab) { return static_cast<uint16_t>(1u << tab); }

// The commands whose every path needs the band's zoom box, or the Derodi Zori window its owner installs.
bool ViewCommandNeedsMissingNeighbour(int32_t id) {
    switch (id) {
        case kCmdOpenZoomListBox: return true;
        // The hook is looked up at each query, so the command becomes available as soon as its
        // owner installs the window.
        case kCmdDerodiZori: return CommandHook(kCmdDerodiZori) == nullptr;
        default: return false;
    }
}

// A hook that nobody installed is skipped, so the setting still changes without it. Hooks that
// take arguments or return a value are tested where they are called.
void Call(void (*hook)()) {
    if (hook) hook();
}

// Call this after changing a setting, not before. Without a current document the hook is told that
// there is no print preview.
void StoreViewParts() {
    TDoc* doc = CurrentDoc();
    if (Answers<TViewCommandHooks>().storeViewParts)
        Answers<TViewCommandHooks>().storeViewParts(doc && doc->PrintPreview);
}

// Gives the layout functions a copy to work on; the options change only when WriteLayout puts it
// back.
TControlBoardLayout ReadLayout() {
    const TViewOptions& view = Options().view;
    TControlBoardLayout layout;
    layout.align = view.cbAlign;
    layout.activeTab[0] = view.cbTab[0];
    layout.activeTab[1] = view.cbTab[1];
    layout.hidden = view.disCBTabs;
    layout.secondBoard = view.cbTabs2;
    // One number holds both widths, the first board's in the low 16 bits and the second's above
    // them: 0x012C00C8 reads as 200 and 300.
    layout.width[0] = view.cbCx & 0xFFFF;
    layout.width[1] = view.cbCx >> 16;
    return layout;
}

// All fields are stored before the first hook runs, so a hook that reads the options finds the
// complete new layout. Only boards marked in the effects are laid out, each with the tab to bring
// forward.
void WriteLayout(const TControlBoardLayout& layout, const TBoardEffects& effects) {
    TViewOptions& view = Options().view;
    view.cbAlign = layout.align;
    view.cbTab[0] = layout.activeTab[0];
    view.cbTab[1] = layout.activeTab[1];
    view.disCBTabs = layout.hidden;
    view.cbTabs2 = layout.secondBoard;
    // The mask keeps the first width from spilling into the half that belongs to the second.
    view.cbCx = (layout.width[0] & 0xFFFF) | (layout.width[1] << 16);
    for (int board = 0; board < 2; ++board)
        if (effects.layout[board] && Answers<TViewCommandHooks>().layoutBoard)
            Answers<TViewCommandHooks>().layoutBoard(board, effects.activate[board]);
}

// Exclusive or flips just the given bit and leaves the other view flags as they are.
void ToggleOptionViewFlag(uint32_t bit) { Options().viewFlags ^= bit; }

// The Zoom dialog's live choices go through the zoom data command like every other zoom change.
void ApplyZoomChoice(TZoomChoice zoom) {
    TZoomParam param{static_cast<uint16_t>(zoom.percent), zoom.fitMode};
    CommandManager().ExecuteCommandWithData(kCmdZoom, &param);
}

// Id groups that carry a number are tested first and single commands go to the switch. Nearly
// every path then falls through to the interface refresh at the end, so a new branch should not
// return early without a reason.
void ExecuteViewCommand(int32_t id, void*) {
    TViewOptions& view = Options().view;
    TDoc* doc = CurrentDoc();
    // Counts as not maximised when the hook is missing.
    const bool maximised =
        Answers<TViewCommandHooks>().activeDocMaximised && Answers<TViewCommandHooks>().activeDocMaximised();
    uint16_t percent = 0;
    uint8_t fitMode = 0;
    if (id >= kCmdFirstBoardPanel && id <= kCmdLastBoardPanel) {
        TControlBoardLayout layout = ReadLayout();
        // The toggle changes the layout through its reference while the arguments are being
        // evaluated, and WriteLayout receives the same object by reference. It therefore stores
        // the changed layout, not the one just read.
        WriteLayout(layout, ToggleFirstBoardTab(layout, id - kCmdFirstBoardPanel));
    } else if (id >= kCmdFirstSecondBoardPanel && id <= kCmdLastSecondBoardPanel) {
        TControlBoardLayout layout = ReadLayout();
        WriteLayout(layout, ToggleSecondBoardTab(layout, id - kCmdFirstSecondBoardPanel));
    } else if (id == kCmdCloseLeftBoard || id == kCmdCloseRightBoard ||
               (id >= kCmdFirstBoardPlacement && id <= kCmdLastBoardPlacement)) {
        TControlBoardLayout layout = ReadLayout();
        // Only placement 2 has a board on each side. With any other placement, closing a side
        // means toggling the single board, so the command is passed on and the layout is left
        // unwritten.
        if ((id == kCmdCloseLeftBoard || id == kCmdCloseRightBoard) && layout.align != 2) {
            CommandManager().ExecuteCommand(kCmdControlBoard);
            return;
        }
        WriteLayout(layout, PlaceControlBoards(layout, id));
    } else if (ZoomOfCommand(id, percent, fitMode)) {
        TZoomParam zoom{percent, fitMode};
        CommandManager().ExecuteCommandWithData(kCmdZoom, &zoom);
    } else if (id >= kCmdFirstToolbarPosition && id <= kCmdLastToolbarPosition) {
        view.toolbarAlign = static_cast<uint8_t>(id - kCmdFirstToolbarPosition);
        Call(Answers<TViewCommandHooks>().arrangeBars);
    } else if (id >= kCmdFirstDocumentBarPosition && id <= kCmdLastDocumentBarPosition) {
        view.docBarAlign = static_cast<uint8_t>(id - kCmdFirstDocumentBarPosition);
        Call(Answers<TViewCommandHooks>().arrangeBars);
    } else if (id >= kCmdFirstDocMapLevels && id <= kCmdLastDocMapLevels) {
        view.docMapLvls = id - kCmdFirstDocMapLevels;
    } else if (id >= kCmdFirstDocMapFontSize && id <= kCmdLastDocMapFontSize) {
        view.docMapFntSize = static_cast<uint8_t>(id - kCmdFirstDocMapFontSize);
    } else if (id == kCmdDerodiZori) {
        // The hook is fetched again and tested here, so running the command without a window does
        // nothing but the refresh.
        if (const TCommandHook window = CommandHook(kCmdDerodiZori)) window(id);
    } else {
        switch (id) {
            case kCmdExpandHyperBox:
            case kCmdCollapseHyperBox:
                RunHyperBoxMenuCommand(id == kCmdExpandHyperBox);  // the pane whose report box holds the menu
                break;
            case kCmdShowZoomDialog:
                if (doc) ShowZoomDialog(*doc, &ApplyZoomChoice);
                break;
            case kCmdSpecialSymbols:
                ToggleOptionViewFlag(0x40);
                if (Answers<TViewCommandHooks>().repaintDocs) Answers<TViewCommandHooks>().repaintDocs(maximised);
                break;
            case kCmdPageMarginBorders:
                ToggleOptionViewFlag(0x20);
                // The repaint is enough only for a maximised document with a repaint hook present.
                // In all other cases, a missing repaint hook included, every document is laid out
                // again.
                if (maximised && Answers<TViewCommandHooks>().repaintDocs)
                    Answers<TViewCommandHooks>().repaintDocs(true);
                else
                    Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case kCmdHorizontalRuler:
            case kCmdVerticalRuler:
                if (id == kCmdHorizontalRuler)
                    view.ruler = !view.ruler;
                else
                    view.verticalRuler = !view.verticalRuler;
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case kCmdHideToolbars:
            case kCmdShowToolbars:
            case kCmdAutohideToolbars: {
                // This must come before the new mode is stored, since the test needs the old one.
                // A visible band is invalidated when the old mode is 2 or when autohide is being
                // chosen.
                const bool bandShown = Answers<TViewCommandHooks>().bandVisible && Answers<TViewCommandHooks>().bandVisible();
                if ((view.toolbars == 2 || id == kCmdAutohideToolbars) && bandShown) Call(Answers<TViewCommandHooks>().invalidateBand);
                view.toolbars = static_cast<uint8_t>(id - kCmdHideToolbars);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            }
            case kCmdToolBands:
            case kCmdClassicToolbars:
                view.toolbarStyle = static_cast<uint8_t>(id - kCmdFirstToolbarStyle);
                Call(Answers<TViewCommandHooks>().rebuildCommandBars);
                break;
            case kCmdHorizontalScrollbar:
            case kCmdVerticalScrollbar:
                // Each scroll bar has its own bit, so they toggle independently: with both on (3),
                // the vertical command leaves 1.
                view.scrollBars ^= id == kCmdHorizontalScrollbar ? 0x1 : 0x2;
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case kCmdDocumentBar: view.docBar = !view.docBar; break;
            case kCmdDocumentBarFileExtensions:
                ToggleOptionViewFlag(0x80);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case kCmdDocumentBarVerticalButtons:
                ToggleOptionViewFlag(0x800);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case kCmdDocumentBarSortButtons:
                ToggleOptionViewFlag(0x400);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                Call(Answers<TViewCommandHooks>().rebuildDocBar);
                break;
            case kCmdStatusBar:
                view.statusBar = !view.statusBar;
                // Runs after the flip so that the hook finds the new status bar setting in the
                // options.
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case kCmdDecreaseZoomFactor10Percent:
            case kCmdIncreaseZoomFactor10Percent:
                if (doc) {
                    TZoomStepParam step;
                    step.zoomIn = id == kCmdIncreaseZoomFactor10Percent;
                    CommandManager().ExecuteCommandWithData(kCmdZoomStep, &step);
                }
                break;
            case kCmdControlBoard:
                view.controlBoard = !view.controlBoard;
                // Only closing the board needs follow-up: focus goes back to the active document,
                // and the format picking tool gives way to the normal pointer instead of staying
                // active without the board.
                if (!view.controlBoard) {
                    Call(Answers<TViewCommandHooks>().focusActiveDoc);
                    if (CurrentCommandContext().mouseTool == mtPickFormat)
                        CommandManager().ExecuteCommand(kCmdNormalPointer);
                }
                break;
            case kCmdMouseHoverPreviews: ToggleOptionViewFlag(0x200); break;
            case kCmdExpandDocMap:
                // The document map may not exist; its commands then do nothing beyond the refresh.
                if (TDocMap* map = TheDocMap()) map->ExpandAll();
                break;
            case kCmdCollapseDocMap:
                if (TDocMap* map = TheDocMap()) map->CollapseAll();
                break;
            case kCmdPromoteHeadingS:
            case kCmdDemoteHeadingS:
                // Promoting moves a heading towards level 1, hence the negative step.
                if (TDocMap* map = TheDocMap()) map->ShiftLevels(id == kCmdPromoteHeadingS ? -1 : 1);
                break;
            case kCmdDeleteHeadingS:
            case kCmdDeleteHeadingSAndAssociatedBodyText:
                if (TDocMap* map = TheDocMap()) map->DeleteHeadings(id == kCmdDeleteHeadingSAndAssociatedBodyText);
                break;
            case kCmdSelectHeadingSInTheDocumentWindow:
            case kCmdSelectHeadingSAndAssociatedBodyTextInTheDocumentWindow:
                if (TDocMap* map = TheDocMap())
                    map->SelectHeadings(id == kCmdSelectHeadingSAndAssociatedBodyTextInTheDocumentWindow);
                break;
            case kCmdConvertHeadingSToBodyText:
                if (TDocMap* map = TheDocMap()) map->MakeBodyText();
                break;
            case kCmdCopyDocMap:
                if (TDocMap* map = TheDocMap()) map->CopyOutline();
                break;
            default: break;  // no case: the refresh only
        }
    }
    // Reached also by ids that changed nothing, so command states are brought up to date after
    // each command that gets this far.
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.updateUI) services.updateUI();
}

bool HandlesViewCommand(int32_t id) { return !ViewCommandNeedsMissingNeighbour(id); }

// The highest tab from 10 down that the first board shows, or -1.
int LastFirstBoardTab(const TControlBoardLayout& layout) {
    for (int tab = kControlBoardTabs - 1; tab >= 0; --tab)
        if (!((layout.hidden | layout.secondBoard) & TabBit(tab))) return tab;
    return -1;
}
}  // namespace

// Keeps an active tab that its board still shows and otherwise picks the lowest shown one: a board
// showing tabs 2 and 5 with 4 active switches to 2. A board that shows nothing keeps its old
// number, so callers cannot take the result as a visible tab in that case.
void RepairActiveTabs(TControlBoardLayout& layout) {
    // The first board owns whatever is neither hidden nor on the second board. Hidden wins over
    // the second board when a tab is in both masks.
    const uint16_t shown[2] = {static_cast<uint16_t>(kAllControlBoardTabs & ~(layout.hidden | layout.secondBoard)),
                               static_cast<uint16_t>(layout.secondBoard & ~layout.hidden)};
    for (int board = 0; board < 2; ++board) {
        // The range test comes first so that an out-of-range stored number is never used as a
        // shift count; it is replaced like a tab that is not shown.
        if (layout.activeTab[board] < kControlBoardTabs && (shown[board] & TabBit(layout.activeTab[board]))) continue;
        for (int tab = 0; tab < kControlBoardTabs; ++tab) {
            if (!(shown[board] & TabBit(tab))) continue;
            layout.activeTab[board] = static_cast<uint8_t>(tab);
            break;
        }
    }
}

// A hidden tab appears on the first board, a tab on the second board moves over, and a tab already
// on the first board is hidden. An invalid tab number leaves the layout untouched.
TBoardEffects ToggleFirstBoardTab(TControlBoardLayout& layout, int tab) {
    TBoardEffects effects;
    if (tab < 0 || tab >= kControlBoardTabs) return effects;
    const uint16_t bit = TabBit(tab);
    effects.layout[0] = true;
    if (layout.hidden & bit) {
        layout.hidden &= ~bit;
        effects.activate[0] = tab;
    } else if (layout.secondBoard & bit) {
        layout.secondBoard &= ~bit;
        // This is for the second board, which may just have lost its active tab. The first board's
        // choice is overwritten below by the moved tab.
        RepairActiveTabs(layout);
        effects.activate[0] = tab;
        effects.layout[1] = layout.align == 2;
    } else {
        layout.hidden |= bit;
        RepairActiveTabs(layout);
    }
    // Hiding a tab requests no activation, so the tab chosen by RepairActiveTabs stands in that
    // case.
    if (effects.activate[0] >= 0) layout.activeTab[0] = static_cast<uint8_t>(tab);
    return effects;
}

// The counterpart for the second board: a hidden tab appears there, a tab already there is hidden
// rather than returned to the first board, and a tab of the first board moves over. The last case
// can end the two-board placement.
TBoardEffects ToggleSecondBoardTab(TControlBoardLayout& layout, int tab) {
    TBoardEffects effects;
    if (tab < 0 || tab >= kControlBoardTabs) return effects;
    const uint16_t bit = TabBit(tab);
    if (layout.hidden & bit) {
        layout.hidden &= ~bit;
        layout.secondBoard |= bit;
        layout.activeTab[1] = static_cast<uint8_t>(tab);
        effects.layout[1] = true;
        effects.activate[1] = tab;
    } else if (layout.secondBoard & bit) {
        // The bit goes from one mask to the other, so the tab does not reappear on the first
        // board, which would happen if it were only cleared from secondBoard.
        layout.hidden |= bit;
        layout.secondBoard &= ~bit;
        RepairActiveTabs(layout);
        effects.layout[1] = layout.align == 2;
    } else {
        layout.secondBoard |= bit;
        // Say only tabs 3 and 5 are not hidden and 5 is on the second board. Moving 3 would empty
        // the first board, so both tabs end up on the single board with 3 active, and the hidden
        // tabs stay hidden.
        if ((layout.hidden | layout.secondBoard) == kAllControlBoardTabs) {
            // The first board has nothing left: one board on the right, showing the moved tab.
            layout.secondBoard = 0;
            layout.align = 1;
            layout.activeTab[0] = static_cast<uint8_t>(tab);
            effects.layout[0] = true;
            effects.activate[0] = tab;
        } else {
            // The first board switches to its highest remaining tab even if its active tab was not
            // the one moved. The test above ensures that a tab remains, so the -1 result does not
            // reach the cast.
            layout.activeTab[0] = static_cast<uint8_t>(LastFirstBoardTab(layout));
            layout.activeTab[1] = static_cast<uint8_t>(tab);
            effects.layout[0] = true;
            effects.layout[1] = true;
            effects.activate[1] = tab;
        }
    }
    return effects;
}

TBoardEffects PlaceControlBoards(TControlBoardLayout& layout, int32_t id) {
    TBoardEffects effects;
    switch (id) {
        case kCmdBoardsLeft:
        case kCmdBoardsRight:
        case kCmdBoardsLeftAndRight:
            // The offset gives 0 for left, 1 for right and 2 for both sides, the values the other
            // functions compare align with.
            layout.align = static_cast<uint8_t>(id - kCmdFirstBoardPlacement);
            // Clearing the mask returns the second board's tabs to the first board. For a
            // single-side placement this is the whole change, and hidden tabs stay hidden.
            layout.secondBoard = 0;
            if (id == kCmdBoardsLeftAndRight) {
                // The second board must get some tabs. Hidden ones are used if there are any,
                // which makes all of them visible again.
                if (layout.hidden != 0) {
                    layout.secondBoard = layout.hidden;
                    layout.hidden = 0;
                } else {
                    // With nothing hidden, up to five of the highest tabs move, leaving out the
                    // active one so that the first board keeps it. With tab 8 active, tabs 10, 9,
                    // 7, 6 and 5 go to the second board.
                    int moved = 0;
                    for (int tab = kControlBoardTabs - 1; tab >= 0 && moved < 5; --tab) {
                        if (tab == layout.activeTab[0]) continue;
                        layout.secondBoard |= TabBit(tab);
                        ++moved;
                    }
                }
                // Needed because the second board's remembered tab may not be among those it has
                // just received.
                RepairActiveTabs(layout);
            }
            effects.layout[0] = true;
            effects.layout[1] = layout.align == 2;
            break;
        case kCmdCloseLeftBoard:
            layout.align = 1;
            // The right board survives, so everything not on it becomes hidden; with tabs 9 and 10
            // there, tabs 0 to 8 are hidden. This must be computed before secondBoard is cleared
            // on the next line.
            layout.hidden = static_cast<uint16_t>(kAllControlBoardTabs & ~layout.secondBoard);
            layout.secondBoard = 0;
            // A single board uses slot 0, so the surviving board's active tab and width move there
            // from slot 1.
            layout.activeTab[0] = layout.activeTab[1];
            layout.width[0] = layout.width[1];
            RepairActiveTabs(layout);
            effects.layout[0] = true;
            effects.activate[0] = layout.activeTab[0];
            break;
        case kCmdCloseRightBoard:
            layout.align = 0;
            // The second board's tabs are hidden before its mask is cleared; otherwise they would
            // turn up on the first board. That board keeps its own tabs, active tab and width, so
            // no repair is needed.
            layout.hidden |= layout.secondBoard;
            layout.secondBoard = 0;
            break;
        default: break;
    }
    return effects;
}

// Writes the outputs only when the id is in the table, so after a false result the caller's values
// are unchanged. A row has either a percentage with fit mode 0, or a fit mode with percentage 0.
bool ZoomOfCommand(int32_t id, uint16_t& percent, uint8_t& fitMode) {
    struct TZoomRow {
        int32_t id;
        uint16_t percent;
        uint8_t fitMode;
    };
    static constexpr TZoomRow kZooms[] = {{kCmdZoomPageWidth, 0, 1},
                                          {kCmdZoomTextWidth, 0, 2},
                                          {kCmdZoomWholePage, 0, 3},
                                          {kCmdZoomTwoPages, 0, 4},
                                          {kCmdZoom100Percent, 100, 0}};
    for (const TZoomRow& row : kZooms) {
        if (row.id != id) continue;
        percent = row.percent;
        fitMode = row.fitMode;
        return true;
    }
    return false;
}

// The view range is registered together with HandlesViewCommand, which lets the executor decline
// single ids inside it. The other installers run from here too, so one call sets up all four
// groups.
void InstallFormatViewCommands() {
    RegisterCommandExecutor({kFirstViewCommand, kLastViewCommand, ExecuteViewCommand, HandlesViewCommand});
    InstallParagraphFormatCommands();
    InstallFontFormatCommands();
    InstallObjectCommands();
}
