// Keyboard layouts and the conversion of characters between them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "tools/KeyboardLayouts.h"

TEST(KeyboardLayouts, TheInstalledLayoutsAreListed) {
    TLayoutManager manager;
    EXPECT_EQ(manager.CurrentIndex(), -1);
    manager.Refresh();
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
    EXPECT_EQ(manager.CurrentIndex(), 0);
    EXPECT_EQ(manager.KeyToChar(0xA7, 0, 0), 0xA7);
    EXPECT_EQ(manager.KeyToChar('x', 0, 0), ' ');
    EXPECT_EQ(manager.KeyToChar('y', 0, 0), 'Y');
    // Layouts that are not there leave the character alone.
    EXPECT_EQ(manager.KeyToChar('y', 0, 5), 'y');
    EXPECT_EQ(manager.KeyToChar('y', -1, 0), 'y');
}
