// Styles and style lists: the indent-pair merge, effective formats through base chains (cycles included),
// descriptions, roles, lookups, base and derived styles, deletion, the paragraph's style and the STYLEREF lookup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"

namespace styletest {

namespace {

// Checks how a style's formats are resolved through its bases and how a style list keeps its links
// consistent. Most tests fill a TStyleList through Add; a style's index is its place in that
// order, and Base and Next hold such indexes, with -1 for none. The format tests then read the
// result of GetEffectiveFormats, in which the nearest style wins over its bases, while the list
// tests look up, copy, walk and delete styles and check the indexes left behind. The last tests
// reach styles from a document's paragraphs and lists and from the text of a STYLEREF field.
constexpr int16_t kU16 = static_cast<int16_t>(0x8000);  // an undefined 16-bit paragraph property

// A style of the list with a name, base and next; returns it.
TStyle& Add(TStyleList& list, const std::string& name, int32_t base = -1, int32_t next = -1) {
    // The list receives the pointer and the caller a reference to the same object, so changes made
    // through the reference after adding are seen by the list.
    auto* style = new TStyle(&list);
    style->Name = style->DisplayName = name;
    style->Base = base;
    style->Next = next;
    list.AddStyle(style);
    return *style;
}

// Copies the entries into a vector, so one EXPECT_EQ compares contents and order together.
std::vector<int32_t> Ints(const TList& list) {
    std::vector<int32_t> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list.IntAt(i));
    return v;
}

// Installs a hot-key text for the length of a test.
class THotKeyTextScope {
public:
    // The parameter is a plain function pointer, so a lambda passed here must not capture
    // anything.
    explicit THotKeyTextScope(std::string (*text)(int32_t)) : saved_(Install<TStyleServices>({text})) {}
    ~THotKeyTextScope() { Install<TStyleServices>(saved_); }

private:
    TStyleServices saved_;
};

}  // namespace

// ---------------------------------------------------------------- a style

TEST(Style, NewStyleIsUndefinedAndUnlinked) {
    TStyleList list;
    // The style names the list as its owner but is never added to it, so the values below come
    // from the constructor alone.
    TStyle style(&list);
    EXPECT_EQ(style.Owner, &list);
    EXPECT_EQ(style.BuiltInId, -1);
    EXPECT_EQ(style.Base, -1);
    EXPECT_EQ(style.Next, -1);
    EXPECT_EQ(style.SpareIndex, -1);
    EXPECT_EQ(style.Spare, -1);
    EXPECT_EQ(style.HotKey, 0);
    EXPECT_TRUE(IsCharFormatClear(style.CharFormat));
    EXPECT_TRUE(IsParFormatClear(style.ParFormat));
    EXPECT_FALSE(style.HasList());
}

TEST(Style, CopyTakesEverythingButOwnerAndSpares) {
    TStyleList a, b;
    TStyle& src = Add(a, "Quote", 0, 3);
    src.BuiltInId = 7;
    src.HotKey = 0x1234;
    src.CharFormat[cpItalic] = 1;
    src.ParFormat.LeftIndent = 567;
    // Set to something other than -1 so that the last check can tell a reset from a copied value.
    src.SpareIndex = 9;
    TStyle copy(&b, src);
    EXPECT_EQ(copy.Owner, &b);
    EXPECT_EQ(copy.Name, "Quote");
    EXPECT_EQ(copy.DisplayName, "Quote");
    EXPECT_EQ(copy.BuiltInId, 7);
    // Base and next are copied as bare numbers, although the receiving list has no styles at 0 and
    // 3. Code that copies a style between lists has to adjust them itself.
    EXPECT_EQ(copy.Base, 0);
    EXPECT_EQ(copy.Next, 3);
    EXPECT_EQ(copy.HotKey, 0x1234);
    EXPECT_EQ(copy.CharFormat[cpItalic], 1);
    EXPECT_EQ(copy.ParFormat.LeftIndent, 567);
    EXPECT_EQ(copy.SpareIndex, -1);
}

