// The language manager: names of languages, the recent languages and their settings, list items.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "document/paragraphs/ParServices.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/settings/Settings.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "tools/LanguageManager.h"

namespace {

// A settings store in memory: values by "key\name".
class TMemoryStore : public TSettingsStorage {
public:
    // Opening a key only remembers its name; reads and writes that follow put it in front of
    // theirs, as in "LangHistory\Count".
    void OpenKey(const std::string& name) override { key_ = name; }
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override {
        const auto it = values_.find(key_ + "\\" + name);
        // A missing value gives the default as it is, while a stored one is first fitted to the
        // range from min to max.
        return it == values_.end() ? def : ClampSetting(it->second, min, max);
    }
    void WriteInteger(const std::string& name, int32_t value) override { values_[key_ + "\\" + name] = value; }

    std::map<std::string, int32_t> values_;

private:
    std::string key_;
};

std::vector<int32_t> Recent(const TLangManager& manager) {
    std::vector<int32_t> out;
    // The order is kept, with the latest language first, so the tests compare order as well as
    // content.
    for (int i = 0; i < manager.RecentLanguages().Count(); ++i) out.push_back(manager.RecentLanguages().IntAt(i));
    return out;
}

// The array is at namespace scope so that the service lambda below can read it without a capture.
const int32_t kSpellcheckers[] = {1036, 1031, 1049};

// Three spellcheckers, installed for a test as the spellcheck manager would (the count through the document
// model's spellcheck services, the languages through the language manager's); the old ones are put back.
class TThreeSpellcheckers {
public:
    TThreeSpellcheckers() {
        TLangManagerServices services;
        services.spellcheckerLanguage = [](int i) { return kSpellcheckers[i]; };
        services.hasSpellchecker = [](int32_t id) { return id == 1036; };
        // Install returns the services it replaces, and these are kept for the destructor.
        oldLang_ = Install<TLangManagerServices>(services);
        TSpellcheckServices spell = Answers<TSpellcheckServices>();
        spell.spellcheckerCount = [] { return 3; };
        oldSpell_ = Install<TSpellcheckServices>(spell);
    }
    ~TThreeSpellcheckers() {
        Install<TSpellcheckServices>(oldSpell_);
        Install<TLangManagerServices>(oldLang_);
    }
    // A copy would put the old services back a second time when it is destroyed, possibly while a
    // test still needs the replacements.
    TThreeSpellcheckers(const TThreeSpellcheckers&) = delete;
    TThreeSpellcheckers& operator=(const TThreeSpellcheckers&) = delete;

private:
    TLangManagerServices oldLang_;
    TSpellcheckServices oldSpell_;
};

}  // namespace

TEST(LanguageManager, NamesOfLanguages) {
    TLangManager manager;
    manager.LoadLanguageNames();
    ASSERT_GT(manager.Languages().Count(), 10);
    EXPECT_EQ(manager.GetLanguageName(1024), "<none>");
    EXPECT_EQ(manager.GetLanguageName(static_cast<int32_t>(0x80000000u)), "<none>");
    EXPECT_EQ(manager.GetLanguageName(0x7FFF), "<Another language (ID: 32767)>");
    EXPECT_EQ(manager.GetLanguageName(-5), "<Another language (ID: -5)>");
    // The expected name comes from the system, so the test does not depend on the language Windows
    // runs in.
    const std::string english = GetLocaleLanguageName(1033);
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(manager.GetLanguageName(1033), english);
    EXPECT_NE(manager.GetLanguageName(1142), "<Another language (ID: 1142)>");  // Latin is always named
    // Sorted by name, each name with its id.
    for (int i = 1; i < manager.Languages().Count(); ++i)
        EXPECT_LE(CompareTextLoc(manager.Languages()[i - 1], manager.Languages()[i]), 0) << manager.Languages()[i];
    // Each name carries its id in the object slot as a pointer-sized number, so the id is widened
    // through intptr_t before the search.
    const int i = manager.Languages().IndexOfObject(reinterpret_cast<void*>(static_cast<intptr_t>(1033)));
    ASSERT_GE(i, 0);
    EXPECT_EQ(manager.Languages()[i], english);
}

