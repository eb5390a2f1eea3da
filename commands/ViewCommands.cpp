// View commands: display flags, bars, zoom and the Control Board's tabs and placement. The settings live in the
// options record; the main window and the boards follow them through the hooks.
#include "commands/ViewCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/DataCommands.h"
#include "commands/FontCommands.h"
#include "commands/ParagraphCommands.h"
#include "commands/PictureCommands.h"
#include "document/Doc.h"
#include "foundation/Options.h"

namespace {
constexpr int32_t kFirstViewCommand = 6000, kLastViewCommand = 6591;

uint16_t Bit(int tab) { return static_cast<uint16_t>(1u << tab); }

// The commands whose every path needs the Zoom dialog, the band, the Derodi Zori window, the document map or a
// hyper-text box.
bool NeedsMissingNeighbour(int32_t id) {
    switch (id) {
        case 6160: case 6200: case 6400: case 6550: case 6551: case 6570: case 6571: case 6575: case 6580:
        case 6581: case 6582: case 6583: case 6585: case 6590: case 6591:
            return true;
        default: return false;
    }
}

void Call(void (*hook)()) {
    if (hook) hook();
}

void StoreViewParts() {
    TDoc* doc = CurrentDoc();
    if (Answers<TViewCommandHooks>().storeViewParts)
        Answers<TViewCommandHooks>().storeViewParts(doc && doc->PrintPreview);
}

TControlBoardLayout ReadLayout() {
    const TViewOptions& view = Options().view;
    TControlBoardLayout layout;
    layout.align = view.cbAlign;
    layout.activeTab[0] = view.cbTab[0];
    layout.activeTab[1] = view.cbTab[1];
    layout.hidden = view.disCBTabs;
    layout.secondBoard = view.cbTabs2;
    layout.width[0] = view.cbCx & 0xFFFF;
    layout.width[1] = view.cbCx >> 16;
    return layout;
}

void WriteLayout(const TControlBoardLayout& layout, const TBoardEffects& effects) {
    TViewOptions& view = Options().view;
    view.cbAlign = layout.align;
    view.cbTab[0] = layout.activeTab[0];
    view.cbTab[1] = layout.activeTab[1];
    view.disCBTabs = layout.hidden;
    view.cbTabs2 = layout.secondBoard;
    view.cbCx = (layout.width[0] & 0xFFFF) | (layout.width[1] << 16);
    for (int board = 0; board < 2; ++board)
        if (effects.layout[board] && Answers<TViewCommandHooks>().layoutBoard)
            Answers<TViewCommandHooks>().layoutBoard(board, effects.activate[board]);
}

void ToggleViewFlag(uint32_t bit) { Options().viewFlags ^= bit; }

void ExecuteViewCommand(int32_t id, void*) {
    TViewOptions& view = Options().view;
    TDoc* doc = CurrentDoc();
    const bool maximised =
        Answers<TViewCommandHooks>().activeDocMaximised && Answers<TViewCommandHooks>().activeDocMaximised();
    uint16_t percent = 0;
    uint8_t fitMode = 0;
    if (id >= 6420 && id <= 6430) {
        TControlBoardLayout layout = ReadLayout();
        WriteLayout(layout, ToggleFirstBoardTab(layout, id - 6420));
    } else if (id >= 6450 && id <= 6460) {
        TControlBoardLayout layout = ReadLayout();
        WriteLayout(layout, ToggleSecondBoardTab(layout, id - 6450));
    } else if (id == 6501 || id == 6502 || (id >= 6505 && id <= 6507)) {
        TControlBoardLayout layout = ReadLayout();
        if ((id == 6501 || id == 6502) && layout.align != 2) {
            CommandManager().ExecuteCommand(6500);
            return;
        }
        WriteLayout(layout, PlaceControlBoards(layout, id));
    } else if (ZoomOfCommand(id, percent, fitMode)) {
        TZoomParam zoom{percent, fitMode};
        CommandManager().ExecuteCommandWithData(206100, &zoom);
    } else if (id >= 6075 && id <= 6077) {
        view.toolbarAlign = static_cast<uint8_t>(id - 6075);
        Call(Answers<TViewCommandHooks>().arrangeBars);
    } else if (id >= 6120 && id <= 6124) {
        view.docBarAlign = static_cast<uint8_t>(id - 6120);
        Call(Answers<TViewCommandHooks>().arrangeBars);
    } else if (id >= 6520 && id <= 6528) {
        view.docMapLvls = id - 6520;
    } else if (id >= 6560 && id <= 6564) {
        view.docMapFntSize = static_cast<uint8_t>(id - 6560);
    } else {
        switch (id) {
            case 6000:
                ToggleViewFlag(0x40);
                if (Answers<TViewCommandHooks>().repaintDocs) Answers<TViewCommandHooks>().repaintDocs(maximised);
                break;
            case 6020:
                ToggleViewFlag(0x20);
                if (maximised && Answers<TViewCommandHooks>().repaintDocs)
                    Answers<TViewCommandHooks>().repaintDocs(true);
                else
                    Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case 6060: case 6065:
                if (id == 6060) view.ruler = !view.ruler; else view.verticalRuler = !view.verticalRuler;
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case 6070: case 6071: case 6072: {
                const bool bandShown =
                    Answers<TViewCommandHooks>().bandVisible && Answers<TViewCommandHooks>().bandVisible();
                if ((view.toolbars == 2 || id == 6072) && bandShown) Call(Answers<TViewCommandHooks>().invalidateBand);
                view.toolbars = static_cast<uint8_t>(id - 6070);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            }
            case 6078: case 6079:
                view.toolbarStyle = static_cast<uint8_t>(id - 6078);
                Call(Answers<TViewCommandHooks>().rebuildCommandBars);
                break;
            case 6080: case 6081:
                view.scrollBars ^= id == 6080 ? 0x1 : 0x2;
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().relayoutAllDocs);
                break;
            case 6100: view.docBar = !view.docBar; break;
            case 6131:
                ToggleViewFlag(0x80);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case 6133:
                ToggleViewFlag(0x800);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case 6132:
                ToggleViewFlag(0x400);
                Call(Answers<TViewCommandHooks>().arrangeBars);
                Call(Answers<TViewCommandHooks>().rebuildDocBar);
                break;
            case 6140:
                view.statusBar = !view.statusBar;
                StoreViewParts();
                Call(Answers<TViewCommandHooks>().arrangeBars);
                break;
            case 6195: case 6196:
                if (doc) {
                    TZoomStepParam step;
                    step.zoomIn = id == 6196;
                    CommandManager().ExecuteCommandWithData(206200, &step);
                }
                break;
            case 6500:
                view.controlBoard = !view.controlBoard;
                if (!view.controlBoard) {
                    Call(Answers<TViewCommandHooks>().focusActiveDoc);
                    if (CurrentCommandContext().mouseTool == mtPickFormat) CommandManager().ExecuteCommand(700);
                }
                break;
            case 6510: ToggleViewFlag(0x200); break;
            default: break;  // no case: the refresh only
        }
    }
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.updateUI) services.updateUI();
}

