// The style commands through the dispatcher: applying a style with and without its formats (direct formatting,
// hyperlinks, note marks, drop caps, font families), redefining a style from the selection (mixed styles, derived
// styles, lists), installing a style-list change, and Enter's next style; each step undone and redone exactly,
// style definitions included.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontQueries.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/Operation.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace stylecommandstest {

using undotest::Snapshot;

namespace {

// Every style's links and both formats, for the undo checks: the shared snapshot names the styles only.
std::string StylesImage(TDoc& doc) {
    std::ostringstream out;
    // Formats are written as raw numbers, undefined values included, so a property that turns from
    // open to set shows even where the text looks the same.
    const TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& s = *styles.GetStyle(i);
        out << s.DisplayName << " base " << s.Base << " next " << s.Next << " char";
        for (int k = 0; k < kCharPropCount; ++k) out << " " << s.CharFormat[k];
        out << " par";
        for (int k = 0; k < kParPropCount; ++k) out << " " << GetParProp(s.ParFormat, k);
        out << "\n";
    }
    return out.str();
}

// Comparing this text covers the document and the style definitions together, so an undo that
// restores only the paragraphs fails.
std::string State(TDoc& doc) {
    return Snapshot(doc) + StylesImage(doc);
}

// Style 0 is "Normal" with size 20 in each test, so the first style a test adds has index 1. Tests
// with a case table call SetUp again for each case.
class StyleCommandsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        AddStyle("Normal", -1, 0).CharFormat[cpSize] = 20;
    }
    // Appended to the document's styles; base and next are indexes (next -2: the style itself).
    TStyle& AddStyle(const std::string& name, int32_t base, int32_t next, int32_t builtInId = bsNoBuiltIn) {
        TStyleList& styles = doc->GetStyles();
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        style->Base = base;
        style->BuiltInId = builtInId;
        // The index is known only once the style is in the list, so a style that follows itself
        // (-2) gets its Next after this.
        const int index = styles.AddStyle(style);
        style->Next = next == -2 ? index : next;
        // Heading 1 gets outline level 0, Heading 2 gets 1 and so on; other styles keep the level
        // they were made with.
        if (builtInId >= bsHeading1 && builtInId <= bsHeading9)
            style->ParFormat.OutlineLevel = static_cast<int8_t>(builtInId - bsHeading1);
        return *style;
    }
    // Only the style's index goes into the paragraph. The style's formats are not applied to the
    // text, so a test that needs them writes them into the notation, as in "<1=32><2=1>Title".
    TPar* AddIn(int16_t style, const std::string& notation, TStory story = stMain) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = style;
        return Add(notation, story, format);
    }
    // The paragraphs' whole text selected, the typing formats taken from it.
    void Select(int32_t first, int32_t last) {
        // The selection runs to the last paragraph's character count, and the caret goes to that
        // paragraph's start. SelectionChanged comes last, as it has to see both.
        doc->Selection->SetSingleRange(first, 0, last, doc->GetPar(last)->GetCharCount());
        SetDocPos(last, 0, doc->CaretPos);
        doc->SelectionChanged();
    }
    // With the selection cleared, a command has just the caret's paragraph to work on.
    void Caret(int32_t par, int32_t chr) {
        doc->Selection->Clear();
        SetDocPos(par, chr, doc->CaretPos);
        doc->SelectionChanged();
    }
    // Runs the code, then checks that undo and redo pass exactly between the states before and after.
    void RunChecked(uint8_t code, const TOperationArgs& args) {
        const std::string before = State(*doc);
        // The count tells later whether the command recorded a step at all.
        const int32_t steps = doc->UndoHistory().Count();
        doc->ExecuteOperation(code, args);
        const std::string after = State(*doc);
        // With no step recorded there is nothing of this command to undo, so the check ends. A
        // test that expects no change compares the content itself.
        if (doc->UndoHistory().Count() == steps) return;
        doc->Undo(true);
        EXPECT_EQ(before, State(*doc)) << "undo";
        // The document is left redone, so the tests can check the command's result after this
        // returns.
        doc->Redo();
        EXPECT_EQ(after, State(*doc)) << "redo";
    }
    // The arguments are addresses of the parameters, which live until the command has run. With
    // withFormats 0 only the paragraphs' style index changes; with 1 the text takes the style's
    // formats too.
    void ApplyStyle(int32_t index, uint8_t withFormats) {
        void* const items[] = {&index, &withFormats};
        RunChecked(eoApplyStyle, MakeOperationArgs(items));
    }
    // With -1 the command finds the style from the selected paragraphs.
    void UpdateStyle(int32_t index) {
        void* const items[] = {&index};
        RunChecked(eoUpdateStyle, MakeOperationArgs(items));
    }
    int32_t ValueOf(int32_t par, int32_t chr, int prop) {
        TPar* p = doc->GetPar(par);
        // The content is normalised before the format of a character is read. Field marks are not
        // counted in chr.
        p->NormalizeContent();
        TCharFormatRec f;
        p->GetFormatOfChar(chr, f);
        return f[prop];
    }
    // All levels get the same indents, so the level a paragraph uses does not matter to the tests.
    // The document's list collection receives the new list.
    TAutoList* NewList(int16_t first, int16_t left) {
        auto* list = new TAutoList;
        for (TListLevel& level : list->Levels) {
            level.ParFormat.FirstIndent = first;
            level.ParFormat.LeftIndent = left;
        }
        doc->AutoLists.Add(list);
        return list;
    }
};

