// Paragraph nudges (code 8): indents within the page's text width, spacing in steps of 60 twips from
// "automatic", list levels with the level's indents or those of their neighbours, and a single-level list made
// multi-level from the gallery; each step undone and redone exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormatTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/lists/ListCommandsServices.h"
#include "foundation/Seam.h"

namespace {

// Builds small documents by hand, sends nudges to them and compares the resulting paragraph
// formats with worked-out values. AddPar puts in a paragraph with given indents and, if wanted, a
// list and level; Nudge passes a range, a kind and a step through Run; Format reads the outcome
// back. Kinds 0 and 1 move indents by the step, 2 to 5 change the space before and after, and 6
// and 7 take a list paragraph one level up or down. Lists, styles and sections go straight into
// the document, so a test that adds a section rebuilds the section index before it nudges.
class NudgeParagraphsTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        InitPageParams(Section(0)->PageParams);  // 12240 x 15840, margins 1440: text width 9360
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // The paragraph refers to its list by handle, so the list has to exist first; without one, the
    // AutoList of DefaultParFormat stays. The first indent counts from the left one: -360 with 720
    // starts the first line at 360.
    TPar* AddPar(const std::string& text, int16_t first, int16_t left, TAutoList* list = nullptr, int8_t level = 0) {
        TParFormatRec format = DefaultParFormat;
        format.FirstIndent = first;
        format.LeftIndent = left;
        if (list) format.AutoList = static_cast<int32_t>(list->Handle());
        format.ListLevel = level;
        return Add(text + "{2}", stMain, format);
    }
    // The operation takes an array of pointers in this fixed order, the first slot null, and the
    // locals they point to live until Run returns. A single paragraph is nudged by giving its
    // index twice. The result is false where a nudge has nothing to change, as at the first or the
    // ninth list level.
    bool Nudge(int32_t firstPar, int32_t lastPar, uint8_t kind, int32_t step = 0) {
        TDocRangeRec range = Range(firstPar, 0, lastPar, doc->GetPar(lastPar)->GetCharCount());
        void* const items[] = {nullptr, &range, &kind, &step};
        return Run(eoNudgeParagraph, items);
    }
    const TParFormatRec& Format(int32_t par) const { return doc->GetPar(par)->Format; }
    // A nine-level numbered list whose level n is indented 720 (n + 1) with a hanging first line.
    TAutoList* MultiLevelList() {
        auto* list = new TAutoList;
        for (int level = 0; level < kListLevelCount; ++level) {
            list->Levels[level].ParFormat.FirstIndent = -360;
            list->Levels[level].ParFormat.LeftIndent = static_cast<int16_t>(720 * (level + 1));
        }
        doc->AutoLists.Add(list);
        return list;
    }
    // Only level 0 is filled in, so whatever a deeper level holds after a nudge has come from
    // elsewhere.
    TAutoList* SingleLevelBullets() {
        auto* list = new TAutoList;
        list->Simple = 1;
        list->Levels[0].NumberFormat = 23;
        list->Levels[0].LevelText = L"\x2022";
        list->Levels[0].ParFormat.FirstIndent = -360;
        list->Levels[0].ParFormat.LeftIndent = 720;
        doc->AutoLists.Add(list);
        return list;
    }
};

TEST_F(NudgeParagraphsTest, IndentsAndSpacingStepWithinTheirLimits) {
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t step;
        // Both groups of four run in the same order: first indent, left indent, space before,
        // space after. A spacing of -20 is the "automatic" of the case names.
        int16_t first, left, before, after;  // the paragraph's
        int16_t wantFirst, wantLeft, wantBefore, wantAfter;
    };
    // With a hanging indent of -360 at 720, a step of -720 stops at 360, where the first line
    // reaches 0. Kind 1 moves the two indents in opposite directions: 720 - 360 and 1080 - 720
    // both put the first line at 360, and when the left indent can only fall from 100 to 0, the
    // first indent rises by that 100. Stepping up from automatic gives 340, one step of 60 above
    // 280, while stepping down from it gives 0. The spacing limit of 6336 is 40 % of 15840.
    const Case cases[] = {
        {"left indent", 0, 360, 0, 0, 0, 0, 0, 360, 0, 0},
        {"a hanging first line stays on the page", 0, -720, -360, 720, 0, 0, -360, 360, 0, 0},
        {"not below 0", 0, -720, 0, 200, 0, 0, 0, 0, 0, 0},
        {"not past the text width", 0, 720, 0, 9000, 0, 0, 0, 9360, 0, 0},
        {"hanging: the first line keeps its place", 1, 360, -360, 720, 0, 0, -720, 1080, 0, 0},
        {"hanging: the left indent not below 0", 1, -360, 0, 100, 0, 0, 100, 0, 0, 0},
        {"space before from automatic down", 2, 0, 0, 0, -20, 0, 0, 0, 0, 0},
        {"space before down", 2, 0, 0, 0, 100, 0, 0, 0, 40, 0},
        {"space before not below 0", 2, 0, 0, 0, 30, 0, 0, 0, 0, 0},
        {"space before from automatic up", 3, 0, 0, 0, -20, 0, 0, 0, 340, 0},
        {"space before up", 3, 0, 0, 0, 100, 0, 0, 0, 160, 0},
        {"space before at most 40 % of the page height", 3, 0, 0, 0, 6300, 0, 0, 0, 6336, 0},
        {"space after down", 4, 0, 0, 0, 0, 200, 0, 0, 0, 140},
        {"space after from automatic up", 5, 0, 0, 0, 0, -20, 0, 0, 0, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new document, since its paragraph is addressed as number 0.
        SetUp();
        TPar* par = AddPar("text", c.first, c.left);
        par->Format.SpaceBefore = c.before;
        par->Format.SpaceAfter = c.after;
        Nudge(0, 0, c.kind, c.step);
        EXPECT_EQ(c.wantFirst, Format(0).FirstIndent);
        EXPECT_EQ(c.wantLeft, Format(0).LeftIndent);
        EXPECT_EQ(c.wantBefore, Format(0).SpaceBefore);
        EXPECT_EQ(c.wantAfter, Format(0).SpaceAfter);
    }
}

