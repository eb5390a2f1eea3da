// The keyboard layouts installed in the system, each with the key that types each 8-bit character, so that text
// typed with the wrong layout can be converted and a language can find its layout.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/runtime/Invariants.h"
#include "foundation/List.h"
#include "foundation/Object.h"

using TKeyboardLayoutHandle = void*;  // HKL

class TLayout : public TObject {
public:
    // Reads the name of the layout's language, its key table and charset.
    explicit TLayout(TKeyboardLayoutHandle layout);

    uint16_t LanguageId() const { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(layout) & 0xFFFF); }

    TKeyboardLayoutHandle layout;
    std::string name;   // of the layout's language (TLangManager::GetLanguageName)
    int16_t keys[256];  // VkKeyScanExA of each character: virtual key in the low byte, shift state in the high
                        // byte (0x100 shift); -1 = no key
    int32_t charset;    // font charset of the layout's language
};

class TLayoutManager : private TList {
public:
    TLayoutManager() = default;
    ~TLayoutManager() override;

    using TList::Count;
    // Nil for an index outside the list.
    TLayout* Layout(int index) const;
    // The index of the layout that was active at the last Refresh; -1 when there is no layout.
    int CurrentIndex() const { return current_; }

    // Frees the layouts and makes one per installed layout; the active one becomes current.
    void Refresh();
    // Appends a layout (taken over); the first one added becomes current.
    void AddLayout(std::unique_ptr<TLayout> layout);
    // The last layout whose language is the id, else the current layout's index.
    int IndexOfLanguage(int32_t language) const;
    // The character the key that types c in the source layout gives in the target layout: c itself when the
    // source layout has no key for it (or an index is outside the list), a space for a control character or
    // when the key gives no character there.
    uint8_t KeyToChar(uint8_t c, int source, int target) const;
    // KeyToChar over UTF-16 characters, so that text of another script than the program's code page converts.
    wchar_t KeyToWideChar(wchar_t c, int source, int target) const;
    // The active layout of the calling thread.
    static TKeyboardLayoutHandle GetCurrentLayout();

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TLayoutManager>;
    int current_ = -1;  // invariant: -1 exactly when the list is empty
};

// The process-wide layout manager, filled (Refresh) on first use.
TLayoutManager& LayoutManager();
