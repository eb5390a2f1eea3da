// The font manager: families, registered fonts and their character sets and face groups, the substitution
// chain, logical fonts, font boxes, typed font names, reloads, the document model's answers, and the manager
// over the real enumeration of the prefix's fonts.
#include <gtest/gtest.h>

#include <windows.h>
#undef GetKerningPairs

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "RenamedFaceSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/NoticeLog.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/fonts/SharedFont.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/List.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Settings.h"
#include "foundation/TestFolder.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"

using namespace fonttest;

namespace {

const int32_t kAnsi = 0;
const int32_t kDefault = 1;
const int32_t kSymbol = 2;

}  // namespace

// ---------------------------------------------------------------- families and registered fonts

TEST(FontManager, FamiliesAreSortedWithoutDuplicatesOrVerticalFaces) {
    ScopedFakeFontManager m(
        {{"zeta", 0}, {"Alpha", 0}, {"@Alpha", 128}, {"Beta", 255}, {"Mid", 0}, {"alpha", 204}, {"", 0}, {"Gamma", 0}});
    std::vector<std::string> names;
    for (int i = 0; i < m->FamilyCount(); ++i) names.push_back(m->Family(i).name);
    // "Beta" only in the OEM set is left out; "alpha" is "Alpha" again.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gamma", "Mid", "zeta"}));
    EXPECT_EQ(m->IndexOfFamily("ZETA"), 3);
    EXPECT_EQ(m->IndexOfFamily("Alph"), -1);
    EXPECT_EQ(m->FallbackFace(), "Arial");
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
}

TEST(FontManager, EveryFamilyIsRegisteredInItsOwnCharacterSet) {
    ScopedFakeFontManager m(UsualFaces());
    for (int f = 0; f < m->FamilyCount(); ++f) {
        const int32_t entry = m->IndexOfRegFont(m->Family(f).name);
        ASSERT_GE(entry, 0) << m->Family(f).name;
        EXPECT_TRUE(m->RegFontOf(entry).matched);
        EXPECT_EQ(m->RegFontOf(entry).family, f);
        EXPECT_TRUE(m->Family(f).registered);
    }
    EXPECT_EQ(m->RegFontOf(m->ArialFont()).charset, DefaultCharset());
    EXPECT_EQ(m->GetFontEntryName(m->TimesNewRomanFont()), "Times New Roman");
    EXPECT_EQ(m->RegFontOf(m->WingdingsFont()).charset, kSymbol);
    EXPECT_EQ(m->RegFontOf(m->SymbolFont()).charset, kSymbol);
    // Arial reported again in Central European: its own entry, of Arial's face group.
    const int32_t arial238 = m->GetFontIndex("Arial", 238, false);
    EXPECT_EQ(m->RegFontOf(arial238).charset, 238);
    EXPECT_TRUE(m->SameFaceGroup(arial238, m->ArialFont()));
}

TEST(FontManager, SymbolFamiliesAreAlwaysAskedInTheSymbolSet) {
    ScopedFakeFontManager m(UsualFaces());
    const int32_t wingdingsSymbol = m->GetFontIndex("Wingdings", kSymbol, false);
    EXPECT_EQ(m->GetFontIndex("Wingdings", kAnsi, false), wingdingsSymbol);
    EXPECT_EQ(m->GetFontIndex("wingdings", 204, true), wingdingsSymbol);
    EXPECT_EQ(m->RegFontOf(wingdingsSymbol).charset, kSymbol);
    // And a text family never is: Arial in the symbol set is its default-set entry.
    EXPECT_EQ(m->GetFontIndex("Arial", kSymbol, false), m->GetFontIndex("Arial", DefaultCharset(), false));
    const int count = m->RegFontCount();
    m->GetFontIndex("Wingdings", kAnsi, true);
    m->GetFontIndex("Arial", kSymbol, true);
    EXPECT_EQ(m->RegFontCount(), count);
}

TEST(FontManager, ANameWithOneMoreWordFallsBackToTheFamily) {
    ScopedFakeFontManager m(UsualFaces());
    // In a set Arial has no entry in yet: a new entry of that name, matched to Arial, of Arial's face group.
    const int32_t withFallback = m->GetFontIndex("Arial Rounded", 161, true);
    const TRegFont& r = m->RegFontOf(withFallback);
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(m->Family(r.family).name, "Arial");
    EXPECT_EQ(r.name, "Arial Rounded");
    EXPECT_TRUE(m->SameFaceGroup(withFallback, m->ArialFont()));
    EXPECT_EQ(m->GetFontEntryName(withFallback), "Arial");
    // In Arial's own set: Arial's own entry answers.
    EXPECT_EQ(m->GetFontIndex("Arial Rounded", DefaultCharset(), true), m->ArialFont());
    // Without fallback the name is not installed.
    const int32_t without = m->GetFontIndex("Arial Rounded", 162, false);
    EXPECT_FALSE(m->RegFontOf(without).matched);
    EXPECT_EQ(m->RegFontOf(without).family, -1);
    EXPECT_EQ(m->GetFontEntryName(without), "Arial Rounded");
    // A longer family wins over the shortened name; one word is all that is dropped.
    EXPECT_EQ(m->RegFontOf(m->GetFontIndex("Arial Black", kAnsi, true)).family, m->IndexOfFamily("Arial Black"));
    EXPECT_FALSE(m->RegFontOf(m->GetFontIndex("Arial Extra Rounded", kAnsi, true)).matched);
    EXPECT_FALSE(m->RegFontOf(m->GetFontIndex("Arial", kAnsi, true)).name.empty());
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
}

