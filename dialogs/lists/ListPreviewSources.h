// The list-preview sources: controls that draw list thumbnails too small for the whole list (the list dialog's
// gallery, the lists pane) register here; while the mouse rests on such a thumbnail the main window's idle work
// offers a "Full preview" button beside it, and the button opens the whole list in a pop-up.
#pragma once
#include <functional>
#include <vector>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

class TControl;
struct HDC__;

struct TListPreviewSource {
    TControl* Control = nullptr;  // the control whose thumbnails these are
    // True when the thumbnail at the screen point does not show its whole list: the button's screen position and
    // the pop-up's screen rectangle (the whole list's size) are filled.
    std::function<bool(TPoint32 screen, TPoint32& button, TRect& preview)> HitTest;
    // Draws the whole list of the last successful hit test into the pop-up's client rectangle (its frame left
    // out).
    std::function<void(HDC__* dc, const TRect& client)> Paint;
};

// A source registered for as long as this lives: a control's owner holds one and drops it before the control goes.
class TListPreviewRegistration {
public:
    TListPreviewRegistration(TControl* control, decltype(TListPreviewSource::HitTest) hitTest,
                             decltype(TListPreviewSource::Paint) paint);
    ~TListPreviewRegistration();
    TListPreviewRegistration(const TListPreviewRegistration&) = delete;
    TListPreviewRegistration& operator=(const TListPreviewRegistration&) = delete;

private:
    TListPreviewSource source_;
};

// The registered sources, in the order of registration; a source is removed before its control goes.
void AddListPreviewSource(TListPreviewSource* source);
void RemoveListPreviewSource(TListPreviewSource* source);
const std::vector<TListPreviewSource*>& ListPreviewSources();
bool IsListPreviewSource(const TListPreviewSource* source);
