// TStatusBar: the program's own status bar at the bottom of the main window: up to 19 sections with texts or
// drawings, hidden from the left when space runs out, clickable, with a zoom slider and a message mode with a
// 20-cell progress bar for long operations.
#pragma once
#include <cstdint>
#include <string>

#include "app/StatusBarLayout.h"
#include "framework/base/CustomControl.h"

class TDoc;
class TContextPanel;

// The shared glyph of section 6: 22 plus the document's spelling state (0 while checking as you type is off),
// plus the animation frame while the check runs.
int SpellcheckStatusGlyph(const TDoc* doc);
// The hint of section 6 for the document's spelling state.
std::string SpellcheckStatusHint(const TDoc* doc);

// The registered message that answers the client point at the middle of a shown section (wParam), -1 for none.
constexpr const char* kStatusSectionCentreMessage = "VelmoranStatusSectionCentre";
// The same for a link of the instances panel (wParam the link), -1 while the panel or the link is not shown.
constexpr const char* kContextPanelLinkCentreMessage = "VelmoranContextPanelLinkCentre";

enum TStatusMessageMode : uint8_t { smSections = 0, smProgress = 1, smMessage = 2 };

class TStatusBar : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    // Bottom-aligned in parent (the main window), sized to the font.
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    void SetMessage(uint8_t mode, const std::string& text);
    // Clamped to [ProgressMin, ProgressMax]; repaints only when the filled cells change.
    void SetProgressPosition(int32_t position);
    void BeginProgress(int32_t maximum, const std::string& text);
    void EndProgress(bool showFull);

    // The section texts of the active document (the interface refresh calls it); nil empties them.
    void UpdateStatusTexts(TDoc* doc);
    // Recomputes the hidden sections; repaints when they changed.
    void UpdateLayout();
    // One more step of a held zoom button, when due (the main window's timer 100).
    void RepeatZoomStep();
    // The reached writing target's section blinks: the phase flips at most every 500 ms while it shows (the main
    // window's timer 9). True when it flipped.
    bool BlinkWritingTarget();

    // Mouse, as the window's messages deliver it (client coordinates); public so that tests can drive it.
    void HandleMouseMove(int32_t x, int32_t y);
    void HandleButtonDown(int32_t x, int32_t y);
    void HandleButtonUp(int32_t x, int32_t y);
    void CancelMode();

    // The hint of a point, empty for none.
    std::string HintAt(int32_t x, int32_t y) const;
    // What the bar shows, as its window text: the message while one shows, else the texts of the shown sections
    // separated by tabs.
    std::string ShownText() const;

    uint32_t Panels() const;  // "SBarPanels3"
    const TRect& SectionRect(int section) const { return rects_[section]; }
    TZoomSlider Slider() const;

    int32_t Margin = 6, TextTop = 3;
    bool MouseInside = false;
    uint8_t HotSection = kNoSection, PressedSection = kNoSection;
    uint8_t HotZoomPart = zpNone, PressedZoomPart = zpNone;
    bool ZoomStepDone = false;
    int32_t RepeatCount = 0;
    uint32_t LastRepeatTick = 0, LastThumbClickTick = 0;
    uint32_t AutoHidden = 0;
    uint8_t MessageMode = smSections;
    std::string MessageText;
    struct TSection {
        std::string Text;
        int32_t TextWidth = 0;
        int32_t Width = 0;
    } Sections[kStatusSectionCount];
    int32_t ProgressMin = 0, ProgressMax = 100, ProgressPos = 0;
    int32_t Zoom = 100;  // the zoom the slider shows
    bool ThumbDragging = false;
    uint8_t BlinkPhase = 0;  // a reached writing target's section alternates two greens
    uint32_t LastBlinkTick = 0;
    uint8_t LastViewMode = 255;
    TContextPanel* Panel = nullptr;  // the instances report; owned as a child component

protected:
    void Paint() override;
    void WindowProcedure(TMessage& message) override;

private:
    void Relayout();
    // The section the mouse is on, none without an active document or while a pop-up string list is open.
    uint8_t HitSection(int32_t x, int32_t y) const;
    void ShowHint(TMessage& message);
    void ApplyZoom(int32_t zoom);
    void ClickSection(uint8_t section, int32_t x);
    int32_t Unit() const;
    int32_t CharHeight() const;
    uint32_t Now() const;
    // The section's place and its separator line marked for painting.
    void InvalidateSection(const TRect& r);

    TRect rects_[kStatusSectionCount] = {};
    // What the last refresh showed, beyond the texts: a document at all, the spelling glyph (-1 in print preview)
    // and the writing target's look.
    bool showsDoc_ = false;
    int spellLook_ = -2;
    int32_t targetLook_ = -1;
};

// The text of a section for a document (empty for the drawn sections and those whose owners are not built).
std::string StatusSectionText(TDoc& doc, int section);

// The status bar of the main window (nil without one); the main window sets it when it makes one.
TStatusBar* MainStatusBar();
void SetMainStatusBar(TStatusBar* bar);
// Progress of long operations (the foundation's progress services) goes to the main status bar.
void InstallStatusBarProgress();
void RemoveStatusBarProgress();
