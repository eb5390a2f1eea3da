// The prompt before each pass of manual two-sided printing: blank sheets into the tray before the first pass,
// the printed stack back into the tray, blank side up or down, before the second.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"
#include "print/TwoSidedPrinting.h"

class TButton;
class TImage;
class TLabel;
class TPageControl;
class TTabSheet;

class TTwoSidePrintFrm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTwoSidePrintFrm(TComponent* owner);
    void AfterFormLoad() override;
    // Caption, texts and picture for the pass (0 or 1); the pass's page shows.
    void Open(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedOptions& options);

    TPageControl* PageCtrl = nullptr;
    TTabSheet* StepASheet = nullptr;
    TTabSheet* StepBSheet = nullptr;
    TImage* Step1Img = nullptr;
    TLabel* Step1Lbl = nullptr;
    TImage* Step2Img = nullptr;
    TLabel* Step2Lbl = nullptr;
    TButton* TipBtn = nullptr;
};

// The texts of the two pages.
std::string TwoSidedFirstPassText(int32_t sheets);
std::string TwoSidedSecondPassText(int32_t sheets, const TTwoSidedOptions& options);

// True on OK.
bool ShowTwoSidedPrintPrompt(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedOptions& options);

extern const char kTwoSidedTip[];
