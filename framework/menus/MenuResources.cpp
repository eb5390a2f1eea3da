// Building menus from "_MENU" resources. The bytes are not trusted: every record is checked against
// the end of the resource, sub-lists nest only kMaxMenuDepth deep, a 0xFE with no item before it is
// skipped, and a special item's sub-menu is not loaded inside its own loading.
#include "framework/menus/MenuResources.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/CommandIds.h"
#include "foundation/numbers/PaperSizes.h"
#include "foundation/program/Resources.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"

namespace {

// Names of the menus being loaded, so that a special item inside its own sub-menu loads nothing.
std::vector<std::string>& LoadingNames() {
    // Works as a stack shared by nested loads: the innermost menu's name is at the back.
    static std::vector<std::string> names;
    return names;
}

// Holds a name on the stack for the length of a scope, so it is taken off on each way out,
// exceptions included. The destructor pops the back entry, whichever it is, so these objects must
// end in reverse order of creation. A copy would pop a second name, hence the deleted copying.
class TLoadingName {
public:
    explicit TLoadingName(const char* name) { LoadingNames().emplace_back(name); }
    ~TLoadingName() { LoadingNames().pop_back(); }
    TLoadingName(const TLoadingName&) = delete;
    TLoadingName& operator=(const TLoadingName&) = delete;
};

bool IsLoading(const char* name) {
    const auto& names = LoadingNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TResourceBlock LoadMenuResource(const char* name) {
    return LoadRawResource(name, "_MENU");
}

// Items built from resources belong to the main window; without one, to the menu they join.
TComponent* ItemOwner(TComponent* fallback) {
    // An installed service may still answer null, for instance before there is a main window; the
    // fallback serves then too.
    if (const auto owner = Answers<TMenuServices>().itemOwner) {
        if (TComponent* o = owner()) return o;
    }
    return fallback;
}

void LoadSubMenuOwned(TMenuItem& item, const char* name, TComponent* owner);

// One pass over the bytes of a resource. The recursive calls of Level share offset and stopped, so
// a nested level moves the position for its callers, and a stop at any depth ends all of them.
struct TBuilder {
    const uint8_t* data;
    uint32_t size;
    uint32_t offset = 0;
    TComponent* owner;
    bool stopped = false;
    std::vector<std::pair<TMenuItem*, int>> specials;

    // Reads one level's records into parent, up to its 0xFF (consumed) or the end.
    void Level(TMenuItem* parent, int depth) {
        while (!stopped && offset < size) {
            const uint8_t b = data[offset];
            // At the root level there is no outer list to return to, so a 0xFF there ends the
            // build and later bytes are not read.
            if (b == kMenuCloseLevel) {
                ++offset;
                return;
            }
            if (b == kMenuOpenLevel) {
                ++offset;
                // The records after a skipped 0xFE join the current level, and the next 0xFF
                // closes this level.
                if (parent->GetCount() == 0) continue;  // no item to open: the byte is skipped
                // The root list has depth 0, so depth 16 is still read and a 0xFE that would open
                // depth 17 stops the whole build.
                if (depth + 1 > kMaxMenuDepth) {
                    stopped = true;
                    return;
                }
                Level(parent->GetItem(parent->GetCount() - 1), depth + 1);
                continue;
            }
            // A record is one length byte, b caption bytes and four command bytes: b = 3 needs 8
            // bytes. The subtraction cannot wrap, since the loop condition keeps offset below
            // size.
            if (size - offset < 5u + b) {  // a record cut short ends the build
                stopped = true;
                return;
            }
            const char* caption = reinterpret_cast<const char*>(data + offset + 1);
            int32_t command = 0;
            // The command follows a caption of any length and so may be unaligned; memcpy reads it
            // without an aligned access.
            std::memcpy(&command, data + offset + 1 + b, 4);
            offset += 5u + b;
            auto* item = new TMenuItem(owner);
            // The caption has no terminating zero in the data, so its length must be passed.
            item->SetCaption(std::string(caption, b));
            item->SetTag(command);
            // the special items get a caption and a sub-menu of their own
            const char* special = command == kCmdPasteOptions        ? "PASTEOPTIONS"
                                  : command == kCmdCellAlignmentMenu ? "CELLALIGN"
                                                                     : nullptr;
            if (special) {
                item->SetCaption(command == kCmdPasteOptions ? "Pa&ste Options" : "Cell Alignment");
                if (!IsLoading(special)) LoadSubMenuOwned(*item, special, owner);
                // Remembers how many sub-items the special item has of its own. Sub-items that a
                // following 0xFE adds come after these, which lets Build tell them apart.
                specials.emplace_back(item, item->GetCount());
            }
            parent->Add(item);
        }
    }
};

bool Build(TMenu& menu, const uint8_t* data, uint32_t size, TComponent* owner) {
    if (!data) return false;
    TBuilder builder{data, size, 0, owner, false, {}};
    builder.Level(menu.Items(), 0);
    bool discarded = false;
    for (const auto& [item, count] : builder.specials) {
        while (item->GetCount() > count) {
            delete item->GetItem(item->GetCount() - 1);
            discarded = true;
        }
    }
    return discarded;
}

void LoadSubMenuOwned(TMenuItem& item, const char* name, TComponent* owner) {
    const TLoadingName loading(name);
    // Only a staging place: the new items belong to owner rather than to this menu, and are moved
    // out before it is destroyed.
    TMenu temporary(nullptr);
    const TResourceBlock block = LoadMenuResource(name);
    Build(temporary, block.data, block.size, owner);
    // Insert takes an item from its former parent, so the count falls until the loop ends. Moving
    // the last one to index 0 each time keeps the order: from A, B, C, first C, then B, then A
    // goes in front.
    TMenuItem* root = temporary.Items();
    while (root->GetCount() > 0) item.Insert(0, root->GetItem(root->GetCount() - 1));
}

}  // namespace

bool LoadMenuFromBytes(TMenu& menu, const uint8_t* data, uint32_t size) {
    return Build(menu, data, size, ItemOwner(&menu));
}

bool LoadMenuFromResource(TMenu& menu, const char* name) {
    // The name is registered here as well, so a special item inside its own resource does not load
    // that resource again.
    const TLoadingName loading(name);
    const TResourceBlock block = LoadMenuResource(name);
    return LoadMenuFromBytes(menu, block.data, block.size);
}

void LoadSubMenuFromResource(TMenuItem& item, const char* name) {
    // An item that is not in a menu yet has no parent menu and becomes the fallback owner itself.
    TComponent* fallback = item.GetParentMenu() ? static_cast<TComponent*>(item.GetParentMenu()) : &item;
    LoadSubMenuOwned(item, name, ItemOwner(fallback));
}

namespace {

TMenuItem* FindByTag(TMenuItem* parent, int32_t tag) {
    for (int i = parent->GetCount(); i-- > 0;) {
        TMenuItem* item = parent->GetItem(i);
        // The recursion comes before the item's own test, so with a repeated tag a sub-item is
        // found before the item that holds it.
        if (TMenuItem* found = FindByTag(item, tag)) return found;
        if (item->Tag() == tag) return item;
    }
    return nullptr;
}

TPopupMenu* gCombined = nullptr;

// Owned by the main window, so it may be freed before the next combined menu replaces it.
class TCombinedPopupMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    ~TCombinedPopupMenu() override {
        // Without this, the delete in ShowCombinedPopup would free a menu that its owner had
        // already freed.
        if (gCombined == this) gCombined = nullptr;
    }
};

// Copies an item with its whole sub-tree. The copy takes a command number of its own, so a choice
// in the combined menu reaches the copy, and its OnClick handler receives the copy as sender.
void CopyItem(const TMenuItem& source, TMenuItem& target, TComponent* owner) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(source.Caption());
    item->SetChecked(source.Checked());
    item->SetEnabled(source.Enabled());
    item->SetDefault(source.Default());
    item->SetVisible(source.Visible());
    item->OnClick = source.OnClick;
    item->OnMeasureItem = source.OnMeasureItem;
    item->OnDrawItem = source.OnDrawItem;
    item->WideCaption = source.WideCaption;
    item->ImageIndex = source.ImageIndex;
    item->GlyphIndex = source.GlyphIndex;
    item->SetTag(source.Tag());
    // Added after the properties are set: without a parent the setters rebuild no handle, and
    // SetDefault does not clear the mark of the siblings.
    target.Add(item);
    for (int i = 0; i < source.GetCount(); ++i) CopyItem(*source.GetItem(i), *item, owner);
}

}  // namespace

