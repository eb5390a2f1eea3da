// Tabs in line breaking: left stops and default stops, pending centre, right and decimal tabs, tabs that do not
// fit, the hanging indent's tab, list labels, and the resolved kind written back for the painter.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "layout/LineTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "document/formatting/TabTable.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"

using namespace linetest;

namespace {

class LineTabs : public LineFixture {
protected:
    // The paragraph's own tab stops: (position, kind) pairs.
    static int16_t Table(std::initializer_list<std::pair<int32_t, int>> stops) {
        TList list;
        for (const auto& [position, kind] : stops) AddTabStop(list, PackTabStop(position, kind, 0));
        return static_cast<int16_t>(TabManager().GetTableIndex(list));
    }
    TPar* WithTabs(std::string_view notation, std::initializer_list<std::pair<int32_t, int>> stops, int32_t width) {
        TPar* par = AddPar(notation);
        par->Format.TabTable = Table(stops);
        LayOut(par, width);
        return par;
    }
};

TEST_F(LineTabs, ALeftTabGoesToItsStopOrTheNextDefaultStop) {
    const TPar* own = WithTabs("ab{9}cd{2}", {{1440, tkLeft}}, 9000);
    EXPECT_EQ(own->GetLine(0)->X(3), Units(1440));
    EXPECT_EQ(own->GetLine(0)->X(4), Units(1440) + Widths()['c']);
    const TPar* defaults = WithTabs("ab{9}cd{9}e{2}", {}, 9000);
    EXPECT_EQ(defaults->GetLine(0)->X(3), Units(720));
    EXPECT_EQ(defaults->GetLine(0)->X(6), Units(1440));
    // Text ending exactly on a stop goes to that stop; a tab at the line start goes past a stop at 0.
    const TPar* atStart = WithTabs("{9}a{2}", {}, 9000);
    EXPECT_EQ(atStart->GetLine(0)->X(1), Units(720));
}

// Centre, right and decimal tabs wait for their text: the next tab, a mark or the line end places it.
TEST_F(LineTabs, PendingTabsAlignTheTextAfterThemOnTheStop) {
    const std::string sep(1, FormatSettings().decimalSeparator);
    const int32_t stop = Units(4320);
    {
        const TPar* par = WithTabs("a{9}bcd{2}", {{4320, tkRight}}, 9000);
        EXPECT_EQ(par->GetLine(0)->X(5), stop);  // "bcd" ends at the stop
    }
    {
        const TPar* par = WithTabs("a{9}bcd{2}", {{4320, tkCenter}}, 9000);
        const TLine* line = par->GetLine(0);
        EXPECT_NEAR(line->X(2) + line->X(5), 2 * stop, 1);  // centred on the stop
    }
    {
        const TPar* par = WithTabs("a{9}12" + sep + "50{2}", {{4320, tkDecimal}}, 9000);
        EXPECT_EQ(par->GetLine(0)->X(4), stop);  // the separator starts at the stop
    }
    {
        // Without a separator a decimal tab acts as a right tab.
        const TPar* par = WithTabs("a{9}1250{2}", {{4320, tkDecimal}}, 9000);
        EXPECT_EQ(par->GetLine(0)->X(6), stop);
    }
    {
        // The next tab resolves the pending one: "bc" ends at the right stop, the left tab goes on from there.
        const TPar* par = WithTabs("a{9}bc{9}d{2}", {{2880, tkRight}, {5760, tkLeft}}, 9000);
        EXPECT_EQ(par->GetLine(0)->X(4), Units(2880));
        EXPECT_EQ(par->GetLine(0)->X(5), Units(5760));
    }
}

TEST_F(LineTabs, TextWiderThanTheRoomBeforeARightStopStaysWhereItIs) {
    const std::string wide = "wwwwwwwwww";
    const TPar* par = WithTabs("a{9}" + wide + "{2}", {{720, tkRight}}, 9000);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->X(2), line->X(1));  // the tab takes no room
    EXPECT_EQ(line->X(12), line->X(1) + TextWidth(wide));
}

TEST_F(LineTabs, ASecondTabThatDoesNotFitStartsANewLine) {
    // Default stops every 720 twips, line 1000 twips wide: the first tab fits, the second hangs past the edge
    // once, the third starts the next line.
    const TPar* par = WithTabs("ab{9}{9}{9}cd{2}", {}, 1000);
    EXPECT_EQ(LinesOf(*par), "ab{9}{9}|{9}cd{2}");
    EXPECT_EQ(par->GetLine(0)->X(4), Units(1440));
    // A space already past the edge makes the first tab that does not fit start the next line; there the tab
    // passes the edge once more, and the text after it starts the line after.
    const int32_t width = Twips(TextWidth("abcd")) + 2;
    const TPar* spaced = WithTabs("abcd {9}ef{2}", {}, width);
    EXPECT_EQ(LinesOf(*spaced), "abcd |{9}|ef{2}");
}

TEST_F(LineTabs, TheHangingIndentsTabGoesToTheLeftIndent) {
    doc->ViewMode = vmPageLayout;  // the indents as they are, no shift away from the margin
    struct {
        std::initializer_list<std::pair<int32_t, int>> stops;
        int32_t expected;
    } const cases[] = {
        {{}, 720},                 // no own stops: the indent
        {{{1440, tkLeft}}, 720},   // the own stop lies past the indent
        {{{360, tkLeft}}, 360},    // an own stop before the indent wins
    };
    for (const auto& c : cases) {
        TPar* par = AddPar("1.{9}text{2}");
        par->Format.LeftIndent = 720;
        par->Format.FirstIndent = -720;
        par->Format.TabTable = Table(c.stops);
        LayOut(par, 9000);
        const TLine* line = par->GetLine(0);
        EXPECT_EQ(line->X(0), 0);
        EXPECT_EQ(line->X(3), Units(c.expected)) << c.expected;
    }
    // Not on the second line.
    TPar* par = AddPar("first{7}{9}x{2}");
    par->Format.LeftIndent = 720;
    par->Format.FirstIndent = -720;
    LayOut(par, 9000);
    ASSERT_EQ(par->GetLineCount(), 2);
    EXPECT_EQ(par->GetLine(1)->X(1), Units(1440));
}

TEST_F(LineTabs, TheResolvedKindAndLeaderAreWrittenIntoTheTabRecord) {
    TList list;
    AddTabStop(list, PackTabStop(2880, tkRight, 1));
    TPar* par = AddPar("a{9}b{9}c{2}");
    par->Format.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(list));
    LayOut(par, 9000);
    const uint8_t* p = par->Content.Data();
    std::vector<uint8_t> written;
    for (int32_t off = 0; off + kRecordSize <= par->Content.Length(); ++off)
        if (p[off] == 0 && p[off + 1] == ckSpecialChar && p[off + 2] == scTab) {
            written.push_back(p[off + 3]);
            off += kRecordSize - 1;
        }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], tkRight + 16 * 1);  // the own stop with its leader
    EXPECT_EQ(written[1], tkLeft);            // a default stop past it
}

TEST_F(LineTabs, EveryTabOfAListLabelIsALeftTab) {
    TPar* body = AddPar("text{2}");
    TPar label(doc.get());
    label.Flags |= pfAuxiliary;
    label.SourcePar = body;
    body->ListLabel = &label;
    doctest::Append(label, "iv.{9}{2}");
    label.Format = DefaultParFormat;
    label.Format.TabTable = Table({{1440, tkRight}});
    label.ResetLayout(true, 9000);
    EXPECT_EQ(label.GetLine(0)->X(4), Units(1440));  // placed with the distance as its width
    body->ListLabel = nullptr;
}

}  // namespace
