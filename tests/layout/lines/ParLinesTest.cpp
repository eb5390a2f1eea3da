// Laying a paragraph out outside the flow: a paragraph that starts with a drop cap is laid out whole, its
// drop-cap line first and its text after it; indents wider than the box still give lines, as in the flow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "layout/LineTestSupport.h"
#include "document/fields/Field.h"

using namespace linetest;

namespace {

class ParDropCapLayout : public LineFixture {
protected:
    // A paragraph whose first characters (cap) are a drop cap, followed by rest.
    TPar* WithDropCap(const std::string& cap, const std::string& rest) {
        auto* field = new TField;
        doc->Fields.Add(field);
        field->Kind = fkDropCap;
        const std::string h = std::to_string(field->Handle());
        return AddPar("[" + h + cap + "]" + h + rest);
    }
};

TEST_F(ParDropCapLayout, ADropCapParagraphLaidOutHoldsAllItsText) {
    struct Case {
        const char* cap;
        const char* rest;
        int minLines;  // the drop-cap line and the wrapped text
    };
    const Case cases[] = {
        {"W", "hen in the course of human events it becomes necessary{2}", 3},
        {"We", " hold these truths to be self-evident{2}", 3},
        {"A", "{2}", 2},  // the paragraph mark alone after the drop cap
    };
    const int32_t width = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        TPar* par = WithDropCap(c.cap, c.rest);
        std::string once;
        for (int pass = 0; pass < 2; ++pass) {  // laying out again gives the same lines
            SCOPED_TRACE(pass);
            LayOut(par, width);
            EXPECT_TRUE(par->Flags & pfLaidOut);
            ASSERT_GE(par->GetLineCount(), c.minLines);
            const TLine* cap = par->GetLine(0);
            EXPECT_TRUE(cap->Flags & lfDropCap);
            EXPECT_EQ(cap->CharCount, static_cast<int32_t>(std::string(c.cap).size()));
            int32_t chars = 0, bytes = 0;
            for (int i = 0; i < par->GetLineCount(); ++i) {
                const TLine* line = par->GetLine(i);
                EXPECT_EQ(line->FirstChar, chars) << i;
                EXPECT_EQ(line->StreamOffset, bytes) << i;
                EXPECT_GT(line->Height, 0) << i;
                if (i > 0) {
                    EXPECT_FALSE(line->Flags & lfDropCap) << i;
                    EXPECT_LE(line->X(line->CharCount - 1), Units(width)) << i;  // the text wraps to the width
                }
                chars += line->CharCount;
                bytes += line->StreamLength;
            }
            EXPECT_EQ(chars, par->GetCharCount());
            EXPECT_EQ(bytes, par->Content.Length());
            EXPECT_EQ(par->GetLineOfChar(par->GetCharCount() - 1, INT32_MAX, false), par->GetLineCount() - 1);
            if (pass == 0) once = LinesOf(*par);
            EXPECT_EQ(LinesOf(*par), once);
        }
    }
}

// In-place relayout of a paragraph in a cell narrower than its indents must break as the flow did: lines one
// twip wide, a letter each, never a width of zero or less.
TEST_F(LineFixture, IndentsWiderThanTheBoxStillGiveLinesOfSomeWidth) {
    TPar* par = AddPar("abc{2}");
    par->Format.RightIndent = 3000;
    LayOut(par, 1000);
    ASSERT_TRUE(par->Flags & pfLaidOut);
    ASSERT_EQ(par->GetLineCount(), 3);  // the paragraph mark stays with the last letter
    int32_t chars = 0;
    for (int i = 0; i < par->GetLineCount(); ++i) {
        EXPECT_EQ(par->GetLine(i)->Width, 1) << i;
        chars += par->GetLine(i)->CharCount;
    }
    EXPECT_EQ(chars, par->GetCharCount());
}

}  // namespace
