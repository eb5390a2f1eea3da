/*
 * Asks how a printer handles two-sided output and stores the answers per printer.
 * EnsureTwoSidedOptions looks the printer up in the stored setting and, when it has no entry, runs
 * EditTwoSidedOptions, which shows the modal wizard and writes the list back. Inside the form,
 * Values is the single source of truth: clicks change it through Choose, and UpdateWizardPage
 * redraws the buttons from it. Open must run before the form is shown, since clicks are ignored
 * until it has set ready_.
 */
#include "print/TwoSidedWizard.h"

#include <memory>
#include <vector>

#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StrUtils.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "print/DuplexPictures.h"

// The %s takes the printer name through FormatStr, so exactly one placeholder must remain in the
// text.
const char kTwoSidedOptionsMissing[] =
    "The Two-Sided Printing options are printer-dependent. These have not been defined for \"%s\" yet.\r"
    "Please click on OK to specify adequate settings for your printer.\rVelmoran will memorize them once and for "
    "all.";
const char kTwoSidedTestHelp[] =
    "To determine which way your printer works, you might want to conduct this little printing test:\r\r1) place "
    "a sheet of paper in the input tray of your printer. Pencil a cross or any mark on the upper surface of that "
    "sheet.\r2) create a new document in Velmoran, and type a few words.\r3) call the Velmoran Print dialog up "
    "(File | Print...)\r4) print the document.\r\rNow take a look at the resulting page.\r\ra) Did the document "
    "text get printed on the same side as the pencilled cross or mark? Then this printer prints on the front side "
    "of sheets from the input tray.\r\rb) Did the document text get printed on the blank side of the sheet (no "
    "pencilled cross or mark)? This printer prints on the reverse side of sheets from the input tray.";

namespace {

constexpr char kDuplexHeading[] =
    "Duplex printers allow to print double-sided documents in two ways. Please select the appropriate radio button "
    "below.";
// Serves as the heading of the main page and both non-duplex pages; only the duplex page has its
// own.
constexpr char kOtherHeading[] =
    "In order to print the document pages in the correct order, Velmoran requires the following information about "
    "your printer (please click on the appropriate radio button below).";
constexpr char kCaption[] = "Two-sided Printing Options for \"%s\"";


// Takes ownership of the bitmap, which is freed on return. A missing control or bitmap is skipped,
// leaving that image unchanged.
void SetPicture(TImage* image, std::unique_ptr<TBitmap> bitmap) {
    if (image && bitmap) image->Picture().Assign(bitmap.get());
}

}  // namespace

const TClassInfo& TTwoSidePrnOptFrm::StaticClass() {
    using F = TTwoSidePrnOptFrm;
    // Built once, on the first call. The strings name the form's fields, so a control added to the
    // class needs an entry here as well.
    static const TClassInfo info(
        "TTwoSidePrnOptFrm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::MainLbl>("MainLbl"), PublishField<&F::PageCtrl>("PageCtrl"),
         PublishField<&F::MainTabSheet>("MainTabSheet"), PublishField<&F::NonDuplexTabSheet1>("NonDuplexTabSheet1"),
         PublishField<&F::NonDuplexTabSheet2>("NonDuplexTabSheet2"), PublishField<&F::DuplexTabSheet>("DuplexTabSheet"),
         PublishField<&F::NonDuplexImg>("NonDuplexImg"), PublishField<&F::NonDuplexRadBtn>("NonDuplexRadBtn"),
         PublishField<&F::NonDuplexLbl>("NonDuplexLbl"), PublishField<&F::DuplexImg>("DuplexImg"),
         PublishField<&F::DuplexRadBtn>("DuplexRadBtn"), PublishField<&F::DuplexLbl>("DuplexLbl"),
         PublishField<&F::PrintsToTopImg>("PrintsToTopImg"), PublishField<&F::PrintsToTopRadBtn>("PrintsToTopRadBtn"),
         PublishField<&F::PrintsToTopLbl>("PrintsToTopLbl"), PublishField<&F::PrintsToBtmImg>("PrintsToBtmImg"),
         PublishField<&F::PrintsToBtmRadBtn>("PrintsToBtmRadBtn"), PublishField<&F::PrintsToBtmLbl>("PrintsToBtmLbl"),
         PublishField<&F::HelpBtn>("HelpBtn"), PublishField<&F::OutputTopPrintedImg>("OutputTopPrintedImg"),
         PublishField<&F::OutputTopPrintedRadBtn>("OutputTopPrintedRadBtn"),
         PublishField<&F::OutputTopPrintedLbl>("OutputTopPrintedLbl"),
         PublishField<&F::OutputTopBlankImg>("OutputTopBlankImg"),
         PublishField<&F::OutputTopBlankRadBtn>("OutputTopBlankRadBtn"),
         PublishField<&F::OutputTopBlankLbl>("OutputTopBlankLbl"), PublishField<&F::BookImg>("BookImg"),
         PublishField<&F::BookRadBtn>("BookRadBtn"), PublishField<&F::BookLbl>("BookLbl"),
         PublishField<&F::TabletImg>("TabletImg"), PublishField<&F::TabletRadBtn>("TabletRadBtn"),
         PublishField<&F::TabletLbl>("TabletLbl"), PublishField<&F::BackBtn>("BackBtn"),
         PublishField<&F::NextBtn>("NextBtn"), PublishField<&F::CancelBtn>("CancelBtn")});
    return info;
}

