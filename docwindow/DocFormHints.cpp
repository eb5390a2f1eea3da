// The document window's tooltip: the framework asks (FM_HINTSHOW) when the pointer rests; the rules of what it
// says are DocHints.cpp's.
#include <windows.h>

#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHints.h"
#include "docwindow/DocHitTest.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "layout/pagination/Pagination.h"

void TDocForm::CMHintShow(TMessage& m) {
    m.result = 1;
    auto* info = reinterpret_cast<THintInfo*>(m.lParam);
    if (!info) return;
    info->ReshowTimeout = 0;
    if (ToolbarsCustomizing() || !IsUsable()) return;
    TDoc& doc = *Doc;
    if (doc.IsEditBlocked() || doc.PrintPreview || GetCapture()) return;
    TDocHitTestRec r;
    HitTest(info->CursorPos.x, info->CursorPos.y, r, 0);
    const TDocHint hint = DocHintFor(doc, r, (EditOptionFlags() & kEditCtrlClickLinks) != 0, HidesWhiteSpace(doc));
    info->ReshowTimeout = hint.Reshow;
    if (!hint.Show) return;
    info->HintStr = hint.Text;
    info->HintData = hint.Data;
    m.result = 0;
}
