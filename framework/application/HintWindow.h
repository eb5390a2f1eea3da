// THintWindow: the small topmost pop-up that shows a hint's UTF-16 text with word wrapping, kept on
// the current screen; the mouse passes through it.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/CustomControl.h"

struct tagMSG;

class THintWindow : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    // The status font of the system's non-client metrics (8 points when they cannot be read), drawn
    // without a background on the info colour.
    explicit THintWindow(TComponent* owner);

    // A pop-up with a border, a tool window, saving the bits under it and casting a shadow.
    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    // Shows text in rect (screen coordinates, as CalcHintRect sized it), kept on the current screen,
    // topmost and without activation. The same text at the same place changes nothing.
    virtual void ActivateHint(TRect rect, const std::wstring& text);
    // The rectangle at the origin that text needs within maxWidth, margins included. A word wider
    // than maxWidth is broken by inserting spaces into text, which the caller then shows.
    virtual TRect CalcHintRect(int32_t maxWidth, std::wstring& text, void* data);
    // True for the messages on which a shown hint goes away: keys, button presses and the wheel,
    // commands, the application's activation changes, key and system commands.
    virtual bool IsHintMsg(const tagMSG& message);
    // The window goes; the object stays and makes a new one when it shows again.
    void ReleaseHandle();

    const std::wstring& Text() const { return hintText_; }
    // The data of the hint shown (see THintInfo::HintData); the application compares it to avoid
    // showing the same hint twice.
    void* HintData() const { return hintData_; }
    void SetHintData(void* data) { hintData_ = data; }

protected:
    void Paint() override;
    // Shows the window exactly at rect (no border added, not pushed on screen); a window of the same width
    // would keep its old pixels, so it is repainted.
    void ShowExactlyAt(const TRect& rect);

private:
    std::wstring hintText_;
    void* hintData_ = nullptr;  // not owned
};

// The space between the border and the text: 4 pixels at 96 dots per inch, scaled to the screen.
int32_t HintTextMargin();
// Inserts a space after each longest piece of a word that still fits maxWidth on dc, so that word
// wrapping can break every line within it; every piece keeps at least one character.
void BreakLongHintWords(HDC dc, std::wstring& text, int32_t maxWidth);