TEST(LanguageManager, RecentLanguagesKeepTheLastEight) {
    TLangManager manager;
    // The ids run from 1025 to 1033. Each goes to the front, so the ninth pushes out 1025, the
    // oldest.
    for (int32_t id = 1025; id <= 1033; ++id) manager.AddToHistory(id);  // nine languages
    EXPECT_EQ(Recent(manager), (std::vector<int32_t>{1033, 1032, 1031, 1030, 1029, 1028, 1027, 1026}));
    // 1029 moves from fifth place to the front; the others keep their order and nothing is pushed
    // out.
    manager.AddToHistory(1029);  // already present: moved to the front
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
    EXPECT_EQ(Recent(manager), (std::vector<int32_t>{1029, 1033, 1032, 1031, 1030, 1028, 1027, 1026}));
    // Not language ids: ignored.
    for (int32_t bad : {0, -1, 0x10000, static_cast<int32_t>(0x80000000u)}) manager.AddToHistory(bad);
    EXPECT_EQ(Recent(manager).front(), 1029);
    // 0x10000 is the first value too large for a 16-bit language id. The rejected values neither
    // entered the list nor pushed anything out of it.
    EXPECT_EQ(manager.RecentLanguages().Count(), kMaxRecentLanguages);
}

TEST(LanguageManager, HistoryIsSavedAndReadBack) {
    TLangManager manager;
    for (int32_t id : {1049, 1036, 2057}) manager.AddToHistory(id);
    TMemoryStore store;
    manager.SaveHistory(store);
    // Reading with [] would add a missing key as 0, so a value that was not saved fails the
    // comparison.
    EXPECT_EQ(store.values_["LangHistory\\Count"], 3);
    // The letters follow the list, not the order of adding: 2057 came last, stands first and is
    // saved as A.
    EXPECT_EQ(store.values_["LangHistory\\A"], 2057);
    EXPECT_EQ(store.values_["LangHistory\\C"], 1049);

    TLangManager back;
    back.LoadHistory(store);
    // The saved order is kept; adding A, B and C to the front one after another would have turned
    // it round.
    EXPECT_EQ(Recent(back), (std::vector<int32_t>{2057, 1036, 1049}));
}

TEST(LanguageManager, StoredHistoryIsCheckedWhenRead) {
    TMemoryStore store;
    store.values_["LangHistory\\Count"] = 20;  // more than eight: eight are read
    // The first 1031 stays, while -7, the repeated 1031 and 99999 are dropped, which leaves five
    // of the eight.
    const int32_t values[8] = {1031, -7, 1031, 99999, 1036, 1040, 1041, 1042};
    for (int i = 0; i < 8; ++i) store.values_["LangHistory\\" + std::string(1, static_cast<char>('A' + i))] = values[i];
    TLangManager manager;
    manager.LoadHistory(store);
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
    EXPECT_EQ(Recent(manager), (std::vector<int32_t>{1031, 1036, 1040, 1041, 1042}));

    // A missing value reads as the user's language.
    store.values_.clear();
    store.values_["LangHistory\\Count"] = 1;
    // The manager still holds five languages from the first load, so a result of one shows that
    // loading replaces the list.
    manager.LoadHistory(store);
    EXPECT_EQ(Recent(manager), (std::vector<int32_t>{static_cast<int32_t>(GetUserDefaultLangID())}));
}

TEST(LanguageManager, WithoutAStoredHistoryTheUsersLanguageAndTheSpellcheckersLanguages) {
    // Declared first, so the replaced services outlast the manager that uses them.
    TThreeSpellcheckers spellcheckers;
    TMemoryStore store;
    TLangManager manager;
    manager.LoadHistory(store);
    const int32_t user = GetUserDefaultLangID();
    // The user's language leads and is not repeated: for a user with 1031 the list is 1031, 1036,
    // 1049.
    std::vector<int32_t> expected{user};
    for (int32_t id : kSpellcheckers)
        if (id != user) expected.push_back(id);
    EXPECT_EQ(Recent(manager), expected);
}