constexpr int32_t kGreen = 0x00FF00;
// Red is in the lowest byte, so this is the 255 that the notation's "<15=255>" writes.
constexpr int32_t kRed = 0x0000FF;

// "Some bold words": the middle word is bold by direct formatting.
TEST_F(StyleCommandsTest, AppliedFormatsKeepDirectFormattingWhereTheStyleLeavesItOpen) {
    struct Case {
        const char* name;
        int32_t styleBold;  // kUndefined: the style says nothing about bold
        int32_t wordBold, otherBold;
    };
    // With bold undefined in the style, the word keeps its 1 and the rest its 0. Where the style
    // says 1 or 0, it wins everywhere, over the direct formatting of the word too.
    const Case cases[] = {
        {"bold left open", kUndefined, 1, 0},
        {"bold on", 1, 1, 1},
        {"bold off", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TStyle& heading = AddStyle("Heading 1", 0, 0, bsHeading1);
        heading.CharFormat[cpSize] = 32;
        heading.CharFormat[cpBold] = c.styleBold;
        // "bold" covers characters 5 to 8; characters 1 and 12 lie in the plain words on either
        // side, and 15 is the paragraph's mark.
        AddIn(0, "Some <2=1>bold<2=0> words{2}");
        Caret(0, 2);  // no selection: the caret's paragraph
        ApplyStyle(1, 1);
        EXPECT_EQ(c.wordBold, ValueOf(0, 6, cpBold));
        EXPECT_EQ(c.otherBold, ValueOf(0, 1, cpBold));
        EXPECT_EQ(c.otherBold, ValueOf(0, 12, cpBold));
        for (int32_t chr : {1, 6, 12, 15}) EXPECT_EQ(32, ValueOf(0, chr, cpSize)) << chr;  // the mark too
        EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex);
        // The level comes from the style: AddStyle gave Heading 1 outline level 0.
        EXPECT_EQ(0, doc->GetPar(0)->Format.OutlineLevel);
        EXPECT_EQ(1, doc->UndoHistory().Count());
        EXPECT_EQ(7, doc->UndoHistory().Last()->NameIndex);
    }
}

