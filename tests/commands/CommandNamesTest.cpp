// Names with hot keys and categories, rich tooltips and their help topics, parameter texts.
#include "CommandTestSupport.h"
#include "foundation/strings/StringList.h"

using cmdtest::CommandFixture;

class CommandNamesTest : public CommandFixture {};

TEST_F(CommandNamesTest, NamesWithHotKeyAndCategory) {
    struct Case {
        int32_t id;
        bool hotKey, category;
        const char* expected;
    };
    // The hot key comes before the category, each in its own parentheses, and a part that is
    // missing leaves no empty brackets: 7410 asks for a key and gets the bare name.
    const Case cases[] = {
        {180, true, true, "Save document (Ctrl+S) (Category: File)"},
        {180, true, false, "Save document (Ctrl+S)"},
        {180, false, true, "Save document (Category: File)"},
        {4601, false, true, "Modify Table of Contents (Category: Table of Contents)"},
        {12310, false, true, "Shrink page count (Category: File)"},  // categories group by use
        {3025, true, true, "Insert Em Space (Category: Insert)"},
        {7410, true, false, "Close header/footer"},  // 7200's key is none
        {291, true, false, "Close Print Preview (Ctrl+F2)"},
        {212100, true, false, "Font (Ctrl+Shift+F)"},
        {5301, true, true, "New index entry (Shift+Alt+X) (Category: Insert)"},
    };
    // The last argument stays false here; passing true makes an unknown identifier give an empty
    // text instead of "Unknown command".
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CommandManager().GetCommandHint(c.id, c.hotKey, c.category, false)) << c.id;
}

TEST_F(CommandNamesTest, HelpTopicsComeFromTheDigitsAfterANumberSign) {
    struct Case {
        const char* body;
        int32_t topic;
        const char* rest;
    };
    // "Opens it.#1234" splits into topic 1234 and "Opens it.". Digits without a sign ("Zoom 100")
    // and a sign without digits ("Ends #") both give topic 0 and leave the body whole.
    const Case cases[] = {
        {"Opens it.#1234", 1234, "Opens it."}, {"Zoom 100", 0, "Zoom 100"}, {"#77", 77, ""},
        {"Plain.", 0, "Plain."},               {"", 0, ""},                 {"Ends #", 0, "Ends #"},
    };
    for (const Case& c : cases) {
        // ExtractHelpTopic cuts the topic off its argument in place, so it needs a copy that can
        // be changed.
        std::string body = c.body;
        EXPECT_EQ(c.topic, ExtractHelpTopic(body)) << c.body;
        EXPECT_EQ(c.rest, body) << c.body;
    }
}

TEST_F(CommandNamesTest, TooltipOfSave) {
    context.needsSaving = true;
    // Starts at a value that is no topic, so 204000 below can only have been written by the call.
    int32_t topic = -1;
    std::string tip = CommandManager().GetCommandTooltip(180, topic);
    EXPECT_EQ(204000, topic);
    // Name and hot key come first, then the body, then the F1 line, with ^p^p between the
    // paragraphs. The "#" and the topic number do not appear, as they went into the out parameter.
    EXPECT_EQ("^bSave document^d     ^b^CCtrl+S^d^p^pSaves the active document to its file.^p^pFor newly created "
              "documents, displays a dialog for you to choose a document filename and location on a disk."
              "^p^pPress ^bF1^d for more details.",
              tip);
    context.needsSaving = false;
    // An unchanged document that already has a file makes Save unavailable. The reason sentence
    // then stands between the body and the F1 line, which the search string checks by running on
    // into "Press".
    context.hasFile = true;
    tip = CommandManager().GetCommandTooltip(180, topic);
    EXPECT_NE(std::string::npos, tip.find("^p^pThis command is currently unavailable because the active document "
                                          "doesn't require saving.^p^pPress"));
    // Save is still disabled here, but during customisation no reason is stored, so the tooltip
    // must leave the sentence out.
    ToolbarCustomizing = 1;
    tip = CommandManager().GetCommandTooltip(180, topic);
    EXPECT_EQ(std::string::npos, tip.find("currently unavailable"));
}

TEST_F(CommandNamesTest, TheDerodiZoriSaveTooltipNamesItEverywhere) {
    context.isDerodiZori = true;
    context.needsSaving = true;
    int32_t topic = 0;
    // With and without a safeguard interval, the text must use the same name.
    for (int minutes : {0, 5}) {
        context.safeguardMinutes = minutes;
        std::string tip = CommandManager().GetCommandTooltip(220, topic);
        EXPECT_NE(std::string::npos, tip.find("The Derodi Zori is automatically saved")) << minutes;
        EXPECT_EQ(std::string::npos, tip.find("Ravizo")) << minutes;
    }
}

