// Keys: Enter, Tab and Backspace in special places (table rows, lists, shapes, highlighted instances), arrows
// on selected shapes, then the hot-key manager, then the navigation keys, which move the caret and extend the
// selection through the engine; Esc, Caps Lock and Num Lock have their own steps.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocFormKeysInternal.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/FastNavigation.h"
#include "docwindow/TypingPopups.h"
#include "editing/EditOperationArgs.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/FrameworkMessages.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"
#include "layout/view/HighlightMode.h"
#include "layout/view/SelInstances.h"

using namespace keys_internal;

namespace {

constexpr uint32_t kTabChangesListLevels = 0x400;  // "Tab and &Backspace change list levels"
constexpr uint32_t kEnterSelectsInstances = 0x40000;

bool IsModifierKey(uint32_t key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

bool HasList(const TPar& par) {
    return par.Format.AutoList != 0 && par.Format.AutoList != kUndefined;
}

uint32_t gLastKeyTick = 0;

// Every key feeds the entropy pool: its code, and the low byte of the time since the key before.
void FeedEntropy(uint32_t key) {
    TEncryptionManager& pool = GetEncryptionManager();
    pool.AddEntropy(static_cast<uint8_t>(key));
    const uint32_t now = GetTickCount();
    if (now != gLastKeyTick) pool.AddEntropy(static_cast<uint8_t>(now - gLastKeyTick));
    gLastKeyTick = now;
}

}  // namespace

namespace keys_internal {

bool IsNavigationKey(uint32_t key) {
    return key >= VK_PRIOR && key <= VK_DOWN;
}

bool IsBackwardKey(uint32_t key) {
    return key == VK_PRIOR || key == VK_HOME || key == VK_LEFT || key == VK_UP;
}

uint8_t KeyShift(intptr_t keyData) {
    uint8_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (keyData & (1 << 29)) shift |= 2;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 4;
    return shift;
}

TDocPosRec Pos(int32_t par, int32_t ch, int32_t line) {
    return TDocPosRec{par, ch, -1, line};
}

bool InTablePar(TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.GetPar(par)->Format.InTable > 0;
}

TLine* CaretLine(TDoc& doc, const TDocPosRec& pos) {
    TDocPosRec located = pos;
    doc.LocatePosition(located, pos.LineIndex == kLineToLookUp ? 0 : pos.LineIndex);
    TPar* par = doc.GetPar(located.ParIndex);
    if (!par || par->GetLineCount() == 0) return nullptr;
    const int index = std::clamp(located.LineIndex, 0, par->GetLineCount() - 1);
    return par->GetLine(index);
}

int32_t LineEnd(TDoc& doc, const TLine& line) {
    const int32_t end = line.FirstChar + line.CharCount;
    const int32_t length = doc.GetParLength(line.Par->Index);
    if (end >= length) return std::max(length - 1, 0);
    return line.EndsWithBreak() ? end - 1 : end;
}

}  // namespace keys_internal

void TDocForm::WMKeyDown(TMessage& m) {
    if (LongOperationRunning()) return;
    const uint32_t key = static_cast<uint32_t>(m.wParam);
    if (key < 32 && !IsModifierKey(key)) ++KeyPressCount;
    if (key != VK_CONTROL) LoneCtrl().Reset();
    else if (!(m.lParam & (1 << 30))) LoneCtrl().CtrlPressed();  // not the auto-repeat
    TCommandForm::Dispatch(m);
    if (ToolbarsCustomizing() || !IsUsable() || m.result) return;
    TDoc& doc = *Doc;
    if (key == VK_APPS && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
        Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Handle()), -1);
        return;
    }
    if (key == VK_CONTROL) {
        if ((Flags & dffPressOnSelection) && (Flags & dffSubstituteCaret)) {
            Flags |= dffDragCopies;
            ShowDragStatus();
        }
        return;
    }
    if (key != VK_ESCAPE) return;
    if (!(Flags & dffEscCancelledCapture)) {
        // The first that applies.
        if (doc.ActiveShape) {  // its wrap points are being edited
            RunDocWindowCommand(kCmdEditWrapPoints);
        } else if (TypingPopupEscape(*this)) {
            // the pop-up took it
        } else if (BlocksEditing() && HandleAllocated()) {
            SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
        } else if (doc.PrintPreview) {
            RunDocWindowCommand(kCmdNormalPointer);
        } else if (DocWindowFullScreen()) {
            RunDocWindowCommand(kCmdFullScreen);
        } else if (doc.GetStateFlag(sfTempViewMode)) {
            RunDocWindowCommand(kCmdPrintPreview);
        } else if (CurrentMouseTool() == dmtFormatBrush) {
            RunDocWindowCommand(kCmdNormalPointer);  // the brush is put down
        }
    }
    doc.DeactivateOvertypeMulSelection();
    MarkCaretPending();
    Flags &= ~dffEscCancelledCapture;
}