TEST(FontManager, FacesThatAreNotInstalled) {
    ScopedFakeFontManager m(UsualFaces());
    const int32_t greek = m->GetFontIndex("Nowhere Sans", 161, true);
    const int32_t cyrillic = m->GetFontIndex("Nowhere Sans", 204, true);
    EXPECT_NE(greek, cyrillic);
    EXPECT_TRUE(m->SameFaceGroup(greek, cyrillic));
    EXPECT_EQ(m->GetFontIndex("NOWHERE SANS", 161, false), greek);
    EXPECT_FALSE(m->SameFaceGroup(greek, m->ArialFont()));
    EXPECT_EQ(m->IndexOfRegFont("nowhere sans"), greek);
    // An undefined set: the first entry of the name; a name never seen: its default-set entry.
    EXPECT_EQ(m->GetFontIndex("Nowhere Sans", kUndefined, false), greek);
    const int32_t fresh = m->GetFontIndex("Elsewhere", kUndefined, false);
    EXPECT_EQ(m->RegFontOf(fresh).charset, DefaultCharset());
    EXPECT_EQ(m->GetFontIndex("Elsewhere", kUndefined, false), fresh);
    EXPECT_EQ(m->GetFontIndex("Arial", kUndefined, false), m->IndexOfRegFont("Arial"));
    // A set outside a byte cannot be asked for: the default set.
    EXPECT_EQ(m->RegFontOf(m->GetFontIndex("Elsewhere", 999, false)).charset, DefaultCharset());
    EXPECT_EQ(m->RegFontOf(m->GetFontIndex("Elsewhere", -5, false)).charset, DefaultCharset());
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
}

TEST(FontManager, SameFaceInAnotherCharacterSet) {
    ScopedFakeFontManager m(UsualFaces());
    const int32_t group = m->RegFontOf(m->ArialFont()).faceGroup;
    const int32_t cyrillic = m->GetFontIndexForCharset(group, 204);
    EXPECT_EQ(m->RegFontOf(cyrillic).charset, 204);
    EXPECT_EQ(m->RegFontOf(cyrillic).name, "Arial");
    EXPECT_TRUE(m->RegFontOf(cyrillic).matched);
    EXPECT_EQ(m->GetFontIndexForCharset(group, 204), cyrillic);
    EXPECT_EQ(m->GetFontIndex("Arial", 204, false), cyrillic);
    // A symbol face stays in its set, a text face stays out of the symbol set.
    const int32_t wingdings = m->GetFontIndexForCharset(m->RegFontOf(m->WingdingsFont()).faceGroup, kAnsi);
    EXPECT_EQ(wingdings, m->WingdingsFont());
    EXPECT_EQ(m->RegFontOf(m->GetFontIndexForCharset(group, kSymbol)).charset, kAnsi);
    // A face group no entry holds has no entry to copy.
    EXPECT_EQ(m->GetFontIndexForCharset(123456, 204), -1);
}

TEST(FontManager, PropertiesThatAreNoEntryReadAsTheDefaultTextFont) {
    ScopedFakeFontManager m(UsualFaces());
    for (int32_t bad : {-1, kUndefined, 1 << 20}) {
        EXPECT_FALSE(m->IsRegFont(bad));
        EXPECT_EQ(&m->RegFontOf(bad), &m->RegFontOf(m->TimesNewRomanFont()));
        EXPECT_EQ(m->GetFontEntryName(bad), "Times New Roman");
        EXPECT_FALSE(m->SameFaceGroup(bad, m->TimesNewRomanFont()));
        EXPECT_EQ(m->RegFontCharset(bad), 0);
    }
}

// ---------------------------------------------------------------- substitution

TEST(FontManager, SubstitutionChain) {
    struct Case {
        const char* name;
        const char* strict;  // the result when strict
    } const withArial[] = {
        {"Helvetica", "Arial"},
        {"helvetica", "Arial"},
        {"Helv", "Arial"},
        {"Times", "Times New Roman"},
        {"Tms Rmn", "Times New Roman"},
        {"Geneva", "Arial"},
        {"Zapf Dingbats", ""},
        {"Nowhere", ""},
        {"Courier", "Courier New"},
        {"Univers_Scale", "Arial"},
        {"MT Symbol", "Symbol"},
    };
    ScopedFakeFontManager m(UsualFaces());
    for (const Case& c : withArial) EXPECT_EQ(m->ResolveSubstitute(c.name, true), c.strict) << c.name;
    // Without a result: the name itself, or what the system gave last time.
    EXPECT_EQ(m->ResolveSubstitute("Nowhere", false), "Nowhere");
    m->RecordSubstitution("Nowhere", "Verdana");
    m->RecordSubstitution("NOWHERE", "Courier New");
    EXPECT_EQ(m->SubstitutionObservationCount(), 1);
    EXPECT_EQ(m->ResolveSubstitute("nowhere", false), "Courier New");
    EXPECT_EQ(m->ResolveSubstitute("nowhere", true), "");
}

