// The banner under a bar's overflow pop-up: the bar's category, and for the bars of things a selection may hold
// several of, their count; the list bars name an outline list; customisation shows the plain category.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/CommandTestSupport.h"
#include "commands/state/CommandState.h"
#include "commands/toolbars/CommandBarAnswers.h"

namespace {

class BarBannerTest : public cmdtest::CommandFixture {};

TEST_F(BarBannerTest, TheBannerCountsWhatTheSelectionHoldsOrNamesTheCategory) {
    struct TCase {
        const char* name;
        int32_t bar;
        std::function<void(TCommandContext&)> set;
        const char* banner;
    };
    const TCase cases[] = {
        {"five pictures", 20, [](TCommandContext& c) { c.selectedPictures = 5; }, "Pictures (5)"},
        {"one picture", 20, [](TCommandContext& c) { c.selectedPictures = 1; }, "Picture"},
        {"two horizontal lines", 21, [](TCommandContext& c) { c.selectedHorizontalLines = 2; },
         "Horizontal\rLines (2)"},
        {"one horizontal line", 21, [](TCommandContext& c) { c.selectedHorizontalLines = 1; }, "Horizontal\rLine"},
        {"three hyperlinks", 11, [](TCommandContext& c) { c.hyperlinks = 3; }, "Hyperlinks (3)"},
        {"two drop caps", 28, [](TCommandContext& c) { c.dropCaps = 2; }, "Drop Caps (2)"},
        {"notes, always counted", 24,
         [](TCommandContext& c) {
             c.footnotes = 2;
             c.endnotes = 0;
         },
         "Footnotes (2) &\rEndnotes (0)"},
        {"an outline list", 16,
         [](TCommandContext& c) {
             c.parHasList = true;
             c.listCheckState[2] = 1;
         },
         "Bulleted\rOutline List"},
        {"a simple list", 17, [](TCommandContext& c) { c.parHasList = true; }, "Numbered List"},
        {"the File bar", 0, [](TCommandContext&) {}, "File"},
        {"no such bar", 40, [](TCommandContext&) {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        context = TCommandContext{};
        context.doc = doc.get();
        c.set(context);
        EXPECT_EQ(BarBannerAnswer(c.bar), c.banner);
    }
    // While the toolbars are customised the banner is only the category.
    context = TCommandContext{};
    context.doc = doc.get();
    context.selectedPictures = 5;
    ToolbarCustomizing = 1;
    EXPECT_EQ(BarBannerAnswer(20), "Picture");
}

}  // namespace
