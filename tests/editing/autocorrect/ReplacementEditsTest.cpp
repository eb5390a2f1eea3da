// The options dialog's edits of the replacement list and its text-file form: the list stays sorted and findable
// after every edit, a saved list loads back to the same pairs, and a damaged file loses only its broken lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/ReplacementEdits.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/CodePages.h"

namespace {

std::vector<std::wstring> Replacements(const TAutocorrectLangOptions& o, const std::vector<std::string>& lines) {
    TAutocorrectLangOptions copy = o;
    ReplaceReplacementLines(copy, lines);
    std::vector<std::wstring> out;
    for (int32_t i = 0; i < static_cast<int32_t>(copy.RplcTxt.size()); ++i)
        out.push_back(CodePageToWide(copy.GetReplacePair(i).replace, 1252) + L"=" + copy.GetReplacePair(i).withW);
    return out;
}

}  // namespace

TEST(ReplacementEditsTest, FileLinesKeepThePairsAndDropTheBrokenOnes) {
    TSettingsStorage none;
    TAutocorrectLangOptions o(kPrimaryLangEnglish, none);
    const struct {
        const char* name;
        std::string file;
        std::vector<std::wstring> pairs;  // replaced=replacement, in list order
    } cases[] = {
        {"a byte-order mark does not cost the first line", "\xEF\xBB\xBFzqx\tzebra\r\nabc\tx", {L"abc=x", L"zqx=zebra"}},
        {"LF alone ends a line too", "b\tone\na\ttwo\n", {L"a=two", L"b=one"}},
        {"no TAB, or nothing before it: dropped", "no tab here\r\n\tonly\r\nok\t^s^!", {L"ok=^s^!"}},
        {"the replacement may be empty or hold a TAB", "e\t\r\nf\tg\th", {L"e=", L"f=g\th"}},
        {"UTF-8 on both sides; invalid bytes become U+FFFD", "caf\xC3\xA9\t\xE2\x80\xB0\r\nbad\tx\xFFy",
         {L"bad=x\xFFFDy", L"caf\x00E9=\x2030"}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pairs, Replacements(o, ReplacementLinesFromFile(c.file, 1252)));
    }
}

TEST(ReplacementEditsTest, TheSavedEnglishListLoadsBackToTheSamePairs) {
    TSettingsStorage none;
    TAutocorrectLangOptions o(kPrimaryLangEnglish, none);
    // A pair with the markers and characters outside ASCII on both sides.
    InsertReplacementLine(o, ReplacementLine("\xE9vt", L"\x00E9v\x00E8nement^^er^s^"));
    const std::string file = ReplacementFileText(o);
    EXPECT_EQ(std::string::npos, file.find("\xEF\xBB\xBF"));
    EXPECT_NE(std::string::npos, file.find("teh\tthe\r\n"));
    EXPECT_NE(std::string::npos, file.find("\xC3\xA9vt\t\xC3\xA9v\xC3\xA8nement^^er^s^"));
    EXPECT_NE("\r\n", file.substr(file.size() - 2));

    TAutocorrectLangOptions loaded(kPrimaryLangEnglish, none);
    ReplaceReplacementLines(loaded, ReplacementLinesFromFile(file, 1252));
    EXPECT_EQ(o.RplcTxt, loaded.RplcTxt);
    EXPECT_GE(loaded.FindReplacement("\xE9vt"), 0);
}

TEST(ReplacementEditsTest, EditsKeepTheListSortedAndFindable) {
    TSettingsStorage none;
    TAutocorrectLangOptions o(kPrimaryLangEnglish, none);
    const size_t builtIn = o.RplcTxt.size();

    const int32_t added = InsertReplacementLine(o, ReplacementLine("aaa", L"first"));
    EXPECT_EQ(added, o.FindReplacement("aaa"));
    EXPECT_EQ(added, o.FirstLine('a'));  // before "adn", the index rebuilt
    EXPECT_EQ("adn", o.GetReplacePair(added + 1).replace);

    // Changing the replaced text moves the line to its new place, and the old text is gone.
    const int32_t moved = ChangeReplacementLine(o, added, ReplacementLine("zzz", L"last"));
    EXPECT_EQ(static_cast<int32_t>(o.RplcTxt.size()) - 1, moved);
    EXPECT_EQ(L"last", o.GetReplacePair(o.FindReplacement("zzz")).withW);
    EXPECT_LT(o.FindReplacement("aaa"), 0);
    EXPECT_TRUE(std::is_sorted(o.RplcTxt.begin(), o.RplcTxt.end(), [&](const std::string& a, const std::string& b) {
        return CompareListText(o.ListLocale(), false, a, b) < 0;
    }));

    DeleteReplacementLine(o, o.FindReplacement("teh"));
    DeleteReplacementLine(o, -1);  // nothing selected: nothing happens
    EXPECT_LT(o.FindReplacement("teh"), 0);
    EXPECT_EQ(builtIn, o.RplcTxt.size());

    RestoreDefaultReplacements(o);
    EXPECT_EQ(builtIn, o.RplcTxt.size());
    EXPECT_GE(o.FindReplacement("teh"), 0);
    EXPECT_LT(o.FindReplacement("zzz"), 0);
}
