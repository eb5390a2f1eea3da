// The envelope dialog on real documents, driven through its controls while it runs modally.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/envelopes/EnvelopeForm.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/OptionsScope.h"
#include "foundation/program/Resources.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ValEdit.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "layout/view/DocView.h"
#include "print/FormSteps.h"
#include "print/PrintJob.h"
#include "print/SheetOutput.h"

namespace {

using TSteps = printtest::TFormSteps<TEnvelopeForm>;

// Messages raised through the ask-user seam, oldest first. The list is global because
// RecordMessage is a plain function; SetUp empties it so that one test's messages do not reach the
// next.
std::vector<std::string> gMessages;
// Answers mrOK at once, so a refusal inside the modal dialog does not wait for a user.
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Gives each test a fresh document with undo recording on and routes the program's questions to
// RecordMessage. Tests write to Options() directly, with options_ alive around them.
class EnvelopeForm : public testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        doc_.SetUpNewDocument();
        doc_.SetStateFlag(sfHeadless, false);  // edits are recorded, as in a document the user has open
    }
    int32_t SectionCount() { return doc_.Sections.Count(); }
    TDoc doc_{true};
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{TAskUserServices{RecordMessage}};
};

// A step that presses a button the way a click does.
TSteps::TStep Press(TButton* TEnvelopeForm::*button) {
    // The lambda keeps the member pointer, not a button: the form exists only once
    // ShowEnvelopeDialog runs, so the button is looked up when the step is executed.
    return [button](TEnvelopeForm& f) { printtest::Click(f.*button); };
}

TEST_F(EnvelopeForm, MissingInputIsRefusedAndTheDialogStaysOpen) {
    // With no return address kept, the second case has nothing to fall back on. The first case
    // lacks both addresses yet expects the delivery message, so the delivery address has to be
    // checked first.
    Options().internal.envelopes.retAddr.clear();
    const struct {
        const char* name;
        // A lone line break counts as no address.
        const char* delivery;
        bool omit;
        const char* message;
    } cases[] = {
        {"no delivery address", "\r\n", false, kNoDeliveryAddress},
        {"no return address", "Ann Smith", false, kNoReturnAddress},
    };
    for (const auto& c : cases) {
        gMessages.clear();
        // Starts as the failing value, so a step that did not run cannot pass for an open dialog.
        bool stillOpen = false;
        // The steps must be set up before ShowEnvelopeDialog: that call is modal and returns only
        // after a step has closed the form.
        TSteps steps({[&](TEnvelopeForm& f) {
                          f.DelivAddrMemo->SetText(c.delivery);
                          f.OmitChkBx->SetChecked(c.omit);
                      },
                      Press(&TEnvelopeForm::AddToDocBtn),
                      [&](TEnvelopeForm& f) {
                          // A modal result of 0 means that no button has ended the dialog. It is
                          // read before the click on Close, which sets one.
                          stillOpen = f.ModalResult() == 0;
                          printtest::Click(f.CloseBtn);
                      }});
        ShowEnvelopeDialog(&doc_, nullptr);
        EXPECT_TRUE(steps.Finished()) << c.name;
        EXPECT_TRUE(stillOpen) << c.name;
        // Fatal on a wrong count, because the next line indexes the first message.
        ASSERT_EQ(1u, gMessages.size()) << c.name;
        EXPECT_EQ(c.message, gMessages[0]) << c.name;
        EXPECT_EQ(1, SectionCount()) << c.name;
        EXPECT_FALSE(doc_.UndoHistory().CanUndo()) << c.name;
    }
}

TEST_F(EnvelopeForm, CloseKeepsTheReturnAddressAndLeavesTheDocumentAlone) {
    TSteps steps({[](TEnvelopeForm& f) {
                      f.DelivAddrMemo->SetText("Ann Smith");
                      f.RetAddrMemo->SetText("Velmoran Ltd\r\nMain Street 1");
                  },
                  Press(&TEnvelopeForm::CloseBtn)});
    ShowEnvelopeDialog(&doc_, nullptr);
    EXPECT_TRUE(steps.Finished());
    // The option holds the address on one line: the memo's line break is stored as "||".
    EXPECT_EQ("Velmoran Ltd||Main Street 1", Options().internal.envelopes.retAddr);
    EXPECT_EQ(1, SectionCount());
    EXPECT_FALSE(doc_.UndoHistory().CanUndo());
    EXPECT_TRUE(gMessages.empty());
}