TTwoSidePrnOptFrm::TTwoSidePrnOptFrm(TComponent* owner) : TFormEx(owner) {}

// The handlers are attached after the base class has loaded, when the control pointers are
// expected to be filled in.
void TTwoSidePrnOptFrm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    const auto choose = [this](TObject* sender) { Choose(sender); };
    // Each answer has three controls, a picture, a radio button and a label, and all three share
    // one handler, so a click on the picture or label counts as choosing the button. Null entries
    // are skipped.
    for (TControl* c : std::vector<TControl*>{
             NonDuplexImg, NonDuplexRadBtn, NonDuplexLbl, DuplexImg, DuplexRadBtn, DuplexLbl, PrintsToTopImg,
             PrintsToTopRadBtn, PrintsToTopLbl, PrintsToBtmImg, PrintsToBtmRadBtn, PrintsToBtmLbl, OutputTopPrintedImg,
             OutputTopPrintedRadBtn, OutputTopPrintedLbl, OutputTopBlankImg, OutputTopBlankRadBtn, OutputTopBlankLbl,
             BookImg, BookRadBtn, BookLbl, TabletImg, TabletRadBtn, TabletLbl})
        if (c) c->OnClick = choose;
    NextBtn->OnClick = [this](TObject*) { NextClick(); };
    BackBtn->OnClick = [this](TObject*) { BackClick(); };
    HelpBtn->OnClick = [](TObject*) { MsgBox(kTwoSidedTestHelp, mkInformation, mbOK); };
}

// Order matters: Values and the active page are set before UpdateWizardPage, which reads both, and
// ready_ goes up only once the form is filled.
void TTwoSidePrnOptFrm::Open(const TTwoSidedOptions& options, const std::string& printer) {
    Values = options;
    SetCaption(FormatStr(kCaption, printer));
    SetPicture(NonDuplexImg, ComposeDuplexPicture(dpNonDuplex));
    SetPicture(DuplexImg, ComposeDuplexPicture(dpDuplex));
    SetPicture(PrintsToTopImg, ComposeDuplexPicture(dpPrintsToTop));
    SetPicture(PrintsToBtmImg, ComposeDuplexPicture(dpPrintsToBottom));
    SetPicture(OutputTopPrintedImg, ComposeDuplexPicture(dpOutputPrintedUp));
    SetPicture(OutputTopBlankImg, ComposeDuplexPicture(dpOutputPrintedDown));
    SetPicture(BookImg, LoadScaledBitmap("BINDING1"));
    SetPicture(TabletImg, LoadScaledBitmap("BINDING2"));
    PageCtrl->SetActivePage(MainTabSheet);
    ready_ = true;
    UpdateWizardPage();
}

// Finds the answer by comparing the sender with the three controls of each choice. The groups do
// not overlap, so one click changes at most one setting.
void TTwoSidePrnOptFrm::Choose(TObject* sender) {
    // Until Open has finished, and while UpdateWizardPage sets the buttons, clicks must not alter
    // the values.
    if (!ready_) return;
    auto is = [sender](std::initializer_list<TObject*> parts) {
        for (TObject* p : parts)
            if (p == sender) return true;
        return false;
    };
    if (is({NonDuplexImg, NonDuplexRadBtn, NonDuplexLbl})) Values.duplex = 0;
    if (is({DuplexImg, DuplexRadBtn, DuplexLbl})) Values.duplex = 1;
    // The two non-duplex questions share one byte, so each answer sets or clears its own bit and
    // keeps the other. From 0, printing on the front gives 1, output face up then gives 3, and
    // switching to the reverse side leaves 2.
    if (is({PrintsToTopImg, PrintsToTopRadBtn, PrintsToTopLbl})) Values.stacking |= kPrintsOnFront;
    if (is({PrintsToBtmImg, PrintsToBtmRadBtn, PrintsToBtmLbl})) Values.stacking &= ~kPrintsOnFront;
    if (is({OutputTopPrintedImg, OutputTopPrintedRadBtn, OutputTopPrintedLbl})) Values.stacking |= kOutputFaceUp;
    if (is({OutputTopBlankImg, OutputTopBlankRadBtn, OutputTopBlankLbl})) Values.stacking &= ~kOutputFaceUp;
    if (is({BookImg, BookRadBtn, BookLbl})) Values.binding = 0;
    if (is({TabletImg, TabletRadBtn, TabletLbl})) Values.binding = 1;
    // Redrawing is what moves the radio mark when the click came from a picture or label.
    UpdateWizardPage();
}