// "see link more": the style colours the text green, without underline or raised position.
TEST_F(StyleCommandsTest, HyperlinksKeepColourAndUnderlineAndNoteMarksTheirPosition) {
    struct Case {
        const char* name;
        uint8_t kind, type;
        bool inToc;
        int32_t color, underline, vertPos;  // of the marked text afterwards
    };
    // The marked text starts red, underlined and raised in each case. A hyperlink keeps colour and
    // underline but loses the raised position; a note reference keeps just the position; a
    // hyperlink within a table of contents and a page number keep none of the three.
    const Case cases[] = {
        {"hyperlink", fkField, ftHyperlink, false, kRed, 1, 0},
        {"hyperlink of a table of contents", fkField, ftHyperlink, true, kGreen, 0, 0},
        {"note reference", fkNoteReference, 0, false, kGreen, 0, 1},
        {"another field", fkField, ftPageNumber, false, kGreen, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TStyle& coloured = AddStyle("Coloured", 0, -2);
        coloured.CharFormat[cpColor] = kGreen;
        coloured.CharFormat[cpUnderline] = 0;
        coloured.CharFormat[cpVertPos] = 0;
        const std::string mark = H(NewField(c.kind, c.type));
        const std::string toc = H(NewField(fkField, ftToc));
        // The three formats are set back before the closing mark, so " more" is plain and only the
        // text in the field is special.
        const std::string inner = "[" + mark + "<6=1><15=255><17=1>link<6=0><15=-16777216><17=0>]" + mark;
        // For the table of contents the hyperlink is nested inside the outer field; the visible
        // text and its positions are the same in both forms.
        AddIn(0, c.inToc ? "see [" + toc + inner + "]" + toc + " more{2}" : "see " + inner + " more{2}");
        Select(0, 0);
        ApplyStyle(1, 1);
        // "link" covers characters 4 to 7, so 5 is inside it, while 1 and 10 belong to "see" and
        // "more".
        EXPECT_EQ(c.color, ValueOf(0, 5, cpColor));
        EXPECT_EQ(c.underline, ValueOf(0, 5, cpUnderline));
        EXPECT_EQ(c.vertPos, ValueOf(0, 5, cpVertPos));
        EXPECT_EQ(kGreen, ValueOf(0, 1, cpColor));
        EXPECT_EQ(kGreen, ValueOf(0, 10, cpColor));
    }
}

// A hyperlink begun in the paragraph before is open where the restyled paragraph starts.
TEST_F(StyleCommandsTest, AHyperlinkOpenAtTheParagraphStartKeepsItsColour) {
    AddStyle("Coloured", 0, -2).CharFormat[cpColor] = kGreen;
    const std::string link = H(NewField(fkField, ftHyperlink));
    // The field opens in this paragraph and closes in the next. Paragraph 1 therefore holds no
    // opening mark, and the command must look further back to know that "rest" is link text.
    AddIn(0, "[" + link + "<15=255>first{2}");
    AddIn(0, "<15=255>rest]" + link + "<15=-16777216> plain{2}");
    Select(1, 1);
    ApplyStyle(1, 1);
    EXPECT_EQ(kRed, ValueOf(1, 1, cpColor));
    // "rest" ends at 3, so 6 is in " plain", after the closing mark.
    EXPECT_EQ(kGreen, ValueOf(1, 6, cpColor));
    EXPECT_EQ(kRed, ValueOf(0, 1, cpColor)) << "outside the target";
    EXPECT_EQ(0, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(1, doc->GetPar(1)->Format.StyleIndex);
}

TEST_F(StyleCommandsTest, WithoutFormatsOnlyTheStyleIndexChangesAndAMissingStyleChangesNothing) {
    struct Case {
        int32_t index;
        int16_t wantStyle;
        bool recorded;
    };
    // Index 1 exists; 7 is past the end of the list and -1 is before its start. Neither of those
    // may change a paragraph or record a step.
    for (const Case c : {Case{1, 1, true}, Case{7, 0, false}, Case{-1, 0, false}}) {
        SCOPED_TRACE(c.index);
        SetUp();
        TStyle& big = AddStyle("Big", 0, 0);
        big.CharFormat[cpSize] = 48;
        // The size and this spacing would show at once if the style's formats were applied along
        // with its index.
        big.ParFormat.SpaceAfter = 240;
        TParFormatRec format = DefaultParFormat;
        format.FirstIndent = 100;
        Add("<2=1>Bold{2}", stMain, format);
        AddIn(0, "Second{2}");
        Select(0, 1);
        const std::string content = Text(0) + Text(1);
        ApplyStyle(c.index, 0);
        EXPECT_EQ(content, Text(0) + Text(1));
        for (int32_t p : {0, 1}) {
            TParFormatRec want = doc->GetPar(p)->Format;
            // The index is set back in a copy, which must then equal the paragraph's first format;
            // so the index is the only thing that may differ.
            want.StyleIndex = 0;
            EXPECT_EQ(c.wantStyle, doc->GetPar(p)->Format.StyleIndex) << p;
            EXPECT_TRUE(ParFormatsEqual(p == 0 ? format : DefaultParFormat, want)) << p;
        }
        EXPECT_EQ(c.recorded ? 1 : 0, doc->UndoHistory().Count());
    }
}

// The drop cap's letters keep their size, and their format does not make the rest's look varied.
TEST_F(StyleCommandsTest, ADropCapKeepsItsFormatAndIsLeftOutOfTheComparison) {
    AddStyle("Large", 0, -2).CharFormat[cpSize] = 32;
    const std::string cap = H(NewField(fkDropCap));
    // The cap is not bold while the rest is bold throughout. Were the cap compared as well, bold
    // would count as varying and the rest would keep it; without the cap it is uniform and gives
    // way to the style, which leaves bold open.
    AddIn(0, "[" + cap + "<1=96><2=0>W]" + cap + "<1=20><2=1>ord and more{2}");
    Select(0, 0);
    ApplyStyle(1, 1);
    EXPECT_EQ(96, ValueOf(0, 0, cpSize));
    EXPECT_EQ(0, ValueOf(0, 0, cpBold));
    // "W" is character 0 and the drop cap's marks take no position, so 2 is the "r" of "ord".
    EXPECT_EQ(32, ValueOf(0, 2, cpSize));
    EXPECT_EQ(0, ValueOf(0, 2, cpBold)) << "bold was the same all through the text after the drop cap";
}

// Fonts of one ten are one face group here: the same family in several character sets.
bool SameGroupByTens(int32_t a, int32_t b) {
    // 1011 and 1012 both give 101 and count as one family; 1021 gives 102 and is another.
    return a / 10 == b / 10;
}

TEST_F(StyleCommandsTest, FontsOfOneFamilyDoNotCountAsVaryingFormatting) {
    // Only the grouping is replaced here; the other font services keep the answers they start
    // with. The scope holds through all the cases.
    TFontServices fonts = Answers<TFontServices>();
    fonts.sameFaceGroup = SameGroupByTens;
    TSeamScope<TFontServices> scope(fonts);
    struct Case {
        int32_t second;  // the second word's font; the first's is 1011
        int32_t wantFirst, wantSecond;
    };
    const int32_t normalFont = DefaultCharFormat[cpFont];
    // If the default font were in group 101 itself, a replaced font could not be told from a kept
    // one by its family.
    ASSERT_NE(101, normalFont / 10);
    // 1011 with 1012 is one family, so the fonts do not vary and both words take the normal font.
    // 1011 with 1021 varies, so each word keeps its own. Two equal fonts are uniform as well.
    for (const Case c :
         {Case{1012, normalFont, normalFont}, Case{1021, 1011, 1021}, Case{1011, normalFont, normalFont}}) {
        SCOPED_TRACE(c.second);
        SetUp();
        AddStyle("Plain", 0, -2);
        AddIn(0, "<0=1011>one <0=" + std::to_string(c.second) + ">two{2}");
        Select(0, 0);
        ApplyStyle(1, 1);
        EXPECT_EQ(c.wantFirst, ValueOf(0, 1, cpFont));
        EXPECT_EQ(c.wantSecond, ValueOf(0, 5, cpFont));
    }
}

TEST_F(StyleCommandsTest, UpdatingFromParagraphsOfTwoStylesIsRefusedWithTheMessage) {
    // Static, because a lambda without captures can still reach it; it outlives the test, so it is
    // emptied before use.
    static std::vector<std::string> shown;
    shown.clear();
    TSeamScope<TAskUserServices> ask({[](const std::string& text, TMsgKind, uint16_t) {
        shown.push_back(text);
        return int(mrOK);
    }});
    AddStyle("Quote", 0, -2).CharFormat[cpItalic] = 1;
    // This size differs from Normal's 20, so an update that was not refused would change the style
    // and show in the state.
    AddIn(0, "<1=28>Body{2}");
    AddIn(1, "Cited{2}");
    Select(0, 1);
    const std::string before = State(*doc);
    UpdateStyle(-1);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("The \"update style\" operation can only be applied to a selection of paragraphs of the same style.",
              shown[0]);
    EXPECT_EQ(before, State(*doc));
    EXPECT_EQ(0, doc->UndoHistory().Count());
}

// Normal becomes 14-point: the styles based on it follow unless they set a size of their own.
TEST_F(StyleCommandsTest, UpdatingNormalRestylesTheParagraphsOfTheStylesBasedOnIt) {
    TStyle& heading = AddStyle("Heading 1", 0, 0, bsHeading1);
    heading.CharFormat[cpSize] = 32;
    heading.CharFormat[cpBold] = 1;
    AddStyle("Quote", 0, -2).CharFormat[cpItalic] = 1;
    // Index 2 is Quote, since Normal is 0 and the heading 1. Indented thus reaches Normal only
    // through Quote, and a change of Normal has to travel two steps.
    AddStyle("Indented", 2, -2).ParFormat.LeftIndent = 720;  // based on Quote
    // The size is direct formatting here: Normal still says 20, and the update takes 28 from this
    // paragraph into the style.
    AddIn(0, "<1=28>Body{2}");
    AddIn(1, "<1=32><2=1>Title{2}");
    AddIn(2, "<1=20><3=1>Cited{2}");
    AddIn(3, "<1=20><3=1>Deeper{2}");
    AddIn(0, "<1=20>Other{2}");
    Select(0, 0);
    UpdateStyle(-1);
    EXPECT_EQ(28, doc->GetStyles().GetStyle(0)->CharFormat[cpSize]);
    EXPECT_EQ(28, ValueOf(2, 1, cpSize));
    EXPECT_EQ(28, ValueOf(3, 1, cpSize)) << "based on Normal through Quote";
    // This paragraph is not selected; it follows because it has the style that was redefined.
    EXPECT_EQ(28, ValueOf(4, 1, cpSize));
    EXPECT_EQ(32, ValueOf(1, 1, cpSize)) << "the heading sets its own size";
    EXPECT_EQ(1, ValueOf(2, 1, cpItalic));
    ASSERT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ(27, doc->UndoHistory().Last()->NameIndex);

    // Unchanged now: a second update records nothing.
    Select(0, 0);
    // Normal already holds 28, so there is no difference left to store and the count stays at 1.
    UpdateStyle(-1);
    EXPECT_EQ(1, doc->UndoHistory().Count());
}

// Updating a style from plain paragraphs must not give it an explicit "no list", which would take their lists
// from the other paragraphs of the style.
TEST_F(StyleCommandsTest, UpdatingFromParagraphsWithoutAListLeavesOtherParagraphsTheirLists) {
    TAutoList* list = NewList(-360, 720);
    AddStyle("Quote", 0, -2).CharFormat[cpItalic] = 1;
    AddIn(1, "<1=28><3=1>Cited{2}");
    // The list is set on the paragraph directly; the style itself names none.
    TParFormatRec listed = DefaultParFormat;
    listed.StyleIndex = 1;
    listed.AutoList = static_cast<int32_t>(list->Handle());
    Add("<3=1>Item{2}", stMain, listed);
    Select(0, 0);
    UpdateStyle(-1);
    EXPECT_EQ(28, doc->GetStyles().GetStyle(1)->CharFormat[cpSize]);
    // The new size reaches this paragraph while its list stays, so the restyling ran and left the
    // list alone.
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), doc->GetPar(1)->Format.AutoList);
    EXPECT_EQ(28, ValueOf(1, 1, cpSize));
}