// An unlisted width adds "custom" as the 23rd item; a listed size chosen afterwards takes it away again and
// sets the long side as the width.
TEST_F(EnvelopeForm, AnUnlistedSizeShowsAsCustomUntilAListedOneIsChosen) {
    // A width that no listed size has, set before the dialog opens because the form fills its size
    // list from the options.
    Options().internal.envelopes.width = 10000;
    int itemsCustom = 0, selectedCustom = -1, itemsListed = 0, selectedListed = -1;
    TSteps steps({[&](TEnvelopeForm& f) {
                      itemsCustom = f.SizeCmbBx->Items().Count();
                      selectedCustom = f.SizeCmbBx->GetItemIndex();
                      f.SizeCmbBx->SetItemIndex(1);
                      // The index was set from code, so the form's change handler is called by
                      // hand to make it act on the new size.
                      f.ControlChange(f.SizeCmbBx);
                      itemsListed = f.SizeCmbBx->Items().Count();
                      selectedListed = f.SizeCmbBx->GetItemIndex();
                  },
                  Press(&TEnvelopeForm::CloseBtn)});
    ShowEnvelopeDialog(&doc_, nullptr);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(23, itemsCustom);
    // The custom item comes last: 22 listed sizes take indexes 0 to 21, which leaves 22 for it.
    EXPECT_EQ(22, selectedCustom);
    EXPECT_EQ(22, itemsListed);
    EXPECT_EQ(1, selectedListed);
    // The chosen size reaches the options even though the dialog was ended with Close and nothing
    // was added.
    EXPECT_EQ(13680, Options().internal.envelopes.width);
    EXPECT_EQ(5940, Options().internal.envelopes.height);
}

// Three chosen addresses make three envelope sections after the document's own, and one Undo takes all back.
TEST_F(EnvelopeForm, MultipleAddressesAddOneSectionEachUndoneTogether) {
    TSteps steps({[](TEnvelopeForm& f) {
                      printtest::Click(f.AddresseeRadBtn2);
                      // The list is filled directly instead of through an address picker, so
                      // UpdateControls has to be called below to bring the form in line with it.
                      f.SelectedAddresses = {{L"Ann", L"Ann Smith\r\nOslo"},
                                             {L"Bo", L"Bo Berg\r\nBergen"},
                                             {L"Cy", L"Cy Dahl\r\nTromso"}};
                      // Without this the missing return address would be refused, as in
                      // MissingInputIsRefusedAndTheDialogStaysOpen.
                      f.OmitChkBx->SetChecked(true);
                      f.UpdateControls();
                  },
                  Press(&TEnvelopeForm::AddToDocBtn)});
    ShowEnvelopeDialog(&doc_, nullptr);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(gMessages.empty());
    EXPECT_EQ(4, SectionCount());
    // There is one undo record per envelope, three in all; the single Undo below must consume the
    // three together.
    EXPECT_EQ(3, doc_.UndoHistory().Count());
    doc_.Undo(true);
    EXPECT_FALSE(doc_.UndoHistory().CanUndo());
    // The section index is rebuilt after the undo, before sections are counted from it: 4 go back
    // to 1.
    doc_.RebuildSectionIndex();
    EXPECT_EQ(1, SectionCount());
    EXPECT_FALSE(doc_.UndoHistory().CanUndo());
}

