// The borders dialog's rules without its window: clicks on a side (set, clear, mixed, held to pick up), the
// presets, the border buffer, the hints and what OK hands back.
#include "dialogs/format/BorderState.h"

#include <gtest/gtest.h>

#include <string>

#include "document/formatting/FormatOps.h"
#include "foundation/FormatRec.h"

namespace borderstatetest {

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x008000;
constexpr int32_t kBlue = 0xFF0000;

TBorderRec Line(int32_t width, int32_t color) {
    return TBorderRec{width, kSingleBorderLine, color, 20};
}

// A state opened on a set without lines, with the given sides replaced.
TBorderState StateWith(std::initializer_list<std::pair<int, TBorderRec>> sides) {
    TBorderSetRec set;
    InitBorderSet(set);
    for (const auto& [side, border] : sides) set.Borders[side] = border;
    TBorderState state;
    state.Open(InternBorderSet(set), kAutoColorValue, false);
    return state;
}

std::string Styles(const TBorderState& s) {
    std::string out;
    for (const TBorderRec& b : s.set.Borders)
        out += TBorderState::IsUndefined(b) ? "?" : b.Style == kNoBorderLine ? "-" : std::to_string(b.Width);
    return out;
}

class BorderStateTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBorderBuffer(); }
    void TearDown() override { ClearBorderBuffer(); }
};

}  // namespace

TEST_F(BorderStateTest, AClickSetsClearsOrPicksUpTheSide) {
    struct Case {
        const char* name;
        TBorderState state;
        int32_t width, color;  // chosen before the click
        int side;
        uint32_t heldMs;
        bool pickedUp;
        std::string styles;  // left, top, right, bottom, between: width, "-" no line, "?" mixed
        int32_t sideColor;
        int32_t chosenWidth, chosenColor;
    };
    Case cases[] = {
        {"top of an empty set", StateWith({}), 10, kAutoColorValue, bdTop, 100, false, "-10---", kAutoColorValue, 10,
         kAutoColorValue},
        {"the same line again removes it", StateWith({{bdTop, Line(10, kAutoColorValue)}}), 10, kAutoColorValue,
         bdTop, 100, false, "-----", kAutoColorValue, 10, kAutoColorValue},
        {"1 pt red under 2 1/4 pt blue", StateWith({{bdTop, Line(20, kRed)}}), 45, kBlue, bdTop, 100, false, "-45---",
         kBlue, 45, kBlue},
        {"held on 3 pt green", StateWith({{bdBottom, Line(60, kGreen)}}), 10, kAutoColorValue, bdBottom, 1200, true,
         "---60-", kGreen, 60, kGreen},
        {"held on no line", StateWith({}), 20, kRed, bdLeft, 1200, false, "-----", kAutoColorValue, 20, kRed},
        {"held exactly the limit is a click", StateWith({}), 20, kRed, bdLeft, 1000, false, "20----", kRed, 20, kRed},
    };
    // Mixed borders: one click sets all five.
    TBorderState mixed;
    mixed.Open(kUndefined, kUndefined, false);
    for (Case& c : cases) {
        c.state.width = c.width;
        c.state.color = c.color;
        EXPECT_EQ(c.pickedUp, c.state.Click(c.side, c.heldMs)) << c.name;
        EXPECT_EQ(c.styles, Styles(c.state)) << c.name;
        if (TBorderState::HasLine(c.state.set.Borders[c.side])) {
            EXPECT_EQ(c.sideColor, c.state.set.Borders[c.side].Color) << c.name;
        }
        EXPECT_EQ(c.chosenWidth, c.state.width) << c.name;
        EXPECT_EQ(c.chosenColor, c.state.color) << c.name;
    }
    EXPECT_EQ("?????", Styles(mixed));
    mixed.width = 30;
    mixed.Click(bdRight, 50);
    EXPECT_EQ("3030303030", Styles(mixed));
}

TEST_F(BorderStateTest, PresetsSetAndClearTheirSides) {
    const std::pair<TBorderPreset, const char*> cases[] = {
        {bpRemoveAll, "-----"}, {bpInside, "----10"}, {bpOutside, "10101010-"}, {bpAll, "1010101010"}};
    for (const auto& [preset, styles] : cases) {
        TBorderState s = StateWith({{bdLeft, Line(60, kRed)}, {bdInside, Line(60, kRed)}});
        s.width = 10;
        s.color = kAutoColorValue;
        s.ApplyPreset(preset);
        EXPECT_EQ(styles, Styles(s)) << preset;
    }
}

