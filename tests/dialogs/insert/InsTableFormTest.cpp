// The Insert Table dialog from its resource, driven with real messages: the mode the selection gives, the
// separator and size it proposes, the size typed for a new table remembered, and OK's refusals.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/InsTableForm.h"
#include "dialogs/insert/TableShapes.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "editing/UndoTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ValEdit.h"

namespace instableformtest {

namespace {

using D = TModalDriver;

// Holds the refusals in the order they were shown, so a test can check both their wording and
// their number.
std::vector<std::string> gMessages;

// Answers OK without opening a box, so a refusal does not stop the steps being played into the
// dialog beneath it.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Lets a test either build the form and read its proposals without showing it, or play steps into
// the modal dialog through Run. The form takes its mode from the document's selection, so the text
// and the selection must be ready before either.
class InsTableFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gMessages.clear();
    }
    // Selects from the start of the first paragraph to the last one's character count less one, so
    // every paragraph between them is covered.
    void SelectPars(int32_t first, int32_t last) {
        doc->Select(first, 0, last, doc->GetPar(last)->GetCharCount() - 1);
    }
    // Returns true when the dialog was accepted, with the result in choice. The driver is made
    // first because ShowInsertTableDialog does not return until the dialog has closed, and the
    // caption tells it which window to wait for.
    bool Run(std::vector<D::TStep> steps, TInsertTableChoice& choice, const char* caption) {
        D driver(caption, std::move(steps));
        const bool accepted = ShowInsertTableDialog(*doc, choice);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    }

    TSeamScope<TAskUserServices> asking_{{Record}};
};

}  // namespace

TEST_F(InsTableFormTest, SelectedTextProposesItsSeparatorColumnsAndRows) {
    // A separator is proposed when it occurs equally often in each paragraph: two commas in all
    // three give 3 columns and 3 rows. In the second case the first paragraph has one tab and one
    // comma, the second two tabs and no comma, so neither fits and each paragraph becomes a row of
    // one column.
    struct Case {
        std::vector<const char*> pars;
        uint8_t separator;
        int32_t columns, rows;
    } const cases[] = {
        {{"a,b,c{2}", "d,e,f{2}", "g,h,i{2}"}, kSeparateCommas, 3, 3},
        {{"a{9}b,c{2}", "d{9}e{9}f{2}"}, kSeparatePars, 1, 2},  // tabs and commas differ: paragraph marks
        {{"a-b{2}", "c{14}d{2}"}, '-', 2, 2},  // an en dash counts as a hyphen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars[0]);
        doc = std::make_unique<TDoc>(true);
        // Declared inside the loop because each case starts with a new document, whose first
        // paragraph has not been used yet.
        bool firstUsed = false;
        for (const char* par : c.pars) doctest::AddParagraph(*doc, firstUsed, par, stMain, DefaultParFormat);
        SelectPars(0, static_cast<int32_t>(c.pars.size()) - 1);
        std::unique_ptr<TInsTableForm> form(NewInsTableForm(*doc));
        EXPECT_EQ("Convert Text to Table", form->GetCaption());
        EXPECT_EQ(c.separator, form->ChosenSeparator());
        EXPECT_EQ(c.columns, form->ColEdt->Value());
        EXPECT_EQ(c.rows, form->RowEdt->Value());
        EXPECT_FALSE(form->RowEdt->Enabled()) << "a conversion's rows follow the text";
    }
}

TEST_F(InsTableFormTest, ColumnsTypedAtParagraphMarksFoldTheParagraphsIntoRows) {
    for (int i = 0; i < 10; ++i) Add("word{2}");
    SelectPars(0, 9);
    TInsertTableChoice choice;
    ASSERT_TRUE(Run({D::ClickOn("&Paragraph end marks"), D::TypeInto("ColEdt", "4"), D::ClickOn("OK")}, choice,
                    "Convert Text to Table"));
    EXPECT_TRUE(choice.convert);
    EXPECT_EQ(kSeparatePars, choice.separator);
    EXPECT_EQ(4, choice.columns);
    // Ten paragraphs in 4 columns fill two rows and leave two over, so the row count is rounded up
    // to 3.
    EXPECT_EQ(3, choice.rows);
}

TEST_F(InsTableFormTest, AnEmptyOtherSeparatorIsRefusedAndTheDialogStays) {
    Add("a;b{2}");
    Add("c;d{2}");
    SelectPars(0, 1);
    TInsertTableChoice choice;
    // The first OK is refused and the dialog stays open, or the later steps would have no window
    // to act on. The lambda runs as a step between the two attempts and checks that the message
    // came with the first one. The second OK, with a semicolon, is what makes Run return true.
    ASSERT_TRUE(Run({D::ClickOn("&Other:"), D::TypeInto("OtherEdt", ""), D::ClickOn("OK"),
                     [](HWND) { EXPECT_EQ(1u, gMessages.size()); }, D::TypeInto("OtherEdt", ";"), D::ClickOn("OK")},
                    choice, "Convert Text to Table"));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ("Please specify character to separate cells.", gMessages[0]);
    EXPECT_EQ(';', choice.separator);
    EXPECT_EQ(2, choice.columns);
}

TEST_F(InsTableFormTest, ANewTablesSizeIsCheckedAndRememberedButCancelKeepsTheLastOne) {
    Add("text{2}");
    TInsertTableChoice choice;
    // Each wrong value is one past its limit, 64 columns and 16385 rows, and each is followed by
    // an OK that must be refused. The columns are corrected before the rows are spoilt, so each
    // refusal has a single cause and the messages come in a known order.
    ASSERT_TRUE(Run({D::TypeInto("ColEdt", "64"), D::ClickOn("OK"), D::TypeInto("ColEdt", "3"),
                     D::TypeInto("RowEdt", "16385"), D::ClickOn("OK"), D::TypeInto("RowEdt", "2"), D::ClickOn("OK")},
                    choice, "Insert Table"));
    EXPECT_EQ((std::vector<std::string>{"The number must be between 1 and 63.",
                                        "The number must be between 1 and 16384."}),
              gMessages);
    EXPECT_FALSE(choice.convert);
    EXPECT_EQ(3, choice.columns);
    EXPECT_EQ(2, choice.rows);
    int32_t columns = 0, rows = 0;
    RememberedTableSize(columns, rows);
    EXPECT_EQ(3, columns);
    EXPECT_EQ(2, rows);
    // Typing 7 and cancelling must leave the remembered size at 3 by 2, since a size is remembered
    // on OK and not while it is being typed.
    EXPECT_FALSE(Run({D::TypeInto("ColEdt", "7"), D::ClickOn("Cancel")}, choice, "Insert Table"));
    RememberedTableSize(columns, rows);
    EXPECT_EQ(3, columns);
    // A form built afresh can know the size from the remembered values alone, as the earlier
    // dialogs are gone.
    std::unique_ptr<TInsTableForm> form(NewInsTableForm(*doc));
    EXPECT_EQ(3, form->ColEdt->Value()) << "the next dialog starts from the last table";
    EXPECT_EQ(2, form->RowEdt->Value());
}

}  // namespace instableformtest