void TTwoSidePrnOptFrm::UpdateWizardPage() {
    // The earlier state is saved and put back rather than set to true, so a call made before the
    // form is ready does not open it to clicks.
    const bool wasReady = ready_;
    ready_ = false;  // setting a radio button is no choice
    TTabSheet* page = PageCtrl->ActivePage();
    MainLbl->SetCaption(page == DuplexTabSheet ? kDuplexHeading : kOtherHeading);
    // Both buttons of a pair are set from the same value, so one is checked and the other cleared
    // whatever was shown before.
    NonDuplexRadBtn->SetChecked(Values.duplex == 0);
    DuplexRadBtn->SetChecked(Values.duplex == 1);
    PrintsToTopRadBtn->SetChecked((Values.stacking & kPrintsOnFront) != 0);
    PrintsToBtmRadBtn->SetChecked((Values.stacking & kPrintsOnFront) == 0);
    OutputTopPrintedRadBtn->SetChecked((Values.stacking & kOutputFaceUp) != 0);
    OutputTopBlankRadBtn->SetChecked((Values.stacking & kOutputFaceUp) == 0);
    BookRadBtn->SetChecked(Values.binding == 0);
    TabletRadBtn->SetChecked(Values.binding == 1);
    BackBtn->SetCaption("< &Back");
    BackBtn->SetEnabled(page != MainTabSheet);
    // The main page and the first non-duplex page lead on to another; the second non-duplex page
    // and the duplex page are the last of their branches, so their button reads OK.
    NextBtn->SetCaption(page == MainTabSheet || page == NonDuplexTabSheet1 ? "&Next >" : "OK");
    ready_ = wasReady;
}

// The branch is taken from Values at the moment of the click: duplex 1 goes to the binding page
// and ends there, duplex 0 goes through the side and stacking pages in turn.
void TTwoSidePrnOptFrm::NextClick() {
    TTabSheet* page = PageCtrl->ActivePage();
    if (page == MainTabSheet) {
        PageCtrl->SetActivePage(Values.duplex ? DuplexTabSheet : NonDuplexTabSheet1);
    } else if (page == NonDuplexTabSheet1) {
        PageCtrl->SetActivePage(NonDuplexTabSheet2);
    } else {
        // On a last page the dialog closes with OK, and no redraw is needed.
        SetModalResult(mrOK);
        return;
    }
    UpdateWizardPage();
}

// Both branches return to the main page, the non-duplex one by way of its first page. Values is
// not touched, so answers already given survive a change of branch.
void TTwoSidePrnOptFrm::BackClick() {
    TTabSheet* page = PageCtrl->ActivePage();
    PageCtrl->SetActivePage(page == NonDuplexTabSheet2 ? NonDuplexTabSheet1 : MainTabSheet);
    UpdateWizardPage();
}

bool ShowTwoSidedPrintOptions(TTwoSidedOptions& options, const std::string& printer) {
    RegisterClassList({&TTwoSidePrnOptFrm::StaticClass(), &TLabel::StaticClass(), &TPageControl::StaticClass(),
                       &TTabSheet::StaticClass(), &TImage::StaticClass(), &TRadioButton::StaticClass(),
                       &TButton::StaticClass()});
    std::unique_ptr<TTwoSidePrnOptFrm> form(NewForm<TTwoSidePrnOptFrm>(nullptr));
    form->Open(options, printer);
    // Leaving without OK returns before the copy, so the caller's options stay as they were.
    if (form->ShowModal() != mrOK) return false;
    // The answers are copied out while the form still exists; it is freed on return.
    options = form->Values;
    return true;
}

bool EditTwoSidedOptions(const std::string& printer) {
    // The whole list is loaded, not just one entry, because it is written back as a whole and the
    // other printers' pairs must be kept.
    std::vector<std::string> lines = TwoSidedLinesFromSetting(Options().print.prnDuplexInfoEx);
    TTwoSidedOptions options;
    // The result is not needed: for an unknown printer the options keep their zero defaults, and
    // the wizard starts from those.
    FindTwoSidedOptions(lines, printer, options);
    if (!ShowTwoSidedPrintOptions(options, printer)) return false;
    // With the lines A, 103, B, 000, answering duplex and tablet for B removes its old pair and
    // gives B, 110, A, 103.
    StoreTwoSidedOptions(lines, printer, options);
    Options().print.prnDuplexInfoEx = TwoSidedLinesToSetting(lines);
    return true;
}

bool EnsureTwoSidedOptions(const std::string& printer, bool twoSided, TTwoSidedOptions& loaded) {
    // With two-sided printing off, loaded is not written, so the caller keeps what it held.
    if (!twoSided) return true;
    TTwoSidedOptions options;
    if (!FindTwoSidedOptions(TwoSidedLinesFromSetting(Options().print.prnDuplexInfoEx), printer, options)) {
        MsgBox(FormatStr(kTwoSidedOptionsMissing, printer), mkInformation, mbOK);
        // A cancelled wizard has stored nothing, and loaded is left alone here too.
        if (!EditTwoSidedOptions(printer)) return false;
        // EditTwoSidedOptions reports only success, so the new answers are read back from the
        // setting it has just written.
        FindTwoSidedOptions(TwoSidedLinesFromSetting(Options().print.prnDuplexInfoEx), printer, options);
    }
    loaded = options;
    return true;
}
