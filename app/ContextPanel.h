// TContextPanel: the strip inside the status bar that reports the instances of the selected word in the active
// document ("The document contains 3 instances of the selected text.") with links to select them all, their
// options, help and closing.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/CustomControl.h"

class TDoc;
class THyperBox;
class TStatusBar;

// The links of the panel's text.
enum TContextPanelLink : int32_t { cplSelectAll = 1, cplOptions = 2, cplHelp = 3, cplClose = 4 };

// Whether the document has a result to report: counting finished with more than one instance shown, or
// counting running for more than two spinner steps, and the highlighting is not switched off.
bool ContextPanelWanted(TDoc& doc);
// The panel's text in hyper-box markup; while counting runs the count is followed by a red spinner, once it
// ends the count is link 1.
std::wstring ContextPanelText(TDoc& doc);
// The same without its codes, as a user reads it.
std::wstring ContextPanelPlainText(const std::wstring& markup);

class TContextPanel : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    // A hidden child of the status bar.
    explicit TContextPanel(TComponent* owner);
    ~TContextPanel() override;

    // Shows the document's report over the status bar, or hides the panel when there is none (nil: none).
    void Update(TDoc* doc);
    // The width the text needs on one line, the 1-pixel frame included.
    int32_t NeededWidth();
    // The client point of the middle of a link, (-1, -1) when it is not shown.
    TPoint32 LinkCentre(int32_t link) const;
    const std::wstring& Text() const { return text_; }

    THyperBox* Box = nullptr;  // owned as a child component

protected:
    void Paint() override;

private:
    void LinkClicked(int32_t link, TPoint32 point);
    void HotLinkChanged();
    void PlaceBox();
    std::wstring text_;
    int32_t laidOutWidth_ = 0;
};

// The main status bar's panel, nil without one.
TContextPanel* MainContextPanel();
// The panel's place on a bar of barWidth: between the right end of the left group's shown sections (leftEnd)
// and the start of the right group's (rightStart); when narrower than needed, left sections are covered from
// the right end of their group (sectionLefts, ascending), then right ones (sectionRights, ascending), and at
// last the whole bar.
struct TPanelSpan {
    int32_t left, right;
};
TPanelSpan PlaceContextPanel(int32_t needed, int32_t barWidth, int32_t leftEnd, int32_t rightStart,
                             const int32_t* leftStarts, int leftCount, const int32_t* rightEnds, int rightCount);
