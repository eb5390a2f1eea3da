// Field instructions: the tokenizer, the readers and the builders.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/fields/FieldInstr.h"

namespace {

using Words = std::vector<std::wstring>;

// Drops the high bits of each character, so it suits only failure messages on plain ASCII input;
// the symbol test below streams its wide strings directly because its font names would be garbled
// here.
std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

}  // namespace

// SplitFieldInstr leaves out the first word, the field's name, so "X" alone gives the same empty
// list as a blank instruction. Quotes and escapes are resolved in the words it returns.
TEST(FieldInstr, SplitFieldInstr) {
    struct Case {
        std::wstring Instr;
        Words Words;
    };
    // Inside quotes "\\" is one backslash and "\"" one quote, so in "C:\\dir\\" the last quote
    // still closes the word and \o stays separate. Outside quotes an escaped quote is plain text
    // and protects no space: \"not quoted\" splits into two words, each keeping its quote.
    const Case cases[] = {
        {LR"(HYPERLINK "#x")", {L"#x"}},
        {LR"(HYPERLINK "a"\l "b")", {L"a", LR"(\l)", L"b"}},  // a closing quote ends the word
        {LR"(HYPERLINK \l"b")", {LR"(\l)", L"b"}},            // an opening quote begins one
        {LR"(X "say \"hi\" now")", {LR"(say "hi" now)"}},
        {LR"(HYPERLINK "\\\\server\\share\\a.rtf")", {LR"(\\server\share\a.rtf)"}},
        {LR"(HYPERLINK "C:\\dir\\" \o "tip")", {LR"(C:\dir\)", LR"(\o)", L"tip"}},
        {LR"(  TOC   \o  "1-3"  )", {LR"(\o)", L"1-3"}},
        {LR"(X a\b c\\d)", {LR"(a\b)", LR"(c\d)"}},  // a lone backslash stays
        {LR"(X "" \e "")", {L"", LR"(\e)", L""}},     // quoted empty arguments are arguments
        {LR"(X "open)", {L"open"}},
        {LR"(X \"not quoted\")", {LR"("not)", LR"(quoted")"}},
        {L"X", {}},
        {L"", {}},
        {L"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFieldInstr(c.Instr), c.Words) << Narrow(c.Instr);
}

// Unlike SplitFieldInstr, the tokenizer keeps the field name, as token 0. Once unescaped, the
// quoted "\\l" and the bare \l hold the same text, so Quoted is all that tells an argument from a
// switch.
TEST(FieldInstr, TokensTellSwitchesFromQuotedText) {
    const std::vector<TFieldToken> tokens = TokenizeFieldInstr(LR"(XE "\\l" \l)");
    // Must be an ASSERT: with fewer tokens the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].Text, L"XE");
    EXPECT_EQ(tokens[1].Text, LR"(\l)");
    EXPECT_TRUE(tokens[1].Quoted);
    EXPECT_EQ(tokens[2].Text, LR"(\l)");
    EXPECT_FALSE(tokens[2].Quoted);
}

// EscapeFieldText puts a backslash before each quote and each backslash but adds no surrounding
// quotes; the caller writes those, as the loop does.
TEST(FieldInstr, EscapedTextReadsBackUnchanged) {
    EXPECT_EQ(EscapeFieldText(LR"(a"b\c)"), LR"(a\"b\\c)");
    for (const std::wstring text : {LR"(\\server\share)", LR"(say "hi")", LR"(ends with \)", LR"(\")", L"plain"}) {
        // The trailing \o proves that the closing quote was recognised. Were the backslash at the
        // end of "ends with \" left single, it would escape that quote, \o would be read as part
        // of the text, and one word would come back instead of two.
        const Words words = SplitFieldInstr(L"X \"" + EscapeFieldText(text) + L"\" \\o");
        ASSERT_EQ(words.size(), 2u) << Narrow(text);
        EXPECT_EQ(words[0], text);
    }
}

TEST(FieldInstr, ParseHyperlinkInstr) {
    struct Case {
        std::wstring Instr;
        std::wstring Address, Bookmark, Tooltip;
    };
    // A leading "#" makes a bookmark only when no \l names one: "#x" alone gives bookmark x, while
    // "#x" \l "y" keeps "#x" as the address. The first free argument is the address, so "b" after
    // "a" is ignored. \t has to consume "_blank" or that would become the address, whereas \m
    // takes no argument and leaves "map.htm" to be it. A switch with nothing after it changes
    // nothing.
    const Case cases[] = {
        {LR"(HYPERLINK "#x")", L"", L"x", L""},
        {LR"(HYPERLINK "http://a.b/c" \l "sec" \o "tip")", L"http://a.b/c", L"sec", L"tip"},
        {LR"(HYPERLINK \l "bm")", L"", L"bm", L""},
        {LR"(HYPERLINK "#x" \l "y")", L"#x", L"y", L""},
        {LR"(HYPERLINK \o)", L"", L"", L""},
        {LR"(HYPERLINK \l)", L"", L"", L""},
        {LR"(HYPERLINK \t "_blank" "http://x")", L"http://x", L"", L""},
        {LR"(HYPERLINK \m "map.htm")", L"map.htm", L"", L""},
        {LR"( HYPERLINK "\\\\server\\share\\doc.rtf" )", LR"(\\server\share\doc.rtf)", L"", L""},
        {LR"(HYPERLINK "a" "b")", L"a", L"", L""},
        {LR"(HYPERLINK "\\l")", LR"(\l)", L"", L""},
    };
    for (const Case& c : cases) {
        const THyperlinkInstr h = ParseHyperlinkInstr(c.Instr);
        EXPECT_EQ(h.Address, c.Address) << Narrow(c.Instr);
        EXPECT_EQ(h.Bookmark, c.Bookmark) << Narrow(c.Instr);
        EXPECT_EQ(h.Tooltip, c.Tooltip) << Narrow(c.Instr);
    }
}

TEST(FieldInstr, BuildHyperlinkInstr) {
    struct Case {
        std::wstring Address, Bookmark, Tooltip;
        std::wstring Instr;
    };
    // An address with "@" gets "mailto:" only when it has no scheme yet, and an existing one is
    // recognised in capitals too. An empty address is left out when there is a bookmark, but
    // written as "" when there is none, even if a tooltip follows.
    const Case cases[] = {
        {L"", L"x", L"", LR"(HYPERLINK \l "x")"},
        {L"me@x.org", L"", L"", LR"(HYPERLINK "mailto:me@x.org")"},
        {L"http://u@host.org/p", L"", L"", LR"(HYPERLINK "http://u@host.org/p")"},
        {L"MAILTO:me@x.org", L"", L"", LR"(HYPERLINK "MAILTO:me@x.org")"},
        {L"http://a", L"sec", L"tip", LR"(HYPERLINK "http://a" \l "sec" \o "tip")"},
        {L"", L"", L"", LR"(HYPERLINK "")"},
        {L"", L"", L"t", LR"(HYPERLINK "" \o "t")"},
        {LR"(\\server\share)", L"", L"", LR"(HYPERLINK "\\\\server\\share")"},
        {L"a\"b", L"c\"d", L"e\\f", LR"(HYPERLINK "a\"b" \l "c\"d" \o "e\\f")"},
    };
    for (const Case& c : cases) {
        const std::wstring instr = BuildHyperlinkInstr(c.Address, c.Bookmark, c.Tooltip);
        EXPECT_EQ(instr, c.Instr);
        // What is built reads back (but for the scheme added to a bare e-mail address).
        const THyperlinkInstr h = ParseHyperlinkInstr(instr);
        // Tests for "@" rather than for an added scheme, so the http and MAILTO addresses skip the
        // read-back as well; for them the comparison of the whole instruction above is what
        // counts.
        if (c.Address.find(L'@') == std::wstring::npos) {
            EXPECT_EQ(h.Address, c.Address) << Narrow(instr);
        }
        EXPECT_EQ(h.Bookmark, c.Bookmark) << Narrow(instr);
        EXPECT_EQ(h.Tooltip, c.Tooltip) << Narrow(instr);
    }
}

TEST(FieldInstr, ParseTocInstr) {
    struct Case {
        std::wstring Instr;
        int32_t Levels;
        // Leader is the digit after \r less one, so \r3 gives 2. HasSeparator is needed beside
        // Separator because \e "" sets an empty separator, which differs from having none.
        uint8_t PageNumbers, RightAligned, Leader, HasSeparator;
        std::wstring Separator;
    };
    // Levels is the upper end of the \o range, held within 1 to 9: "1-10" gives 9 and "1-0" gives
    // 1. A range that starts elsewhere or has no number after the dash leaves the default 3. In
    // the last row \p consumes "\o" as its argument, so "1-4" belongs to no switch and Levels
    // stays 3.
    const Case cases[] = {
        {LR"(TOC \h \z \u)", 3, 1, 0, 0, 0, L""},
        {LR"(TOC \o "2-4")", 3, 1, 0, 0, 0, L""},  // the range must start with 1
        {LR"(TOC \o "1-5" \n)", 5, 0, 0, 0, 0, L""},
        {LR"(TOC \o "1-10")", 9, 1, 0, 0, 0, L""},
        {LR"(TOC \o "1-0")", 1, 1, 0, 0, 0, L""},
        {LR"(TOC \o "1")", 1, 1, 0, 0, 0, L""},
        {LR"(TOC \o "1-x")", 3, 1, 0, 0, 0, L""},
        {LR"(TOC \o)", 3, 1, 0, 0, 0, L""},
        {LR"(TOC \r3)", 3, 1, 1, 2, 0, L""},
        {LR"(TOC \rx \r)", 3, 1, 0, 0, 0, L""},
        {LR"(TOC \e ";" \p " ")", 3, 1, 0, 0, 1, L";"},
        {LR"(TOC \e)", 3, 1, 0, 0, 0, L""},
        {LR"(TOC \e "" \o "1-5")", 5, 1, 0, 0, 1, L""},  // an empty separator does not swallow "\o"
        {LR"(TOC \p \o "1-4")", 3, 1, 0, 0, 0, L""},     // "\p" takes its argument whatever it is
    };
    for (const Case& c : cases) {
        const TTocInstrOptions o = ParseTocInstr(c.Instr);
        // Adds the instruction to the message of whichever of the six checks fails.
        SCOPED_TRACE(Narrow(c.Instr));
        EXPECT_EQ(o.Levels, c.Levels);
        EXPECT_EQ(o.PageNumbers, c.PageNumbers);
        EXPECT_EQ(o.RightAligned, c.RightAligned);
        EXPECT_EQ(o.Leader, c.Leader);
        EXPECT_EQ(o.HasSeparator, c.HasSeparator);
        EXPECT_EQ(o.Separator, c.Separator);
    }
}

TEST(FieldInstr, BuildTocInstrReadsBack) {
    TTocInstrOptions o;
    EXPECT_EQ(BuildTocInstr(o), LR"(TOC \h \o "1-3" \p " ")");
    // Right-aligned numbers are written as \r with Leader plus one, here \r1, and this replaces
    // the \p " " of the default form.
    o.RightAligned = 1;
    o.Leader = 0;
    o.Levels = 5;
    EXPECT_EQ(BuildTocInstr(o), LR"(TOC \h \o "1-5" \r1)");
    // RightAligned is still 1 from above, yet no \r is written: without page numbers there is
    // nothing to align, and \n stands in its place.
    o.PageNumbers = 0;
    o.HasSeparator = 1;
    o.Separator = LR"(a"b)";
    EXPECT_EQ(BuildTocInstr(o), LR"(TOC \h \o "1-5" \n \e "a\"b")");

    // The rows are filled by position, so reordering the members of TTocInstrOptions changes what
    // they mean. The row without page numbers also has alignment off, because \r would not be
    // written and could not read back as 1. The last row checks that an empty separator keeps its
    // flag.
    const TTocInstrOptions variants[] = {
        {1, 0, 0, 0, 3, L""}, {1, 1, 2, 0, 9, L""}, {0, 0, 0, 1, 1, L" - "}, {1, 1, 8, 1, 4, L""},
    };
    for (const TTocInstrOptions& v : variants) {
        const TTocInstrOptions back = ParseTocInstr(BuildTocInstr(v));
        EXPECT_EQ(back.PageNumbers, v.PageNumbers);
        EXPECT_EQ(back.RightAligned, v.RightAligned);
        EXPECT_EQ(back.Leader, v.Leader);
        EXPECT_EQ(back.HasSeparator, v.HasSeparator);
        EXPECT_EQ(back.Levels, v.Levels);
        EXPECT_EQ(back.Separator, v.Separator);
    }
}

TEST(FieldInstr, ParseIndexInstr) {
    // Not a raw literal like the others, because \e needs a real tab character between its quotes;
    // a raw one would hold a backslash and a "t".
    const TIndexInstrOptions full = ParseIndexInstr(L"INDEX \\c \"2\" \\e \"\t\" \\h \"A\" \\r \\z \"1036\" \\y2");
    EXPECT_EQ(full.Columns, 2);
    EXPECT_EQ(full.TabSeparator, 1);
    EXPECT_EQ(full.Headings, 1);
    EXPECT_EQ(full.RunIn, 1);
    EXPECT_EQ(full.Language, 1036);
    EXPECT_EQ(full.YDigit, 1);

    struct Case {
        std::wstring Instr;
        int32_t Columns;
        uint8_t TabSeparator;
    };
    // Columns is held within 0 to 4, so 9 becomes 4 and -2 becomes 0, and text that is no number
    // gives 0. TabSeparator is set by a tab alone, not by other separators such as ", ".
    const Case cases[] = {
        {LR"(INDEX \c "9")", 4, 0},  {LR"(INDEX \c "-2")", 0, 0}, {LR"(INDEX \c "x")", 0, 0},
        {LR"(INDEX \c)", 0, 0},      {LR"(INDEX \e ", ")", 0, 0},  {LR"(INDEX \e)", 0, 0},
    };
    for (const Case& c : cases) {
        const TIndexInstrOptions o = ParseIndexInstr(c.Instr);
        EXPECT_EQ(o.Columns, c.Columns) << Narrow(c.Instr);
        EXPECT_EQ(o.TabSeparator, c.TabSeparator) << Narrow(c.Instr);
    }
    const TIndexInstrOptions plain = ParseIndexInstr(LR"(INDEX \z "x")");
    // A \z argument that is not a number falls back to the user's language, so the expected value
    // is asked of the system the test runs on instead of being fixed.
    EXPECT_EQ(plain.Language, GetUserDefaultLangID());
    EXPECT_EQ(plain.YDigit, 1);
    EXPECT_EQ(plain.Headings, 0);
}

TEST(FieldInstr, ParseIndexEntryInstr) {
    // Blanks around the bookmark are trimmed, as they are around the entry in the cases below. The
    // colon of "Term:Sub" stays in Entry; the parser does not split it into levels.
    const TXEOptions full = ParseIndexEntryInstr(LR"(XE "Term:Sub" \t "See other" \r " bm " \b \i)");
    EXPECT_EQ(full.Entry, L"Term:Sub");
    EXPECT_EQ(full.SeeText, L"See other");
    EXPECT_EQ(full.Bookmark, "bm");
    EXPECT_EQ(full.Bold, 1);
    EXPECT_EQ(full.Italic, 1);

    struct Case {
        std::wstring Instr;
        std::wstring Entry;
    };
    // The last free argument wins here, the reverse of the hyperlink parser. That is why \y and \f
    // must consume what follows them: otherwise "yomi" or "x" would replace the entry. The quoted
    // "\\b" is an entry, not the bold switch.
    const Case cases[] = {
        {LR"(XE " padded " \y "yomi")", L"padded"},
        {LR"(XE "a" "b")", L"b"},
        {LR"(XE "Term" \f "x")", L"Term"},
        {LR"(XE "Term" \z)", L"Term"},
        {LR"(XE "\\b")", LR"(\b)"},
        {LR"(XE \t)", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIndexEntryInstr(c.Instr).Entry, c.Entry) << Narrow(c.Instr);
}

TEST(FieldInstr, NumberAndCaseSwitchesAreSwitchArguments) {
    struct Case {
        std::wstring Instr;
        int32_t DefaultStyle;
        int32_t Style;
    };
    // The spelling decides the style and case matters: roman is 3, ROMAN 4, alphabetic 1,
    // ALPHABETIC 2, Arabic 0, while Roman is unknown and leaves the default. The last known name
    // wins and MERGEFORMAT is passed over. A default of 255 yields 0 when no switch is found. Only
    // a word after an unquoted \* counts, so bookmarks and file names that contain "roman" do not.
    const Case cases[] = {
        {LR"(PAGE \* roman)", 0, 3},
        {LR"(PAGE \* ROMAN \* MERGEFORMAT)", 0, 4},
        {LR"(PAGE \* alphabetic)", 0, 1},
        {LR"(PAGE \*ALPHABETIC)", 0, 2},
        {LR"(PAGE \* roman \* alphabetic)", 0, 1},
        {LR"(PAGE \* Arabic)", 3, 0},
        {LR"(PAGE)", 4, 4},
        {LR"(PAGE)", 255, 0},
        {LR"(PAGE \* Roman)", 2, 2},
        {LR"(PAGEREF romance \h)", 0, 0},
        {LR"(HYPERLINK "ROMAN.htm")", 1, 1},
        {LR"(PAGE "\* roman")", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNumberFormatSwitch(c.Instr, c.DefaultStyle), c.Style) << Narrow(c.Instr);

    struct CaseSwitch {
        std::wstring Instr;
        TCaseSwitch Expected;
    };
    // The same rules hold here: names match by exact case, so "upper" gives csNone, the last known
    // name wins, and MERGEFORMAT does not undo an earlier Caps.
    const CaseSwitch caseSwitches[] = {
        {LR"(DATE \* Upper)", csUpper},
        {LR"(DATE \* Caps \* Upper)", csUpper},
        {LR"(DATE \* Lower)", csLower},
        {LR"(DATE \*FirstCap)", csFirstCap},
        {LR"(DATE \* Caps \* MERGEFORMAT)", csCaps},
        {LR"(DATE \* upper)", csNone},
        {LR"(HYPERLINK "Uppercase.htm")", csNone},
        {LR"(REF Caps)", csNone},
    };
    for (const CaseSwitch& c : caseSwitches) EXPECT_EQ(ParseCaseSwitch(c.Instr), c.Expected) << Narrow(c.Instr);
}

TEST(FieldInstr, ParseDatePicture) {
    struct Case {
        std::wstring Instr;
        std::wstring Picture;
    };
    // The last \@ that has an argument wins; a bare one at the end keeps the picture found before
    // it. A quoted "\@" is text, so the "x" after it is not taken as a picture.
    const Case cases[] = {
        {LR"(DATE \@ "dd/MM/yyyy")", L"dd/MM/yyyy"},
        {LR"(DATE \@ "a" \* MERGEFORMAT \@ "b")", L"b"},
        {LR"(DATE \@ "a" \@)", L"a"},
        {LR"(DATE \@"yyyy")", L"yyyy"},
        {LR"(DATE \@)", L""},
        {LR"(DATE)", L""},
        {LR"(DATE "\@" "x")", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDatePicture(c.Instr), c.Picture) << Narrow(c.Instr);
}

TEST(FieldInstr, SymbolInstr) {
    struct Case {
        std::wstring Instr;
        int32_t Code;
        std::wstring Font;
    };
    // A code that is absent, 0 or too large, such as 70000, becomes 63. Digits are read up to the
    // first other character, so 65abc gives 65, and 0x introduces hexadecimal. The 10 after \s
    // does not replace the code 183. A font name with no closing quote runs to the end.
    const Case cases[] = {
        {LR"(SYMBOL 183 \f "Symbol" \s 10)", 183, L"Symbol"},
        {L"SYMBOL", 63, L""},
        {LR"(SYMBOL \f "Wingdings")", 63, L"Wingdings"},
        {L" SYMBOL 65", 65, L""},
        {L"SYMBOL  65", 65, L""},
        {LR"(SYMBOL 0xF0B7 \f Wingdings)", 0xF0B7, L"Wingdings"},
        {L"SYMBOL 99999999999", 63, L""},
        {L"SYMBOL 70000", 63, L""},
        {L"SYMBOL 0", 63, L""},
        {L"SYMBOL 65abc", 65, L""},
        {LR"(SYMBOL 65 \f)", 65, L""},
        {LR"(SYMBOL 65 \f "Sym)", 65, L"Sym"},
        {LR"(SYMBOL 65 \f "Courier New" \u)", 65, L"Courier New"},
        // Names in any script are read whole: an ANSI code page has neither.
        {L"SYMBOL 61623 \\f \"\xFF2D\xFF33 \x660E\x671D\" \\u", 61623, L"\xFF2D\xFF33 \x660E\x671D"},
        {L"SYMBOL 183 \\f \"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F\"", 183,
         L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F"},
    };
    for (const Case& c : cases) {
        const TSymbolInstr s = ParseSymbolInstr(c.Instr);
        EXPECT_EQ(s.Code, c.Code) << c.Instr;
        EXPECT_EQ(s.Font, c.Font) << c.Instr;
    }
    EXPECT_EQ(BuildSymbolInstr(183, L"Symbol"), LR"(SYMBOL 183 \f "Symbol")");
    EXPECT_EQ(BuildSymbolInstr(8364, L"Arial"), LR"(SYMBOL 8364 \f "Arial" \u)");
    // Names read back as they went in, quotes and backslashes included: written bare, a quote would end the name
    // early and a trailing backslash would take the closing quote with it.
    struct NameCase {
        std::wstring font;
        std::wstring written;  // what the instruction holds after "\f "
    };
    const NameCase names[] = {
        {L"Times New Roman", LR"("Times New Roman")"},
        {L"\xFF2D\xFF33 \x660E\x671D", L"\"\xFF2D\xFF33 \x660E\x671D\""},
        {LR"(My "Quoted" Face)", LR"("My \"Quoted\" Face")"},
        {LR"(Back\Slash)", LR"("Back\\Slash")"},
        {LR"(Ends in \)", LR"("Ends in \\")"},
        {LR"(\")", LR"("\\\"")"},
        {LR"(")", LR"("\"")"},
        {L"", LR"("")"},
    };
    for (const NameCase& c : names) {
        for (const int32_t code : {183, 8364}) {
            const std::wstring instr = BuildSymbolInstr(code, c.font);
            EXPECT_EQ(instr, L"SYMBOL " + std::to_wstring(code) + L" \\f " + c.written + (code >= 256 ? L" \\u" : L""));
            const TSymbolInstr back = ParseSymbolInstr(instr);
            EXPECT_EQ(back.Code, code) << instr;
            EXPECT_EQ(back.Font, c.font) << instr;
        }
    }
}

namespace {

// A fixed table of three styles. The same index means the same style in both arrays, and the names
// differ in case or spacing so that a case can show the display name being returned for a match on
// the internal one.
class TFakeStyles : public TStyleNameLookup {
public:
    int IndexOfName(const std::string& name) const override { return Find(kNames, name); }
    int IndexOfDisplayName(const std::string& name) const override { return Find(kDisplayNames, name); }
    // Does no range check: the index must be 0 to 2, so the -1 of a failed lookup must not be
    // passed in.
    std::string DisplayNameOf(int index) const override { return kDisplayNames[index]; }

private:
    static int Find(const char* const* names, const std::string& name) {
        // The start value 2 is tied to the array size of 3 and has to change with it. The
        // comparison ignores case, which is how "mystyle" finds "MyStyle".
        for (int i = 2; i >= 0; --i)
            if (_stricmp(names[i], name.c_str()) == 0) return i;
        return -1;
    }
    static constexpr const char* kNames[3] = {"Normal", "heading 1", "MyStyle"};
    static constexpr const char* kDisplayNames[3] = {"Normal", "Heading 1", "My Style"};
};

}  // namespace

TEST(FieldInstr, ParseStyleRefInstr) {
    const TFakeStyles styles;
    struct Case {
        std::wstring Instr;
        int Index;
        std::string Name;
        bool FromBottom, ParagraphNumber;
    };
    // A style that is found reports its display name: mystyle gives "My Style". One that is not
    // found keeps the name as written, with index -1. "Titre 1" is in neither array of the fake,
    // so its match with heading 1 comes from the parser. \* must consume MERGEFORMAT, or that
    // would be taken for the style name.
    const Case cases[] = {
        {LR"(STYLEREF "heading 1,h1" \l \n)", 1, "Heading 1", true, true},
        {LR"(STYLEREF \* MERGEFORMAT "My Style")", 2, "My Style", false, false},
        {LR"(STYLEREF "Titre 1")", 1, "Heading 1", false, false},
        {LR"(STYLEREF \*MERGEFORMAT mystyle)", 2, "My Style", false, false},
        {LR"(STYLEREF "Unknown" \p)", -1, "Unknown", false, false},
        {LR"(STYLEREF \l)", -1, "", true, false},
    };
    for (const Case& c : cases) {
        const TStyleRefInstr r = ParseStyleRefInstr(styles, c.Instr);
        SCOPED_TRACE(Narrow(c.Instr));
        EXPECT_EQ(r.StyleIndex, c.Index);
        EXPECT_EQ(r.Name, c.Name);
        EXPECT_EQ(r.FromBottom, c.FromBottom);
        EXPECT_EQ(r.ParagraphNumber, c.ParagraphNumber);
    }
}

TEST(FieldInstr, RefAndNoteRefInstr) {
    const TRefFieldInstr pageRef = ParseRefFieldInstr(LR"(PAGEREF _Toc1 \h)");
    EXPECT_EQ(pageRef.Bookmark, L"_Toc1");
    EXPECT_TRUE(pageRef.Hyperlink);
    EXPECT_FALSE(pageRef.AboveBelow);
    // The bookmark is the first argument not owned by a switch, so MERGEFORMAT is skipped and bm
    // found.
    const TRefFieldInstr ref = ParseRefFieldInstr(LR"(REF \* MERGEFORMAT bm \p)");
    EXPECT_EQ(ref.Bookmark, L"bm");
    EXPECT_TRUE(ref.AboveBelow);
    EXPECT_FALSE(ref.Hyperlink);
    EXPECT_EQ(ParseRefFieldInstr(L"REF").Bookmark, L"");
    // Quoted, \h is a bookmark name and must not switch the hyperlink on as well; the next line
    // checks that half.
    EXPECT_EQ(ParseRefFieldInstr(LR"(REF "\\h")").Bookmark, LR"(\h)");
    EXPECT_FALSE(ParseRefFieldInstr(LR"(REF "\\h")").Hyperlink);

    // This parser takes and returns narrow strings, hence the literal without L.
    const TNoteRefInstr note = ParseNoteRefInstr(R"(NOTEREF _Ref1 \f \h)");
    EXPECT_EQ(note.Bookmark, "_Ref1");
    EXPECT_TRUE(note.NoteFormat);
    EXPECT_TRUE(note.Hyperlink);
    const TNoteRefInstr bare = ParseNoteRefInstr(" NOTEREF  _Ref2 ");
    EXPECT_EQ(bare.Bookmark, "_Ref2");
    EXPECT_FALSE(bare.NoteFormat || bare.Hyperlink);
}