// A style with a list, its paragraph indented differently from the list's level: the level takes the indents,
// in place unless paragraphs of another style use the list directly.
TEST_F(StyleCommandsTest, UpdatingAListStyleFitsItsListWithoutMovingOtherStylesParagraphs) {
    struct Case {
        const char* name;
        int16_t left;     // the style paragraph's left indent; the list's level says 720
        bool otherUser;   // a Normal paragraph uses the list
        bool newList;     // the style ends with a copy of the list
        int16_t styleListLeft;  // the left indent of the style's list afterwards
    };
    // With a left indent of 1080 and no other user, level 0 of the list itself goes from 720 to
    // 1080. With a Normal paragraph on the same list, the style gets a copy that holds 1080 and
    // the old list keeps 720. A shared list is copied even when the indents already agree.
    const Case cases[] = {
        {"changed indents, list of its own", 1080, false, false, 1080},
        {"changed indents, shared list", 1080, true, true, 1080},
        {"same indents, shared list", 720, true, true, 720},
        {"same indents, list of its own", 720, false, false, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TAutoList* list = NewList(-360, 720);
        const int32_t handle = static_cast<int32_t>(list->Handle());
        TStyle& style = AddStyle("Listed", 0, -2);
        style.ParFormat.AutoList = handle;
        style.ParFormat.ListLevel = 0;
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = 1;
        format.AutoList = handle;
        format.FirstIndent = -360;
        format.LeftIndent = c.left;
        Add("Item{2}", stMain, format);
        // The second paragraph uses the list directly under another style, with the indent the
        // level had from the start.
        if (c.otherUser) {
            format.StyleIndex = 0;
            format.LeftIndent = 720;
            Add("Plain item{2}", stMain, format);
        }
        Select(0, 0);
        UpdateStyle(-1);
        const TStyle& after = *doc->GetStyles().GetStyle(1);
        // The style stores its list as a handle, which is turned back into the object to see
        // whether it is still the same one.
        const auto* styleList = ObjectOf<TAutoList>(static_cast<THandle>(after.ParFormat.AutoList));
        ASSERT_NE(nullptr, styleList);
        EXPECT_EQ(c.newList, styleList != list);
        EXPECT_EQ(c.newList ? 2 : 1, doc->AutoLists.Count());
        EXPECT_EQ(c.styleListLeft, styleList->Levels[0].ParFormat.LeftIndent);
        // Whether the list was kept or copied, the style and its paragraph must name the same one.
        EXPECT_EQ(after.ParFormat.AutoList, doc->GetPar(0)->Format.AutoList);
        if (c.otherUser) {
            // The other style's paragraph stays on the old list, whose level and indent are
            // unchanged.
            EXPECT_EQ(handle, doc->GetPar(1)->Format.AutoList);
            EXPECT_EQ(720, list->Levels[0].ParFormat.LeftIndent);
            EXPECT_EQ(720, doc->GetPar(1)->Format.LeftIndent);
        }
    }
}

TEST_F(StyleCommandsTest, StyleListChangesInstallDefinitionsStylesAndTheStyleToApply) {
    struct Case {
        bool newStyles;
        uint8_t nameIndex;
    };
    // The step's name differs: 8 when a style list comes with the change, otherwise 7, the same as
    // for applying a style.
    for (const Case c : {Case{true, 8}, Case{false, 7}}) {
        SCOPED_TRACE(c.newStyles);
        SetUp();
        AddStyle("Quote", 0, -2).CharFormat[cpItalic] = 1;
        TAutoList* list = NewList(-360, 720);
        TParFormatRec listed = DefaultParFormat;
        listed.AutoList = static_cast<int32_t>(list->Handle());
        Add("Item{2}", stMain, listed);
        AddIn(0, "Text{2}");
        auto* info = new TFormatStyleListInfo;
        info->NewListDefs = new TList;
        auto* definition = new TAutoList;
        // The changed definition starts as a copy of the document's list. Its new indent must then
        // arrive in the list object the document already has, which is read again after the
        // command.
        definition->Assign(*list);
        definition->Levels[0].ParFormat.LeftIndent = 1440;
        info->NewListDefs->Add(definition);
        if (c.newStyles) {
            info->NewStyles = new TStyleList(doc.get());
            // The new style list starts as a copy of the document's, so that only the style named
            // in ChangedStyles differs.
            info->NewStyles->AssignStyles(doc->GetStyles());
            info->NewStyles->GetStyle(1)->CharFormat[cpBold] = 1;
            info->ChangedStyles.AddInt(1);
        }
        info->StyleToApply = 1;
        // Only paragraph 1 is selected: it takes the style to apply, while paragraph 0 must change
        // through its list alone.
        Select(1, 1);
        void* const items[] = {info};
        RunChecked(eoChangeStyleList, MakeOperationArgs(items));
        ASSERT_EQ(1, doc->UndoHistory().Count());
        EXPECT_EQ(c.nameIndex, doc->UndoHistory().Last()->NameIndex);
        EXPECT_EQ(1440, list->Levels[0].ParFormat.LeftIndent);
        EXPECT_EQ(1440, doc->GetPar(0)->Format.LeftIndent) << "the list's paragraph follows its definition";
        EXPECT_EQ(1, doc->GetPar(1)->Format.StyleIndex);
        EXPECT_EQ(1, ValueOf(1, 1, cpItalic));
        EXPECT_EQ(c.newStyles ? 1 : 0, ValueOf(1, 1, cpBold));
        EXPECT_EQ(0, doc->GetPar(0)->Format.StyleIndex);
    }
}

// The style dialog's "new from selection": the installed list's style takes the selection's formats, then the
// selection takes the style.
TEST_F(StyleCommandsTest, AStyleListChangeCanRedefineItsStyleFromTheSelection) {
    AddStyle("Fresh", 0, -2);
    AddIn(0, "<1=28><3=1>Body{2}");
    AddIn(0, "Other{2}");
    auto* info = new TFormatStyleListInfo;
    info->NewStyles = new TStyleList(doc.get());
    // The copy is left as it is; the difference comes from the selection during the command.
    info->NewStyles->AssignStyles(doc->GetStyles());
    // The same index names the style that is redefined and the one the selection then takes.
    info->StyleToApply = 1;
    info->UpdateFromSelection = 1;
    Select(0, 0);
    void* const items[] = {info};
    RunChecked(eoChangeStyleList, MakeOperationArgs(items));
    const TStyle& fresh = *doc->GetStyles().GetStyle(1);
    EXPECT_EQ(28, fresh.CharFormat[cpSize]);
    EXPECT_EQ(1, fresh.CharFormat[cpItalic]);
    EXPECT_EQ(kUndefined, fresh.CharFormat[cpBold]) << "what equals the base stays open";
    EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex);
    // The second paragraph was not selected, so it keeps both style 0 and its text.
    EXPECT_EQ(0, doc->GetPar(1)->Format.StyleIndex);
    EXPECT_EQ("Other{2}", Text(1));
}

