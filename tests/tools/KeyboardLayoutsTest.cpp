// Keyboard layouts and the conversion of characters between them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "tools/KeyboardLayouts.h"

TEST(KeyboardLayouts, TheInstalledLayoutsAreListed) {
    TLayoutManager manager;
    EXPECT_EQ(manager.CurrentIndex(), -1);
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
    manager.Refresh();
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
    ASSERT_GE(manager.Count(), 1);
    ASSERT_GE(manager.CurrentIndex(), 0);
    const TLayout* current = manager.Layout(manager.CurrentIndex());
    EXPECT_EQ(current->layout, TLayoutManager::GetCurrentLayout());
    EXPECT_FALSE(current->name.empty());
    EXPECT_EQ(manager.IndexOfLanguage(current->LanguageId()), manager.CurrentIndex());
    EXPECT_EQ(manager.IndexOfLanguage(0x7FFF), manager.CurrentIndex());  // no layout: the current one
    EXPECT_EQ(manager.Layout(manager.Count()), nullptr);
}

TEST(KeyboardLayouts, KeysTypeTheSameCharacterInTheSameLayout) {
    TLayoutManager manager;
    manager.Refresh();
    const int i = manager.CurrentIndex();
    ASSERT_GE(i, 0);
    const TLayout& layout = *manager.Layout(i);
    for (uint8_t c : {'a', 'z', 'A', 'Q', '1', '!'}) {
        if (layout.keys[c] == -1) continue;
        EXPECT_EQ(manager.KeyToChar(c, i, i), c) << c;
    }
}

TEST(KeyboardLayouts, CharactersWithoutAKeyAndControlCharacters) {
    TLayoutManager manager;
    auto layout = std::make_unique<TLayout>(TLayoutManager::GetCurrentLayout());
    layout->keys[0xA7] = -1;               // no key types this character
    layout->keys['x'] = VK_RETURN;         // this key gives a control character
    layout->keys['y'] = 'Y' | 0x100;       // shifted: a capital letter
    manager.AddLayout(std::move(layout));
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
    EXPECT_EQ(manager.CurrentIndex(), 0);
    EXPECT_EQ(manager.KeyToChar(0xA7, 0, 0), 0xA7);
    EXPECT_EQ(manager.KeyToChar('x', 0, 0), ' ');
    EXPECT_EQ(manager.KeyToChar('y', 0, 0), 'Y');
    // Layouts that are not there leave the character alone.
    EXPECT_EQ(manager.KeyToChar('y', 0, 5), 'y');
    EXPECT_EQ(manager.KeyToChar('y', -1, 0), 'y');
}

// The UTF-16 conversion follows the same rules over the system's own key tables: a key gives what it typed,
// a control character becomes a space, a character no key types and a layout not listed leave it alone.
TEST(KeyboardLayouts, WideCharactersConvertByTheSameRules) {
    TLayoutManager manager;
    manager.Refresh();
    const int i = manager.CurrentIndex();
    ASSERT_GE(i, 0);
    struct Case {
        wchar_t in;
        int from, to;
        wchar_t out;
    } const cases[] = {
        {L'q', i, i, L'q'}, {L'Q', i, i, L'Q'},        {L'1', i, i, L'1'},
        {L'\t', i, i, L' '}, {L'\u263A', i, i, L'\u263A'}, {L'q', i, manager.Count(), L'q'},
        {L'q', -1, i, L'q'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.out), static_cast<int>(manager.KeyToWideChar(c.in, c.from, c.to)))
            << static_cast<int>(c.in) << " " << c.from << ">" << c.to;
}

template <>
struct TInvariantProbe<TLayoutManager> {
    static void SetCurrent(TLayoutManager& m, int i) { m.current_ = i; }
};

// The current index broken by hand is reported, on an empty list and on one with a layout.
TEST(KeyboardLayouts, TheInvariantCheckReportsWhatIsBroken) {
    const char* expected = "TLayoutManager: current_ is -1 exactly when the list is empty, else one of its indexes";
    TLayoutManager manager;
    TInvariantProbe<TLayoutManager>::SetCurrent(manager, 0);
    EXPECT_STREQ(manager.BrokenInvariant(), expected);
    TInvariantProbe<TLayoutManager>::SetCurrent(manager, -1);
    manager.AddLayout(std::make_unique<TLayout>(TLayoutManager::GetCurrentLayout()));
    for (int bad : {-1, 1}) {
        TInvariantProbe<TLayoutManager>::SetCurrent(manager, bad);
        EXPECT_STREQ(manager.BrokenInvariant(), expected) << bad;
    }
    TInvariantProbe<TLayoutManager>::SetCurrent(manager, 0);
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
}
