#include "editing/format/StyleListChange.h"

#include <map>

#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/StyleRecords.h"

void AdoptForeignStyleLists(TFormatStyleListInfo& info, TDoc& doc) {
    if (!info.NewStyles) return;
    TStyleList& styles = *info.NewStyles;
    std::map<int32_t, TAutoList*> copies;
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle& style = *styles.GetStyle(i);
        if (!style.HasList()) continue;
        const int32_t handle = style.ParFormat.AutoList;
        auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
        if (list && (doc.AutoLists.Contains(list) || (info.AddedLists && info.AddedLists->Contains(list)))) continue;
        TAutoList*& copy = copies[handle];
        // The copy joins the document with the change, in its undo step: a change never made leaves no trace.
        if (!copy && list) {
            copy = new TAutoList;
            copy->AssignWithBullets(*list, &doc);
            if (!info.AddedLists) info.AddedLists = new TList;
            info.AddedLists->Add(copy);
        }
        if (copy) {
            style.ParFormat.AutoList = static_cast<int32_t>(copy->Handle());
        } else {
            style.ParFormat.AutoList = 0;  // a definition that is gone: no list rather than a dangling handle
            style.ParFormat.ListLevel = 0;
        }
    }
}

// Deleted styles are looked up by name in the new list (RestyleParagraphs), so deleting all of them moves every
// paragraph to its namesake and reapplies that style's formats.
std::unique_ptr<TFormatStyleListInfo> StyleListReplacement(TDoc& doc, TDoc& source) {
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(&doc);
    info->NewStyles->AssignStyles(source.GetStyles());
    AdoptForeignStyleLists(*info, doc);
    for (int i = 0; i < doc.GetStyles().Count(); ++i) info->DeletedStyles.AddInt(i);
    return info;
}
