// Tools > Envelopes through the program's own start-up wiring: the command runs the dialog on the active
// document, and Add to Document lays the envelope out with the size and places the dialog shows (the options
// reach the envelope operation through the wiring's settings answer).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandWiringStartup.h"
#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "dialogs/envelopes/EnvelopePreview.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/FormatRec.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "layout/view/DocView.h"
#include "print/FormSteps.h"
#include "print/PrintJob.h"

namespace envelopewiringtest {

namespace {

// AnswerNo is a plain function with no object of its own, so what it was asked is kept here. A
// test that counts questions has to empty the list before it runs the command.
std::vector<std::string> gAsked;
int AnswerNo(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrNo;
}

using TSteps = printtest::TFormSteps<TEnvelopeForm>;

// The command wiring is started once for the suite, while the seams and the document are made anew
// for each test. SetUp installs the seams before it builds the document, and TearDown goes the
// other way round.
class EnvelopeWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }
    void SetUp() override {
        InstallSeams();
        doc = std::make_unique<TDoc>(true);
        doc->SetUpNewDocument();
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
    }
    void TearDown() override {
        // The active document is set from the raw pointer of doc, so it is cleared before doc is
        // destroyed. The seams go last and are still installed while the document is torn down.
        SetActiveDoc(nullptr);
        doc.reset();
        RemoveSeams();
    }
    // Tests write straight into the global Options(), for example when they empty addrFont. This
    // member lives as long as the fixture object, so it spans SetUp, the test body and TearDown.
    TOptionsScope options_;
    std::unique_ptr<TDoc> doc;
};

TEST_F(EnvelopeWiringTest, AddToDocumentLaysTheEnvelopeOutAsTheDialogShowsIt) {
    const struct {
        const char* name;
        int sizeItem;  // -1: the size the options start with
        // Sizes are in twips, 1440 to the inch: 9360 x 5220 is 6.5 x 3.625 inches, and 13680 x
        // 5940 is 9.5 x 4.125 inches.
        int32_t width, height;
    } cases[] = {
        {"defaults", -1, 9360, 5220},
        {"#10 chosen", 1, 13680, 5940},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<TDoc>(true);
        doc->SetUpNewDocument();
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
        EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdEnvelopes));
        const TCommandHook hook = CommandHook(kCmdEnvelopes);
        ASSERT_NE(nullptr, hook);
        // Emptied for each case, because the check below expects exactly one question per run of
        // the command.
        gAsked.clear();
        TSeamScope<TAskUserServices> asking{TAskUserServices{AnswerNo}};
        // The steps are set up before the hook is called, since the dialog runs inside that call.
        // The first step fills the form in and the second presses the button.
        TSteps steps({[&](TEnvelopeForm& f) {
                          // A negative item leaves the size box untouched. A Win32 combo box sends
                          // no selection notice when its selection is set from code, so the form's
                          // change handler is called by hand.
                          if (c.sizeItem >= 0) {
                              f.SizeCmbBx->SetItemIndex(c.sizeItem);
                              f.ControlChange(f.SizeCmbBx);
                          }
                          f.DelivAddrMemo->SetText("Ann Smith");
                          f.RetAddrMemo->SetText("Velmoran Ltd");
                      },
                      [](TEnvelopeForm& f) { printtest::Click(f.AddToDocBtn); }});
        hook(kCmdEnvelopes);
        EXPECT_TRUE(steps.Finished());
        doc->RebuildSectionIndex();
        // A new document has one section, so a count of two means that the command added exactly
        // one; the envelope is the one at index 1.
        ASSERT_EQ(2, doc->Sections.Count());
        const auto* envelope = static_cast<const TSection*>(doc->Sections[1]);
        EXPECT_EQ(c.width, envelope->PageParams.PageWidth);
        EXPECT_EQ(c.height, envelope->PageParams.PageHeight);
        EXPECT_EQ(1, envelope->PageParams.Orientation);
        // Both addresses are a single line, so each takes one paragraph: the return address comes
        // first and the delivery address follows it.
        const TPar* sender = doc->GetPar(envelope->FirstPar);
        const TPar* address = doc->GetPar(envelope->FirstPar + 1);
        // Places are shares of the page in ten-thousandths. For the 9360 x 5220 page the sender is
        // indented 936 and set 522 down, and the delivery address is indented 3744; for 13680 x
        // 5940 the figures are 1368, 594 and 5472.
        EXPECT_EQ(MulDiv(c.width, 1000, 10000), sender->Format.LeftIndent);
        EXPECT_EQ(MulDiv(c.height, 1000, 10000), sender->Format.SpaceBefore);
        EXPECT_EQ(MulDiv(c.width, 4000, 10000), address->Format.LeftIndent);
        EXPECT_EQ("Velmoran Ltd", Options().internal.envelopes.retAddr);
        // The new delivery address is offered to the address books once.
        ASSERT_EQ(1u, gAsked.size());
        EXPECT_NE(std::string::npos, gAsked[0].find("\r\rAnn Smith\r\r"));
    }
}

// Stands in for the font dialog: it changes the size alone and returns true, as if the choice had
// been confirmed.
bool ReturnFontOf36(TCharFormatRec& format, uint8_t, int32_t) {
    format[cpSize] = 36;
    return true;
}

