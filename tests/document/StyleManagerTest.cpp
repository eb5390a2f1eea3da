// The style manager: the default style sheet, the identification of built-in styles, its suspension, and the
// copying of the default styles into a document's list.
#include <gtest/gtest.h>

#include <string>

#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "foundation/interaction/AskUser.h"

namespace stylemanagertest {

namespace {

// Exercises the shared style manager: the contents of its default sheet, the way names in a list
// are turned into built-in ids, and what reaches a list when the default styles are copied. The
// tests that need a list fill it through Add, hand it to the manager and read the styles back by
// index, so the order of the Add calls fixes which index each check expects. Tests reach the
// manager through the same accessor, so a pause must have ended before the next test starts.
TStyle& Add(TStyleList& list, const std::string& name) {
    auto* style = new TStyle(&list);
    style->Name = name;
    list.AddStyle(style);
    return *style;
}

// Counts the boxes a test shows (and answers Cancel to any).
class TMsgBoxCounter {
public:
    // Install returns the services it replaces, so one expression puts Answer in place and keeps
    // the earlier set for the destructor. The count restarts here because it is static and would
    // carry over from an earlier counter.
    TMsgBoxCounter() : old_(Install<TAskUserServices>({&Answer})) { gCount = 0; }
    ~TMsgBoxCounter() { Install<TAskUserServices>(old_); }
    int Count() const { return gCount; }

private:
    static int Answer(const std::string&, TMsgKind, uint16_t) {
        ++gCount;
        return mrCancel;
    }
    // Static because Answer is installed as a plain function and has no object to count in. Two
    // counters alive at once would share this number.
    static inline int gCount = 0;
    TAskUserServices old_;
};

}  // namespace

TEST(StyleManager, DefaultSheetInOrder) {
    // Base and next are positions in this sheet, not built-in ids. Index 1, for example, has id 10
    // but sits at position 22.
    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    struct Expect {
        const char* name;
        int32_t id, base, next;
    };
    // next -2: the style's own index.
    const Expect expected[] = {
        {"Normal", 0, -1, 0},        {"Heading 1", 1, 0, 0},      {"Heading 2", 2, 0, 0},
        {"Heading 3", 3, 0, 0},      {"Heading 4", 4, 0, 0},      {"Heading 5", 5, 0, 0},
        {"Heading 6", 6, 0, 0},      {"Heading 7", 7, 0, 0},      {"Heading 8", 8, 0, 0},
        {"Heading 9", 9, 0, 0},      {"Header", 31, 0, -2},       {"Footer", 32, 0, -2},
        {"TOC Title", 91, -1, -1},   {"TOC 1", 19, -1, -1},       {"TOC 2", 20, -1, -1},
        {"TOC 3", 21, -1, -1},       {"TOC 4", 22, -1, -1},       {"TOC 5", 23, -1, -1},
        {"TOC 6", 24, -1, -1},       {"TOC 7", 25, -1, -1},       {"TOC 8", 26, -1, -1},
        {"TOC 9", 27, -1, -1},       {"Index 1", 10, 0, -2},      {"Index 2", 11, 0, -2},
        {"Index 3", 12, 0, -2},      {"Index 4", 13, 0, -2},      {"Index 5", 14, 0, -2},
        {"Index 6", 15, 0, -2},      {"Index 7", 16, 0, -2},      {"Index 8", 17, 0, -2},
        {"Index 9", 18, 0, -2},      {"Index Heading", 33, 0, -2}, {"Footnote Text", 29, 0, -2},
        {"Endnote Text", 43, 0, -2},
    };
    // An assertion, because the loop below reads expected[i] for each style and a longer sheet
    // would run past the table.
    ASSERT_EQ(sheet.Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < sheet.Count(); ++i) {
        const TStyle& s = *sheet.GetStyle(i);
        const Expect& e = expected[i];
        EXPECT_EQ(s.Name, e.name) << i;
        EXPECT_EQ(s.DisplayName, e.name) << i;
        EXPECT_EQ(s.BuiltInId, e.id) << e.name;
        EXPECT_EQ(s.Base, e.base) << e.name;
        // Header at position 10 with -2 expects 10, itself, while the headings expect 0, which is
        // Normal.
        EXPECT_EQ(s.Next, e.next == -2 ? i : e.next) << e.name;
        EXPECT_EQ(s.ParFormat.StyleIndex, i) << e.name;
        EXPECT_FALSE(s.HasList()) << e.name;
    }
}

TEST(StyleManager, DefaultSheetFormats) {
    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    const TStyle& normal = *sheet.GetStyle(0);
    EXPECT_EQ(normal.CharFormat[cpFont], FontManager().ArialFont());
    // Sizes count half points, so 20 is 10 pt.
    EXPECT_EQ(normal.CharFormat[cpSize], 20);
    // One level drives three families at fixed positions: headings from 1, TOC from 13, index
    // entries from 22. At level 2, TOC 3 is indented 480, and Index 3 has a left indent of 480 +
    // 480 = 960 with its first line starting at 720. Inserting a style into the sheet shifts these
    // positions.
    for (int level = 0; level < 9; ++level) {
        const TStyle& heading = *sheet.GetStyle(1 + level);
        EXPECT_EQ(heading.ParFormat.OutlineLevel, level);
        EXPECT_EQ(heading.ParFormat.ListLevel, level);
        const TStyle& toc = *sheet.GetStyle(13 + level);
        EXPECT_EQ(toc.ParFormat.LeftIndent, 240 * level);
        const TStyle& index = *sheet.GetStyle(22 + level);
        EXPECT_EQ(index.ParFormat.FirstIndent, -240);
        EXPECT_EQ(index.ParFormat.LeftIndent, 480 + 240 * level);
        EXPECT_EQ(index.ParFormat.WidowControl, 1);
    }
    const TStyle& title = *sheet.GetStyle(12);
    EXPECT_EQ(title.CharFormat[cpSize], 24);
    EXPECT_EQ(title.CharFormat[cpBold], 1);
    EXPECT_EQ(title.ParFormat.Alignment, 1);
    EXPECT_EQ(title.ParFormat.KeepWithNext, 1);
    EXPECT_EQ(title.ParFormat.SpaceBefore, 120);
    const TStyle& indexHeading = *sheet.GetStyle(31);
    EXPECT_EQ(indexHeading.ParFormat.SpaceBefore, 144);
    EXPECT_EQ(indexHeading.ParFormat.SpaceAfter, 72);
    EXPECT_EQ(indexHeading.CharFormat[cpBold], 1);
    EXPECT_EQ(sheet.GetStyle(32)->CharFormat[cpSize], 20);
    EXPECT_EQ(sheet.GetStyle(33)->CharFormat[cpSize], 20);

    // Heading 1 resolved: Normal's font and size, its own outline level, every property defined.
    TCharFormatRec cf;
    TParFormatRec pf;
    // The flag is needed for the completeness check below: without it the language comes back
    // undefined.
    sheet.GetStyle(1)->GetEffectiveFormats(&cf, &pf, efKeepLanguage);
    EXPECT_EQ(cf[cpFont], FontManager().ArialFont());
    EXPECT_EQ(cf[cpSize], 20);
    EXPECT_FALSE(CharFormatHasUndefined(cf));
    EXPECT_EQ(pf.OutlineLevel, 0);
    EXPECT_EQ(pf.StyleIndex, 1);
}

TEST(StyleManager, IdentifiesBuiltInStylesByNameIgnoringCase) {
    struct Case {
        const char* name;
        int32_t id;
        const char* newName;
        int outline;  // -1: left as it was (5)
    };
    const Case cases[] = {
        {"heading 1", 1, "Heading 1", 0},
        {"HEADING 9", 9, "Heading 9", 8},
        {"normal", 0, "Normal", -1},
        {"toc title", 91, "TOC Title", -1},
        {"Footnote Reference", 38, "Footnote Reference", -1},
        {"Heading 10", -1, "Heading 10", -1},
        {"Titre 1", -1, "Titre 1", -1},  // French names are only read by STYLEREF
        {"My Style", -1, "My Style", -1},
        {"", -1, "", -1},
    };
    TStyleList list;
    for (const Case& c : cases) {
        TStyle& s = Add(list, c.name);
        s.BuiltInId = 50;  // identification starts again from nothing
        s.DisplayName = "stale";
        // Neither heading in the table has level 5 (they expect 0 and 8), so finding 5 afterwards
        // means the level was left alone.
        s.ParFormat.OutlineLevel = 5;
    }
    StyleManager().IdentifyBuiltInStyles(list);
    for (int i = 0; i < list.Count(); ++i) {
        const Case& c = cases[i];
        const TStyle& s = *list.GetStyle(i);
        EXPECT_EQ(s.BuiltInId, c.id) << c.name;
        EXPECT_EQ(s.Name, c.newName) << c.name;
        // The display name is rewritten even for a name that is not built in: "Titre 1" keeps id
        // -1, yet "stale" gives way to "Titre 1".
        EXPECT_EQ(s.DisplayName, c.newName) << c.name;
        EXPECT_EQ(s.ParFormat.OutlineLevel, c.outline < 0 ? 5 : c.outline) << c.name;
    }
}

TEST(StyleManager, SuspendedIdentificationChangesNothing) {
    TStyleList list;
    Add(list, "heading 2");
    {
        TStyleIdentificationPause pause;
        EXPECT_TRUE(StyleManager().Suspended());
        StyleManager().IdentifyBuiltInStyles(list);
        // The id of a new style is -1, so this shows that nothing was written.
        EXPECT_EQ(list.GetStyle(0)->BuiltInId, -1);
        EXPECT_EQ(list.GetStyle(0)->Name, "heading 2");
        {
            // Ending an inner pause must leave the outer one in force; a plain on/off flag cleared
            // by each destructor would fail the next check.
            TStyleIdentificationPause nested;
        }
        EXPECT_TRUE(StyleManager().Suspended());
    }
    EXPECT_FALSE(StyleManager().Suspended());
    StyleManager().IdentifyBuiltInStyles(list);
    EXPECT_EQ(list.GetStyle(0)->BuiltInId, 2);
}

TEST(StyleManager, CopyingDefaultStylesAddsNormalOnlyWhenMissing) {
    // Installed before any copying, so a question asked along the way is both answered and
    // counted.
    TMsgBoxCounter boxes;
    TStyleList empty;
    StyleManager().CopyStylesTo(empty);
    // Only Normal is copied out of the whole sheet, and the next line needs it to exist.
    ASSERT_EQ(empty.Count(), 1);
    const TStyle& normal = *empty.GetStyle(0);
    EXPECT_EQ(normal.Name, "Normal");
    EXPECT_EQ(normal.BuiltInId, 0);
    EXPECT_EQ(normal.Next, 0);
    EXPECT_EQ(normal.CharFormat[cpSize], 20);
    // The copy belongs to the receiving list, not to the manager's sheet.
    EXPECT_EQ(normal.Owner, &empty);

    TStyleList own;
    Add(own, "Body");
    // Lower case on purpose: if the search for an existing Normal minded case, a third style would
    // be added.
    TStyle& mine = Add(own, "normal");
    mine.CharFormat[cpSize] = 28;
    StyleManager().CopyStylesTo(own);
    ASSERT_EQ(own.Count(), 2);
    EXPECT_EQ(own.GetStyle(1)->CharFormat[cpSize], 28);  // kept, and identified
    EXPECT_EQ(own.GetStyle(1)->Name, "Normal");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(StyleManager, ANewManagerBuildsTheSameSheet) {
    // Only the number is kept, since a reference to the sheet would belong to the manager freed
    // next.
    const int count = StyleManager().DefaultStyleSheet().Count();
    FreeStyleManager();
    EXPECT_EQ(StyleManager().DefaultStyleSheet().Count(), count);
}

}  // namespace stylemanagertest