TEST(Style, RolesByBuiltInId) {
    struct Case {
        int32_t id;
        bool role, heading;
    };
    // The ids sit on the edges of the ranges: 9 and 10 divide headings from other roles, 28 and 45
    // are gaps between ids that have one, and 47 lies past the last. Normal (0) and TOC Title (91)
    // have built-in names but no role.
    const Case cases[] = {{-1, false, false}, {0, false, false}, {1, true, true},    {9, true, true},
                          {10, true, false},  {27, true, false}, {28, false, false}, {29, true, false},
                          {44, true, false},  {45, false, false}, {46, true, false}, {47, false, false},
                          {91, false, false}};
    TStyleList list;
    TStyle style(&list);
    for (const Case& c : cases) {
        style.BuiltInId = c.id;
        EXPECT_EQ(style.HasBuiltInRole(), c.role) << c.id;
        EXPECT_EQ(style.IsHeading(), c.heading) << c.id;
    }
}

TEST(Style, HasListWhenItsFormatNamesOne) {
    TStyleList list;
    TStyle style(&list);
    // Zero and the undefined marker both mean no list. Any other value counts without the list
    // being looked up: no list is created for 17 below.
    for (int32_t v : {0, kUndefined}) {
        style.ParFormat.AutoList = v;
        EXPECT_FALSE(style.HasList()) << v;
    }
    style.ParFormat.AutoList = 17;
    EXPECT_TRUE(style.HasList());
}

TEST(Style, BuiltInNamesFollowTheTable) {
    EXPECT_STREQ(BuiltInStyleName(0), "Normal");
    EXPECT_STREQ(BuiltInStyleName(1), "Heading 1");
    EXPECT_STREQ(BuiltInStyleName(31), "Header");
    EXPECT_STREQ(BuiltInStyleName(32), "Footer");
    EXPECT_STREQ(BuiltInStyleName(65), "Default Paragraph Font");
    EXPECT_STREQ(BuiltInStyleName(91), "TOC Title");
    EXPECT_STREQ(BuiltInStyleDisplayName(46), "TOA Heading");
    // Ids outside the table, here one below and one above its ends, give a null pointer, so a
    // caller must test the result before using it as text.
    EXPECT_EQ(BuiltInStyleName(-1), nullptr);
    EXPECT_EQ(BuiltInStyleName(92), nullptr);
}

// ---------------------------------------------------------------- the indent pair

TEST(Style, MergeKeepsTheFirstLineWhereItWas) {
    struct Case {
        const char* what;
        // An input of kU16 means that this side does not give the indent.
        int16_t srcFirst, srcLeft, dstFirst, dstLeft;
        int16_t first, left;
    };
    // The first line starts at left + first. A left indent given alone over a hanging first line
    // says where that line starts: 720 over -360 gives 1080, as 1080 - 360 = 720. A first indent
    // given alone keeps the start of a hanging line: -360 with 1080 starts at 720, so -200 needs a
    // left indent of 920. At the limits 32000 + 2000 is held to 32767, and -34000 to -32767,
    // because -32768 is the undefined marker.
    const Case cases[] = {
        {"left alone over a hanging first line", kU16, 720, -360, kU16, -360, 1080},
        {"left alone over a defined hanging pair", kU16, 720, -360, 500, -360, 1080},
        {"left alone over an indented first line", kU16, 720, 200, 100, 200, 720},
        {"first alone: hanging to hanging", -200, kU16, -360, 1080, -200, 920},
        {"first alone: hanging to indented", 300, kU16, -360, 1080, 300, 720},
        {"first alone without a left indent", -200, kU16, -360, kU16, -200, kU16},
        {"both given", 10, 20, -360, 1080, 10, 20},
        {"destination has neither", kU16, 720, kU16, kU16, kU16, 720},
        {"source has neither", kU16, kU16, -360, 1080, -360, 1080},
        {"held to 16 bits, never the undefined marker", kU16, 32000, -2000, 0, -2000, 32767},
        {"held to 16 bits below", 100, kU16, -2000, -32000, 100, -32767},
    };
    for (const Case& c : cases) {
        // Both records start undefined, so nothing but the four indents can influence the outcome.
        TParFormatRec src = UndefinedParFormat, dst = UndefinedParFormat;
        src.FirstIndent = c.srcFirst;
        src.LeftIndent = c.srcLeft;
        dst.FirstIndent = c.dstFirst;
        dst.LeftIndent = c.dstLeft;
        // The destination plays the base and is changed in place; the source plays the nearer
        // style.
        MergeStyleParFormat(dst, src);
        EXPECT_EQ(dst.FirstIndent, c.first) << c.what;
        EXPECT_EQ(dst.LeftIndent, c.left) << c.what;
    }
}

