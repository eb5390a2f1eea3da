// The two-sided printing options of a printer, asked once through a wizard of four pages and kept in the
// "PrnDuplexInfoEx" list, the most recently set printer first.
#pragma once
#include <string>

#include "framework/dialogs/FormEx.h"
#include "print/TwoSidedPrinting.h"

class TButton;
class TImage;
class TLabel;
class TPageControl;
class TRadioButton;
class TTabSheet;

class TTwoSidePrnOptFrm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTwoSidePrnOptFrm(TComponent* owner);
    void AfterFormLoad() override;

    // The values start as given; the pictures are drawn and the first page shows.
    void Open(const TTwoSidedOptions& options, const std::string& printer);
    // The radio buttons, the heading and the two buttons from the values and the page shown.
    void UpdateWizardPage();
    void NextClick();
    void BackClick();

    TTwoSidedOptions Values;

    TLabel* MainLbl = nullptr;
    TPageControl* PageCtrl = nullptr;
    TTabSheet* MainTabSheet = nullptr;
    TTabSheet* NonDuplexTabSheet1 = nullptr;
    TTabSheet* NonDuplexTabSheet2 = nullptr;
    TTabSheet* DuplexTabSheet = nullptr;
    TImage* NonDuplexImg = nullptr;
    TRadioButton* NonDuplexRadBtn = nullptr;
    TLabel* NonDuplexLbl = nullptr;
    TImage* DuplexImg = nullptr;
    TRadioButton* DuplexRadBtn = nullptr;
    TLabel* DuplexLbl = nullptr;
    TImage* PrintsToTopImg = nullptr;
    TRadioButton* PrintsToTopRadBtn = nullptr;
    TLabel* PrintsToTopLbl = nullptr;
    TImage* PrintsToBtmImg = nullptr;
    TRadioButton* PrintsToBtmRadBtn = nullptr;
    TLabel* PrintsToBtmLbl = nullptr;
    TButton* HelpBtn = nullptr;
    TImage* OutputTopPrintedImg = nullptr;
    TRadioButton* OutputTopPrintedRadBtn = nullptr;
    TLabel* OutputTopPrintedLbl = nullptr;
    TImage* OutputTopBlankImg = nullptr;
    TRadioButton* OutputTopBlankRadBtn = nullptr;
    TLabel* OutputTopBlankLbl = nullptr;
    TImage* BookImg = nullptr;
    TRadioButton* BookRadBtn = nullptr;
    TLabel* BookLbl = nullptr;
    TImage* TabletImg = nullptr;
    TRadioButton* TabletRadBtn = nullptr;
    TLabel* TabletLbl = nullptr;
    TButton* BackBtn = nullptr;
    TButton* NextBtn = nullptr;
    TButton* CancelBtn = nullptr;

private:
    // A radio button, its picture or its label chose: the value changes and the page shows it.
    void Choose(TObject* sender);
    bool ready_ = false;
};

// The wizard on the options; true on OK, with the options replaced by the answers.
bool ShowTwoSidedPrintOptions(TTwoSidedOptions& options, const std::string& printer);
// The wizard for the printer from its stored options (or all zero); OK stores the answers at the head of the
// list, the printer's old entry removed.
bool EditTwoSidedOptions(const std::string& printer);
// OK of the print dialog: with two-sided printing off, true at once. A printer without stored options is
// explained, then the wizard runs (Cancel: false, the dialog stays). The options found or made are loaded.
bool EnsureTwoSidedOptions(const std::string& printer, bool twoSided, TTwoSidedOptions& loaded);

extern const char kTwoSidedOptionsMissing[];
extern const char kTwoSidedTestHelp[];
