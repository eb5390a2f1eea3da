/*
 * Asks the user to handle the paper before each pass of manual two-sided printing. The prompt
 * function makes a modal form, has Open fill it for one pass, and turns the dialog result into a
 * bool. The stacking bits choose both the wording and the picture of the second step, through one
 * shared test, so that text and image agree.
 */
#include "print/TwoSidedPrompt.h"

#include <memory>

#include "foundation/interaction/AskUser.h"
#include "foundation/strings/StrUtils.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "print/DuplexPictures.h"

const char kTwoSidedTip[] =
    "Depending on your printer's make and model and on the current printing mode (portrait or landscape), you might "
    "also need to rotate the stack of pages through 180 degrees before reinserting it into the input tray. To find "
    "out about your printer's specific behavior, we suggest that you first print short test documents both in "
    "portrait and landscape mode.";

namespace {


// A printer that prints on the front side gets the blank side facing up.
bool BlankSideUp(const TTwoSidedOptions& options) {
    // Only bit 0 counts here: stacking 1 and 3 give true, 0 and 2 give false, whichever way the
    // output lands.
    return (options.stacking & kPrintsOnFront) != 0;
}

}  // namespace

std::string TwoSidedFirstPassText(int32_t sheets) {
    return "Please place " + std::to_string(sheets) +
           " blank paper sheet(s) in the input tray of your printer, then click OK.";
}

// The count selects singular or plural wording only; the direction comes from the options. With 3
// sheets and stacking 2 the text speaks of 3 page(s) and a blank side facing DOWN.
std::string TwoSidedSecondPassText(int32_t sheets, const TTwoSidedOptions& options) {
    const std::string word = BlankSideUp(options) ? "UP" : "DOWN";
    if (sheets == 1)
        return "When printing of the first side is complete, please move the sheet of paper back into the input tray "
               "with the blank side facing " + word + ", then click OK.";
    return "When printing of the " + std::to_string(sheets) +
           " page(s) is complete, please move the stack of printed pages back into the input tray with the blank "
           "side facing " + word + ", then click OK.";
}

const TClassInfo& TTwoSidePrintFrm::StaticClass() {
    using F = TTwoSidePrintFrm;
    // Built once, on the first call, and shared afterwards. Each string is paired with the member
    // pointer of the same name, so a renamed field needs its string changed along with it.
    static const TClassInfo info(
        "TTwoSidePrintFrm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::PageCtrl>("PageCtrl"), PublishField<&F::StepASheet>("StepASheet"),
         PublishField<&F::StepBSheet>("StepBSheet"), PublishField<&F::Step1Img>("Step1Img"),
         PublishField<&F::Step1Lbl>("Step1Lbl"), PublishField<&F::Step2Img>("Step2Img"),
         PublishField<&F::Step2Lbl>("Step2Lbl"), PublishField<&F::TipBtn>("TipBtn")});
    return info;
}

TTwoSidePrintFrm::TTwoSidePrintFrm(TComponent* owner) : TStdDlgForm(owner) {}

// The base class finishes its own loading first; TipBtn must point to a button by then, as it is
// used without a test.
void TTwoSidePrintFrm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    TipBtn->OnClick = [](TObject*) { MsgBox(kTwoSidedTip, mkInformation, mbOK); };
}

// Both pages are filled whichever pass is asked for, and the pass decides only which one shows.
void TTwoSidePrintFrm::Open(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedOptions& options) {
    SetCaption(FormatStr("Two-Sided Printing (%s)", printer));
    Step1Lbl->SetCaption(TwoSidedFirstPassText(sheets));
    Step2Lbl->SetCaption(TwoSidedSecondPassText(sheets, options));
    // A picture that could not be composed leaves the image as it was; the prompt still works by
    // its text.
    if (auto picture = ComposeDuplexPicture(dpBlankSheets)) Step1Img->Picture().Assign(picture.get());
    if (auto picture = ComposeDuplexPicture(BlankSideUp(options) ? dpBlankSideUp : dpBlankSideDown))
        Step2Img->Picture().Assign(picture.get());
    // Pass 0 shows the first step; another value shows the second.
    PageCtrl->SetActivePage(pass == 0 ? StepASheet : StepBSheet);
}

bool ShowTwoSidedPrintPrompt(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedOptions& options) {
    // Registration precedes the creation of the form, which is built from these classes.
    RegisterClassList({&TTwoSidePrintFrm::StaticClass(), &TLabel::StaticClass(), &TPageControl::StaticClass(),
                       &TTabSheet::StaticClass(), &TImage::StaticClass(), &TButton::StaticClass()});
    // The form has no owner, so the unique_ptr frees it when the function returns.
    std::unique_ptr<TTwoSidePrintFrm> form(NewForm<TTwoSidePrintFrm>(nullptr));
    form->Open(printer, sheets, pass, options);
    // Closing the dialog with a result other than OK counts as a refusal and gives false.
    return form->ShowModal() == mrOK;
}