TEST(Style, MergeCopiesTheOtherDefinedProperties) {
    // The destination starts complete and the source nearly empty, so a merge that also copied
    // undefined values would show up in the checks.
    TParFormatRec dst = DefaultParFormat, src = UndefinedParFormat;
    dst.Alignment = 2;
    dst.SpaceBefore = 100;
    src.SpaceBefore = 240;
    src.LineSpacing = 360;
    src.BackColor = 0x00FF00;
    MergeStyleParFormat(dst, src);
    EXPECT_EQ(dst.SpaceBefore, 240);
    EXPECT_EQ(dst.LineSpacing, 360);
    EXPECT_EQ(dst.LineSpacingMultiple, DefaultParFormat.LineSpacingMultiple);
    EXPECT_EQ(dst.BackColor, 0x00FF00);
    // The source leaves the alignment undefined, so the destination's 2 must survive.
    EXPECT_EQ(dst.Alignment, 2);
}

// ---------------------------------------------------------------- effective formats

namespace {

// Normal (Arial 10 pt, language 1036) <- Quote (bold, left 720, outline 2) <- Verse (italic, first -360).
struct TChain {
    // The order of these members matters. The list must be constructed before the references that
    // add to it, and the styles must be added in this order to get the indexes 0, 1 and 2 that the
    // bases 0 and 1 refer to.
    TStyleList list;
    TStyle& normal = Add(list, "Normal");
    TStyle& quote = Add(list, "Quote", 0);
    TStyle& verse = Add(list, "Verse", 1);
    TChain() {
        normal.CharFormat[cpSize] = 20;
        normal.CharFormat[cpLanguage] = 1036;
        quote.CharFormat[cpBold] = 1;
        quote.ParFormat.LeftIndent = 720;
        quote.ParFormat.OutlineLevel = 2;
        verse.CharFormat[cpItalic] = 1;
        verse.ParFormat.FirstIndent = -360;
    }
};

}  // namespace

TEST(Style, EffectiveFormatsAreCompleteByDefault) {
    TChain c;
    TCharFormatRec cf;
    TParFormatRec pf;
    c.verse.GetEffectiveFormats(&cf, &pf, 0);
    EXPECT_EQ(cf[cpSize], 20);
    EXPECT_EQ(cf[cpBold], 1);
    EXPECT_EQ(cf[cpItalic], 1);
    // No style in the chain sets a font, so the gap is filled from the defaults.
    EXPECT_EQ(cf[cpFont], DefaultCharFormat[cpFont]);
    EXPECT_EQ(cf[cpLanguage], kUndefined);  // dropped without efKeepLanguage
    // The dropped language alone would make the completeness check fail. Filling it in on a copy
    // proves that no other property is missing.
    TCharFormatRec withLanguage = cf;
    withLanguage[cpLanguage] = 0;
    EXPECT_FALSE(CharFormatHasUndefined(withLanguage));
    // Verse gives only a hanging first line: the first line stays at Quote's 720, the rest moves to 1080.
    EXPECT_EQ(pf.LeftIndent, 1080);
    EXPECT_EQ(pf.FirstIndent, -360);
    EXPECT_EQ(pf.OutlineLevel, kBodyTextLevel);  // the style's own, not Quote's level 2
    EXPECT_EQ(pf.ListLevel, 0);
    EXPECT_EQ(pf.StyleIndex, 2);
    EXPECT_EQ(pf.WidowControl, 0);
    // Even a completed paragraph format leaves these two properties undefined, so code using the
    // result cannot read them as plain yes or no values.
    EXPECT_TRUE(IsParPropUndefined(pf, 20));  // InTable
    EXPECT_TRUE(IsParPropUndefined(pf, 21));  // Collapsed
    EXPECT_EQ(pf.LineSpacing, DefaultParFormat.LineSpacing);

    // Either output may be null when only the other format is wanted.
    c.verse.GetEffectiveFormats(&cf, nullptr, efKeepLanguage);
    EXPECT_EQ(cf[cpLanguage], 1036);
    c.quote.GetEffectiveFormats(nullptr, &pf, 0);
    EXPECT_EQ(pf.OutlineLevel, 2);
}