TMenuItem* FindMenuItemByTag(TMenu& menu, int32_t tag) {
    return FindByTag(menu.Items(), tag);
}

TPopupMenu* CombinedPopupMenu() {
    return gCombined;
}

void ShowCombinedPopup(int x, int y, const std::vector<TPopupMenu*>& menus, const void* params, int lastIndex) {
    // The previous menu is kept until now, so code running after its closing can still reach it
    // through CombinedPopupMenu. Its destructor resets gCombined.
    delete gCombined;
    TComponent* mainForm = Application() ? Application()->MainForm() : nullptr;
    auto* combined = new TCombinedPopupMenu(mainForm);
    gCombined = combined;
    TComponent* owner = ItemOwner(combined);
    // With menus A, null, B, null and lastIndex 9, last starts at 3 and drops to 2, which gives A,
    // a separator and B.
    int last = std::min(lastIndex, static_cast<int>(menus.size()) - 1);
    while (last >= 0 && !menus[static_cast<size_t>(last)]) --last;
    for (int i = 0; i <= last; ++i) {
        TPopupMenu* menu = menus[static_cast<size_t>(i)];
        if (!menu) {
            combined->AddSeparator();
            continue;
        }
        // Runs before the copying, so items the handler adds or changes are copied in their new
        // state.
        if (menu->OnPopup) menu->OnPopup(menu);
        for (int k = 0; k < menu->Items()->GetCount(); ++k) CopyItem(*menu->Items()->GetItem(k), *combined->Items(), owner);
    }
    // Works on the copies and must come before the handle is made. Click then raises the combined
    // menu's own OnPopup, after which the item count is final.
    UpdateMenuCommands(*combined);
    combined->Items()->Click();
    if (combined->Items()->GetCount() == 0) return;
    // The pop-up list's window owns the menu. It can answer for the copies because the TPopupMenu
    // constructor put the combined menu on its list.
    TrackPopupMenuEx(combined->Items()->GetHandle(), TPM_VERTICAL | TPM_RIGHTBUTTON, x, y, PopupListWindow(),
                     const_cast<TPMPARAMS*>(static_cast<const TPMPARAMS*>(params)));
}

// The first "^" pair marks the first dimension, the second pair the second.
std::string GetPaperSizeName(int index, bool swap) {
    if (index < 0 || index >= kCustomPaperSize) return {};
    std::string name = kPaperSizes[index].name;
    if (swap) {
        size_t marks[4];
        size_t found = 0;
        for (size_t i = 0; i < name.size() && found < 4; ++i)
            if (name[i] == '^') marks[found++] = i;
        // Swaps only when both pairs are complete. "A ^210^ x ^297^ mm" has marks at 2, 6, 10 and
        // 14 and becomes "A 297 x 210 mm".
        if (found == 4) {
            const std::string first = name.substr(marks[0] + 1, marks[1] - marks[0] - 1);
            const std::string second = name.substr(marks[2] + 1, marks[3] - marks[2] - 1);
            name = name.substr(0, marks[0]) + second + name.substr(marks[1] + 1, marks[2] - marks[1] - 1) + first +
                   name.substr(marks[3] + 1);
        }
    }
    // Removes the marks left when nothing was swapped; the swap has already dropped its four.
    name.erase(std::remove(name.begin(), name.end(), '^'), name.end());
    return name;
}
