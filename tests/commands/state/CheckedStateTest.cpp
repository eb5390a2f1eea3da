// Checked states from contexts: switches, choices and the mixed state of selections.
#include <functional>

#include "commands/CommandTestSupport.h"

using cmdtest::CommandFixture;

// Asks for the checked state of commands under made-up contexts and compares it with 0 (off), 1
// (on) or 2 (mixed). The test builds a base from a document and plain formats, copies it to the
// fixture's context, lets the case change a few fields there and then queries by command number.
// No command is executed.
class CheckedStateTest : public CommandFixture {
protected:
    // Every property gets 0 because kUndefined in one of them reads as mixed: with cpBold at
    // kUndefined command 12120 answers 2, with 0 it answers 0.
    static TCharFormatRec PlainChars() {
        TCharFormatRec f;
        for (int i = 0; i < kCharPropCount; ++i) f[i] = 0;
        return f;
    }
    // These values are themselves the checked case of 9180: multiple 1 with spacing 240 answers 1,
    // while 240 with multiple 0 answers 0. The single spacing case sets nothing and depends on
    // them.
    static TParFormatRec PlainPar() {
        TParFormatRec f{};
        f.LineSpacingMultiple = 1;
        f.LineSpacing = 240;
        return f;
    }
};

TEST_F(CheckedStateTest, StatesByContext) {
    struct Case {
        const char* what;
        int32_t id;
        // Runs on the filled context, so it names only the fields that differ; an empty body
        // queries the base as it is.
        std::function<void(TCommandContext&)> set;
        uint8_t expected;
    };
    // Some pairs put one value to two commands, so that only the matching one is checked:
    // underline kind 43 gives 1 for 12168 and 0 for 12166.
    const Case cases[] = {
        {"bold and plain selected", 12120, [](TCommandContext& c) { c.charFormat[cpBold] = kUndefined; }, 2},
        {"bold", 12120, [](TCommandContext& c) { c.charFormat[cpBold] = 1; }, 1},
        {"plain", 12120, [](TCommandContext&) {}, 0},
        {"bold with shapes selected", 12120,
         [](TCommandContext& c) { c.charFormat[cpBold] = 1; c.shapesSelected = true; }, 2},
        {"bold under the brush reads the brush", 12120,
         [](TCommandContext& c) { c.mouseTool = mtFormatBrush; c.charFormat[cpBold] = 1; c.brushCharFormat[cpBold] = 0; },
         0},
        {"single spacing", 9180, [](TCommandContext&) {}, 1},
        {"240 under another rule", 9180, [](TCommandContext& c) { c.parFormat.LineSpacingMultiple = 0; }, 0},
        {"spacing undefined", 9180, [](TCommandContext& c) { SetParPropUndefined(c.parFormat, 2); }, 2},
        {"double spacing", 9220, [](TCommandContext& c) { c.parFormat.LineSpacing = 480; }, 1},
        {"double wave underline, kind 43", 12168, [](TCommandContext& c) { c.charFormat[cpUnderline] = 43; }, 1},
        {"wave underline, kind 43", 12166, [](TCommandContext& c) { c.charFormat[cpUnderline] = 43; }, 0},
        {"underline, kind 1", 12160, [](TCommandContext& c) { c.charFormat[cpUnderline] = 1; }, 1},
        {"superscript", 12180, [](TCommandContext& c) { c.charFormat[cpVertPos] = 1; }, 1},
        {"subscript of a superscript", 12200, [](TCommandContext& c) { c.charFormat[cpVertPos] = 1; }, 0},
        {"centred", 9081, [](TCommandContext& c) { c.parFormat.Alignment = 1; }, 1},
        {"alignment mixed", 9083, [](TCommandContext& c) { SetParPropUndefined(c.parFormat, 5); }, 2},
        {"zoom 100 in page width", 6174, [](TCommandContext& c) { c.zoomMode = 1; }, 0},
        {"zoom 100", 6174, [](TCommandContext&) {}, 1},
        {"page width", 6170, [](TCommandContext& c) { c.zoomMode = 1; }, 1},
        {"the brush tool", 702, [](TCommandContext& c) { c.mouseTool = mtFormatBrush; }, 1},
        {"draft view", 8100, [](TCommandContext& c) { c.viewMode = 1; }, 1},
        {"print layout in draft", 8101, [](TCommandContext& c) { c.viewMode = 1; }, 0},
        {"print preview", 290, [](TCommandContext& c) { c.preview = true; }, 1},
        {"print preview without a document", 290, [](TCommandContext& c) { c.doc = nullptr; c.preview = true; }, 0},
        {"browse object table", 4242, [](TCommandContext& c) { c.browseObject = 12; }, 1},
        {"wraps differ", 15082, [](TCommandContext& c) { c.wrapCommand = -1; }, 2},
        {"an unnamed identifier", 4000, [](TCommandContext&) {}, 0},
    };
    for (const Case& c : cases) {
        // A new base for each case keeps one case's change, such as a null doc, out of the next.
        TCommandContext base;
        base.doc = doc.get();
        base.charFormat = PlainChars();
        base.parFormat = PlainPar();
        base.brushCharFormat = PlainChars();
        base.brushParFormat = PlainPar();
        context = base;
        c.set(context);
        EXPECT_EQ(c.expected, CommandManager().IsCommandChecked(c.id)) << c.what;
    }
}