TEST(Style, EffectiveFormatsFromUndefinedHoldOnlyTheChain) {
    TChain c;
    TCharFormatRec cf;
    TParFormatRec pf;
    // With this flag the chain is laid over undefined records instead of the defaults, so a
    // property that no style sets stays undefined rather than looking like a choice.
    c.verse.GetEffectiveFormats(&cf, &pf, efUndefinedBase);
    EXPECT_EQ(cf[cpSize], 20);
    EXPECT_EQ(cf[cpItalic], 1);
    EXPECT_EQ(cf[cpFont], kUndefined);
    EXPECT_EQ(cf[cpUnderline], kUndefined);
    EXPECT_TRUE(IsParPropUndefined(pf, 2));   // LineSpacing: nobody set it
    EXPECT_TRUE(IsParPropUndefined(pf, 16));  // OutlineLevel: the style's own is undefined
    EXPECT_TRUE(IsParPropUndefined(pf, 19));  // ListLevel without a list
    // The indent pair is still worked out between the styles: Quote's 720 plus Verse's hanging
    // 360.
    EXPECT_EQ(pf.LeftIndent, 1080);
}

TEST(Style, ListStylesTakeTheirLevelsIndents) {
    TAutoList list;
    // Level 0, level 3 and the style itself get three different indent pairs, so each result shows
    // where it was taken from.
    list.Levels[0].ParFormat.FirstIndent = -100;
    list.Levels[0].ParFormat.LeftIndent = 100;
    list.Levels[3].ParFormat.FirstIndent = -360;
    list.Levels[3].ParFormat.LeftIndent = 1440;
    TStyleList styles;
    TStyle& style = Add(styles, "List 4");
    // A style refers to its list by handle, not by pointer, so the list has to stay alive for its
    // levels to be found.
    style.ParFormat.AutoList = static_cast<int32_t>(list.Handle());
    style.ParFormat.FirstIndent = 0;
    style.ParFormat.LeftIndent = 50;

    struct Case {
        uint8_t simple;
        int8_t level;
        uint32_t flags;
        int16_t first, left;
    };
    // Level 12 shows two separate rules: the indents are read from level 0, giving -100 and 100,
    // while the resolved format still reports level 12.
    const Case cases[] = {
        {0, 3, efListIndents, -360, 1440},
        {1, 3, efListIndents, -100, 100},                 // a single-level list has only level 0
        {0, 12, efListIndents, -100, 100},                // a level outside 0..8 reads level 0
        {0, static_cast<int8_t>(0x80), efListIndents, -100, 100},
        {0, 3, 0, 0, 50},                                 // without the flag the style's own
    };
    for (const Case& c : cases) {
        list.Simple = c.simple;
        style.ParFormat.ListLevel = c.level;
        TParFormatRec pf;
        style.GetEffectiveFormats(nullptr, &pf, c.flags);
        EXPECT_EQ(pf.FirstIndent, c.first) << int(c.level) << " simple " << int(c.simple);
        EXPECT_EQ(pf.LeftIndent, c.left) << int(c.level) << " simple " << int(c.simple);
        EXPECT_EQ(pf.AutoList, static_cast<int32_t>(list.Handle()));
        // A style with a list keeps its level; an undefined one is completed with the default level 0.
        EXPECT_EQ(pf.ListLevel, c.level == static_cast<int8_t>(0x80) ? 0 : c.level);
    }
}

TEST(Style, ListIndentsOfAListThatIsGoneAreTheStylesOwn) {
    TStyleList styles;
    TStyle& style = Add(styles, "Orphan");
    {
        TAutoList list;
        // The list is destroyed at the end of this block but the style keeps the handle, which
        // then matches no living list.
        style.ParFormat.AutoList = static_cast<int32_t>(list.Handle());
    }
    style.ParFormat.LeftIndent = 50;
    style.ParFormat.FirstIndent = 0;
    TParFormatRec pf;
    style.GetEffectiveFormats(nullptr, &pf, efListIndents);
    EXPECT_EQ(pf.LeftIndent, 50);
}