void TDocForm::WMKeyUp(TMessage& m) {
    if (LongOperationRunning()) return;
    KeyPressCount = 0;
    NudgeStartTick = 0;
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    if (services.altEntryActive && services.altEntryActive() && services.hotKeyMessage) {
        TMessage up{WM_SYSKEYUP, m.wParam, m.lParam, 0};
        services.hotKeyMessage(up);
    }
    const bool ctrl = static_cast<uint32_t>(m.wParam) == VK_CONTROL;
    if (!ctrl) LoneCtrl().Reset();
    // The context-menu key opened its menu when it went down; the system's handling of its release would again.
    if (static_cast<uint32_t>(m.wParam) == VK_APPS) return;
    TCommandForm::Dispatch(m);
    if (!ctrl || ToolbarsCustomizing() || !IsUsable()) return;
    if (Flags & dffPressOnSelection) {
        Flags &= ~dffDragCopies;
        if (Flags & dffSubstituteCaret) ShowDragStatus();
        return;
    }
    if (LoneCtrlReleased(*this, static_cast<uint32_t>(m.lParam))) ShowFastNavDialog(*this);
}

bool TDocForm::LongOperationRunning() const {
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    return services.longOperationRunning && services.longOperationRunning();
}

void TDocForm::CNKeyDown(TMessage& m) {
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    if (LongOperationRunning()) {
        m.result = 1;
        return;
    }
    const uint32_t key = static_cast<uint32_t>(m.wParam);
    const uint8_t shift = KeyShift(m.lParam);
    TMessage keyMessage{WM_KEYDOWN, m.wParam, m.lParam, 0};
    // While the toolbars are customised only F1 (the dialog's help) is taken.
    if (ToolbarsCustomizing()) {
        if (key == VK_F1 && services.hotKeyMessage) m.result = services.hotKeyMessage(keyMessage);
        if (!m.result) TCommandForm::Dispatch(m);
        return;
    }
    if (!IsUsable()) {
        TCommandForm::Dispatch(m);
        return;
    }
    TDoc& doc = *Doc;

    // Every key.
    if (IsNavigationKey(key)) doc.DeactivateOvertypeMulSelection();
    if (!IsModifierKey(key)) {
        ++KeyPressCount;
        CancelHighlightMode(doc);
    }
    FeedEntropy(key);
    doc.ClearSearchStart();
    LastKeyCode = static_cast<int32_t>(key);

    const bool plain = shift == 0, shiftOnly = (shift & ~1) == 0;
    const bool textSelected = doc.HasSelection();
    TPar* caretPar = doc.GetPar(std::clamp(doc.CaretPos.ParIndex, 0, doc.GetParCount() - 1));
    // Enter in a typing pop-up takes its highlighted entry.
    if (key == VK_RETURN && plain && (ClipNamePopupShown() || RadedEzavPopupShown()) && TypingPopupEnter(*this)) {
        m.result = 1;
        return;
    }
    // Enter at a row's end mark adds a row.
    if (key == VK_RETURN && plain && EnterAtRowEnd(*this)) {
        m.result = 1;
        return;
    }
    // Enter while the selected text's instances are shown selects them all.
    if (key == VK_RETURN && plain && (Options().optionFlags & kEnterSelectsInstances) && ShowsSelInstances(doc)) {
        SelectSelInstances(doc);
        m.result = 1;
        return;
    }
    // Selected floating shapes: Tab picks the next, arrows nudge.
    if (!textSelected && shiftOnly && HasSelectedFloatingShapes(doc)) {
        if (key == VK_TAB) {
            SelectNextShape(*this, shift & 1);
            m.result = 1;
            return;
        }
        if (key >= VK_LEFT && key <= VK_DOWN) {
            NudgeShapes(*this, key, shift & 1);
            m.result = 1;
            return;
        }
    }
    // Tab in a table.
    if (key == VK_TAB && shiftOnly && TabInTable(*this, shift & 1)) {
        m.result = 1;
        return;
    }
    // Tab and Backspace at a paragraph's start change list levels when the option asks.
    if ((key == VK_TAB || key == VK_BACK) && plain && (Options().optionFlags & kTabChangesListLevels) &&
        !textSelected && doc.CaretPos.CharIndex == 0) {
        const bool promote = DocWindowCommandEnabled(kCmdPromoteListItem9340);
        if (key == VK_BACK && promote) {
            RunDocWindowCommand(kCmdPromoteListItem9340);
            m.result = 1;
            return;
        }
        if (key == VK_TAB && (promote || DocWindowCommandEnabled(kCmdDemoteListItem9341))) {
            RunDocWindowCommand(kCmdDemoteListItem9341);
            m.result = 1;
            return;
        }
    }
    // Backspace at a list paragraph's start removes its list.
    if (key == VK_BACK && plain && !textSelected && doc.CaretPos.CharIndex == 0 && caretPar && HasList(*caretPar)) {
        if (doc.CanFormatListDirectly()) RunOperation(doc, TRemoveListArgs{});
        m.result = 1;
        return;
    }
    // The hot-key manager (a key bound by the user, the second stroke of a chord), then the default handling;
    // the navigation keys that neither took.
    if (services.hotKeyMessage) m.result = services.hotKeyMessage(keyMessage);
    if (m.result) return;
    const bool navigation = IsNavigationKey(key) || key == VK_CAPITAL || key == VK_NUMLOCK;
    if (!navigation) {
        TCommandForm::Dispatch(m);
        return;
    }
    // With a typing pop-up shown the plain navigation keys move its highlight and nothing else.
    if (plain && IsNavigationKey(key) && key != VK_LEFT && key != VK_RIGHT && TypingPopupNavigate(key)) {
        m.result = 1;
        return;
    }
    Navigate(m, key, shift);
    if (IsNavigationKey(key)) CloseTypingPopups();
}
