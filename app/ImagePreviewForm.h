// The picture viewer: a picture in a window of its own, either sizeable (stretched to keep its proportions, the
// zoom in the caption) or borderless and maximised at its own size, scrolled by keys. Esc or a click closes it.
#pragma once
#include <cstdint>
#include <string>

#include "framework/forms/Form.h"

class TPicture;

class TImagePreviewForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TImagePreviewForm(TComponent* owner);
    ~TImagePreviewForm() override;

    // Takes the picture (not owned; it outlives the form) and sizes the window for it on the given screen area.
    void Prepare(TPicture& picture, const std::string& path, bool sizeable, const TRect& workArea);

    void Paint() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void Dispatch(TMessage& message) override;

    // Where the picture is drawn in the client area.
    TRect PictureRect();
    // The displayed width against the picture's, in percent.
    int32_t ZoomPercent();
    bool Sizeable() const { return sizeable_; }
    int32_t ScrollX() const { return scrollX_; }
    int32_t ScrollY() const { return scrollY_; }

private:
    void UpdateCaption();
    void ScrollTo(int32_t x, int32_t y);
    // The borderless variant's window scroll bars: their ranges and pages from the picture and the client.
    void UpdateScrollBars();
    // A scroll bar's notification (SB_HORZ or SB_VERT, the SB_ code): the vertical line step is doubled.
    void ScrollBarMoved(int bar, int code);
    void KeepProportions(int edge, RECT& window);

    TPicture* picture_ = nullptr;
    bool sizeable_ = true;
    int32_t border_ = 6;
    int32_t scrollX_ = 0, scrollY_ = 0;
    HICON icon_ = nullptr;
};

// The initial client size of the sizeable viewer: the picture scaled down to fit the area less the frame, the
// caption and 50 pixels each way, at least 120 pixels of content wide (the height following the proportions);
// maximised when the picture had to be scaled down.
struct TViewerPlacement {
    int32_t clientWidth = 0, clientHeight = 0;
    bool maximised = false;
};
TViewerPlacement SizeableViewerPlacement(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                                         int32_t areaHeight, int32_t frameWidth, int32_t frameHeight, int32_t border);

// Modal; nothing for an empty picture.
void ShowPicturePreview(TPicture& picture, const std::string& path, bool sizeable);
void RegisterImagePreviewClasses();
