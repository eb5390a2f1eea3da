// Lists that styles carry: direct list commands leave them alone, and their format is edited through the style.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/OperationNames.h"
#include "editing/lists/ListCommandsInternal.h"
#include "editing/lists/ListCommandsServices.h"
#include "editing/undo/ListRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"

namespace {

constexpr int32_t kBodyTextOutline = 9;

const char kStyleControlledMessage[] =
    "The list format of the selected paragraphs is style-controlled. Direct formatting cannot be used to override "
    "style-controlled list formatting.\r\rIf you want to change the list formatting characteristics of the selected "
    "paragraphs, please open the \"Format | Style...\" dialog, select the associated \"%s\" style, click \"Modify > "
    "List\", and adjust the list formatting characteristics of this style to your liking.\r\rWould you like to adjust "
    "the list formatting characteristics of the \"%s\" style right now?";

std::string Format2(const char* pattern, const std::string& a, const std::string& b) {
    const int n = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, a.c_str(), b.c_str());
    return out;
}

// The level a style's list format opens at: its list level, else its heading number, else its outline level.
int32_t StyleListLevel(const TStyle& style) {
    if (style.HasList()) return std::clamp<int32_t>(style.ParFormat.ListLevel, 0, kListLevelCount - 1);
    if (style.IsHeading()) return style.BuiltInId - bsHeading1;
    const int32_t outline = style.ParFormat.OutlineLevel;
    return outline >= 0 && outline < kBodyTextOutline ? outline : 0;
}

// The dialog's choice as one style-list change; the definitions the dialog changed in place are put back and
// handed over as new ones, so that one record takes every change back.
void RecordStyleList(TDoc& doc, int32_t styleIndex, const std::vector<std::unique_ptr<TAutoList>>& old,
                     const TListDialogResult& result) {
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewListDefs = new TList;
    for (int i = 0; i < doc.AutoLists.Count() && i < static_cast<int>(old.size()); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        auto* now = new TAutoList;
        now->Assign(*list);
        list->Assign(*old[static_cast<size_t>(i)]);
        info->NewListDefs->Add(now);
    }
    if (result.List && result.IsNew) (new TAddAutoListOperation(&doc, result.List))->Execute();
    auto* styles = new TStyleList(&doc);
    styles->AssignStyles(doc.GetStyles());
    info->NewStyles = styles;
    TStyle* changed = styles->GetStyle(styleIndex);
    changed->ParFormat.AutoList = result.List ? static_cast<int32_t>(result.List->Handle()) : 0;
    changed->ParFormat.ListLevel =
        static_cast<int8_t>(result.List ? std::clamp(result.Level, 0, kListLevelCount - 1) : 0);
    info->ChangedStyles.AddInt(styleIndex);
    (new TFormatStyleListOperation(&doc, info.release()))->Execute();
    list_internal::MarkListsChanged(doc);
}

}  // namespace

bool TDoc::CanFormatListDirectly() {
    const TStyle* style = GetStyles().StyleAt(CurParFormat.StyleIndex);
    if (!style || !style->HasList()) return true;
    const std::string name = GetStyles().DisplayNameOf(style->Index());
    if (MsgBox(Format2(kStyleControlledMessage, name, name), mkConfirmation, mbYes | mbNo) == mrYes)
        EditStyleListFormat(style->Index());
    return false;
}

// The document's definitions are copied first: the dialog may change them in place.
void TDoc::EditStyleListFormat(int32_t styleIndex) {
    const TStyle* style = GetStyles().StyleAt(styleIndex);
    if (!style) return;
    std::vector<std::unique_ptr<TAutoList>> old;
    for (int i = 0; i < AutoLists.Count(); ++i) {
        old.push_back(std::make_unique<TAutoList>());
        old.back()->Assign(*static_cast<TAutoList*>(AutoLists[i]));
    }
    const std::string name = GetStyles().DisplayNameOf(styleIndex);
    TListDialogResult result;
    if (!Answers<TListDialogServices>().showListDialog ||
        !Answers<TListDialogServices>().showListDialog(*this, "\"" + name + "\" Style - List Format", name,
                                                       StyleListLevel(*style), result))
        return;
    // Outside a command (the style-controlled check comes before one) the change is an operation of its own.
    std::unique_ptr<TOperation> own;
    if (UndoHistory().OpenCount() == 0) own = std::make_unique<TOperation>(this, onFormatDocumentStyles);
    try {
        std::optional<TOperationScope> open;
        if (own) open.emplace(*this, own.get());
        RecordStyleList(*this, styleIndex, old, result);
    } catch (...) {
        if (own) own->Undo();
        throw;
    }
    if (own) CommitOperation(own.release());
}