bool HandlesViewCommand(int32_t id) { return !NeedsMissingNeighbour(id); }

// The highest tab from 10 down that the first board shows, or -1.
int LastFirstBoardTab(const TControlBoardLayout& layout) {
    for (int tab = kControlBoardTabs - 1; tab >= 0; --tab)
        if (!((layout.hidden | layout.secondBoard) & Bit(tab))) return tab;
    return -1;
}
}  // namespace

void RepairActiveTabs(TControlBoardLayout& layout) {
    const uint16_t shown[2] = {static_cast<uint16_t>(kAllControlBoardTabs & ~(layout.hidden | layout.secondBoard)),
                               static_cast<uint16_t>(layout.secondBoard & ~layout.hidden)};
    for (int board = 0; board < 2; ++board) {
        if (layout.activeTab[board] < kControlBoardTabs && (shown[board] & Bit(layout.activeTab[board]))) continue;
        for (int tab = 0; tab < kControlBoardTabs; ++tab) {
            if (!(shown[board] & Bit(tab))) continue;
            layout.activeTab[board] = static_cast<uint8_t>(tab);
            break;
        }
    }
}

TBoardEffects ToggleFirstBoardTab(TControlBoardLayout& layout, int tab) {
    TBoardEffects effects;
    if (tab < 0 || tab >= kControlBoardTabs) return effects;
    const uint16_t bit = Bit(tab);
    effects.layout[0] = true;
    if (layout.hidden & bit) {
        layout.hidden &= ~bit;
        effects.activate[0] = tab;
    } else if (layout.secondBoard & bit) {
        layout.secondBoard &= ~bit;
        RepairActiveTabs(layout);
        effects.activate[0] = tab;
        effects.layout[1] = layout.align == 2;
    } else {
        layout.hidden |= bit;
        RepairActiveTabs(layout);
    }
    if (effects.activate[0] >= 0) layout.activeTab[0] = static_cast<uint8_t>(tab);
    return effects;
}