TEST(FontManager, ASubstitutionCycleEndsWithoutAResult) {
    ScopedFakeFontManager m({{"Verdana", 0}});
    EXPECT_EQ(m->ResolveSubstitute("Arial", true), "");      // Arial -> Helvetica -> Arial
    EXPECT_EQ(m->ResolveSubstitute("Helvetica", true), "");  // Helvetica -> Arial -> Helvetica
    EXPECT_EQ(m->ResolveSubstitute("Arial", false), "Arial");
    EXPECT_EQ(m->ResolveSubstitute("ZapfDingbats", true), "");  // a four-face cycle
}

// ---------------------------------------------------------------- logical fonts

TEST(FontManager, CharFormatToLogFont) {
    ScopedFakeFontManager m(UsualFaces());
    TCharFormatRec f = DefaultCharFormat;
    f[cpFont] = m->GetFontIndex("Helvetica", kAnsi, false);  // not installed: its substitute is asked for
    f[cpSize] = -21;
    f[cpBold] = 1;
    f[cpItalic] = 1;
    f[cpUnderline] = 3;
    f[cpStrike] = 0;
    LOGFONTA lf;
    CharFormatToLogFont(f, lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -21);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, kAnsi);

    f[cpFont] = m->GetFontIndex("Wingdings", kAnsi, false);
    f[cpBold] = kUndefined;
    CharFormatToLogFont(f, lf);
    EXPECT_STREQ(lf.lfFaceName, "Wingdings");
    EXPECT_EQ(lf.lfCharSet, kSymbol);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);

    f[cpFont] = m->GetFontIndex("A Face Whose Name Is Longer Than Thirty-One Characters", kAnsi, false);
    CharFormatToLogFont(f, lf);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string("A Face Whose Name Is Longer Tha"));

    f[cpFont] = 98765;
    CharFormatToLogFont(f, lf);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
}

// ---------------------------------------------------------------- the document model's answers

TEST(FontManager, TheDocumentModelComparesFontsByFaceGroup) {
    ScopedFakeFontManager m(UsualFaces());
    EXPECT_EQ(DefaultCharFormat[cpFont], m->TimesNewRomanFont());
    EXPECT_EQ(LabelCharFormat[cpFont], m->ArialFont());
    EXPECT_EQ(BoldLabelCharFormat[cpFont], m->ArialFont());

    const int32_t arialGreek = m->GetFontIndex("Arial", 161, false);
    TCharFormatRec a = DefaultCharFormat;
    TCharFormatRec b = DefaultCharFormat;
    a[cpFont] = m->ArialFont();
    b[cpFont] = arialGreek;
    EXPECT_TRUE(CharFormatsEqual(a, b));
    TCharFormatRec common = a;
    IntersectCharFormats(common, b);
    EXPECT_EQ(common[cpFont], m->ArialFont());
    b[cpFont] = m->TimesNewRomanFont();
    EXPECT_FALSE(CharFormatsEqual(a, b));
    IntersectCharFormats(common, b);
    EXPECT_EQ(common[cpFont], kUndefined);

    EXPECT_EQ(FontCharset(m->WingdingsFont()), kSymbolCharset);
    EXPECT_EQ(FontCharset(arialGreek), 161);
    EXPECT_FALSE(FontsOfSameFaceGroup(m->ArialFont(), kUndefined));
}

// ---------------------------------------------------------------- font boxes and typed names

TEST(FontManager, FillFontNamesPutsTheHistoryFirst) {
    ScopedFakeFontManager m(UsualFaces());
    m->FontHistory().SetTextStr("Verdana\r\nNot Installed\r\narial\r\nVerdana");
    TStringList names;
    m->FillFontNames(names);
    std::vector<std::string> got;
    for (int i = 0; i < names.Count(); ++i) {
        got.push_back(names[i]);
        EXPECT_EQ(m->Family(static_cast<int>(reinterpret_cast<intptr_t>(names.GetObject(i)))).name, names[i]);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"Verdana", "Arial", "Arial Black", "Courier New", "Symbol",
                                             "Times New Roman", "Wingdings"}));
    m->SetListOnlyRecentFonts(true);
    m->FillFontNames(names);
    EXPECT_EQ(names.Count(), 2);
}

namespace {

// A settings store that keeps strings in memory.
class MemoryStore : public TSettingsStorage {
public:
    std::string ReadString(const std::string& name, const std::string& def) override {
        auto it = values.find(name);
        return it == values.end() ? def : it->second;
    }
    void WriteString(const std::string& name, const std::string& value) override { values[name] = value; }
    std::map<std::string, std::string> values;
};

}  // namespace

TEST(FontManager, FontHistorySetting) {
    ScopedFakeFontManager m(UsualFaces());
    EXPECT_EQ(m->FontHistory().Count(), 3);
    EXPECT_EQ(m->FontHistory()[2], "Verdana");
    MemoryStore store;
    store.values["FontHistory"] = "Courier New||Wingdings";
    m->LoadFontHistory(store);
    EXPECT_EQ(m->FontHistory().GetTextStr(), "Courier New\r\nWingdings");
    m->FontHistory().Add("Symbol");
    m->SaveFontHistory(store);
    EXPECT_EQ(store.values["FontHistory"], "Courier New||Wingdings||Symbol");
    MemoryStore empty;
    m->LoadFontHistory(empty);
    EXPECT_EQ(m->FontHistory().GetTextStr(), "Arial\r\nTimes New Roman\r\nVerdana");
}

