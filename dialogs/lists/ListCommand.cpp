// The list command's use of the dialog's result: no list removes the list formatting, "whole list" redefines the
// old list, anything else is added to the document's lists (or an equal list the document has is reused) and
// applied to the selected paragraphs.
#include "dialogs/lists/ListCommand.h"

#include <memory>

#include "dialogs/lists/ListForm.h"
#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/lists/ListCommandsServices.h"
#include "foundation/FormatRec.h"

namespace {

constexpr uint8_t kListDialogFlags = ldfGallery | ldfNoListItem | ldfApplyTo;

TAutoList* EqualDocList(TDoc& doc, const TAutoList& list) {
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* candidate = static_cast<TAutoList*>(doc.AutoLists[i]);
        if (SameAutoLists(*candidate, list, 0)) return candidate;
    }
    return nullptr;
}

}  // namespace

void RunListCommand(TDoc& doc) {
    if (!doc.CanFormatListDirectly()) return;
    const int32_t handle = doc.CurParFormat.AutoList;
    TListDialogCall call;
    call.doc = &doc;
    call.caption = "List";
    call.mixed = handle == kUndefined;
    call.list = handle == 0 || handle == kUndefined ? nullptr : ObjectOf<TAutoList>(static_cast<THandle>(handle));
    const int8_t level = doc.CurParFormat.ListLevel;
    call.level = level < 0 ? 0 : level;
    call.flags = kListDialogFlags;
    if (!ShowListDialog(call)) return;
    TAutoList* old = const_cast<TAutoList*>(call.list);
    if (!call.result) {
        // Nil after nil, or the mixed selection confirmed as it was, changes nothing.
        if (call.keptMixed || (!old && !call.mixed)) return;
        RunOperation(doc, TRemoveListArgs{});
        return;
    }
    if (old && call.applyTo == 1) {
        RunOperation(doc, TChangeListArgs{.list = old, .definition = call.result.get()});
        return;
    }
    TAutoList* target = EqualDocList(doc, *call.result);
    if (!target) {
        target = call.result.release();
        doc.AutoLists.Add(target);
    }
    RunOperation(doc, TApplyListArgs{.list = target});
}

bool ShowStyleListDialog(TDoc& doc, const std::string& caption, const std::string& styleName, int32_t level,
                         TListDialogResult& result) {
    const TStyleList& styles = doc.GetStyles();
    const TStyle* style = styles.StyleAt(styles.IndexOfDisplayName(styleName));
    const int32_t handle = style ? style->ParFormat.AutoList : 0;
    TListDialogCall call;
    call.doc = &doc;
    call.caption = caption;
    call.list = handle == 0 || handle == kUndefined ? nullptr : ObjectOf<TAutoList>(static_cast<THandle>(handle));
    call.level = level;
    call.flags = ldfGallery | ldfNoListItem;
    if (!ShowListDialog(call)) return false;
    result.Level = call.level;
    result.List = call.result.release();
    result.IsNew = result.List != nullptr;
    return true;
}
