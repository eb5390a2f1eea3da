// The windows a resting pointer opens over a command bar: the overflow pop-up holding the entries the bar had
// no room for, the banner under it naming the bar's category, and the rich tooltip of an item. The banner and
// the tooltip are single windows passed from bar to bar.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/CustomControl.h"
#include "framework/forms/Form.h"

class TCommandBar;
class TRichViewer;

class TExtCommandBarForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    // The borderless pop-up with its bar; the owner bar links it to itself.
    explicit TExtCommandBarForm(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    TCommandBar* Bar = nullptr;
};

// The context menu a right click on the bar shows: its own, else the first of its parents' (the band's).
TComponent* BarContextMenu(TControl* bar);

class TCommandBarCatHintWindow : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBarCatHintWindow(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // Under the pop-up's screen rectangle, as wide as the text needs but at least as the pop-up, kept within
    // the work area.
    void Place(const TRect& popup);
    void ShowNoActivate();
    void HideBanner();

    std::string Text;
    TRect Rect{};
    TCommandBar* Bar = nullptr;

protected:
    void Paint() override;
};

class TCommandBarExtHintWindow : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBarExtHintWindow(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // The text wrapped to the narrowest width that keeps its line count, starting from 300 (scaled).
    void SetTooltipText(const std::string& text);
    // Top-most at the screen point, without activation.
    void ShowAt(int32_t x, int32_t y);
    void HideTooltip();

    TRichViewer* Viewer = nullptr;
    TCommandBar* Bar = nullptr;
};

// The one banner and the one rich tooltip, made on first use; nil before.
TCommandBarCatHintWindow* BarBannerWindow(bool create);
TCommandBarExtHintWindow* BarTooltipWindow(bool create);
// The banner text of a bar: the command system's, or nothing.
std::string BarBannerText(const TCommandBar& bar);
// The starting and least widths of a rich tooltip, scaled to the screen.
int32_t TooltipStartWidth();
int32_t TooltipMinWidth();
// The bars' one hover timer leaves the bar alone from now on (its window is going, or the bar itself).
void StopBarTicks(TCommandBar* bar);