TEST_F(CommandNamesTest, StateSentencesOfEnabledCommands) {
    int32_t topic = 0;
    // kUndefined stands for a mixed value: part of the selection is bold and part is not.
    context.charFormat[cpBold] = kUndefined;
    context.hasSelection = true;
    std::string tip = CommandManager().GetCommandTooltip(12120, topic);
    EXPECT_NE(std::string::npos, tip.find("^p^pWould be applied to the current selection."));
    EXPECT_NE(std::string::npos, tip.find("^p^pThe selected text contains both bold and non-bold fragments."));
    // While the brush is active, the sentences describe brushCharFormat and not the selection.
    // There kUndefined means that the brush leaves bold alone, so the same value reads "excluded"
    // instead of "both bold and non-bold".
    context.mouseTool = mtFormatBrush;
    context.brushCharFormat[cpBold] = kUndefined;
    tip = CommandManager().GetCommandTooltip(12120, topic);
    EXPECT_NE(std::string::npos, tip.find("Since the Format Brush mode is on"));
    EXPECT_NE(std::string::npos, tip.find("currently excluded from the Format Brush"));
    // The decimal separator of the locale stands for "%" in the font-size body.
    tip = CommandManager().GetCommandTooltip(212200, topic);
    // The stored body contains "8%5"; finding it in the finished tooltip would mean that the
    // placeholder was never replaced.
    EXPECT_EQ(std::string::npos, tip.find("8%5"));
}

TEST_F(CommandNamesTest, ParameterTexts) {
    // Sizes are held in half points, so 21 reads as 10.5 pt. The font uses only the text member,
    // the others only the number.
    TVarCommandParam font{"Arial", 0}, size{"", 21}, autoColour{"", static_cast<int32_t>(0xFF000000u)};
    EXPECT_EQ("Font (Arial)", CommandManager().FormatCommandParam(0, font));
    EXPECT_EQ("Font size (10.5 pt)", CommandManager().FormatCommandParam(1, size));
    EXPECT_EQ("Font color (Auto)", CommandManager().FormatCommandParam(2, autoColour));
    // The same value that reads "Auto" as a font colour means no colour for a highlight. The word
    // "(None)" brings its own parentheses, hence the doubled ones.
    EXPECT_EQ("Highlight color ((None))", CommandManager().FormatCommandParam(3, autoColour));
}

TEST_F(CommandNamesTest, SmallLookups) {
    struct Case {
        int32_t id;
        int32_t kind;
    };
    // 12120 is the bold command and still gives 27, the same as 12169, so a result of 27 does not
    // prove that the identifier is an underline command.
    const Case kinds[] = {{12160, 1}, {12163, 4}, {12164, 7}, {12167, 39}, {12168, 43}, {12169, 27}, {12120, 27}};
    for (const Case& c : kinds) EXPECT_EQ(c.kind, UnderlineKindOfCommand(c.id)) << c.id;
    // 3381 gets a wording of its own, while 3420 and 3360 give menu captions in which & marks the
    // access key.
    EXPECT_EQ("Paste As New Rows", CommandManager().GetTableItemCaption(3381));
    EXPECT_EQ("C&ut", CommandManager().GetTableItemCaption(3420));
    EXPECT_EQ("&Paste", CommandManager().GetTableItemCaption(3360));
    EXPECT_EQ(44, kFormatBrushCommandCount);
    EXPECT_EQ(702, FormatBrushCommandIds[0]);
    // With 44 entries the last valid index is 43.
    EXPECT_EQ(212500, FormatBrushCommandIds[43]);
    // Neighbouring hundreds differ: 209050 belongs to the brush commands, 209150 does not.
    EXPECT_TRUE(IsFormatBrushCommand(209050));
    EXPECT_FALSE(IsFormatBrushCommand(209150));
}

TEST_F(CommandNamesTest, CategoryCommandsAreListedOnceEach) {
    TStringList list;
    // Each bit selects one category by its index, so bits 2 and 3 make a mask of 12.
    CommandManager().ListCategoryCommands(list, (1u << 2) | (1u << 3));  // Font and Paragraph share 3510, 3511
    // Both categories hold 42 commands; the two shared ones are listed once, which leaves 82.
    EXPECT_EQ(42 + 42 - 2, list.Count());
    EXPECT_EQ("Font", list[0]);
    // The object slot carries the command identifier itself, cast to a pointer. It must be cast
    // back and never dereferenced.
    EXPECT_EQ(212100, static_cast<int32_t>(reinterpret_cast<intptr_t>(list.GetObject(0))));
}
