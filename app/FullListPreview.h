// The full list previews: a "Full preview" button shown beside a list thumbnail under the mouse that leaves part
// of its list out, and the borderless pop-up with the whole list that the button opens.
#pragma once
#include <cstdint>

#include "framework/forms/Form.h"

class TCommandBarButton;
struct TListPreviewSource;
struct HWND__;

class TFullListPreviewButtonForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFullListPreviewButtonForm(TComponent* owner);
    ~TFullListPreviewButtonForm() override;

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    TCommandBarButton* Button = nullptr;  // owned as a child component
    TListPreviewSource* Source = nullptr;   // the source it serves; not owned
    TPoint32 Position{};                   // the button's screen position
    TRect PreviewRect{};                   // the pop-up's screen rectangle

protected:
    void Paint() override;
};

class TFullListPreviewForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFullListPreviewForm(TComponent* owner);
    ~TFullListPreviewForm() override;

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    TListPreviewSource* Source = nullptr;

protected:
    void Paint() override;

private:
    void Dismiss();
};

// The open full preview, at most one; nil when none shows.
TFullListPreviewForm* FullListPreview();
// The button form, nil before its first use.
TFullListPreviewButtonForm* FullListPreviewButton();
// Idle step 13: while nothing holds the capture and no full preview is open, the button follows the thumbnail
// under the cursor (kept while the cursor is on the button itself) and hides when there is none.
void ListPreviewIdleStep();
// The step for a cursor at a screen point over a window (the idle step passes the system's).
void ListPreviewStep(TPoint32 cursor, HWND__* under);
// The button's click: the pop-up with the whole list, grown by 1 pixel on each side and kept inside the work area
// of the main window's monitor.
void OpenFullListPreview();
// The pop-up's place: the rectangle moved left or up to end inside work, but never past its left or top edge.
TRect KeepInsideWorkArea(const TRect& rect, const TRect& work);