// With the caret among envelope pages the dialog opens in the mode that prints them; without any, that mode is
// not offered.
TEST_F(EnvelopeForm, TheSelectedEnvelopesModeFollowsTheDocument) {
    // Each flag starts as the opposite of what is expected at the end, so a step that is skipped
    // makes the test fail.
    bool offeredPlain = true, offeredEnvelopes = false, checkedEnvelopes = false;
    {
        TSteps steps({[&](TEnvelopeForm& f) {
            offeredPlain = f.AddresseeRadBtn3->Enabled();
            printtest::Click(f.CloseBtn);
        }});
        ShowEnvelopeDialog(&doc_, nullptr);
    }
    // The envelope is made by the operation itself, so the second dialog is tested only for how it
    // opens. The caret is then placed explicitly, because the mode offered depends on where it
    // stands.
    RunOperation(doc_, TEnvelopeArgs{.address = "Ann Smith", .returnAddress = "", .takeOnlySection = 0});
    doc_.MoveCaretTo(0, 0, 0, 4);
    {
        TSteps steps({[&](TEnvelopeForm& f) {
            offeredEnvelopes = f.AddresseeRadBtn3->Enabled();
            checkedEnvelopes = f.AddresseeRadBtn3->Checked();
            printtest::Click(f.CloseBtn);
        }});
        ShowEnvelopeDialog(&doc_, nullptr);
    }
    EXPECT_FALSE(offeredPlain);
    EXPECT_TRUE(offeredEnvelopes);
    EXPECT_TRUE(checkedEnvelopes);
}

// The font dialog as the Font buttons run it: what it was shown, and a new size on OK.
struct TFontAnswer {
    // The first two fields are the answer to give, the rest record what the dialog was called
    // with. The order matters: the font test sets ok and newSize by position and leaves the others
    // at their defaults.
    bool ok = true;
    int32_t newSize = 0;
    // -1 tells a font dialog that was not opened from one that showed a real size.
    int32_t shownSize = -1;
    uint8_t options = 0;
    int32_t help = 0;
} gFontAnswer;
bool AnswerFont(TCharFormatRec& format, uint8_t options, int32_t help) {
    // The size is read before it is overwritten below, so shownSize is what the style held when
    // the button was pressed.
    gFontAnswer.shownSize = format[cpSize];
    gFontAnswer.options = options;
    gFontAnswer.help = help;
    // On Cancel the format is left untouched, so any change found in the template afterwards comes
    // from elsewhere.
    if (gFontAnswer.ok) format[cpSize] = gFontAnswer.newSize;
    return gFontAnswer.ok;
}

// The size of an address style in the stored template; -1 when the template does not read.
int32_t StoredStyleSize(int32_t builtInId) {
    const std::string& rtf = Options().internal.envelopes.addrFont;
    TDoc scratch(true);
    TDocOpeningOptions open;
    open.Source = 1;
    open.FormatId = ffRtf;
    // Points into the option's own string, so the option must not change while the scratch
    // document is being opened.
    open.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
    open.MemoryLength = static_cast<int32_t>(rtf.size());
    // An empty template gives -1 without an attempt to open it.
    if (rtf.empty() || !scratch.Open(open)) return -1;
    const TStyle* style = scratch.GetStyles().StyleAt(scratch.GetStyles().IndexOfId(builtInId));
    return style ? style->CharFormat[cpSize] : -1;
}