// A cycle of bases (corrupt data) or a base outside the list ends the walk instead of hanging or reading past it.
TEST(Style, BaseChainsThatLoopOrLeaveTheListEnd) {
    TStyleList list;
    // A names B as its base before B exists, and B names A in turn. Adding a style does not reject
    // such links, so every walk along the bases has to guard itself.
    TStyle& a = Add(list, "A", 1);
    TStyle& b = Add(list, "B", 0);
    TStyle& self = Add(list, "Self", 2);
    TStyle& stray = Add(list, "Stray", 999);
    a.CharFormat[cpBold] = 1;
    b.CharFormat[cpItalic] = 1;
    // Contradicts A's bold, so the result shows which of the two styles is applied last.
    b.CharFormat[cpBold] = 0;
    TCharFormatRec cf;
    a.GetEffectiveFormats(&cf, nullptr, 0);
    EXPECT_EQ(cf[cpBold], 1);  // a is nearest, b is its root
    EXPECT_EQ(cf[cpItalic], 1);
    // The result of this call is not examined; what matters is that it returns.
    self.GetEffectiveFormats(&cf, nullptr, 0);
    stray.GetEffectiveFormats(&cf, nullptr, 0);
    EXPECT_EQ(cf[cpSize], DefaultCharFormat[cpSize]);

    TList bases;
    CollectBaseStyles(list, 0, bases);
    // The starting style is left out of its own bases, so a ring of two yields only the other
    // style.
    EXPECT_EQ(Ints(bases), (std::vector<int32_t>{1}));
    bases.Clear();
    CollectBaseStyles(list, 2, bases);
    EXPECT_TRUE(Ints(bases).empty());
    CollectBaseStyles(list, 3, bases);
    EXPECT_TRUE(Ints(bases).empty());
    TList derived;
    list.GetDerivedStyles(0, derived, true);
    // The walk downwards needs the same guard: A is also derived from B, but it is the starting
    // point and is not listed.
    EXPECT_EQ(Ints(derived), (std::vector<int32_t>{1}));
}

// A file may hold thousands of styles in one chain, or in one ring.
TEST(Style, LongChainsAndRingsResolve) {
    constexpr int kCount = 3000;
    TStyleList chain, ring;
    for (int i = 0; i < kCount; ++i) {
        // Only the root has a colour, so the last style gets it only if all 2999 links are
        // followed.
        Add(chain, "C", i - 1).CharFormat[cpColor] = i == 0 ? 0x112233 : kUndefined;
        // Style 0 takes the last style as its base, which closes the ring.
        Add(ring, "R", i == 0 ? kCount - 1 : i - 1).CharFormat[cpSpacing] = i;
    }
    chain.GetStyle(kCount - 2)->CharFormat[cpBold] = 1;
    TCharFormatRec cf;
    chain.GetStyle(kCount - 1)->GetEffectiveFormats(&cf, nullptr, 0);
    EXPECT_EQ(cf[cpColor], 0x112233);
    EXPECT_EQ(cf[cpBold], 1);
    ring.GetStyle(10)->GetEffectiveFormats(&cf, nullptr, 0);
    EXPECT_EQ(cf[cpSpacing], 10);  // the style itself is nearest; the ring ends before it comes round again
    TList bases;
    CollectBaseStyles(ring, 10, bases);
    // Every style of the ring is listed once, except the one the walk started from.
    EXPECT_EQ(bases.Count(), kCount - 1);
}

// ---------------------------------------------------------------- descriptions

TEST(Style, DescriptionNamesTheBaseAndTheHotKey) {
    TChain c;
    c.normal.DisplayName = "Normal";
    // The expected text comes from the same formatter that is called directly here, so the test
    // fixes how Describe joins the parts, not the wording of each property. The separator and
    // flags must match those used by Describe.
    const std::string own = DescribeFormatting(&c.quote.CharFormat, &c.quote.ParFormat, "; ", dfNoBreakSpaces,
                                               DocFormatNames());
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(c.quote.Describe(false), own);
    EXPECT_EQ(c.quote.Describe(true), "Normal + " + own);

    TStyle& plain = Add(c.list, "Plain", 0);
    EXPECT_EQ(plain.Describe(true), "Normal");  // nothing of its own: only the base

    // Without a base, the default font and size are named.
    const std::string root = DescribeFormatting(&c.normal.CharFormat, &c.normal.ParFormat, "; ",
                                                dfNoBreakSpaces | dfDefaultFontAndSize, DocFormatNames());
    EXPECT_EQ(c.normal.Describe(true), root);

    c.quote.HotKey = 0x331;
    EXPECT_EQ(c.quote.Describe(false), own);  // no hot-key manager: no line
    // Installed only now, after the check without a key text. The scope restores the earlier
    // services when the test ends.
    THotKeyTextScope hook([](int32_t key) { return key == 0x331 ? std::string("Ctrl+1") : std::string(); });
    EXPECT_EQ(c.quote.Describe(false), own + "\r\nHot key: Ctrl+1");
}