TEST(FontManager, ApplyFontName) {
    ScopedFakeFontManager m(UsualFaces());
    const int32_t arial = m->ArialFont();
    const int32_t arialGreek = m->GetFontIndex("Arial", 161, false);
    struct Case {
        const char* what;
        int32_t property;
        const char* typed;
        int answer;  // the button pressed when asked
        bool result;
        const char* message;  // the text shown, "" for none
    } const cases[] = {
        {"an empty name in a mixed selection", kUndefined, "", mrNone, true, ""},
        {"an empty name", arial, "", mrNone, false, "Font name cannot be blank."},
        {"a registered name", arial, "Verdana", mrNone, true, ""},
        {"a new name, used anyway", arial, "Unheard Of", mrYes, true,
         "The \"Unheard Of\" font is unavailable on this system. Use this font anyway?"},
        {"a new name, refused", arial, "Never Mind", mrNo, false,
         "The \"Never Mind\" font is unavailable on this system. Use this font anyway?"},
        {"the set of the property's entry is kept", arialGreek, "Times New Roman", mrNone, true, ""},
    };
    // The box shows the text and presses the case's button.
    static std::string shown;
    static int answer;
    const auto box = [](const std::string& text, TMsgKind, uint16_t) {
        shown = text;
        return answer;
    };
    for (const Case& c : cases) {
        shown.clear();
        answer = c.answer;
        int focused = 0;
        int32_t property = c.property;
        const TAskUserServices old = Install<TAskUserServices>({box});
        const bool result = m->ApplyFontName(property, c.typed, [&] { ++focused; });
        Install<TAskUserServices>(old);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(shown, c.message) << c.what;
        EXPECT_EQ(focused, shown.empty() ? 0 : 1) << c.what;
        if (!result || *c.typed == 0) {
            EXPECT_EQ(property, c.property) << c.what;
        } else {
            EXPECT_EQ(m->GetFontEntryName(property), c.typed) << c.what;
            EXPECT_EQ(m->RegFontOf(property).charset, m->RegFontOf(c.property).charset) << c.what;
        }
    }
    EXPECT_EQ(m->IndexOfRegFont("Never Mind"), -1);
}

// ---------------------------------------------------------------- names the ANSI code page cannot hold

namespace {

const std::wstring kShrift = L"\x0428\x0440\x0438\x0444\x0442";    // Cyrillic, "?????" in code page 1252
const std::wstring kShchrift = L"\x0429\x0440\x0438\x0444\x0442";  // another name of the same 8-bit spelling
const std::wstring kMincho = L"\xFF2D\xFF33 \x660E\x671D";        // full-width Latin and CJK

bool AnsiHolds(const std::wstring& name) {
    std::string narrow;
    return WideToCodePageExact(name, kNoCodePage, narrow);
}

}  // namespace