TBoardEffects ToggleSecondBoardTab(TControlBoardLayout& layout, int tab) {
    TBoardEffects effects;
    if (tab < 0 || tab >= kControlBoardTabs) return effects;
    const uint16_t bit = Bit(tab);
    if (layout.hidden & bit) {
        layout.hidden &= ~bit;
        layout.secondBoard |= bit;
        layout.activeTab[1] = static_cast<uint8_t>(tab);
        effects.layout[1] = true;
        effects.activate[1] = tab;
    } else if (layout.secondBoard & bit) {
        layout.hidden |= bit;
        layout.secondBoard &= ~bit;
        RepairActiveTabs(layout);
        effects.layout[1] = layout.align == 2;
    } else {
        layout.secondBoard |= bit;
        if ((layout.hidden | layout.secondBoard) == kAllControlBoardTabs) {
            // The first board has nothing left: one board on the right, showing the moved tab.
            layout.secondBoard = 0;
            layout.align = 1;
            layout.activeTab[0] = static_cast<uint8_t>(tab);
            effects.layout[0] = true;
            effects.activate[0] = tab;
        } else {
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
        case 6505: case 6506: case 6507:
            layout.align = static_cast<uint8_t>(id - 6505);
            layout.secondBoard = 0;
            if (id == 6507) {
                if (layout.hidden != 0) {
                    layout.secondBoard = layout.hidden;
                    layout.hidden = 0;
                } else {
                    int moved = 0;
                    for (int tab = kControlBoardTabs - 1; tab >= 0 && moved < 5; --tab) {
                        if (tab == layout.activeTab[0]) continue;
                        layout.secondBoard |= Bit(tab);
                        ++moved;
                    }
                }
                RepairActiveTabs(layout);
            }
            effects.layout[0] = true;
            effects.layout[1] = layout.align == 2;
            break;
        case 6501:
            layout.align = 1;
            layout.hidden = static_cast<uint16_t>(kAllControlBoardTabs & ~layout.secondBoard);
            layout.secondBoard = 0;
            layout.activeTab[0] = layout.activeTab[1];
            layout.width[0] = layout.width[1];
            RepairActiveTabs(layout);
            effects.layout[0] = true;
            effects.activate[0] = layout.activeTab[0];
            break;
        case 6502:
            layout.align = 0;
            layout.hidden |= layout.secondBoard;
            layout.secondBoard = 0;
            break;
        default: break;
    }
    return effects;
}

bool ZoomOfCommand(int32_t id, uint16_t& percent, uint8_t& fitMode) {
    struct TZoomRow {
        int32_t id;
        uint16_t percent;
        uint8_t fitMode;
    };
    static constexpr TZoomRow kZooms[] = {{6170, 0, 1}, {6171, 0, 2}, {6172, 0, 3}, {6173, 0, 4}, {6174, 100, 0}};
    for (const TZoomRow& row : kZooms) {
        if (row.id != id) continue;
        percent = row.percent;
        fitMode = row.fitMode;
        return true;
    }
    return false;
}

void InstallFormatViewCommands() {
    RegisterCommandExecutor({kFirstViewCommand, kLastViewCommand, ExecuteViewCommand, HandlesViewCommand});
    InstallParagraphFormatCommands();
    InstallFontFormatCommands();
    InstallObjectCommands();
}