// ---------------------------------------------------------------- the list

TEST(StyleList, AddingNumbersTheStyles) {
    TStyleList list;
    EXPECT_EQ(list.AddStyle(new TStyle(&list)), 0);
    // Created without an owner to show that adding sets it, along with the style's own index in
    // its paragraph format.
    auto* style = new TStyle(nullptr);
    EXPECT_EQ(list.AddStyle(style), 1);
    EXPECT_EQ(style->Owner, &list);
    EXPECT_EQ(style->ParFormat.StyleIndex, 1);
    EXPECT_EQ(style->Index(), 1);
    EXPECT_EQ(list.StyleAt(1), style);
    // StyleAt accepts any index and answers null outside the list.
    EXPECT_EQ(list.StyleAt(2), nullptr);
    EXPECT_EQ(list.StyleAt(-1), nullptr);
}

// A 16-bit StyleIndex reaches only so many styles: a full list refuses more instead of wrapping indexes.
TEST(StyleList, AFullListRefusesMoreStyles) {
    TStyleList list;
    for (int i = 0; i < TStyleList::kMaxStyles; ++i) ASSERT_EQ(list.AddStyle(new TStyle(&list)), i);
    // The last index is 0x7FFE, or 32766, so a full list holds 32767 styles and each index still
    // fits a signed 16-bit field.
    EXPECT_EQ(list.GetStyle(TStyleList::kMaxStyles - 1)->ParFormat.StyleIndex, 0x7FFE);
    // A refusal is reported as -1 and leaves the count alone, so callers must check the result
    // before using it as an index.
    EXPECT_EQ(list.AddStyle(new TStyle(&list)), -1);
    EXPECT_EQ(list.Count(), TStyleList::kMaxStyles);
}

TEST(StyleList, LookupsFindTheLastMatch) {
    TStyleList list;
    // Duplicates are deliberate: styles 0 and 2 share a hot key and a name apart from case, styles
    // 1 and 3 share a built-in id, and styles 3 and 4 share a list and level.
    Add(list, "Body").HotKey = 5;
    Add(list, "Quote").BuiltInId = 3;
    Add(list, "body").HotKey = 5;
    TStyle& shown = Add(list, "Internal");
    shown.DisplayName = "Shown";
    shown.BuiltInId = 3;
    shown.ParFormat.AutoList = 44;
    shown.ParFormat.ListLevel = 2;
    TStyle& second = Add(list, "Second");
    second.ParFormat.AutoList = 44;
    second.ParFormat.ListLevel = 2;

    EXPECT_EQ(list.IndexOfName("BODY"), 2);
    // The search by name ignores display names; "Shown" is found only by the display name lookup.
    EXPECT_EQ(list.IndexOfName("Shown"), -1);
    EXPECT_EQ(list.IndexOfDisplayName("shown"), 3);
    EXPECT_EQ(list.IndexOfName("Missing"), -1);
    EXPECT_EQ(list.IndexOfHotKey(5), 2);
    EXPECT_TRUE(list.IsHotKeyUsed(5));
    EXPECT_FALSE(list.IsHotKeyUsed(0));  // most styles have no hot key: 0 is never "used"
    EXPECT_FALSE(list.IsHotKeyUsed(6));
    EXPECT_EQ(list.IndexOfId(3), 3);
    EXPECT_EQ(list.IndexOfId(4), -1);
    // Unlike the other lookups, this one returns the earliest match. List and level must both
    // agree, so level 1 finds nothing.
    EXPECT_EQ(list.IndexOfListStyle(44, 2), 3);  // the first
    EXPECT_EQ(list.IndexOfListStyle(44, 1), -1);
    EXPECT_EQ(list.DisplayNameOf(3), "Shown");
    EXPECT_EQ(list.DisplayNameOf(99), "");
}