TEST(FontManager, ANameTheCodePageCannotHoldIsKeptExactly) {
    if (AnsiHolds(kShrift)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    ScopedFakeFontManager m(UsualFaces());
    const int32_t shrift = m->GetFontIndexW(kShrift, 204, true);
    const int32_t shchrift = m->GetFontIndexW(kShchrift, 204, true);
    const int32_t mincho = m->GetFontIndexW(kMincho, 128, true);
    const int32_t arialShrift = m->GetFontIndexW(L"Arial " + kShrift, DefaultCharset(), true);
    const struct {
        int32_t entry;
        std::wstring name;
    } exact[] = {{shrift, kShrift}, {shchrift, kShchrift}, {mincho, kMincho}, {arialShrift, L"Arial " + kShrift}};
    for (const auto& e : exact) {
        const std::string what = WideToUtf8(e.name);
        EXPECT_EQ(m->GetFontEntryNameW(e.entry), e.name) << what;
        EXPECT_FALSE(m->RegFontOf(e.entry).matched) << what << ": never shortened to an installed family";
        EXPECT_EQ(m->IndexOfRegFontW(e.name), e.entry) << what;
        EXPECT_EQ(m->GetFontIndexW(e.name, kUndefined, true), e.entry) << what;
    }
    // Two names of one 8-bit spelling are two fonts; case does not make another.
    EXPECT_NE(shrift, shchrift);
    EXPECT_FALSE(m->SameFaceGroup(shrift, shchrift));
    EXPECT_EQ(m->GetFontIndexW(L"\x0448\x0440\x0438\x0444\x0442", 204, true), shrift);
    // Another character set: an entry of the same face group.
    const int32_t shriftAnsi = m->GetFontIndexW(kShrift, kAnsi, true);
    EXPECT_NE(shriftAnsi, shrift);
    EXPECT_TRUE(m->SameFaceGroup(shriftAnsi, shrift));
    EXPECT_EQ(m->GetFontIndexForCharset(m->RegFontOf(shrift).faceGroup, kAnsi), shriftAnsi);
    EXPECT_EQ(m->GetFontEntryNameW(shriftAnsi), kShrift);
    // The narrow spelling, which the system's narrow calls get, names none of them.
    const std::string spelled = m->RegFontOf(shrift).name;
    EXPECT_EQ(spelled, "?????");
    EXPECT_EQ(m->IndexOfRegFont(spelled), -1);
    const int32_t typed = m->GetFontIndex(spelled, 204, true);
    EXPECT_NE(typed, shrift);
    EXPECT_NE(typed, shchrift);
    EXPECT_EQ(m->GetFontEntryNameW(typed), L"?????");
    // A name the code page holds is the ordinary entry.
    EXPECT_EQ(m->GetFontIndexW(L"Arial", DefaultCharset(), false), m->ArialFont());
    const int32_t cafe = m->GetFontIndexW(L"Caf\x00E9 Sans", kAnsi, true);
    EXPECT_TRUE(m->RegFontOf(cafe).wideName.empty());
    EXPECT_EQ(m->IndexOfRegFont("Caf\xE9 Sans"), cafe);
    // A reload keeps every exact name, even when a family of the 8-bit spelling turns up.
    std::vector<std::pair<std::string, int32_t>> faces = UsualFaces();
    faces.push_back({"?????", 204});
    m.Fonts().SetFaces(faces);
    m->ReloadFonts();
    for (const auto& e : exact) {
        EXPECT_EQ(m->GetFontEntryNameW(e.entry), e.name) << WideToUtf8(e.name);
        EXPECT_FALSE(m->RegFontOf(e.entry).matched) << WideToUtf8(e.name);
    }
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
}

// A font box that can show only the narrow spelling gives it back unchanged: the font stays, nobody is asked.
TEST(FontManager, TheNarrowSpellingOfAnExactNameTypedBackKeepsTheFont) {
    if (AnsiHolds(kMincho)) GTEST_SKIP() << "the ANSI code page holds the name";
    ScopedFakeFontManager m(UsualFaces());
    const int32_t mincho = m->GetFontIndexW(kMincho, 128, true);
    static int asked;
    asked = 0;
    const TAskUserServices old = Install<TAskUserServices>({[](const std::string&, TMsgKind, uint16_t) {
        ++asked;
        return static_cast<int>(mrNo);
    }});
    int32_t property = mincho;
    const bool kept = m->ApplyFontName(property, m->RegFontOf(mincho).name, [] {});
    // Typed into another font's box, the same spelling is a new name: asked about, and No changes nothing.
    int32_t other = m->ArialFont();
    const bool applied = m->ApplyFontName(other, m->RegFontOf(mincho).name, [] {});
    Install<TAskUserServices>(old);
    EXPECT_TRUE(kept);
    EXPECT_EQ(property, mincho);
    EXPECT_FALSE(applied);
    EXPECT_EQ(other, m->ArialFont());
    EXPECT_EQ(asked, 1);
}

// An installed face of a wide name only is drawn in its own face; the system says which faces it has.
TEST(FontManager, AnExactNameKnowsWhetherTheSystemHasIt) {
    if (AnsiHolds(kMincho)) GTEST_SKIP() << "the ANSI code page holds the name";
    ScopedFakeFontManager m(UsualFaces());
    m.Fonts().SetWideFaces({kMincho});
    const int32_t mincho = m->GetFontIndexW(kMincho, 128, true);
    const int32_t shrift = m->GetFontIndexW(kShrift, 204, true);
    EXPECT_TRUE(m->RegFontOf(mincho).wideInstalled);
    EXPECT_FALSE(m->RegFontOf(shrift).wideInstalled);
    m.Fonts().SetWideFaces({kShrift});
    m->ReloadFonts();
    EXPECT_FALSE(m->RegFontOf(mincho).wideInstalled);
    EXPECT_TRUE(m->RegFontOf(shrift).wideInstalled);
}

// Installed faces of exact names are a family list of their own, never a narrow family of question marks, and the
// font boxes list them by their exact names among the others, after the history; the vertical faces stay out.
TEST(FontManager, FamiliesOfExactNamesAreListedAmongTheOthers) {
    if (AnsiHolds(kShrift) || AnsiHolds(kMincho)) GTEST_SKIP() << "the ANSI code page holds the names";
    ScopedFakeFontManager m(UsualFaces());
    m.Fonts().SetWideFaces({kShrift, kMincho, L"@" + kMincho, kShrift});
    m->FontHistory().SetTextStr("Verdana");
    m->ReloadFonts();
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
    EXPECT_EQ(m->WideFamilyCount(), 2);
    EXPECT_GE(m->IndexOfWideFamily(kShrift), 0);
    EXPECT_GE(m->IndexOfWideFamily(L"\x0448\x0440\x0438\x0444\x0442"), 0) << "without regard to case";
    EXPECT_EQ(m->IndexOfWideFamily(kShchrift), -1);
    EXPECT_EQ(m->IndexOfFamily("?"), -1);
    EXPECT_EQ(m->IndexOfFamily("?????"), -1);
    // A reload gives each a registered entry of its exact name.
    for (const std::wstring& face : {kShrift, kMincho}) EXPECT_GE(m->IndexOfRegFontW(face), 0) << WideToUtf8(face);

    TWideStringList names;
    m->FillFontNamesW(names);
    ASSERT_EQ(names.Count(), 1 + 6 + 2);  // the history's name, the other six families and the two exact names
    EXPECT_EQ(names[0], L"Verdana");
    std::vector<std::wstring> rest;
    for (int i = 1; i < names.Count(); ++i) {
        rest.push_back(names[i]);
        const auto family = static_cast<int>(reinterpret_cast<intptr_t>(names.GetObject(i)));
        if (m->IndexOfWideFamily(names[i]) >= 0)
            EXPECT_EQ(family, -1) << WideToUtf8(names[i]);
        else
            EXPECT_EQ(CodePageNameToWide(m->Family(family).name, kNoCodePage), names[i]) << WideToUtf8(names[i]);
    }
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareTextLocW(a.c_str(), b.c_str()) < 0;
    }));
    for (const std::wstring& face : {kShrift, kMincho, std::wstring(L"Arial")})
        EXPECT_EQ(std::count(rest.begin(), rest.end(), face), 1) << WideToUtf8(face);
    // A narrow box's list is the same without the two exact names, nothing in their place.
    TStringList narrow;
    m->FillFontNames(narrow);
    std::vector<std::wstring> narrowNames, exactWithoutWide;
    for (int i = 0; i < narrow.Count(); ++i) narrowNames.push_back(CodePageNameToWide(narrow[i], kNoCodePage));
    for (int i = 0; i < names.Count(); ++i)
        if (m->IndexOfWideFamily(names[i]) < 0) exactWithoutWide.push_back(names[i]);
    EXPECT_EQ(narrowNames, exactWithoutWide);
    // The bar's list: every family once, the history not first.
    const std::vector<std::wstring> all = m->FamilyNamesW();
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(all.front(), L"Arial");
    EXPECT_EQ(std::count(all.begin(), all.end(), L"Verdana"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), kMincho), 1);
}

