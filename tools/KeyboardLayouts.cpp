// Keyboard layouts and the conversion of a character between layouts.
#include "tools/KeyboardLayouts.h"

#include <windows.h>

#include <vector>

#include "foundation/strings/CodePages.h"
#include "tools/LanguageManager.h"

namespace {

// VkKeyScanEx puts the virtual key in the low byte and the shift state in the high one. On a US
// layout "A" gives 0x141: key 0x41 with Shift.
constexpr int kShiftState = 0x100;

HKL AsHkl(TKeyboardLayoutHandle layout) {
    return static_cast<HKL>(layout);
}

}  // namespace

// The handle is stored before the body runs, because LanguageId() takes the language from its low
// 16 bits.
TLayout::TLayout(TKeyboardLayoutHandle handle) : layout(handle) {
    name = LangManager().GetLanguageName(LanguageId());
    for (int c = 0; c < 256; ++c) keys[c] = VkKeyScanExA(static_cast<CHAR>(c), AsHkl(handle));
    charset = GetLocaleCharset(LanguageId(), false);
}

TLayoutManager::~TLayoutManager() {
    FreeObjects();
}

TLayout* TLayoutManager::Layout(int index) const {
    return index >= 0 && index < Count() ? static_cast<TLayout*>((*this)[index]) : nullptr;
}

// Pointers got from Layout() earlier are dead after this, and an index may mean another layout.
void TLayoutManager::Refresh() {
    FreeObjects();
    current_ = -1;
    // A call with size 0 only returns the count. The second call fills the array, and the loop
    // trusts what that one reports.
    const int n = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> handles(static_cast<size_t>(n > 0 ? n : 0));
    const int got = n > 0 ? GetKeyboardLayoutList(n, handles.data()) : 0;
    const HKL active = GetKeyboardLayout(0);
    for (int i = 0; i < got; ++i) {
        Add(new TLayout(handles[static_cast<size_t>(i)]));
        if (handles[static_cast<size_t>(i)] == active) current_ = i;
    }
    // The active layout may not be in the list. The first one then stands in, so that -1 keeps
    // meaning an empty list.
    if (current_ < 0 && Count() > 0) current_ = 0;
}

const char* TLayoutManager::BrokenInvariant() const {
    if (TList::BrokenInvariant()) return "TLayoutManager: the layout list is sound";
    if (current_ < -1 || current_ >= Count() || (current_ == -1) != (Count() == 0))
        return "TLayoutManager: current_ is -1 exactly when the list is empty, else one of its indexes";
    for (int i = 0; i < Count(); ++i)
        if (!Layout(i)) return "TLayoutManager: every item is a layout";
    return nullptr;
}

void TLayoutManager::AddLayout(std::unique_ptr<TLayout> layout) {
    Add(layout.release());
    if (current_ < 0) current_ = 0;
}

// A caller cannot tell a match from the fallback, and gets -1 when the list is empty.
int TLayoutManager::IndexOfLanguage(int32_t language) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (Layout(i)->LanguageId() == language) return i;
    return current_;
}

// A dead key leaves its accent waiting in the keyboard state; a second call with the same key types the accent
// itself and clears it, so the user's next key press is not changed.
uint8_t TLayoutManager::KeyToChar(uint8_t c, int source, int target) const {
    const TLayout* from = Layout(source);
    const TLayout* to = Layout(target);
    if (!from || !to) return c;
    const int16_t key = from->keys[c];
    // This must come before the masks, which would read -1 as key 0xFF with Shift.
    if (key == -1) return c;
    // Starting from an empty state keeps the keys the user is holding out of the conversion.
    BYTE state[256] = {};
    if (key & kShiftState) state[VK_SHIFT] = 0xFF;
    WORD out[2] = {};
    const UINT vk = static_cast<UINT>(key & 0xFF);
    const int n = ToAsciiEx(vk, 0, state, out, 0, AsHkl(to->layout));
    if (n < 0) ToAsciiEx(vk, 0, state, out, 0, AsHkl(to->layout));
    if (n <= 0) return ' ';
    // From a US to a Russian layout, "q" is key 0x51, which gives 0xE9 in code page 1251.
    const uint8_t result = static_cast<uint8_t>(out[0] & 0xFF);
    return result < 32 ? ' ' : result;
}

wchar_t TLayoutManager::KeyToWideChar(wchar_t c, int source, int target) const {
    const TLayout* from = Layout(source);
    const TLayout* to = Layout(target);
    if (!from || !to) return c;
    // The keys table covers 8-bit characters only, so the system is asked for each wide one.
    const SHORT key = VkKeyScanExW(c, AsHkl(from->layout));
    if (key == -1) return c;
    BYTE state[256] = {};
    if (key & kShiftState) state[VK_SHIFT] = 0xFF;
    const UINT vk = static_cast<UINT>(key & 0xFF);
    const UINT scan = MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, AsHkl(to->layout));
    wchar_t out[4] = {};
    const int n = ToUnicodeEx(vk, scan, state, out, 4, 0, AsHkl(to->layout));
    if (n < 0) ToUnicodeEx(vk, scan, state, out, 4, 0, AsHkl(to->layout));
    if (n <= 0) return L' ';
    // When the key types several characters, only the first is kept.
    return out[0] < 32 ? L' ' : out[0];
}

TKeyboardLayoutHandle TLayoutManager::GetCurrentLayout() {
    return GetKeyboardLayout(0);
}

// The manager is filled once and never deleted. Layouts installed later appear only after another
// Refresh.
TLayoutManager& LayoutManager() {
    static TLayoutManager* manager = [] {
        auto* m = new TLayoutManager;
        m->Refresh();
        return m;
    }();
    return *manager;
}