TEST(StyleList, AssignMakesIndependentCopies) {
    TChain c;
    TStyleList copy;
    // This style must be gone afterwards: assigning replaces the contents rather than adding to
    // them.
    Add(copy, "Old");
    copy.AssignStyles(c.list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetStyle(2)->Name, "Verse");
    EXPECT_EQ(copy.GetStyle(2)->Owner, &copy);
    EXPECT_EQ(copy.GetStyle(2)->Base, 1);
    // Writing to the copy and reading the original shows that the two lists share no style
    // objects.
    copy.GetStyle(2)->CharFormat[cpItalic] = 0;
    EXPECT_EQ(c.verse.CharFormat[cpItalic], 1);
    // Assigning a list to itself must not empty it first, as the source would be lost. The pointer
    // check below shows that the styles are not even rebuilt, so references to them stay valid.
    c.list.AssignStyles(c.list);
    EXPECT_EQ(c.list.Count(), 3);
    EXPECT_EQ(c.list.GetStyle(2), &c.verse);
}

TEST(StyleList, BasesAndDerivedStyles) {
    // 0 <- 1 <- 3, 0 <- 2 <- 4 <- 5, 1 <- 6
    TStyleList list;
    // The position in this sequence is the style's index and the value is its base.
    for (int32_t base : {-1, 0, 0, 1, 2, 4, 1}) Add(list, "S", base);
    TList out;
    list.GetDerivedStyles(0, out, true);
    // Depth first: each child is followed by its own descendants before the next sibling, so 1
    // brings 3 and 6 before 2 brings 4 and 5.
    EXPECT_EQ(Ints(out), (std::vector<int32_t>{1, 3, 6, 2, 4, 5}));
    out.Clear();
    // With false only the direct children are listed.
    list.GetDerivedStyles(0, out, false);
    EXPECT_EQ(Ints(out), (std::vector<int32_t>{1, 2}));
    out.Clear();
    CollectBaseStyles(list, 5, out);
    // Bases come nearest first: 5 is based on 4, 4 on 2 and 2 on 0.
    EXPECT_EQ(Ints(out), (std::vector<int32_t>{4, 2, 0}));
}

TEST(StyleList, FillNamesGivesDisplayNamesWithIndexes) {
    TChain c;
    c.quote.DisplayName = "Block Quote";
    TStringList names;
    // An earlier entry must not survive, or names and indexes would no longer line up.
    names.Add("stale");
    c.list.FillNames(names);
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names.Get(1), "Block Quote");
    // The object slot carries the style's index packed as a pointer. It must be read back as a
    // number and never dereferenced.
    EXPECT_EQ(TList::FromInt(2), names.GetObject(2));
}

// ---------------------------------------------------------------- deletion

TEST(StyleList, DeletingRepointsBasesAndNextStyles) {
    // 0 Normal, 1 A (base 0, next 2), 2 B (base 1, next 2), 3 C (base 2, next 3), 4 D (base 3, next 1)
    TStyleList list;
    Add(list, "Normal", -1, 0);
    Add(list, "A", 0, 2);
    Add(list, "B", 1, 2);
    Add(list, "C", 2, 3);
    Add(list, "D", 3, 1);
    // Three rules act together. A base of 2 becomes B's own base, 1; a next of 2 becomes 0,
    // Normal; and every link above 2 drops by one, so C's next goes from 3 to 2 and D's base from
    // 3 to 2. D's next of 1 lies below the gap and stays.
    list.DeleteStyle(2);
    struct Expect {
        const char* name;
        int32_t base, next;
    };
    const Expect expected[] = {{"Normal", -1, 0}, {"A", 0, 0}, {"C", 1, 2}, {"D", 2, 1}};
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TStyle& s = *list.GetStyle(i);
        EXPECT_EQ(s.Name, expected[i].name);
        EXPECT_EQ(s.Base, expected[i].base) << s.Name;  // C took B's base, A
        EXPECT_EQ(s.Next, expected[i].next) << s.Name;  // A's next was B: now Normal
        EXPECT_EQ(s.ParFormat.StyleIndex, i);
    }
}

TEST(StyleList, DeletingNormalPointsNextStylesAtThemselves) {
    TStyleList list;
    Add(list, "Normal", -1, 0);
    Add(list, "Heading 1", 0, 0);
    Add(list, "Heading 2", 0, 0);
    Add(list, "Body", 0, 3);
    // With Normal itself gone there is no style to fall back on, so the headings, whose next was
    // 0, point at themselves. Body's next moves from 3 to 2 along with its index, and the bases
    // take Normal's own -1.
    list.DeleteStyle(0);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetStyle(i)->Next, i) << list.GetStyle(i)->Name;
        EXPECT_EQ(list.GetStyle(i)->Base, -1);
    }
}

