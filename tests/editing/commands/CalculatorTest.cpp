// The calculator: the grammar's edge cases, separators, currencies and the money flag, the formatting of the
// total, errors with their place, and the command over a selection (pieces summed, the error selected, the
// result on the clipboard) and the detection around the caret.
#include <gtest/gtest.h>

#include <string>

#include "editing/EditingEngine.h"
#include "editing/UndoTestSupport.h"
#include "editing/commands/Calculator.h"
#include "editing/commands/CommandsTestSupport.h"
#include "foundation/Seam.h"

namespace calculatortest {

namespace {

struct TEval {
    bool ok;
    std::string shown;  // the formatted total, or the error message
    int32_t errorOffset, errorLength;
};

TEval Eval(const std::string& text) {
    long double value = 0;
    TCalcState state;
    if (!TryEvaluate(text, value, state)) return {false, state.Message, state.ErrorOffset, state.ErrorLength};
    return {true, FormatCalcResult(value, state), 0, 0};
}

TEST(CalculatorTest, ExpressionsAndTheirTotals) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"2(3+4)", "14"},           {"(2)(3)", "6"},         {"2 (3)", "6"},
        {"5 EUR", "5 EUR"},         {"EUR 5", "5 EUR"},      {"1E+3 + 1", "1001"},
        {"$12.50 + 7.50", "$20.00"}, {"12,5 + 1", "13.5"},   {"200 + 10%", "220"},
        {"50 - 10%", "45"},         {"/4", "0.25"},          {"2*-3", "-6"},
        {"-5*2", "-10"},            {"7 / 2", "3.5"},        {"3 \xB7 4 : 6", "2"},
        {"100000000000", "1.000000e+11"},  {"1,000,000 + 1", "1000001"}, {"1,234.56", "1234.56"},
        {"1.234,56", "1234.56"},    {"10 dollars + 5", "$15"}, {"3 usd", "USD3"},
        {"2 \xA3", "\xA3" "2"},    {"4 \x80", "4 \x80"},     {"1/3", "0.333333"},
        {"2 euros * 3", "6 \x80"},  {"8 \xA5", "8\xA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TEval r = Eval(c.text);
        EXPECT_TRUE(r.ok) << r.shown;
        EXPECT_EQ(c.expected, r.shown);
    }
}

TEST(CalculatorTest, ErrorsNameTheirPlace) {
    const std::string longText(70, 'x');
    struct Case {
        std::string text;
        std::string message;
        int32_t offset, length;
    };
    const Case cases[] = {
        {"2 3", "invalid number \"2 3\"", 0, 3},
        {"10/0", "division by zero", 2, 0},
        {"/0", "division by zero", 0, 0},
        {"(2+3", "closing bracket \")\" expected", 4, 0},
        {"2 + ", "expression expected", 3, 0},
        {"   ", "expression expected", 3, 0},
        {"1 + " + longText, "invalid number \"" + longText.substr(0, 64) + "...\"", 4, 70},
        {"1e4000 * 1e4000", "overflow", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TEval r = Eval(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(c.message, r.shown);
        EXPECT_EQ(c.offset, r.errorOffset);
        EXPECT_EQ(c.length, r.errorLength);
    }
}

std::string gClipboard;
int gPuts = 0;

class CalculatorCommandTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        UndoFixture::SetUp();
        gClipboard.clear();
        gPuts = 0;
    }
    static TCalculatorServices Capture() {
        TCalculatorServices services;
        services.putResult = [](const std::string& text) {
            gClipboard = text;
            ++gPuts;
            return true;
        };
        return services;
    }
    TSeamScope<TCalculatorServices> scope_{Capture()};
};

TEST_F(CalculatorCommandTest, SelectedParagraphsAreSummed) {
    Add("1{2}");
    Add("2{2}");
    Add("3{2}");
    const std::string before = undotest::Snapshot(*doc);
    doc->Selection->SetSingleRange(0, 0, 2, 1);
    CalculateExpression(*doc);
    EXPECT_EQ("6", gClipboard);
    EXPECT_EQ(before, undotest::Snapshot(*doc)) << "the document is never changed";
}

TEST_F(CalculatorCommandTest, AFailureSelectsTheErrorAndPutsNothing) {
    Add("sum: 5 + 10/0 here{2}");
    doc->Selection->SetSingleRange(0, 5, 0, 13);
    cmdtest::TMessageLog messages;
    CalculateExpression(*doc);
    EXPECT_EQ(0, gPuts);
    EXPECT_EQ(std::vector<std::string>{"Calculation error: division by zero."}, messages.Texts());
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(11, doc->CaretPos.CharIndex) << "the caret at the \"/\"";
}

TEST_F(CalculatorCommandTest, WithoutASelectionTheExpressionIsDetected) {
    Add("The total is 12 + 30 dollars, paid.{2}");
    SetDocPos(0, 16, doc->CaretPos);
    cmdtest::TMessageLog messages(mrYes);
    CalculateExpression(*doc);
    EXPECT_EQ(0, gPuts) << "detecting only selects";
    ASSERT_EQ(1, doc->Selection->GetCount());
    const TDocRangeRec r = *doc->Selection->GetRange(0);
    EXPECT_EQ(13, r.StartPos.CharIndex);
    EXPECT_EQ(28, r.EndPos.CharIndex) << "\"12 + 30 dollars\"";
    CalculateExpression(*doc);
    EXPECT_EQ("$42", gClipboard);
}

TEST_F(CalculatorCommandTest, DeclinedOrFailedDetectionExplains) {
    struct Case {
        const char* text;
        int answer;
        const char* message;
    };
    const Case cases[] = {
        {"no numbers here{2}", mrYes,
         "Velmoran could not detect any calculable expression in this document.\rPlease, select the desired "
         "expression manually and try again."},
        {"1 + 2{2}", mrNo,
         "The \"calculate expression\" operation can only be applied to a selection of text.\rMake a selection "
         "and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        Add(c.text);
        SetDocPos(0, 2, doc->CaretPos);
        cmdtest::TMessageLog messages(c.answer);
        CalculateExpression(*doc);
        ASSERT_EQ(2u, messages.Texts().size());
        EXPECT_EQ(c.message, messages.Texts()[1]);
        EXPECT_EQ(0, gPuts);
    }
}

}  // namespace

}  // namespace calculatortest
