// TCommandBarBand: the strip along the main window's top, or the column at its left or right edge, that places the
// enabled command bars one after another, overlapping by a pixel, with back and forward buttons when they do not
// fit. The owner says which bars are enabled and how long each is, and sizes a side band's width; the band keeps
// the scroll position.
#pragma once
#include <cstdint>

#include "dialogs/bars/BandLayout.h"
#include "dialogs/bars/CommandBar.h"

class TCommandBarBand : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBarBand(TComponent* owner);

    void Dispatch(TMessage& message) override;

    // The bars, by number (0 File .. 31 Document Bar); nil where the owner made none. Children of the band.
    TCommandBar* Bars[kBandBarCount] = {};

    // Places the enabled bars: request.scrollPosition is replaced by the band's own, and bandLength,
    // scrollButtonLength and vertical by the band's and its buttons' length along its side. At the top the band's
    // height becomes the tallest enabled bar's; at a side each bar takes the band's width and its own height.
    void ArrangeBars(TBandRequest request);
    // Every enabled bar's states.
    void UpdateBars();
    void ClearBandHotState();
    // Every bar's overflow pop-up closes, the last bar's first.
    void CloseOverflows();
    // The banner's text follows the selection: a changed text places the open pop-ups and banner anew.
    void RefreshCategoryHint();
    // The toolbars may auto-hide: no menu tracked, no pop-up open, the keyboard in no bar.
    bool MayHide() const;
    // The enabled bar holding the command's main part or combo box: the control, scrolled into view.
    TControl* ShowCommand(int32_t command);

    int32_t ScrollPosition = 0;
    TBandSide Side = bsTop;
    // Lies over the documents instead of beside them: at the top it draws its own edge towards them.
    bool AutoHiding = false;
    bool Vertical() const { return Side != bsTop; }
    bool Scrolling() const { return layout_.scrolling; }
    TCommandBarButton* BackButton() const { return back_; }
    TCommandBarButton* ForwardButton() const { return forward_; }
    const TBandLayout& Layout() const { return layout_; }

protected:
    void Paint() override;

private:
    void ScrollClick(bool forward);
    TCommandBarButton* back_ = nullptr;
    TCommandBarButton* forward_ = nullptr;
    TBandRequest lastRequest_;
    TBandLayout layout_;
    int32_t arrangedLength_ = -1;  // the width at the top, the height at a side, when last arranged
};

// The band of the main window, nil while there is none (the hot-key manager and the view commands reach it
// through this).
TCommandBarBand* MainCommandBand();
void SetMainCommandBand(TCommandBarBand* band);
