// The format bars' hints: each criterion in words for the find and the replace format, and what each button
// says when its criterion is not set.
#include <gtest/gtest.h>

#include <string>

#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/ParPropIndex.h"
#include "tools/find/FindFormat.h"
#include "tools/find/FindFormatHints.h"

namespace {

// Answers name lookups with fixed values whatever id is asked for, so the expected hints below can
// be written out as literals.
class TPlainNames : public TFormatNames {
public:
    TPlainNames() {
        // DefaultCharFormat returns a reference to this array, so each of its kCharPropCount
        // entries gets a defined value before it can be read.
        for (int i = 0; i < kCharPropCount; ++i) default_[i] = 0;
    }
    std::string FontName(int32_t) const override { return "Arial"; }
    std::string ColorName(TColorRef) const override { return "Red"; }
    const TCharFormatRec& DefaultCharFormat() const override { return default_; }
    std::vector<TTabStopDesc> TabStops(int32_t) const override { return {}; }
    bool Borders(int32_t, TBorderDesc (&)[5]) const override { return false; }
    TListKind ListKind(int32_t) const override { return lkBulleted; }

private:
    TCharFormatRec default_;
};

// Handed to FindFormatHints as its language lookup. An id other than 1033 comes out as "?", which
// the comparison with the expected text would show.
std::string LanguageName(int32_t id) {
    return id == 1033 ? "English (United States)" : "?";
}

}  // namespace

TEST(FindFormatHints, EachCriterionInWordsOrItsAbsence) {
    TFindFormat empty;
    ClearFindFormat(empty);
    // Copied from the cleared format, so the criteria set below are the only ones it has and the
    // words in its hints come from them.
    TFindFormat set = empty;
    set.charFormat[cpBold] = 1;
    set.charFormat[cpLanguage] = 1033;  // on its own button, not the font's
    SetParProp(set.parFormat, ppAlignment, 1);
    SetParProp(set.parFormat, ppStyleIndex, 3);  // the style has its own button
    // The expected paragraph hint reads "centered alignment" and nothing more, so the value 10
    // here must add no words to it.
    SetParProp(set.parFormat, ppAutoList, 10);
    set.styleName = "Heading 1";
    struct Case {
        const TFindFormat* format;
        bool replace;
        TFindFormatHints hints;
    };
    // Both formats in both modes: the empty one must still give a full sentence for each button,
    // and the set one must change its wording between searching and replacing.
    const Case cases[] = {
        {&empty, false,
         {"No font format specified to search for", "No paragraph format specified to search for",
          "No style specified to search for", "No language specified to search for"}},
        {&empty, true,
         {"No font format specified to format found text with",
          "No paragraph format specified to format found text with", "No style specified to apply to found text",
          "No language specified to mark found text with"}},
        {&set, false,
         {"Search for bold", "Search for centered alignment", "Search for \"Heading 1\" style",
          "Search for text marked with the \"English (United States)\" language"}},
        {&set, true,
         {"Format found text with bold", "Format found text with centered alignment",
          "Apply \"Heading 1\" style to found text", "Mark found text with the \"English (United States)\" language"}},
    };
    const TPlainNames names;
    for (const Case& c : cases) {
        // The trace names the mode only, so two cases share each label; the differing hint texts
        // tell the empty format from the set one.
        SCOPED_TRACE(c.replace ? "replace" : "find");
        const TFindFormatHints hints = FindFormatHints(*c.format, c.replace, names, LanguageName);
        EXPECT_EQ(hints.font, c.hints.font);
        EXPECT_EQ(hints.paragraph, c.hints.paragraph);
        EXPECT_EQ(hints.style, c.hints.style);
        EXPECT_EQ(hints.language, c.hints.language);
    }
}
