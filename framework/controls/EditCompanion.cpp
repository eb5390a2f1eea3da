// The companion list of an edit: the navigation keys typed in the edit move the selection of the list
// box below it, whose click handler copies the chosen item into the edit (the font and size pickers).
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/strings/CompareLocale.h"
#include "framework/controls/Edit.h"

namespace {

// The whole item, however long: its length is asked first.
std::string ListItem(HWND list, int index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

bool SameItem(const std::string& a, const std::string& b, bool caseSensitive) {
    return caseSensitive ? a == b : LocaleUpperCase(a) == LocaleUpperCase(b);
}

void SelectTop(HWND list, int index) {
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

}  // namespace

void TEdit::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (key != 0 && CompanionKey(key, shift)) key = 0;
}

bool TEdit::CompanionKey(uint16_t key, TShiftState shift) {
    TWinControl* listControl = companionList_;
    if (!listControl || !HandleAllocated()) return false;
    const bool homeOrEnd = key == VK_HOME || key == VK_END;
    const TShiftState held = shift & (ssShift | ssAlt | ssCtrl);
    if (!((held == 0 && !homeOrEnd) || (held == ssCtrl && homeOrEnd))) return false;
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_END && key != VK_HOME && key != VK_UP && key != VK_DOWN)
        return false;
    HWND list = listControl->GetHandle();
    if (!list) return false;

    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    const int idx = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    RECT client{};
    ::GetClientRect(list, &client);
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    if (itemHeight <= 0) itemHeight = 1;
    const int visible = (client.bottom - client.top) / itemHeight;

    if (idx < top || idx >= top + visible) {
        // The selection is out of sight (or there is none): the first visible item is the start.
        if (count > 0) {
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(top), 0);
            SetText(ListItem(list, top));
        }
    } else {
        const std::string text = GetCaption();
        const auto* items = dynamic_cast<const ICompanionItems*>(listControl);
        const bool caseSensitive = items && items->ItemsCaseSensitive();
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i) {
            if (SameItem(ListItem(list, i), text, caseSensitive)) found = i;
        }
        if (found >= 0 && !SameItem(ListItem(list, idx), text, caseSensitive)) {
            // The edit shows another item than the selected one: that item is the start.
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        } else {
            const int page = visible - 1;
            const bool ctrl = held == ssCtrl;
            if (key == VK_UP && idx > 0) {
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(idx - 1), 0);
            } else if (key == VK_DOWN && idx < count - 1) {
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(idx + 1), 0);
            } else if (key == VK_PRIOR && idx > 0) {
                SelectTop(list, idx - page > 0 ? idx - page : 0);
            } else if (key == VK_NEXT && idx < count - 1) {
                SelectTop(list, idx + page < count - 1 ? idx + page : count - 1);
            } else if (key == VK_HOME && ctrl && idx > 0) {
                SelectTop(list, 0);
            } else if (key == VK_END && ctrl && idx < count - 1) {
                SelectTop(list, count - 1);
            }
            listControl->Click();
        }
    }
    // Home and End alone move the caret in the edit; every other key leaves the whole text selected.
    if (homeOrEnd && held != ssCtrl) return false;
    PostMessageA(Handle(), EM_SETSEL, 0, -1);
    return true;
}
