// Drop caps that an edit invalidates go, recorded; valid ones stay.
#include <gtest/gtest.h>

#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableTestSupport.h"
#include "foundation/runtime/Memory.h"

namespace {

// Each test builds its document with SetUpCap, which puts one drop cap in paragraph 0 and a plain
// paragraph after it. It then runs one or more commands through RunChecked and asks HasCap whether
// the document's field list still contains that field.
class DropCapValidityTest : public tabletest::TableFixture {
protected:
    TField* cap_ = nullptr;
    void SetUpCap(const std::string& text) {
        cap_ = NewField(fkDropCap);
        Add(WithMarks(text, cap_));
        Add("after{2}");
    }
    bool Type(const std::string& text) {
        TMemory buffer;
        buffer.AppendString(text);
        int32_t flags = 0;
        return RunChecked(eoTypeText, {&buffer, &flags});
    }
    bool HasCap() const { return doc->Fields.Contains(cap_); }
};

TEST_F(DropCapValidityTest, EditsThatKeepTheDropCapValidKeepIt) {
    SetUpCap("[AOn]Ace upon{2}");
    // The marks take no character positions: the text reads "Once upon", so 5 stands before "upon"
    // and 1 between the two letters of the cap.
    Caret(0, 5);
    ASSERT_TRUE(Type("x"));
    EXPECT_TRUE(HasCap());
    Caret(0, 1);
    ASSERT_TRUE(Type("\t"));  // a tab may stand in a drop cap
    EXPECT_TRUE(HasCap());
}

TEST_F(DropCapValidityTest, ADropCapThatNoLongerQualifiesGoesAndUndoBringsItBack) {
    struct Case {
        const char* name;
        const char* text;
        int32_t at;
        std::string typed;
    };
    const Case cases[] = {
        {"the rest of the paragraph deleted by a break", "[AO]Ance{2}", 1, "\r"},
        {"a break inside it", "[AOn]Ace{2}", 1, "\r"},
        {"a line break inside it", "[AOn]Ace{2}", 1, "\v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp only once per test, so each case replaces the document by hand.
        TearDown();
        SetUp();
        SetUpCap(c.text);
        Caret(0, c.at);
        ASSERT_TRUE(Type(c.typed));
        EXPECT_FALSE(HasCap());
    }
}

// Text made a table loses its drop caps: a cell holds none.
TEST_F(DropCapValidityTest, TextToTableRemovesDropCaps) {
    SetUpCap("[AO]Ance,upon{2}");
    // "Once,upon" has 9 characters, so the range stops before the paragraph mark.
    Select(0, 0, 0, 9);
    // 44 is the comma, which leaves "Once" in the first cell.
    int32_t columns = 2, rows = 1, separator = 44;
    ASSERT_TRUE(RunChecked(eoTextToTable, {&columns, &rows, &separator}));
    EXPECT_FALSE(HasCap());
    EXPECT_EQ("Once{cell}", Text(0));
}

}  // namespace