TEST_F(BorderStateTest, TheBufferCopiesOneBorderOrTheWholeSet) {
    TBorderState s = StateWith({{bdLeft, Line(20, kRed)}, {bdBottom, TBorderRec{45, kSingleBorderLine, kBlue, 100}}});
    EXPECT_FALSE(s.CanPasteBorder(bdBottom));  // the buffer starts empty
    EXPECT_FALSE(s.CanPasteAllBorders());
    s.CopyBorder(bdLeft);
    EXPECT_TRUE(s.CanPasteBorder(bdBottom));
    EXPECT_FALSE(s.CanPasteAllBorders());
    s.PasteBorder(bdBottom);
    const TBorderRec& bottom = s.set.Borders[bdBottom];
    EXPECT_EQ(20, bottom.Width);
    EXPECT_EQ(kSingleBorderLine, bottom.Style);
    EXPECT_EQ(kRed, bottom.Color);
    EXPECT_EQ(100, bottom.Distance);  // the distance stays

    // A whole set pasted over another: sides without a line clear, mixed sides are skipped.
    s.CopyAllBorders();
    EXPECT_FALSE(s.CanPasteBorder(bdTop));
    TBorderState other;
    other.Open(kUndefined, kUndefined, false);
    EXPECT_FALSE(other.CanCopyBorder(bdTop));
    other.PasteAllBorders();
    EXPECT_EQ("20--20-", Styles(other));
}

TEST_F(BorderStateTest, HintsNameTheWidthInQuarterPoints) {
    const std::pair<int32_t, const char*> widths[] = {{5, "1/4"},    {10, "1/2"}, {15, "3/4"}, {20, "1"},
                                                      {30, "1 1/2"}, {45, "2 1/4"}, {60, "3"}, {7, "0.35"}};
    for (const auto& [width, text] : widths) EXPECT_EQ(text, BorderWidthHintText(width)) << width;
    TBorderState s = StateWith({{bdTop, Line(30, kAutoColorValue)}});
    EXPECT_EQ("Width: 1 1/2 pt\rColor: Auto", s.Hint(bdTop));
    EXPECT_EQ("No border", s.Hint(bdLeft));
    EXPECT_EQ("", s.Hint(kNoBorderSide));
    TBorderState mixed;
    mixed.Open(kUndefined, kUndefined, false);
    EXPECT_EQ("Mix of different border types", mixed.Hint(bdLeft));
    mixed.Open(kUndefined, kUndefined, true);
    EXPECT_EQ("No border specified", mixed.Hint(bdLeft));
}

TEST_F(BorderStateTest, OkHandsBackOnlyWhatIsDefined) {
    TBorderState s;
    s.Open(kUndefined, kUndefined, false);
    EXPECT_FALSE(s.SpacingEnabled());
    int32_t index = kUndefined, shading = kUndefined;
    EXPECT_FALSE(s.Result(index, shading));  // nothing defined: nothing written

    s.shading = kRed;
    EXPECT_TRUE(s.Result(index, shading));
    EXPECT_EQ(kUndefined, index);  // mixed borders stay as they are
    EXPECT_EQ(kRed, shading);

    s.Click(bdTop, 10);
    EXPECT_TRUE(s.SpacingEnabled());
    const int32_t distances[4] = {40, 100, 40, 60};
    s.SetDistances(distances);
    ASSERT_TRUE(s.Result(index, shading));
    const TBorderSetRec* stored = GetBorderSet(index);
    ASSERT_NE(index, 0);
    EXPECT_EQ(kSingleBorderLine, stored->Borders[bdTop].Style);
    EXPECT_EQ(100, stored->Borders[bdInside].Distance);  // the between border takes the top distance
    EXPECT_EQ(60, stored->Borders[bdBottom].Distance);

    // A set of no lines opens with half a point in automatic colour, spacing disabled.
    TBorderState empty = StateWith({});
    EXPECT_EQ(10, empty.width);
    EXPECT_EQ(kAutoColorValue, empty.color);
    EXPECT_FALSE(empty.SpacingEnabled());
    // A width off the list opens as half a point, its colour kept.
    TBorderState odd = StateWith({{bdLeft, Line(25, kGreen)}});
    EXPECT_EQ(10, odd.width);
    EXPECT_EQ(kGreen, odd.color);
}

}  // namespace borderstatetest