TEST_F(StyleCommandsTest, EnterAtTheEndOfAHeadingGivesTheNewParagraphTheNextStyle) {
    struct Case {
        const char* name;
        int32_t next;  // -2: the heading itself
        int16_t wantStyle;
        int32_t wantBold;
    };
    for (const Case& c : {Case{"next style Normal", 0, 0, 0}, Case{"next style itself", -2, 1, 1}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        // With -2 the heading follows itself, so the new paragraph is a heading again; with 0 it
        // turns into Normal.
        TStyle& heading = AddStyle("Heading 1", 0, c.next, bsHeading1);
        heading.CharFormat[cpBold] = 1;
        heading.CharFormat[cpSize] = 32;
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = 1;
        format.OutlineLevel = 0;
        // Set on the paragraph so that the test can see it dropped when the next style is Normal.
        format.KeepWithNext = 1;
        Add("<1=32><2=1>Title{2}", stMain, format);
        // After the five letters of "Title" and before the mark; the rule concerns Enter at the
        // end of the paragraph.
        Caret(0, 5);
        TMemory text;
        // Enter reaches the command as typed text that holds a single carriage return.
        text.AppendString("\r");
        int32_t flags = 0;
        void* const items[] = {&text, &flags};
        RunChecked(eoTypeText, MakeOperationArgs(items));
        ASSERT_EQ(2, doc->GetParCount());
        EXPECT_EQ(c.wantStyle, doc->GetPar(1)->Format.StyleIndex);
        // The new paragraph has only its mark, so character 0 is the mark's own format.
        EXPECT_EQ(c.wantBold, ValueOf(1, 0, cpBold));
        if (c.wantStyle == 0) {
            EXPECT_EQ(9, doc->GetPar(1)->Format.OutlineLevel);
            EXPECT_EQ(0, doc->GetPar(1)->Format.KeepWithNext);
            // Normal's size from SetUp, not the heading's 32, which the text before the caret has.
            EXPECT_EQ(20, ValueOf(1, 0, cpSize));
        }
        EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex);
        EXPECT_EQ(1, doc->CaretPos.ParIndex) << "the caret stands in the new paragraph";
        EXPECT_EQ(0, doc->CaretPos.CharIndex);
    }
}

}  // namespace

}  // namespace stylecommandstest
