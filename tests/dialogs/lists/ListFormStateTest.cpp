// The list dialog's working state: each kind keeps its own copy, the edited list is never touched, the number
// style and level text keep the placeholder and the number format consistent, and an outline level switched
// to bullets and back is what it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/lists/ListFormState.h"
#include "dialogs/lists/ListGallery.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "foundation/OptionsScope.h"

namespace listformstatetest {

namespace {

// Checks TListFormState, the model behind the list dialog, without opening a window. A test builds
// the state from a list or from none, selects a kind and a level, edits through the state's
// methods, and reads the outcome from CurrentLevel or TakeResult. Default lists come from a
// gallery shared between tests, so the fixture replaces its store with NoStoredGallery and frees
// the gallery around each test.
std::string NoStoredGallery() {
    return {};
}

// The members are built before SetUp and destroyed after TearDown, so both calls to
// FreeListGallery run while the store is replaced. The document is declared last and is therefore
// destroyed first, while the options scope and the store replacement still hold.
class ListFormStateTest : public testing::Test {
protected:
    void SetUp() override { FreeListGallery(); }
    void TearDown() override { FreeListGallery(); }

    TOptionsScope options_;
    TSeamScope<TListGalleryStoreServices> store_{{NoStoredGallery}};
    TDoc doc_{true};
};

TEST_F(ListFormStateTest, EveryKindHasItsOwnCopyAndTheEditedListStaysAsItWas) {
    TAutoList list;
    list.Simple = 1;
    list.Levels[0].NumberFormat = nfLowerLetter;
    // The placeholder of level 0 is the character 0, so the length must be given; without it the
    // string would end before the placeholder and come out empty.
    list.Levels[0].LevelText = std::wstring(L"\0]", 2);
    TListFormState state(doc_, &list, false, 0);
    ASSERT_EQ(gkNumbered, state.Kind());
    // The state works on a copy, so edits made through it cannot reach the caller's list.
    ASSERT_NE(state.Current(), &list);
    state.SetNumberFormat(nfUpperRoman);
    state.SelectKind(gkOutline);
    EXPECT_TRUE(SameAutoLists(*state.Current(), *DefaultGalleryList(gkOutline), 0));
    // This selection is made in the outline copy. It must not leak into the result taken further
    // down, where the simple numbered list reports level 0.
    state.SelectLevel(4);
    state.SetNumberFormat(nfNone);
    state.SelectKind(gkNumbered);
    EXPECT_EQ(nfUpperRoman, state.CurrentLevel().NumberFormat) << "the numbered copy kept its edit";
    state.SelectKind(gkOutline);
    EXPECT_EQ(nfNone, state.CurrentLevel().NumberFormat) << "and the outline copy its own";
    EXPECT_EQ(nfLowerLetter, list.Levels[0].NumberFormat);

    state.SelectKind(gkNumbered);
    int32_t level = -1;
    // The result is handed over as an owning pointer, and the level is returned through the
    // reference.
    const std::unique_ptr<TAutoList> result = state.TakeResult(level);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(0, level) << "a simple list's level";
    EXPECT_EQ(nfUpperRoman, result->Levels[0].NumberFormat);
}

TEST_F(ListFormStateTest, NoListOrAMixOpensWithoutAKindUntilOneIsChosen) {
    // Both passes give no list; the flag alone separates a mixed selection from one without a
    // list. In either case there is no current list, so CurrentLevel has nothing to refer to until
    // a kind is selected.
    for (const bool mixed : {false, true}) {
        TListFormState state(doc_, nullptr, mixed, 3);
        EXPECT_EQ(kNoKind, state.Kind());
        EXPECT_EQ(mixed, state.Mixed());
        EXPECT_EQ(nullptr, state.Current());
        EXPECT_FALSE(state.StartEnabled());
        int32_t level = 7;
        EXPECT_EQ(nullptr, state.TakeResult(level));
        // Choosing a kind ends the mixed state and starts from that kind's default gallery list.
        state.SelectKind(gkBulleted);
        EXPECT_FALSE(state.Mixed());
        EXPECT_TRUE(SameAutoLists(*state.Current(), *DefaultGalleryList(gkBulleted), 0));
    }
}

// The number style against the pattern: where the placeholder goes, when the start moves to 1.
TEST_F(ListFormStateTest, ANumberStylePutsThePlaceholderWhereTheNumberBelongs) {
    const std::wstring p(1, L'\0');
    struct TCase {
        const char* name;
        std::wstring pattern;
        int32_t format, start;
        std::wstring expected;
        int32_t expectedStart;
        bool startEnabled;
    };
    // The placeholder goes before a lone full stop, between a bare pair of parentheses, and
    // otherwise at the end, so "a)" gets it after the parenthesis. One already present is not
    // added twice. A start of 0 is raised to 1 for upper roman, while decimal keeps it.
    const TCase cases[] = {
        {"a lone full stop", L".", nfDecimal, 1, p + L".", 1, true},
        {"a pair of parentheses", L"()", nfDecimal, 1, L"(" + p + L")", 1, true},
        {"a letter and a parenthesis", L"a)", nfDecimal, 1, L"a)" + p, 1, true},
        {"empty", L"", nfLowerLetter, 1, p, 1, true},
        {"already there", p + L"-", nfDecimal, 1, p + L"-", 1, true},
        {"upper roman from 0", p + L".", nfUpperRoman, 0, p + L".", 1, true},
        {"decimal from 0", p + L".", nfDecimal, 0, p + L".", 0, true},
        {"none takes the placeholder out", L"(" + p + L")", nfNone, 1, L"()", 1, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAutoList list;
        list.Simple = 1;
        // Each row starts from a format that none of the rows sets, so each call is a real change
        // of format.
        list.Levels[0].NumberFormat = nfLowerRoman;
        list.Levels[0].StartNumber = c.start;
        list.Levels[0].LevelText = c.pattern;
        TListFormState state(doc_, &list, false, 0);
        state.SetNumberFormat(c.format);
        EXPECT_EQ(c.expected, state.CurrentLevel().LevelText);
        EXPECT_EQ(c.expectedStart, state.CurrentLevel().StartNumber);
        EXPECT_EQ(c.startEnabled, state.StartEnabled());
    }
}

TEST_F(ListFormStateTest, TheLevelTextAndLevelNumbersKeepTheFormatInStep) {
    TListFormState state(doc_, nullptr, false, 2);
    state.SelectKind(gkOutline);
    ASSERT_EQ(2, state.Level());
    // A level's placeholder is the character whose value is its zero-based index, so the level
    // selected here, index 2, is written as the character 2.
    const std::wstring own(1, L'\2');
    state.SetLevelText(L"(" + own + L")");
    EXPECT_NE(nfNone, state.CurrentLevel().NumberFormat);
    // Text without the level's own placeholder turns the number format to none, and that in turn
    // disables the start number.
    state.SetLevelText(L"(.)");
    EXPECT_EQ(nfNone, state.CurrentLevel().NumberFormat) << "the level's own number went";
    EXPECT_FALSE(state.StartEnabled());
    // Level 1's number goes in at the caret; then the level's own number comes back and makes it decimal.
    const std::wstring first(1, L'\0');
    // The arguments are the level whose number goes in and the caret; the return value is the
    // caret after it. Inserting level 0 at 1 turns "(.)" into an opening parenthesis, the
    // placeholder and ".)", with the caret at 2. Another level's number does not bring the format
    // back.
    EXPECT_EQ(2u, state.InsertLevelNumber(0, 1));
    EXPECT_EQ(L"(" + first + L".)", state.CurrentLevel().LevelText);
    EXPECT_EQ(nfNone, state.CurrentLevel().NumberFormat);
    // Caret 3 lies just after the full stop. This is the level's own number, so the format changes
    // from none to decimal.
    EXPECT_EQ(4u, state.InsertLevelNumber(2, 3));
    EXPECT_EQ(L"(" + first + L"." + own + L")", state.CurrentLevel().LevelText);
    EXPECT_EQ(nfDecimal, state.CurrentLevel().NumberFormat);
    EXPECT_TRUE(state.StartEnabled());
    // A number already there moves to the caret.
    EXPECT_EQ(1u, state.InsertLevelNumber(0, 0));
    EXPECT_EQ(first + L"(." + own + L")", state.CurrentLevel().LevelText);
}

TEST_F(ListFormStateTest, AnOutlineLevelSwitchedToBulletsAndBackIsWhatItWas) {
    TListFormState state(doc_, nullptr, false, 0);
    state.SelectKind(gkOutline);
    state.SelectLevel(3);
    state.SetNumberFormat(nfUpperLetter);
    // CurrentLevel gives access to the working copy itself, so these values are written straight
    // into the state.
    state.CurrentLevel().StartNumber = 7;
    state.CurrentLevel().ParFormat.LeftIndent = 1234;
    // This has to be a copy: a reference would follow the switch to bullets and leave nothing to
    // compare with.
    const TListLevel before = state.CurrentLevel();
    state.SetLevelBulleted(true);
    EXPECT_TRUE(state.Current()->IsBulletLevel(3));
    EXPECT_EQ(1u, state.CurrentLevel().LevelText.size()) << "the built-in bullets' level";
    // Switching back must restore the edited level, with its start of 7 and indent of 1234, and
    // not a default level of the gallery.
    state.SetLevelBulleted(false);
    const TListLevel& after = state.CurrentLevel();
    EXPECT_EQ(before.NumberFormat, after.NumberFormat);
    EXPECT_EQ(before.StartNumber, after.StartNumber);
    EXPECT_EQ(before.LevelText, after.LevelText);
    EXPECT_EQ(before.ParFormat.LeftIndent, after.ParFormat.LeftIndent);
    // A numbered level switched to numbered stays as it is.
    state.SetLevelBulleted(false);
    EXPECT_EQ(7, state.CurrentLevel().StartNumber);
    int32_t level = 0;
    // For an outline list the result reports the selected level, 3 here, and overwrites the 0
    // passed in.
    EXPECT_NE(nullptr, state.TakeResult(level));
    EXPECT_EQ(3, level);
}

}  // namespace

}  // namespace listformstatetest