TEST(LanguageManager, EntriesWithACount) {
    const TLangCount pairs[] = {{1033, 0}, {1036, 4}, {1033, 2}, {1049, 1}};
    // The second argument is the last index, not the number of entries. Entry 0 has the right
    // language but a count of 0, so it is passed over and entry 2 is found.
    EXPECT_EQ(TLangManager::IndexOfEntry(pairs, 3, 1033), 2);
    EXPECT_EQ(TLangManager::IndexOfEntry(pairs, 3, 1036), 1);
    // With 1 as the last index only the entry with a count of 0 is left for 1033, so nothing is
    // found.
    EXPECT_EQ(TLangManager::IndexOfEntry(pairs, 1, 1033), -1);  // only up to the last index
    EXPECT_EQ(TLangManager::IndexOfEntry(pairs, 3, 1031), -1);
    EXPECT_EQ(TLangManager::IndexOfEntry(nullptr, 3, 1031), -1);
}

TEST(LanguageManager, ListItemsAreFilledNamedAndSeparated) {
    TLangManager manager;
    manager.LoadLanguageNames();
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(200, 20);
    TCanvas& canvas = *bitmap.GetCanvas();
    // Brush and font get different colours so that a pixel shows what drew it: the fill is in the
    // brush colour, the text and separator in the font colour.
    canvas.Brush().SetColor(0x00FF00);
    canvas.Font().SetColor(0x0000FF);
    manager.DrawLanguageItem(1033, canvas, TRect{0, 0, 200, 20}, true);
    EXPECT_EQ(canvas.PickPixel(1, 1), 0x00FF00u);
    EXPECT_EQ(canvas.PickPixel(199, 8), 0x00FF00u);
    EXPECT_EQ(canvas.PickPixel(50, 17), 0x0000FFu);  // the separator rows
    EXPECT_EQ(canvas.PickPixel(50, 19), 0x0000FFu);
    // The separator is a double line in rows 17 and 19 of the 20, with the fill showing between
    // them.
    EXPECT_EQ(canvas.PickPixel(50, 18), 0x00FF00u);
    // Only rows 0 to 15 are counted, which keeps the separator out. Any pixel that differs from
    // the fill counts, so smoothed letter edges do too, and the low limit does not depend on exact
    // letter shapes.
    int textPixels = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 3; x < 120; ++x)
            if (canvas.PickPixel(x, y) != 0x00FF00u) ++textPixels;
    EXPECT_GT(textPixels, 20);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(canvas.PickPixel(1, y), 0x00FF00u);  // 3 pixels in
}

template <>
struct TInvariantProbe<TLangManager> {
    // The list is returned by reference so that a test can change it directly, past the checks in
    // AddToHistory.
    static TList& Recent(TLangManager& m) { return m.recent_; }
};

// Each invariant of the recent languages broken by hand is reported.
TEST(LanguageManager, TheInvariantCheckReportsWhatIsBroken) {
    TLangManager manager;
    TList& recent = TInvariantProbe<TLangManager>::Recent(manager);
    // Nine valid, different ids break only the limit of eight, so that message must be the one
    // reported.
    for (int32_t id = 1025; id <= 1033; ++id) recent.AddInt(id);
    EXPECT_STREQ(manager.BrokenInvariant(), "TLangManager: at most kMaxRecentLanguages recent languages");
    // Cutting the list to 1025 and 1026 restores a valid state before the second 1025 breaks the
    // next rule alone.
    recent.SetCount(2);
    recent.AddInt(1025);
    EXPECT_STREQ(manager.BrokenInvariant(), "TLangManager: no recent language twice");
    // The repeated entry is overwritten, so the list has no duplicate and only the range of ids is
    // broken.
    recent.At(2) = TList::FromInt(0x10000);
    EXPECT_STREQ(manager.BrokenInvariant(), "TLangManager: every recent language is a language id");
    // Without the bad entry the same manager passes again, so the check judges the present list
    // and keeps no earlier failure.
    recent.DeleteLast();
    EXPECT_STREQ(manager.BrokenInvariant(), nullptr);
}
