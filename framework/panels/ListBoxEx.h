// TListBoxEx: a list box whose vertical scroll bar is an own-drawn one laid over its right border;
// TNonFlickListBox: the same, erasing only below its last item.
#pragma once
#include <cstdint>

#include "framework/controls/ListBox.h"

class TScrollBarEx;

class TListBoxEx : public TListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TListBoxEx(TComponent* owner);
    ~TListBoxEx() override;

    // The system's own vertical bar is left out.
    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // The list's height holds fewer whole items than it has.
    bool NeedsScrollBar();
    TScrollBarEx* ScrollBar() const { return scrollBar_; }

private:
    // Shown over the right border, with the list's range, when the items do not fit; hidden otherwise.
    void PlaceScrollBar();

    TScrollBarEx* scrollBar_;  // owned through the component tree; parented to the list's parent
};

// BackgroundColor: kListWindowBackground, kListPaletteBackground or an RGB value.
constexpr uint32_t kListWindowBackground = 0x80000000u;
constexpr uint32_t kListPaletteBackground = 0xFF000000u;

class TNonFlickListBox : public TListBoxEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TNonFlickListBox(TComponent* owner);
    void Dispatch(TMessage& message) override;

    uint32_t BackgroundColor = kListWindowBackground;
};