// Paragraphs step as groups of equal values, and a group ends where a section begins, whose page has its own
// text width.
TEST_F(NudgeParagraphsTest, EachParagraphStepsFromItsOwnValueWithinItsSectionsPage) {
    auto* wide = new TSection(doc.get());
    wide->SetDefaults();
    InitPageParams(wide->PageParams);
    // Inserted in front, so the section the document started with becomes Section(1) and governs
    // the last paragraph. Paragraphs 0 to 2 belong to the wide section, which ends with the
    // section mark of "c".
    doc->Sections.Insert(0, wide);
    Section(1)->PageParams.PageWidth = 8000;  // text width 5120
    AddPar("a", 0, 0);
    AddPar("b", 0, 720);
    Add("c{sect:" + std::to_string(wide->Handle()) + "}");
    AddPar("d", 0, 720);
    // The sections were changed directly in the list, so the index from paragraphs to sections is
    // marked stale and rebuilt; otherwise the nudge could measure "d" against the wrong page.
    doc->SetStateFlag(sfSectionIndexStale, true);
    doc->RebuildSectionIndex();
    EXPECT_TRUE(Nudge(0, 3, 0, 360));
    EXPECT_EQ(360, Format(0).LeftIndent);
    EXPECT_EQ(1080, Format(1).LeftIndent);
    EXPECT_EQ(1080, Format(3).LeftIndent);
    // A step far too large shows each section's own limit: 12240 - 2 * 1440 = 9360 for "b", but
    // 8000 - 2 * 1440 = 5120 for "d", although both started at 1080.
    EXPECT_TRUE(Nudge(0, 3, 0, 20000));
    EXPECT_EQ(9360, Format(1).LeftIndent);
    EXPECT_EQ(5120, Format(3).LeftIndent);
}

TEST_F(NudgeParagraphsTest, ListLevelsStepWithTheLevelsIndents) {
    TAutoList* list = MultiLevelList();
    AddPar("one", -360, 720, list, 0);
    AddPar("nine", -360, 6480, list, 8);
    AddPar("plain", 0, 0);
    EXPECT_FALSE(Nudge(0, 0, 6)) << "no level above the first";
    EXPECT_FALSE(Nudge(1, 1, 7)) << "no level below the ninth";
    EXPECT_FALSE(Nudge(2, 2, 7)) << "not in a list";

    // Levels count from 0, so level 1 has the indent 720 * 2 = 1440, and the step from level 8 to
    // level 7 below gives 720 * 8 = 5760.
    EXPECT_TRUE(Nudge(0, 0, 7));
    EXPECT_EQ(1, Format(0).ListLevel);
    EXPECT_EQ(1440, Format(0).LeftIndent);
    EXPECT_EQ(-360, Format(0).FirstIndent);
    EXPECT_TRUE(Nudge(1, 1, 6));
    EXPECT_EQ(7, Format(1).ListLevel);
    EXPECT_EQ(5760, Format(1).LeftIndent);
}

// Paragraphs already at the new level that agree on their indents give them to the stepped one.
TEST_F(NudgeParagraphsTest, AStepTakesTheIndentsOfTheOtherParagraphsOfTheLevel) {
    TAutoList* list = MultiLevelList();
    AddPar("one", -360, 720, list, 0);
    AddPar("two a", -200, 2000, list, 1);
    AddPar("two b", -200, 2000, list, 1);
    AddPar("three", -360, 720, list, 0);
    // The list's own level 1 would give 1440 and -360; the 2000 and -200 can only come from the
    // two paragraphs already there.
    EXPECT_TRUE(Nudge(0, 0, 7));
    EXPECT_EQ(2000, Format(0).LeftIndent);
    EXPECT_EQ(-200, Format(0).FirstIndent);

    // Paragraphs 0 and 1 stand at 2000 and this one now at 2400. With no common value to take
    // over, the nudge falls back on the list's 1440.
    doc->GetPar(2)->Format.LeftIndent = 2400;  // the level's paragraphs now disagree
    EXPECT_TRUE(Nudge(3, 3, 7));
    EXPECT_EQ(1440, Format(3).LeftIndent) << "the level's own indents";
}