// A name typed into a box that holds any name: one the ANSI code page holds is the narrow rule's, another one is
// the entry of its exact name, asked about only when it is neither registered nor installed.
TEST(FontManager, ApplyFontNameWKeepsTheExactName) {
    if (AnsiHolds(kShrift) || AnsiHolds(kMincho)) GTEST_SKIP() << "the ANSI code page holds the names";
    ScopedFakeFontManager m(UsualFaces());
    m.Fonts().SetWideFaces({kMincho});
    m->ReloadFonts();
    const int32_t shrift = m->GetFontIndexW(kShrift, 204, true);
    const int32_t arialGreek = m->GetFontIndex("Arial", 161, false);
    const std::wstring unheard = L"\x041D\x0435\x0442";
    struct Case {
        const char* what;
        int32_t property;
        std::wstring typed;
        int answer;
        bool result;
        std::wstring shown;  // the entry's exact name afterwards
        bool asked;
    } const cases[] = {
        {"an installed exact name", m->ArialFont(), kMincho, mrNone, true, kMincho, false},
        {"a registered exact name", m->ArialFont(), kShrift, mrNone, true, kShrift, false},
        {"the property's own name", shrift, kShrift, mrNone, true, kShrift, false},
        {"a new exact name, used anyway", m->ArialFont(), unheard, mrYes, true, unheard, true},
        {"a new exact name, refused", arialGreek, L"\x0414\x0430", mrNo, false, L"Arial", true},
        {"a name the code page holds", shrift, L"Verdana", mrNone, true, L"Verdana", false},
        {"an empty name", shrift, L"", mrNone, false, kShrift, true},
    };
    static int asked;
    static int answer;
    const auto box = [](const std::string&, TMsgKind, uint16_t) {
        ++asked;
        return answer;
    };
    for (const Case& c : cases) {
        asked = 0;
        answer = c.answer;
        int32_t property = c.property;
        const TAskUserServices old = Install<TAskUserServices>({box});
        const bool result = m->ApplyFontNameW(property, c.typed, [] {});
        Install<TAskUserServices>(old);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what;
        EXPECT_EQ(m->GetFontEntryNameW(property), c.shown) << c.what;
        if (result) EXPECT_EQ(m->RegFontOf(property).charset, m->RegFontOf(c.property).charset) << c.what;
    }
    EXPECT_TRUE(m->RegFontOf(m->IndexOfRegFontW(kMincho)).wideInstalled);
    EXPECT_EQ(m->IndexOfRegFontW(L"\x0414\x0430"), -1);
}

// ---------------------------------------------------------------- reloads

TEST(FontManager, AReloadKeepsEveryEntryAndMatchesItAgain) {
    ScopedFakeFontManager m({{"Arial", 0}, {"Times New Roman", 0}, {"Gone Sans", 0}});
    const int32_t gone = m->IndexOfRegFont("Gone Sans");
    const int32_t wingdingsAnsi = m->GetFontIndex("Wingdings", kAnsi, false);  // not installed yet
    const int32_t arialExtra = m->GetFontIndex("Arial Extra", kAnsi, false);   // registered without fallback
    EXPECT_FALSE(m->RegFontOf(arialExtra).matched);
    std::vector<std::string> before;
    for (int i = 0; i < m->RegFontCount(); ++i) before.push_back(m->RegFontOf(i).name);
    TSharedFont* shared = m->SelectSharedFont(DefaultCharFormat, -16, nullptr, true, false);
    ASSERT_NE(shared, nullptr);
    m->GetKerningPairs(DefaultCharFormat, -16, nullptr);
    m->RecordSubstitution("Nowhere", "Arial");
    m->RecordSubstitution("NOWHERE", "Times New Roman");  // the same face: one observation
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);

    m.Fonts().SetFaces({{"Arial", 0}, {"Times New Roman", 0}, {"Fresh Serif", 0}, {"Wingdings", 2}});
    {
        TNoticeLog notices;
        m->ReloadFonts();
        EXPECT_EQ(notices.fonts, 1);  // every document laid out again, the symbols window refilled
    }
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);

    // Entries stay where they were, with their names; only the new family is appended.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(m->RegFontOf(static_cast<int32_t>(i)).name, before[i]);
    EXPECT_EQ(m->RegFontCount(), static_cast<int>(before.size()) + 1);
    EXPECT_EQ(m->RegFontOf(m->RegFontCount() - 1).name, "Fresh Serif");
    EXPECT_FALSE(m->RegFontOf(gone).matched);
    EXPECT_EQ(m->RegFontOf(gone).family, -1);
    // Matched again to the new family list.
    const TRegFont& w = m->RegFontOf(wingdingsAnsi);
    EXPECT_TRUE(w.matched);
    EXPECT_EQ(m->Family(w.family).name, "Wingdings");
    EXPECT_EQ(m->GetFontEntryName(m->ArialFont()), "Arial");
    EXPECT_EQ(m->Family(m->RegFontOf(m->ArialFont()).family).name, "Arial");
    // A name of a family plus a word is matched to the family again.
    EXPECT_TRUE(m->RegFontOf(arialExtra).matched);
    EXPECT_EQ(m->GetFontEntryName(arialExtra), "Arial");
    // Wingdings was registered before it was installed, so it has no entry in the symbol set yet: asking for it
    // in a set it lacks ends (in its symbol set) instead of redirecting for ever.
    const int32_t wingdings = m->GetFontIndex("Wingdings", 204, false);
    EXPECT_EQ(m->RegFontOf(wingdings).charset, kSymbol);
    EXPECT_TRUE(m->SameFaceGroup(wingdings, wingdingsAnsi));
    EXPECT_EQ(m->GetFontIndex("Wingdings", 238, false), wingdings);
    EXPECT_EQ(m->GetFontIndex("Wingdings", kDefault, false), m->WingdingsFont());
    // What was made for the old fonts is gone.
    EXPECT_EQ(m->SharedFontCount(), 0);
    EXPECT_EQ(m->CurrentSharedFont(), nullptr);
    EXPECT_EQ(m->KerningTableCount(), 0);
    EXPECT_EQ(m->CurrentKerningPairs(), nullptr);
    EXPECT_EQ(m->SubstitutionObservationCount(), 0);
}

