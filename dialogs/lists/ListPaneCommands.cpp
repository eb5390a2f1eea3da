// The Lists pane's commands. Each edits the document through one operation (one undo step); the two that open the
// list dialog edit a copy and change nothing on Cancel.
#include "dialogs/lists/ListPaneCommands.h"

#include <memory>

#include "dialogs/lists/ListForm.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListManager.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/ListBox.h"

namespace {

const char* const kStyleList = "Sorry but you cannot include the document selection in a style-controlled list.";

// Looks for the list's handle in the paragraph format of each style, which is how a style refers
// to its list.
bool CarriedByStyle(TDoc& doc, const TAutoList& list) {
    const TStyleList& styles = doc.GetStyles();
    const int32_t handle = static_cast<int32_t>(HandleOf(&list));
    for (int i = 0; i < styles.Count(); ++i)
        if (const TStyle* style = styles.StyleAt(i); style && style->ParFormat.AutoList == handle) return true;
    return false;
}

// One kind in the pane's filter edits that kind only.
uint8_t DialogFlags() {
    // Compares with >= so that a stored value above the known filters counts as all kinds, the
    // same way the pane clamps it.
    return Options().view.lstManShowLists >= kListFilterAll ? ldfGallery : ldfGallery | ldfOneKind;
}

// The list dialog on a copy of the list; the result on OK.
std::unique_ptr<TAutoList> EditInDialog(TDoc& doc, const TAutoList& list, const char* caption) {
    // The dialog works on this local copy, with the picture bullets copied along for doc, so the
    // passed list stays as it was. The result is a separate object handed to the caller, and nil
    // means the dialog was not confirmed.
    TAutoList copy;
    copy.AssignWithBullets(list, &doc);
    TListDialogCall call;
    call.doc = &doc;
    call.caption = caption;
    call.list = &copy;
    call.flags = DialogFlags();
    if (!ShowListDialog(call)) return nullptr;
    return std::move(call.result);
}

// The document is asked first, so no dialog opens when the list could not be applied.
void NewListFormat(TDoc& doc, const TAutoList* highlighted) {
    if (!doc.CanFormatListDirectly()) return;
    const uint8_t filter = Options().view.lstManShowLists;
    // A single-kind filter decides the kind, then the highlighted list, then bulleted. Filter 1
    // gives a numbered list whatever is highlighted; filter 3 with an outline list highlighted
    // gives kind 2.
    const int kind = filter < kListFilterAll ? filter : highlighted ? highlighted->GetListKind() : gkBulleted;
    const TAutoList* start = DefaultGalleryList(kind);
    if (!start) return;
    std::unique_ptr<TAutoList> result = EditInDialog(doc, *start, "New List Format");
    if (!result) return;
    // Ownership leaves the unique_ptr here because the document's AutoLists keeps the list. It is
    // added before the operation runs, so the operation refers to a list the document already
    // holds.
    TAutoList* added = result.release();
    doc.AutoLists.Add(added);
    RunOperation(doc, TApplyListArgs{.list = added});
}

}  // namespace

// Facts are filled in step by step, and each early return leaves the remaining ones at their
// defaults: without a pane nothing is set, and without a highlighted list only pane is.
TListPaneFacts ListPaneFacts(TDoc& doc) {
    TListPaneFacts facts;
    TListManager* pane = TListManager::Shown();
    if (!pane) return facts;
    facts.pane = true;
    const TAutoList* list = pane->Highlighted();
    if (!list) return facts;
    facts.highlighted = true;
    facts.caretList = doc.CurParFormat.AutoList == static_cast<int32_t>(HandleOf(list));
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> ranges(doc.GetListRanges(list, 0));
    // An empty list or a missing selection must stop here, since the loop below would otherwise
    // report all selected for a list without paragraphs.
    if (!ranges || IsFragmentEmpty(ranges.get()) || !doc.HasSelection()) return facts;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    bool all = true;
    for (int k = 0; k < ranges->GetCount() && all; ++k) {
        const TDocRangeRec& r = *ranges->GetRange(k);
        // Compares paragraph indexes only, so a paragraph at the edge of the span counts even if
        // partly covered. For list paragraphs 3 and 5, a span of 3 to 6 passes, while 4 to 6 fails
        // at the first range.
        all = r.StartPos.ParIndex >= span.StartPos.ParIndex && r.EndPos.ParIndex <= span.EndPos.ParIndex;
    }
    facts.allSelected = all;
    return facts;
}

void RunListPaneCommand(TDoc& doc, int32_t id) {
    TListManager* pane = TListManager::Shown();
    if (!pane) return;
    TAutoList* list = pane->Highlighted();
    // Handled before the nil check because a new list can be made with nothing highlighted; the
    // commands below all need a list.
    if (id == kCmdSpecifyListFormattingForTheDocumentSelectionNewList) return NewListFormat(doc, list);
    if (!list) return;
    switch (id) {
        case kCmdSelectListInDocument: pane->SelectListParagraphs(); break;
        case kCmdIncludeDocumentSelectionInTheListHighlightedAbove:
            if (!doc.CanFormatListDirectly()) break;
            // A list that a style carries is refused with a message before any operation starts,
            // so the document stays unchanged.
            if (CarriedByStyle(doc, *list)) {
                MsgBox(kStyleList, mkInformation, mbOK);
                break;
            }
            RunOperation(doc, TApplyListArgs{.list = list});
            break;
        case kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList:
            if (!doc.CanFormatListDirectly()) break;
            RunOperation(doc, TApplyListCopyArgs{.list = list});
            // After the copy is applied the highlight is dropped, so Highlighted gives nil until a
            // row is selected again.
            pane->ListBx->SetItemIndex(-1);
            break;
        case kCmdEditHighlightedListFormat9334: {
            std::unique_ptr<TAutoList> result = EditInDialog(doc, *list, "Edit List Format");
            // The definition is only lent to the operation: result still owns it and frees it at
            // the end of this block. On Cancel it is nil and no operation runs, so no undo step
            // appears.
            if (result) RunOperation(doc, TChangeListArgs{.list = list, .definition = result.get()});
            break;
        }
        case kCmdRemoveHighlightedListFormat: RunOperation(doc, TDeleteListArgs{.list = list}); break;
        default: break;
    }
}
