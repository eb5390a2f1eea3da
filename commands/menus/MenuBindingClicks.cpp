// Click handlers for menu items other Parts build themselves: a language chosen for the selection.
#include <cstring>

#include "commands/CommandManager.h"
#include "commands/menus/MenuBinding.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/UndoHistory.h"
#include "framework/menus/Menu.h"
#include "foundation/strings/StringList.h"
#include "layout/pagination/Pagination.h"
#include "tools/LanguageManager.h"

namespace {

uint8_t OperationNameIndex(const char* name) {
    for (int i = 0; i < kOperationNameCount; ++i)
        if (std::strcmp(OperationName(i), name) == 0) return static_cast<uint8_t>(i);
    return 0;
}

}  // namespace

// The item's identifier is minus the language: only the language of the selection changes, as one step.
void LanguageItemClick(TObject* sender) {
    const auto* item = dynamic_cast<const TMenuItem*>(sender);
    TDoc* doc = CurrentDoc();
    if (!item || !doc || item->Tag() > 0) return;
    const int32_t language = -item->Tag();
    TCharFormatRec format = UndefinedCharFormat;
    format[cpLanguage] = language;
    const uint8_t saved = doc->UndoHistory().NameOverride();
    doc->UndoHistory().SetNameOverride(OperationNameIndex("change language"));
    RunOperation(*doc, TFontFormatArgs{.ranges = doc->Selection, .format = &format});
    doc->UndoHistory().SetNameOverride(saved);
    LangManager().AddToHistory(language);
}

// The bookmark at the index of the current document's bookmark list: the caret goes to its start, nothing is
// selected. An index outside the list does nothing.
void GoToBookmarkByIndex(int32_t index) {
    TDoc* doc = CurrentDoc();
    if (!doc) return;
    doc->ReindexFields();
    const TStringList& bookmarks = doc->GetBookmarkList();
    if (index < 0 || index >= bookmarks.GetCount()) return;
    const auto* field = static_cast<const TField*>(bookmarks.GetObject(index));
    TDocRangeRec range{};
    if (!field || !doc->GetFieldRange(field, range)) return;
    doc->MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
    if (doc->Form) doc->ScrollCaretIntoView(smPlain);
}
