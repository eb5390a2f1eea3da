// The keyboard's context menu (the context-menu key, Shift+F10): a right click at the caret, with the caret's
// line kept free of the menu. The menu a right click shows is DocFormMouseMenu.cpp's.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "docwindow/ContextMenuPlace.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/SpellingMenu.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"
#include "framework/application/App.h"
#include "layout/view/DocView.h"
#include "tools/spelling/CaretWord.h"

TRect ContextMenuExclusion(HWND window, int32_t clientTop, int32_t clientBottom) {
    POINT top{0, clientTop}, bottom{0, clientBottom};
    if (window) {
        ClientToScreen(window, &top);
        ClientToScreen(window, &bottom);
    }
    // The whole width of the monitor that holds the main window, so the menu opens above or below the line.
    RECT monitorRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND main = window;
    if (Application() && Application()->MainForm() && Application()->MainForm()->HandleAllocated())
        main = static_cast<HWND>(Application()->MainForm()->Handle());
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &info)) monitorRect = info.rcMonitor;
    return TRect{monitorRect.left, top.y, monitorRect.right, std::max(top.y, bottom.y)};
}

int32_t ContextMenuTop(int32_t y, const TPMPARAMS* params) {
    return params ? std::max<int32_t>(y, params->rcExclude.bottom) : y;
}

void TDocForm::WMContextMenu(TMessage& m) {
    m.result = 1;
    // A right button's release asks too (the system's default handling); the press already showed its menu.
    if ((static_cast<uint64_t>(m.lParam) & 0xFFFFFFFFu) != 0xFFFFFFFFu) return;
    if (ToolbarsCustomizing() || !IsUsable() || !HandleAllocated()) return;
    TDoc& doc = *Doc;
    if (doc.HasSelection() && !doc.IsPosSelected(doc.CaretPos)) {
        TDocPosRec last = doc.Selection->ActiveRange()->EndPos;
        if (last.CharIndex > 0) --last.CharIndex;
        last.LineIndex = kLineToLookUp;
        SetCaretKeepSelection(last);
    }
    doc.UpdateCaretBitmap();
    doc.UpdateCaretPoint();
    const TDocView& view = doc.View();
    int32_t caretX = view.CaretX, caretTop = view.CaretY;
    DocToClient(caretX, caretTop);
    const int32_t caretHeight = view.CaretSize.Height;
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    const TRect exclusion = ContextMenuExclusion(static_cast<HWND>(Handle()), caretTop, caretTop + caretHeight);
    params.rcExclude = RECT{exclusion.left, exclusion.top, exclusion.right, exclusion.bottom};
    KeyMenuParams = &params;
    Flags |= dffHitAtCaret;
    struct TRestore {
        TDocForm& form;
        ~TRestore() {
            form.Flags &= ~dffHitAtCaret;
            form.KeyMenuParams = nullptr;
        }
    } restore{*this};
    const int32_t x = caretX + view.CaretSize.Width + 1;
    const int32_t y = caretTop + std::max(1, caretHeight / 2);
    Perform(WM_RBUTTONDOWN, MK_RBUTTON, static_cast<intptr_t>(MAKELPARAM(x, y)));
}

void TDocForm::ShowSpellingMenu(const TDocPosRec& p) {
    TDoc& doc = *Doc;
    const TCaretWord& w = CaretWord();
    const TWordRec word = w.word.word;
    // The word's line is kept free: from the caret's top at the word's start to its bottom at the word's end.
    const TDocView& view = doc.View();
    SetCaretKeepSelection({word.Pos.ParIndex, word.Pos.CharIndex, -1, kLineToLookUp});
    doc.UpdateCaretPoint();
    int32_t startX = view.CaretX, top = view.CaretY;
    DocToClient(startX, top);
    SetCaretKeepSelection({word.Pos.ParIndex, word.Pos.CharIndex + word.Length, -1, kLineToLookUp});
    doc.UpdateCaretPoint();
    int32_t endX = view.CaretX, bottom = view.CaretY + view.CaretSize.Height;
    DocToClient(endX, bottom);
    HWND window = HandleAllocated() ? static_cast<HWND>(Handle()) : nullptr;
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    const TRect exclusion = ContextMenuExclusion(window, top, bottom);
    params.rcExclude = RECT{exclusion.left, exclusion.top, exclusion.right, exclusion.bottom};
    POINT at{endX + 1, bottom + 1};
    if (window) ::ClientToScreen(window, &at);
    TPopupMenu* menu = BuildSpellingMenu(doc, w);
    SetCaretKeepSelection(p);
    doc.UpdateCaretPoint();
    AppendSpellingMenuGroups(doc, *menu, p);
    if (!doc.HasSelection() && CaretMayShow()) ShowTextCaret();
    UpdateMenuCommands(*menu);
    menu->Items()->Click();
    if (menu->Items()->GetCount() == 0) return;
    TrackPopupMenuEx(menu->Items()->GetHandle(), TPM_VERTICAL, at.x, at.y, PopupListWindow(), &params);
}