// A list whose levels belong to styles steps by taking the style of the next level, when there is one.
TEST_F(NudgeParagraphsTest, AStyleControlledListStepsToTheStyleOfTheLevel) {
    TAutoList* list = MultiLevelList();
    TStyleList& styles = doc->GetStyles();
    auto* normal = new TStyle(&styles);
    normal->DisplayName = "Normal";
    styles.AddStyle(normal);
    int levelStyles[2];
    for (int level = 0; level < 2; ++level) {
        auto* style = new TStyle(&styles);
        style->DisplayName = "List " + std::to_string(level + 1);
        // The link between style and level is made here, by the list's handle and the level number
        // in the style's paragraph format. Only levels 0 and 1 get a style, which leaves level 2
        // without one.
        style->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
        style->ParFormat.ListLevel = static_cast<int8_t>(level);
        levelStyles[level] = styles.AddStyle(style);
    }
    TPar* par = AddPar("item", -360, 720, list, 0);
    par->Format.StyleIndex = static_cast<int16_t>(levelStyles[0]);
    EXPECT_TRUE(Nudge(0, 0, 7));
    EXPECT_EQ(levelStyles[1], Format(0).StyleIndex);
    EXPECT_EQ(1, Format(0).ListLevel);
    // The styles set no indents themselves, so 1440 comes from level 1 of the list.
    EXPECT_EQ(1440, Format(0).LeftIndent) << "the style's level's indents";
    EXPECT_FALSE(Nudge(0, 0, 7)) << "no style for the third level";
    EXPECT_EQ(1, Format(0).ListLevel);
    EXPECT_TRUE(Nudge(0, 0, 6));
    EXPECT_EQ(levelStyles[0], Format(0).StyleIndex);
    EXPECT_EQ(0, Format(0).ListLevel);
}

// The list gallery, as the RTF reader would read it: a numbered nine-level list, then a bulleted one.
bool GalleryReader(TDoc& doc, const uint8_t*, uint32_t) {
    // The input bytes are ignored and the lists built directly. The numbered list comes first, so
    // taking simply the first list for a bulleted paragraph would fail the IsAllBullets check. No
    // indents are set here, which leaves the command to work them out.
    for (int kind = 0; kind < 2; ++kind) {
        auto* list = new TAutoList;
        for (TListLevel& level : list->Levels) {
            level.NumberFormat = kind == 1 ? 23 : 0;
            level.LevelText = kind == 1 ? L"o" : L"\x01.";
        }
        doc.AutoLists.Add(list);
    }
    return true;
}

TEST_F(NudgeParagraphsTest, ASingleLevelListSteppedDownTakesTheGallerysMultiLevelListOfItsKind) {
    TSeamScope<TListGalleryServices> reader({GalleryReader});
    TAutoList* list = SingleLevelBullets();
    AddPar("item", -360, 720, list, 0);
    AddPar("other", -360, 720, list, 0);
    EXPECT_TRUE(Nudge(0, 0, 7));
    // The list is changed in place: the pointer and the handle stay valid, and paragraphs that use
    // it need no new reference.
    EXPECT_EQ(0, list->Simple);
    EXPECT_EQ(L"\x2022", list->Levels[0].LevelText) << "the first level is kept";
    EXPECT_TRUE(list->IsAllBullets());
    EXPECT_EQ(L"o", list->Levels[1].LevelText);
    // Each level lies 360 deeper than the one before, counted from the kept first level: 720 + 360
    // = 1080 for level 1 and 720 + 2880 = 3600 for level 8, all with the same hanging -360.
    EXPECT_EQ(1080, list->Levels[1].ParFormat.LeftIndent);
    EXPECT_EQ(720 + 360 * 8, list->Levels[8].ParFormat.LeftIndent);
    EXPECT_EQ(-360, list->Levels[8].ParFormat.FirstIndent);
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), Format(0).AutoList);
    EXPECT_EQ(1, Format(0).ListLevel);
    EXPECT_EQ(1080, Format(0).LeftIndent);
    EXPECT_EQ(-360, Format(0).FirstIndent);
    // The second paragraph shares the converted list but was outside the range, so its level and
    // indents stay.
    EXPECT_EQ(0, Format(1).ListLevel);
    EXPECT_EQ(720, Format(1).LeftIndent);
}

// No gallery reader is put in place here, so there are no further levels to take over. The list
// stays single-level and the paragraph keeps its 720, yet the step still counts as a change.
TEST_F(NudgeParagraphsTest, WithoutTheGalleryASingleLevelListOnlyChangesTheLevel) {
    TAutoList* list = SingleLevelBullets();
    AddPar("item", -360, 720, list, 0);
    EXPECT_TRUE(Nudge(0, 0, 7));
    EXPECT_EQ(1, list->Simple);
    EXPECT_EQ(1, Format(0).ListLevel);
    EXPECT_EQ(720, Format(0).LeftIndent);
}

}  // namespace