template <>
struct TInvariantProbe<TFontManager> {
    static void SwapFamilies(TFontManager& m, int a, int b) { std::swap(m.families_[a], m.families_[b]); }
    static TRegFont& RegFont(TFontManager& m, int i) { return *m.regFonts_[static_cast<size_t>(i)]; }
    static void SetCurrentFont(TFontManager& m, TSharedFont* font) { m.currentFont_ = font; }
    static void DuplicateObservation(TFontManager& m) {
        m.observations_.push_back(m.observations_.back());
        m.observations_.back().requested = "NOWHERE";
    }
    static void DropObservation(TFontManager& m) { m.observations_.pop_back(); }
};

// Each invariant broken by hand is reported; put back, the manager is sound again.
TEST(FontManager, TheInvariantCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TFontManager>;
    ScopedFakeFontManager m(UsualFaces());
    m->RecordSubstitution("Nowhere", "Arial");
    ASSERT_STREQ(m->BrokenInvariant(), nullptr);
    Probe::SwapFamilies(*m, 0, 1);
    EXPECT_STREQ(m->BrokenInvariant(), "TFontManager: families_ sorted by name, case-insensitive, each name once");
    Probe::SwapFamilies(*m, 0, 1);
    TRegFont& arial = Probe::RegFont(*m, m->ArialFont());
    const int32_t family = arial.family;
    arial.family = m->FamilyCount();
    EXPECT_STREQ(m->BrokenInvariant(), "TRegFont: family is the index of the matched family, else -1");
    arial.family = family;
    m->GetFontCharRanges(m->ArialFont());
    std::unique_ptr<TCharCoverage> coverage = std::move(arial.coverage);
    EXPECT_STREQ(m->BrokenInvariant(), "TRegFont: coverage present exactly when list is");
    arial.coverage = std::move(coverage);
    TSharedFont* stray = reinterpret_cast<TSharedFont*>(&arial);  // never one of the shared fonts
    Probe::SetCurrentFont(*m, stray);
    EXPECT_STREQ(m->BrokenInvariant(), "TFontManager: currentFont_ null or one of sharedFonts_");
    Probe::SetCurrentFont(*m, nullptr);
    Probe::DuplicateObservation(*m);
    EXPECT_STREQ(m->BrokenInvariant(), "TFontManager: one observation per requested face");
    Probe::DropObservation(*m);
    EXPECT_STREQ(m->BrokenInvariant(), nullptr);
}

TEST(FontManager, TheFallbackFaceIsArialUnicodeWhenInstalled) {
    ScopedFakeFontManager m({{"Arial", 0}, {"Arial Unicode MS", 0}});
    EXPECT_EQ(m->FallbackFace(), "Arial Unicode MS");
    m.Fonts().SetFaces({{"Arial", 0}});
    m->ReloadFonts();
    EXPECT_EQ(m->FallbackFace(), "Arial");
}

// ---------------------------------------------------------------- the real fonts of the prefix

TEST(FontManagerSystem, TheRealEnumeration) {
    TFontManager& m = FontManager();
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        const int family = m.IndexOfFamily(face);
        ASSERT_GE(family, 0) << face;
        const int32_t entry = m.IndexOfRegFont(face);
        ASSERT_GE(entry, 0) << face;
        EXPECT_TRUE(m.RegFontOf(entry).matched) << face;
    }
    for (int i = 1; i < m.FamilyCount(); ++i) {
        EXPECT_LT(CompareTextLoc(m.Family(i - 1).name, m.Family(i).name), 0) << m.Family(i).name;
        EXPECT_NE(m.Family(i).name[0], '@');
    }
    EXPECT_EQ(m.GetFontEntryName(m.TimesNewRomanFont()), "Times New Roman");
    EXPECT_EQ(m.GetFontEntryName(m.ArialFont()), "Arial");
    EXPECT_EQ(DefaultCharFormat[cpFont], m.TimesNewRomanFont());
    EXPECT_EQ(LabelCharFormat[cpFont], m.ArialFont());
    // The prefix has no Wingdings: its entry is registered, unmatched, in DEFAULT_CHARSET.
    if (m.IndexOfFamily("Wingdings") < 0) {
        EXPECT_FALSE(m.RegFontOf(m.WingdingsFont()).matched);
        EXPECT_EQ(m.RegFontOf(m.WingdingsFont()).charset, kDefault);
    }
}

