// The command manager object, the current-document override and the small lookups others call.
#include "commands/CommandManager.h"

#include <vector>

#include "commands/CommandServices.h"
#include "foundation/StringList.h"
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
    return Answers<TCommandServices>().activeDoc ? Answers<TCommandServices>().activeDoc() : nullptr;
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

const int32_t FormatBrushCommandIds[kFormatBrushCommandCount] = {
    702,   9000,  9080,  9081,  9082,  9083,  9180,  9200,  9220,  9270,  9271,  9272,  9273,  9274,  9285,
    12000, 704,   705,   12120, 12140, 12160, 12161, 12162, 12163, 12164, 12165, 12166, 12167, 12168, 12169,
    12170, 12171, 12180, 12200, 12210, 12215, 12520, 12150, 212100, 212200, 12285, 209050, 212400, 212500};

bool IsFormatBrushCommand(int32_t id) {
    for (int32_t brushId : FormatBrushCommandIds)
        if (brushId == id) return true;
    return false;
}

int32_t UnderlineKindOfCommand(int32_t id) {
    static const int32_t kKinds[10] = {1, 2, 3, 4, 7, 9, 11, 39, 43, 0};
    if (id >= 12160 && id <= 12168) return kKinds[id - 12160];
    return 27;
}

std::string TCommandManager::GetTableItemCaption(int32_t id) const {
    switch (id) {
        case 3200: return "&Delete";
        case 3340: return "&Copy";
        case 3381: return "Paste As New Rows";
        case 3382: return "Paste As New Columns";
        case 3383: return "Paste Cells";
        case 3420: return "C&ut";
        default: return "&Paste";
    }
}

namespace {
bool IsListPlaceholder(const TMenuItem& item) {
    switch (item.Tag()) {
        case 1250: case 1251: case 1300: case 1301: case 90300: case 90301: return true;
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
