// The tab command (code 6): the document's default tab width and a tab set for the selected paragraphs or the
// caret's; each step undone and redone exactly, and no step when nothing changes.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "document/paragraphs/Par.h"

namespace {

constexpr int32_t kNoTabs = 0x8000;

class TabsCommandTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        Add("one{2}");
        Add("two{2}");
        Add("three{2}");
    }
    bool Tabs(int32_t defaultTab, int32_t tabSet) {
        int32_t pair[2] = {defaultTab, tabSet};
        void* const items[] = {pair};
        return Run(eoFormatTabs, items);
    }
    int16_t TabsOf(int32_t par) const { return doc->GetPar(par)->Format.TabTable; }
};

TEST_F(TabsCommandTest, TheDefaultWidthChangesForTheDocument) {
    EXPECT_TRUE(Tabs(1000, kNoTabs));
    EXPECT_EQ(1000, doc->DefaultTab);
    EXPECT_EQ(0, TabsOf(0));
    EXPECT_FALSE(Tabs(1000, kNoTabs)) << "the same width again";
    EXPECT_FALSE(Tabs(kUndefined, kNoTabs)) << "no width given";
    EXPECT_FALSE(Tabs(0, kNoTabs)) << "no width of its own";
    EXPECT_EQ(1000, doc->DefaultTab);
}

TEST_F(TabsCommandTest, TheTabSetGoesToTheSelectedParagraphsOrTheCaretsOne) {
    Select(0, 1, 1, 2);
    EXPECT_TRUE(Tabs(kUndefined, 0x10003));  // only the low 16 bits name the set
    EXPECT_EQ(3, TabsOf(0));
    EXPECT_EQ(3, TabsOf(1));
    EXPECT_EQ(0, TabsOf(2));
    EXPECT_EQ(720, doc->DefaultTab);
    EXPECT_FALSE(Tabs(720, 3)) << "already there";

    Caret(2, 1);
    EXPECT_TRUE(Tabs(900, 4));
    EXPECT_EQ(3, TabsOf(0));
    EXPECT_EQ(4, TabsOf(2));
    EXPECT_EQ(900, doc->DefaultTab);
}

TEST_F(TabsCommandTest, RowEndsKeepTheirOwnFormat) {
    AddRow({"a", "b"}, {1000, 2000});
    Select(3, 0, 5, 1);
    EXPECT_TRUE(Tabs(kUndefined, 5));
    EXPECT_EQ(5, TabsOf(3));
    EXPECT_EQ(5, TabsOf(4));
    EXPECT_EQ(0, TabsOf(5));
}

}  // namespace
