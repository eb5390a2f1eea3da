// The full-screen document viewer: a document's pages at 100 % on a maximised borderless window with a vertical
// scroll bar at the right, a horizontal one at the bottom and a corner panel between them, scrolled by the bars,
// the wheel and keys (Page Up and Page Down by a screen, Home and End to the ends, the arrows by a step); Esc
// closes it.
#pragma once
#include <cstdint>

#include "framework/forms/Form.h"

class TDocPreviewer;
class TPanel;
class TScrollBar95;

class TDocPreviewForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocPreviewForm(TComponent* owner);
    ~TDocPreviewForm() override;

    // The document to show (not owned), the window over the given screen area.
    void Prepare(TDocPreviewer& document, const TRect& workArea);

    void Paint() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void Dispatch(TMessage& message) override;

    TDocPreviewer* Document() const { return document_; }
    int32_t ScrollY() const { return scrollY_; }
    int32_t ScrollX() const { return scrollX_; }
    // The first page the last painting showed (-1: none).
    int32_t FirstPageShown() const { return firstPageShown_; }
    void ScrollTo(int32_t y);
    void ScrollToX(int32_t x);
    // The pages' area: the client left of the vertical bar and above the horizontal one.
    TRect ViewArea();

    TScrollBar95* VertBar = nullptr;  // owned as child components
    TScrollBar95* HorzBar = nullptr;
    TPanel* Corner = nullptr;

private:
    void PlaceBars();
    void UpdateBars();
    // The document prepared for the area's size once, again after a size change.
    void PrepareForArea();
    int32_t ContentWidth();

    TDocPreviewer* document_ = nullptr;
    int32_t scrollY_ = 0;
    int32_t scrollX_ = 0;
    int32_t firstPageShown_ = -1;
    int32_t preparedWidth_ = -1, preparedHeight_ = -1;
};

// Modal; the document is prepared for viewing (page layout, 100 %).
void ShowDocPreviewWindow(TDocPreviewer& document);
void RegisterDocPreviewClasses();