// Each Font button edits its own address style of the template kept in the options; a template that does not
// read is first replaced by the program's own, and Cancel leaves it at that.
TEST_F(EnvelopeForm, TheFontButtonsEditTheirAddressStyleOfTheStoredTemplate) {
    InitFormatsEngine();
    const TResourceBlock block = LoadRawResource("ENVADDRFNT", "DOCTEMPLATE");
    ASSERT_TRUE(block.Found());
    // Built from pointer and size, since a raw resource need not end in a zero byte.
    const std::string own(reinterpret_cast<const char*>(block.data), block.size);
    // The program's own template has 28 half-points (14 pt) for delivery and 20 (10 pt) for
    // return. OK writes 36 to the pressed button's style only: the return button shows 20 and
    // leaves 28 and 36, the delivery button shows 28 and leaves 36 and 20. Cancel leaves 28 and
    // 20.
    struct TCase {
        const char* name;
        const char* stored;
        TButton* TEnvelopeForm::*button;
        bool ok;
        int32_t shown;                  // the style's size the dialog opened with (half-points)
        int32_t delivery, returnSize;   // the stored sizes afterwards
    } cases[] = {
        {"return font, OK", "", &TEnvelopeForm::RetAddrFntBtn, true, 20, 28, 36},
        {"delivery font, OK", "", &TEnvelopeForm::DelivAddrFntBtn, true, 28, 36, 20},
        {"unreadable template, Cancel", "{\\rtf1 no styles}", &TEnvelopeForm::DelivAddrFntBtn, false, 28, 28, 20},
    };
    for (const TCase& c : cases) {
        // Set anew for every case, so a size changed by the previous one does not carry over.
        Options().internal.envelopes.addrFont = c.stored;
        gFontAnswer = TFontAnswer{c.ok, 36};
        TSteps steps({[&](TEnvelopeForm& f) {
                          f.FontDialog = AnswerFont;
                          printtest::Click(f.*(c.button));
                      },
                      Press(&TEnvelopeForm::CloseBtn)});
        ShowEnvelopeDialog(&doc_, nullptr);
        EXPECT_TRUE(steps.Finished()) << c.name;
        EXPECT_EQ(c.shown, gFontAnswer.shownSize) << c.name;
        EXPECT_EQ(1, gFontAnswer.options) << c.name;
        EXPECT_EQ(kHelpFontFormat, gFontAnswer.help) << c.name;
        const std::string& stored = Options().internal.envelopes.addrFont;
        // Stored without line breaks. On Cancel the text must also equal the resource, so the
        // resource itself may not contain any.
        EXPECT_EQ(std::string::npos, stored.find("\r\n")) << c.name;
        if (!c.ok) EXPECT_EQ(own, stored) << c.name;
        EXPECT_EQ(c.delivery, StoredStyleSize(bsEnvelopeAddress)) << c.name;
        EXPECT_EQ(c.returnSize, StoredStyleSize(bsEnvelopeReturn)) << c.name;
        EXPECT_EQ(1, SectionCount()) << c.name;
    }
}

// The feed strip holds twelve pictures, each different: six methods face up, the same six face down.
TEST(EnvelopeFeedStrip, TwelveDistinctPicturesFaceUpThenFaceDown) {
    TPNGImage png;
    LoadPNGResource("ENVFEED", png);
    // The size is checked first, and fatally, because the pixel offsets below assume exactly
    // twelve pictures side by side.
    ASSERT_EQ(12 * kFeedPictureWidth, png.GetWidth());
    ASSERT_EQ(kFeedPictureHeight, png.GetHeight());
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(png.GetWidth(), png.GetHeight());
    // Drawn onto a bitmap so that the pixels can be read back through its canvas.
    strip.GetCanvas()->Draw(0, 0, &png);
    // Copies one picture row by row; picture 3, for instance, starts at x = 3 * kFeedPictureWidth.
    auto picture = [&](int index) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kFeedPictureHeight; ++y)
            for (int x = 0; x < kFeedPictureWidth; ++x)
                pixels.push_back(strip.GetCanvas()->PickPixel(index * kFeedPictureWidth + x, y));
        return pixels;
    };
    // Compares each pair once, 66 in all.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) EXPECT_NE(picture(a), picture(b)) << a << " " << b;
    EXPECT_EQ(2, FeedPictureIndex(2, true));
    // Face down is six pictures further on: 2 + 6 = 8.
    EXPECT_EQ(8, FeedPictureIndex(2, false));
}

