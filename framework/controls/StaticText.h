// TStaticText: text in a static window of its own, UTF-16 so that any text shows exactly. A message box's
// text is one: other programs read it from the box's windows, where the labels of forms are drawn by their
// parents. "&" marks the accelerator, "&&" shows one "&".
#pragma once
#include <string>

#include "framework/base/WinControl.h"

class TStaticText : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStaticText(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWindowHandle(const TWindowParams& params) override;

    std::wstring GetTextW();
    // Makes the window when it can, so that the text stays exact.
    void SetTextW(const std::wstring& text);
};