// A return font chosen with the Font button is kept in the options, and the envelope added next takes its
// address styles from there.
TEST_F(EnvelopeWiringTest, TheReturnFontChosenInTheDialogIsTheEnvelopesOwn) {
    // Emptied first, so that a filled addrFont at the end can only come from this run.
    Options().internal.envelopes.addrFont.clear();
    TSeamScope<TAskUserServices> asking{TAskUserServices{AnswerNo}};
    TSteps steps({[](TEnvelopeForm& f) {
                      // The replacement has to be in place before the click, because the button's
                      // handler is what asks for the font.
                      f.FontDialog = ReturnFontOf36;
                      printtest::Click(f.RetAddrFntBtn);
                      f.DelivAddrMemo->SetText("Ann Smith");
                      f.RetAddrMemo->SetText("Velmoran Ltd");
                  },
                  [](TEnvelopeForm& f) { printtest::Click(f.AddToDocBtn); }});
    CommandHook(kCmdEnvelopes)(kCmdEnvelopes);
    EXPECT_TRUE(steps.Finished());
    EXPECT_FALSE(Options().internal.envelopes.addrFont.empty());
    const TStyleList& styles = doc->GetStyles();
    const TStyle* returnStyle = styles.StyleAt(styles.IndexOfId(bsEnvelopeReturn));
    const TStyle* addressStyle = styles.StyleAt(styles.IndexOfId(bsEnvelopeAddress));
    ASSERT_NE(nullptr, returnStyle);
    ASSERT_NE(nullptr, addressStyle);
    EXPECT_EQ(36, returnStyle->CharFormat[cpSize]);
    // The delivery style stays at 28, which shows that the chosen 36 reached the return style and
    // did not spill over.
    EXPECT_EQ(28, addressStyle->CharFormat[cpSize]);
}

// After printing, the job hands a document's attached envelopes to the envelope command: the dialog opens on
// them, in the mode that prints the envelopes selected.
TEST_F(EnvelopeWiringTest, ThePrintJobsEnvelopeOfferOpensTheDialogOnTheSelectedEnvelopes) {
    RunOperation(*doc, TEnvelopeArgs{.address = "Ann Smith", .returnAddress = "", .takeOnlySection = 0});
    // The page count and the page's section are read next, so the whole document is paginated
    // first. The envelope and the document's own text give one page each.
    doc->PaginateToEnd();
    ASSERT_EQ(2, doc->GetPageCount());
    TDocRangeRec main;
    doc->GetMainTextRange(main);
    // The selection runs from the first paragraph of the section on page 1 to the last paragraph
    // of the main text.
    doc->Select(doc->GetPageSection(1)->FirstPar, 0, main.EndPos.ParIndex, 0);
    bool selectedMode = false;
    TSteps steps({[&](TEnvelopeForm& f) {
        selectedMode = f.AddresseeRadBtn3->Checked();
        printtest::Click(f.CloseBtn);
    }});
    // A fatal check, because calling through an empty answer on the next line would crash instead
    // of failing the test.
    ASSERT_NE(nullptr, Answers<TPrintJobServices>().printSelectedEnvelopes);
    Answers<TPrintJobServices>().printSelectedEnvelopes(*doc);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(selectedMode);
}

TEST_F(EnvelopeWiringTest, TheCommandIsOwnedOnlyWhileTheWiringIsInstalled) {
    EXPECT_NE(nullptr, CommandHook(kCmdEnvelopes));
    EXPECT_NE(nullptr, CommandHook(kCmdAddressBooks));
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdAddressBooks));
    RemoveSeams();
    EXPECT_EQ(nullptr, CommandHook(kCmdEnvelopes));
    EXPECT_EQ(nullptr, CommandHook(kCmdAddressBooks));
    // Put back because TearDown removes the seams again and expects to find them installed.
    InstallSeams();
}

// Preview shows the envelope's page at 100 % with a little desk around it, in a document of its own, at the size
// the dialog shows.
TEST_F(EnvelopeWiringTest, PreviewShowsTheEnvelopePageAtFullSize) {
    int previewWidth = 0, previewHeight = 0;
    // The preview opens from inside a step of the envelope dialog, so its own steps must already
    // be waiting when the command starts. Setting the modal result ends the preview, and the outer
    // step can then go on to press Close.
    printtest::TFormSteps<TEnvelopePreviewForm> preview({[&](TEnvelopePreviewForm& f) {
        previewWidth = f.GetClientWidth();
        previewHeight = f.GetClientHeight();
        f.SetModalResult(mrCancel);
    }});
    TSteps steps({[](TEnvelopeForm& f) {
                      f.DelivAddrMemo->SetText("Ann Smith");
                      f.OmitChkBx->SetChecked(true);
                  },
                  [](TEnvelopeForm& f) {
                      printtest::Click(f.PreviewBtn);
                      printtest::Click(f.CloseBtn);
                  }});
    CommandHook(kCmdEnvelopes)(kCmdEnvelopes);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(preview.Finished());
    // The window is 20 pixels larger than the page each way. At 96 dots per inch a pixel is 15
    // twips, so 9360 x 5220 gives a page of 624 x 348 and a window of 644 x 368.
    EXPECT_EQ(TwipsToPixels(9360) + 20, previewWidth);
    EXPECT_EQ(TwipsToPixels(5220) + 20, previewHeight);
    doc->RebuildSectionIndex();
    // Previewing and closing must leave the user's document with its single section.
    EXPECT_EQ(1, doc->Sections.Count());
}

}  // namespace

}  // namespace envelopewiringtest