// Printing the document's envelopes shows the feed and the buttons only, close under the mode buttons; another
// mode gets the whole dialog back.
TEST_F(EnvelopeForm, PrintingTheDocumentsEnvelopesUsesTheCompactLayout) {
    RunOperation(doc_, TEnvelopeArgs{.address = "Ann Smith", .returnAddress = "", .takeOnlySection = 0});
    doc_.MoveCaretTo(0, 0, 0, 4);
    struct TShape {
        int32_t height = 0, feedTop = 0, printTop = 0, closeBottom = 0;
        bool optionsShown = true;
    } compact, whole;
    // Measures the form as it stands, so one dialog run can be measured before and after the mode
    // changes.
    auto take = [](TEnvelopeForm& f, TShape& s) {
        s.height = f.GetClientHeight();
        s.feedTop = f.FeedPanel->Top();
        s.printTop = f.PrintBtn->Top();
        s.closeBottom = f.CloseBtn->Top() + f.CloseBtn->Height();
        s.optionsShown = f.OptGrpBx->Visible();
    };
    TSteps steps({[&](TEnvelopeForm& f) {
        take(f, compact);
        // Leaves the mode the dialog opened in, which should bring the options back before the
        // second measurement.
        printtest::Click(f.AddresseeRadBtn1);
        take(f, whole);
        printtest::Click(f.CloseBtn);
    }});
    ShowEnvelopeDialog(&doc_, nullptr);
    EXPECT_TRUE(steps.Finished());
    EXPECT_FALSE(compact.optionsShown);
    EXPECT_LT(compact.feedTop, whole.feedTop);
    EXPECT_LT(compact.height, whole.height / 2);
    // The Close button must end inside the client area, or the reduced height would cut it off.
    EXPECT_LE(compact.closeBottom, compact.height);
    // In whole pixels this means that Print starts no higher than the feed panel.
    EXPECT_GT(compact.printTop, compact.feedTop - 1);
    EXPECT_TRUE(whole.optionsShown);
    EXPECT_GT(whole.feedTop, whole.height / 2) << "the feed back under the options";
}

std::string gLog;
// Writes a print job as text: brackets around the job, parentheses around a page, the page number
// between them. The starts and page ends report success, so the job runs on to its end.
class TLogSink : public TPrintSink {
public:
    // The comma operator appends to the log first and then yields true as the result.
    bool StartJob() override { return gLog += "[", true; }
    void EndJob() override { gLog += "]"; }
    void AbortJob() override { gLog += "abort"; }
    bool StartPage() override { return gLog += "(", true; }
    bool EndPage() override { return gLog += ")", true; }
    // Pages arrive counted from zero and are logged from one, so page 0 appears as "1".
    void PaintPage(int32_t page, int32_t) override { gLog += std::to_string(page + 1); }
} gSink;
// Answers the print request in place of a user: two collated copies, and true to go ahead.
bool TwoCollated(TDoc&, TPrintRequest& request) {
    request.copies = 2;
    request.collate = true;
    return true;
}
TPrintSink* LogSink(TDoc&, const TPrintRequest&) {
    // The sink is a static object, so whoever receives the pointer must not delete it.
    return &gSink;
}

// Print makes the envelopes in a document of their own: the active one keeps its text, and two collated copies
// of three envelopes come 1, 2, 3, 1, 2, 3.
TEST_F(EnvelopeForm, PrintSendsTheChosenEnvelopesWithoutTouchingTheDocument) {
    gLog.clear();
    // Has to stay alive until ShowEnvelopeDialog returns, since printing happens inside that call.
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{TwoCollated, LogSink}};
    TSteps steps({[](TEnvelopeForm& f) {
                      printtest::Click(f.AddresseeRadBtn2);
                      f.SelectedAddresses = {{L"Ann", L"Ann Smith"}, {L"Bo", L"Bo Berg"}, {L"Cy", L"Cy Dahl"}};
                      f.RetAddrMemo->SetText("Velmoran Ltd");
                      f.UpdateControls();
                  },
                  Press(&TEnvelopeForm::PrintBtn)});
    ShowEnvelopeDialog(&doc_, nullptr);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(gMessages.empty());
    // One job with six pages. Uncollated copies would have come as 1, 1, 2, 2, 3, 3.
    EXPECT_EQ("[(1)(2)(3)(1)(2)(3)]", gLog);
    EXPECT_EQ(1, SectionCount());
    EXPECT_FALSE(doc_.UndoHistory().CanUndo());
}

}  // namespace