// A face of a name the ANSI code page cannot hold, installed after the manager was made: a reload lists it by its
// exact name and registers it so; neither the family list nor the registered fonts get its 8-bit spelling. A
// manager made while it is installed registers it from the first.
TEST(FontManagerSystem, AnInstalledFaceOfAnExactNameIsListedByIt) {
    const std::wstring face = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";
    if (AnsiHolds(face)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    const std::string spelled = WideToCodePage(face, kNoCodePage);
    auto previous = ReplaceFontManager(std::make_unique<TFontManager>());
    TFontManager& m = FontManager();
    EXPECT_EQ(m.IndexOfWideFamily(face), -1);
    {
        TRenamedFace installed(face);
        ASSERT_TRUE(installed.Installed());
        m.ReloadFonts();
        EXPECT_GE(m.IndexOfWideFamily(face), 0);
        EXPECT_EQ(m.IndexOfFamily(spelled), -1);
        const int32_t entry = m.IndexOfRegFontW(face);
        ASSERT_GE(entry, 0);
        EXPECT_TRUE(m.RegFontOf(entry).wideInstalled);
        EXPECT_EQ(m.IndexOfRegFont(spelled), -1);
        const std::vector<std::wstring> names = m.FamilyNamesW();
        EXPECT_EQ(std::count(names.begin(), names.end(), face), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), L"Courier New"), 1);
        EXPECT_STREQ(m.BrokenInvariant(), nullptr);

        TFontManager fresh;
        EXPECT_GE(fresh.IndexOfWideFamily(face), 0);
        EXPECT_GE(fresh.IndexOfRegFontW(face), 0);
        EXPECT_EQ(fresh.IndexOfRegFont(spelled), -1);
    }
    m.ReloadFonts();
    EXPECT_EQ(m.IndexOfWideFamily(face), -1);
    EXPECT_FALSE(m.RegFontOf(m.IndexOfRegFontW(face)).wideInstalled);
    ReplaceFontManager(std::move(previous));
}

TEST(FontManagerSystem, GlyphTestsReadTheFontsMap) {
    TFontManager& m = FontManager();
    EXPECT_TRUE(m.FontCoversRange("Arial", 'A'));
    EXPECT_TRUE(m.FontCoversRange("arial", 0x20AC));
    EXPECT_FALSE(m.FontCoversRange("Arial", 0x4E00));
    EXPECT_FALSE(m.FontCoversRange("Arial", 0x1F));
    EXPECT_TRUE(m.FontCoversRange("Courier New", 0x0416));
    // The coverage of an entry is read once and kept with it.
    const TList& first = m.GetFontCharRanges(m.TimesNewRomanFont());
    EXPECT_GT(first.Count(), 500);
    EXPECT_EQ(&m.GetFontCharRanges(m.TimesNewRomanFont()), &first);
    EXPECT_TRUE(m.RegFontCovers(m.TimesNewRomanFont(), 0x03A9));
    EXPECT_FALSE(m.RegFontCovers(m.TimesNewRomanFont(), 0xE000));
    for (int i = 0; i < 20; ++i) m.FontCoversRange("Face " + std::to_string(i), 'A');  // past the kept faces
    EXPECT_STREQ(m.BrokenInvariant(), nullptr);
    // The measuring context keeps the font it had.
    const HGDIOBJ before = GetCurrentObject(MeasuringDC(), OBJ_FONT);
    m.FontCoversRange("Courier New Something Else", 'A');
    EXPECT_EQ(GetCurrentObject(MeasuringDC(), OBJ_FONT), before);
}

TEST(FontManagerSystem, PortableModeAddsTheProgramsOwnFontFiles) {
    TestFolder folder;
    {
        const HDC dc = MeasuringDC();
        TGdiObject<HFONT> font(
            CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New"));
        TSelection selected(dc, font);
        const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
        ASSERT_NE(size, GDI_ERROR);
        std::vector<uint8_t> bytes(size);
        ASSERT_EQ(GetFontData(dc, 0, 0, bytes.data(), size), size);
        CreateDirectoryA(folder.Path("fonts").c_str(), nullptr);
        HANDLE h =
            CreateFileA(folder.Path("fonts\\own.ttf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), size, &written, nullptr);
        CloseHandle(h);
    }
    OverrideProgramLocation(folder.Path("Velmoran.exe"), true);
    {
        TFontManager portable(std::make_unique<FakeFonts>(UsualFaces()));
        ASSERT_EQ(portable.PrivateFontFiles().Count(), 1);
        EXPECT_EQ(portable.PrivateFontFiles()[0], folder.Path("fonts\\own.ttf"));
    }
    ClearProgramLocationOverride();
    TFontManager installed(std::make_unique<FakeFonts>(UsualFaces()));
    EXPECT_EQ(installed.PrivateFontFiles().Count(), 0);
}
