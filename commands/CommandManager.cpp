// The command manager object, the current-document override and the small lookups others call.
#include "commands/CommandManager.h"

#include <vector>

#include "foundation/CommandIds.h"
#include "document/services/DocServices.h"
#include "foundation/strings/StringList.h"
#include "framework/menus/Menu.h"

namespace {

TDoc* gOverride = nullptr;
std::vector<TDoc*> gOverrideStack;  // earlier overrides, the last pushed last
}  // namespace

TCommandManager::TCommandManager() : Favourites(std::make_unique<TStringList>()) {}

TCommandManager::~TCommandManager() = default;

TCommandManager& CommandManager() {
    static TCommandManager manager;
    return manager;
}

TDoc* CurrentDoc() {
    if (gOverride) return gOverride;
    return ShellActiveDoc();
}

void PushCurrentDoc(TDoc* doc) {
    gOverrideStack.push_back(gOverride);
    gOverride = doc;
}

// An unbalanced pop leaves no override rather than reading past the stack.
void PopCurrentDoc() {
    if (gOverrideStack.empty()) {
        gOverride = nullptr;
        return;
    }
    gOverride = gOverrideStack.back();
    gOverrideStack.pop_back();
}

const int32_t FormatBrushCommandIds[kFormatBrushCommandCount] = {kCmdFormatBrush,
                                                                 kCmdParagraphFormat,
                                                                 kCmdLeftAlign,
                                                                 kCmdCenteredAlign,
                                                                 kCmdRightAlign,
                                                                 kCmdJustifiedAlign,
                                                                 kCmdSingleLineSpacing,
                                                                 kCmdN15LineSpacing,
                                                                 kCmdDoubleLineSpacing,
                                                                 kCmdKeepWithNextParagraph,
                                                                 kCmdKeepParagraphLinesTogether,
                                                                 kCmdPageBreakBeforeParagraph,
                                                                 kCmdWidowOrphanControl,
                                                                 kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle,
                                                                 kCmdParagraphBordersAndShading,
                                                                 kCmdFontFormat,
                                                                 kCmdHighlight,
                                                                 kCmdFontColor,
                                                                 kCmdBold,
                                                                 kCmdItalic,
                                                                 kCmdUnderline,
                                                                 kCmdWordUnderline,
                                                                 kCmdDoubleUnderline,
                                                                 kCmdDottedUnderline,
                                                                 kCmdDashUnderline,
                                                                 kCmdDashDotUnderline,
                                                                 kCmdWaveUnderline,
                                                                 kCmdLongDashUnderline,
                                                                 kCmdDoubleWaveUnderline,
                                                                 kCmdHeavyWaveUnderline,
                                                                 kCmdStrikeout,
                                                                 kCmdDoubleStrikeout,
                                                                 kCmdSuperscript,
                                                                 kCmdSubscript,
                                                                 kCmdSmallCaps,
                                                                 kCmdAllCaps,
                                                                 kCmdApplyFontColor,
                                                                 kCmdUnderlineColor,
                                                                 kCmdFont,
                                                                 kCmdFontSize,
                                                                 kCmdTextShadow,
                                                                 kCmdStyle209050,
                                                                 kCmdUnderlineKind,
                                                                 kCmdUnderlineColorValue};

bool IsFormatBrushCommand(int32_t id) {
    for (int32_t brushId : FormatBrushCommandIds)
        if (brushId == id) return true;
    return false;
}

int32_t UnderlineKindOfCommand(int32_t id) {
    static const int32_t kKinds[10] = {1, 2, 3, 4, 7, 9, 11, 39, 43, 0};
    if (id >= kCmdFirstUnderline && id <= kCmdDoubleWaveUnderline) return kKinds[id - kCmdFirstUnderline];
    return 27;
}

std::string TCommandManager::GetTableItemCaption(int32_t id) const {
    switch (id) {
        case kCmdDelete: return "&Delete";
        case kCmdCopy: return "&Copy";
        case kCmdPasteAsNewRows: return "Paste As New Rows";
        case kCmdPasteAsNewColumns: return "Paste As New Columns";
        case kCmdPasteCells: return "Paste Cells";
        case kCmdCut: return "C&ut";
        default: return "&Paste";
    }
}

namespace {
bool IsListPlaceholder(const TMenuItem& item) {
    switch (item.Tag()) {
        case kCmdFavoritesListMarker:
        case kCmdFavoritesListEndMarker:
        case kCmdRecentListMarker:
        case kCmdRecentListEndMarker:
        case kCmdWindowListMarker:
        case kCmdWindowListEndMarker: return true;
        default: return false;
    }
}

bool IsHiddenPlaceholder(const TMenuItem& item) { return !item.Visible() && IsListPlaceholder(item); }
}  // namespace

// Walked from the last item up, so that freeing a separator never skips the one above it.
void TidyMenuSeparators(TMenuItem& menu) {
    for (int i = menu.GetCount() - 1; i >= 0; --i) {
        if (i >= menu.GetCount()) continue;
        TMenuItem* item = menu.GetItem(i);
        // A list's marker keeps its place whatever its caption: the list is rebuilt around it.
        if (!item->IsSeparator() || IsListPlaceholder(*item)) continue;
        bool allAboveHidden = true;
        for (int j = 0; j < i && allAboveHidden; ++j)
            allAboveHidden = IsHiddenPlaceholder(*menu.GetItem(j));
        bool allBelowHidden = true;
        for (int j = i + 1; j < menu.GetCount() && allBelowHidden; ++j)
            allBelowHidden = IsHiddenPlaceholder(*menu.GetItem(j));
        bool followsSeparator = false;
        for (int j = i - 1; j >= 0; --j) {
            TMenuItem* above = menu.GetItem(j);
            if (IsListPlaceholder(*above)) continue;
            followsSeparator = above->IsSeparator();
            break;
        }
        if (allAboveHidden || allBelowHidden || followsSeparator) {
            menu.Delete(i);
            delete item;
        }
    }
}