TEST(StyleList, DeletingOutsideTheListOrASelfBasedStyleIsSafe) {
    TStyleList list;
    Add(list, "Normal");
    // Its index is 1, so its base is itself.
    Add(list, "Loop", 1);
    Add(list, "Child", 1);
    Add(list, "After");
    // Indexes outside the list are ignored, and the count below stays at 4.
    list.DeleteStyle(7);
    list.DeleteStyle(-1);
    EXPECT_EQ(list.Count(), 4);
    list.DeleteStyle(1);
    // Child took Loop's base, which was Loop itself: it must not come to name "After".
    EXPECT_EQ(list.GetStyle(1)->Name, "Child");
    // A base of 1 handed on unchanged would now be Child's own index, so the link is cleared
    // instead.
    EXPECT_EQ(list.GetStyle(1)->Base, -1);
}

// ---------------------------------------------------------------- the document's styles

TEST(StyleList, ParagraphStyleIsTheStyleAtItsIndex) {
    auto doc = std::make_unique<TDoc>(true);
    TPar& par = *doc->GetPar(0);
    EXPECT_EQ(par.GetStyle(), nullptr);  // no style list yet
    // The null check above has to come before this call, which provides the list.
    TStyleList& styles = doc->GetStyles();
    EXPECT_EQ(styles.Doc, doc.get());
    Add(styles, "Normal");
    TStyle& heading = Add(styles, "Heading 1", 0);
    par.Format.StyleIndex = 1;
    EXPECT_EQ(par.GetStyle(), &heading);
    // One past the end, the value for none, and the undefined marker, which is negative as a
    // 16-bit number: all three give null instead of reading outside the list.
    for (int16_t index : {int16_t{2}, int16_t{-1}, kU16}) {
        par.Format.StyleIndex = index;
        EXPECT_EQ(par.GetStyle(), nullptr) << index;
    }
    // A paragraph without a document has no style list to search.
    TPar loose(nullptr);
    EXPECT_EQ(loose.GetStyle(), nullptr);
}

TEST(StyleList, ListsUsedByStyles) {
    auto doc = std::make_unique<TDoc>(true);
    TAutoList used, unused;
    // Asked before the document's styles are touched, so the query has to cope with having none.
    EXPECT_FALSE(doc->IsListUsedByStyle(&used));
    Add(doc->GetStyles(), "Normal");
    Add(doc->GetStyles(), "List Bullet").ParFormat.AutoList = static_cast<int32_t>(used.Handle());
    EXPECT_TRUE(doc->IsListUsedByStyle(&used));
    // The second list shows that the answer depends on which list is asked about, not merely on
    // some style having one.
    EXPECT_FALSE(doc->IsListUsedByStyle(&unused));
    EXPECT_FALSE(doc->IsListUsedByStyle(nullptr));
}

TEST(StyleList, StyleRefFindsStylesByNameDisplayNameOrFrenchName) {
    TStyleList list;
    TStyle& heading = Add(list, "heading 1");
    heading.DisplayName = "Heading 1";
    TStyle& internal = Add(list, "x-quote");
    internal.DisplayName = "Quote";
    struct Case {
        const wchar_t* instr;
        int index;
        const char* name;
    };
    // A hit reports the style's display name, whichever name matched: "X-QUOTE" finds x-quote
    // regardless of case and yields Quote. "Titre 1" reaches Heading 1 by its French name, and the
    // switch after it is not taken as part of the name. A miss gives -1 and keeps the name as
    // written.
    const Case cases[] = {
        {L"STYLEREF \"Heading 1\"", 0, "Heading 1"},
        {L"STYLEREF \"Titre 1\" \\l", 0, "Heading 1"},
        {L"STYLEREF Quote", 1, "Quote"},
        {L"STYLEREF \"X-QUOTE\"", 1, "Quote"},
        {L"STYLEREF Missing", -1, "Missing"},
    };
    for (const Case& c : cases) {
        const TStyleRefInstr r = ParseStyleRefInstr(list, c.instr);
        EXPECT_EQ(r.StyleIndex, c.index);
        EXPECT_EQ(r.Name, c.name);
    }
}

}  // namespace styletest
