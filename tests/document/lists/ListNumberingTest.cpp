// The list numbering engine: number texts, numbering across levels, label paragraphs, levels from indents, and
// values from files that are out of range.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/lists/ListNumbering.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"

using namespace doctest;

namespace {

constexpr int32_t kEnglish = 0x409;

// A document of one paragraph per level, all in one list the document owns.
struct TListDoc {
    std::unique_ptr<TDoc> doc;
    TAutoList* list = nullptr;

    explicit TListDoc(const std::vector<int>& levels) {
        doc = std::make_unique<TDoc>(true);
        list = new TAutoList;
        doc->AutoLists.Add(list);
        for (size_t i = 0; i < levels.size(); ++i) {
            TPar* par = i == 0 ? doc->GetPar(0) : new TPar(doc.get());
            Append(*par, "item{2}");
            if (i > 0) doc->AppendPar(par);
            par->Format.AutoList = static_cast<int32_t>(list->Handle());
            par->Format.ListLevel = static_cast<int8_t>(levels[i]);
        }
    }
    // The label paragraph's characters without the follow tab.
    std::wstring Label(int32_t index) const {
        TPar* label = doc->GetPar(index)->ListLabel;
        if (!label) return L"<none>";
        label->UpdateWideText();
        std::wstring text = label->GetWideText();
        if (!text.empty() && text.back() == L'\t') text.pop_back();
        return text;
    }
    std::vector<std::wstring> Labels() const {
        std::vector<std::wstring> out;
        for (int32_t i = 0; i < doc->GetParCount(); ++i) out.push_back(Label(i));
        return out;
    }
};

// Level 0 "1." in decimal, level 1 "a" in lower-case letters.
void SetOutline(TAutoList& list) {
    list.Levels[0].LevelText = std::wstring(1, L'\0') + L".";
    list.Levels[0].NumberFormat = nfDecimal;
    list.Levels[1].LevelText = std::wstring(1, L'\x01');
    list.Levels[1].NumberFormat = nfLowerLetter;
}

}  // namespace

TEST(ListNumbering, NumberTexts) {
    struct Case {
        int32_t n, format;
        std::wstring text;
    };
    const Case cases[] = {
        {4, nfUpperRoman, L"IV"},
        {9, nfUpperRoman, L"IX"},
        {14, nfUpperRoman, L"XIV"},
        {1994, nfUpperRoman, L"MCMXCIV"},
        {0, nfUpperRoman, L""},
        {-3, nfUpperRoman, L""},
        {4, nfLowerRoman, L"iv"},
        {26, nfUpperLetter, L"Z"},
        {27, nfUpperLetter, L"AA"},
        {52, nfUpperLetter, L"ZZ"},
        {53, nfUpperLetter, L"AAA"},
        {0, nfUpperLetter, L""},
        {28, nfLowerLetter, L"bb"},
        {-12, nfDecimal, L"-12"},
        {7, nfDecimalZero, L"07"},
        {100, nfDecimalZero, L"100"},
        {1, nfOrdinalNumber, L"1st"},
        {-3, nfCardinalText, L"Three"},
        {2, nfOrdinalText, L"Second"},
        {5, 23, L""},
        {5, nfNone, L""},
        {5, 9999, L""},
        {5, -7, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ListNumberText(c.n, c.format, kEnglish), c.text) << c.n << " " << c.format;
}

// Letters repeat once per 26 and Roman numerals write an M per thousand: a start number read from a file must
// not make a text of millions of characters.
TEST(ListNumbering, HugeNumbersAreCutAt255Characters) {
    const int32_t formats[] = {nfUpperRoman,   nfLowerRoman,  nfUpperLetter, nfLowerLetter, nfOrdinalNumber,
                               nfCardinalText, nfOrdinalText, nfDecimal,     nfDecimalZero};
    for (int32_t n : {2000000000, INT32_MAX, INT32_MIN})
        for (int32_t format : formats) {
            const std::wstring text = ListNumberText(n, format, kEnglish);
            EXPECT_LE(text.size(), 255u) << n << " " << format;
        }
    EXPECT_EQ(ListNumberText(2000000000, nfUpperLetter, kEnglish), std::wstring(255, L'X'));  // (n - 1) mod 26 = 23
    EXPECT_EQ(ListNumberText(2000000000, nfUpperRoman, kEnglish), std::wstring(255, L'M'));

    TListDoc d({0});
    d.list->Levels[0].LevelText = std::wstring(1, L'\0') + L"." + std::wstring(1, L'\0');
    d.list->Levels[0].NumberFormat = nfUpperRoman;
    d.list->Levels[0].StartNumber = 2000000000;
    d.doc->RenumberLists();
    EXPECT_EQ(d.Label(0).size(), 255u);
    EXPECT_EQ(d.doc->GetPar(0)->ListNumber, 2000000000);
}

TEST(ListNumbering, LevelsRestartAfterShallowerItems) {
    struct Case {
        uint8_t noRestart;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {0, {L"1.", L"a", L"b", L"2.", L"a"}},
        {1, {L"1.", L"a", L"b", L"2.", L"c"}},
    };
    for (const Case& c : cases) {
        TListDoc d({0, 1, 1, 0, 1});
        SetOutline(*d.list);
        d.list->Levels[1].NoRestart = c.noRestart;
        d.doc->ListsRenumberPending = 1;
        d.doc->RenumberLists();
        EXPECT_EQ(d.Labels(), c.labels) << int(c.noRestart);
        EXPECT_EQ(d.doc->ListsRenumberPending, 0);
        EXPECT_EQ(d.list->MemberCount, 5);
        // A second pass gives the same numbers: the members of the first are stale.
        d.doc->RenumberLists();
        EXPECT_EQ(d.Labels(), c.labels) << int(c.noRestart);
    }
}

TEST(ListNumbering, ListStartingDeeperCountsTheDeeperItem) {
    TListDoc d({1, 0});
    SetOutline(*d.list);
    d.list->Levels[0].StartNumber = 5;
    d.doc->RenumberLists();
    EXPECT_EQ(d.Labels(), (std::vector<std::wstring>{L"a", L"6."}));
}

// Legal numbering shows the parents' numbers in decimal, though their own levels use Roman numerals and letters.
TEST(ListNumbering, LegalLevelShowsParentsInDecimal) {
    TListDoc d({0, 1, 2});
    d.list->Levels[0].LevelText = std::wstring(1, L'\0');
    d.list->Levels[0].NumberFormat = nfUpperRoman;
    d.list->Levels[1].LevelText = std::wstring(1, L'\x01');
    d.list->Levels[1].NumberFormat = nfLowerLetter;
    d.list->Levels[2].LevelText = std::wstring(1, L'\0') + L"." + L'\x01' + L"." + L'\x02';
    d.list->Levels[2].NumberFormat = nfLowerRoman;
    d.list->Levels[2].Legal = 1;
    d.doc->RenumberLists();
    EXPECT_EQ(d.Labels(), (std::vector<std::wstring>{L"I", L"a", L"1.1.1"}));
    d.list->Levels[2].Legal = 0;
    d.doc->RenumberLists();
    EXPECT_EQ(d.Label(2), L"I.a.i");
}

// The label paragraph: flag 8 and its owner, the paragraph's indents with alignment 0, the label format, then the
// follow character with the format given back.
TEST(ListNumbering, LabelParagraphHoldsTheLabelAndFollowCharacter) {
    TListDoc d({0});
    SetOutline(*d.list);
    TPar& par = *d.doc->GetPar(0);
    par.Format.LeftIndent = 720;
    par.Format.FirstIndent = -360;
    par.Format.Alignment = 2;
    d.list->Levels[0].CharFormat[cpBold] = 1;
    d.doc->RenumberLists();
    TPar* label = par.ListLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->Flags & pfAuxiliary);
    EXPECT_EQ(label->SourcePar, &par);
    EXPECT_EQ(label->Format.LeftIndent, 720);
    EXPECT_EQ(label->Format.FirstIndent, -360);
    EXPECT_EQ(label->Format.Alignment, 0);
    EXPECT_EQ(Dump(*label), "<2=1>1.<2=0>{9}");
    EXPECT_EQ(d.doc->GetPar(0)->GetCharCount(), 5);  // the label is not part of the text

    struct Case {
        uint8_t follow;
        const char* dump;
    };
    const Case cases[] = {{1, "<2=1>1.<2=0> "}, {2, "<2=1>1."}};
    for (const Case& c : cases) {
        d.list->Levels[0].Follow = c.follow;
        d.doc->RenumberLists();
        EXPECT_EQ(Dump(*label), c.dump) << int(c.follow);
    }
    // Nothing to show and nothing after it: the label stays empty.
    d.list->Levels[0].NumberFormat = nfNone;
    d.list->Levels[0].LevelText.clear();
    d.doc->RenumberLists();
    EXPECT_EQ(label->GetCharCount(), 0);
}

TEST(ListNumbering, ParagraphLeavingItsListLosesItsLabel) {
    TListDoc d({0, 0});
    SetOutline(*d.list);
    d.doc->RenumberLists();
    ASSERT_EQ(d.Labels(), (std::vector<std::wstring>{L"1.", L"2."}));
    TPar* label = d.doc->GetPar(0)->ListLabel;
    d.doc->GetPar(0)->Format.AutoList = 0;
    d.doc->RenumberLists();
    EXPECT_EQ(d.doc->GetPar(0)->ListLabel, label);  // emptied, not freed
    EXPECT_EQ(label->GetCharCount(), 0);
    EXPECT_EQ(d.Label(1), L"1.");
}

TEST(ListNumbering, CoveredCellShowsNoLabel) {
    viewtest::TTableDoc t;
    auto* list = new TAutoList;
    t.doc->AutoLists.Add(list);
    SetOutline(*list);
    for (int32_t p : {7, 8, 9}) t.doc->GetPar(p)->Format.AutoList = static_cast<int32_t>(list->Handle());
    t.doc->RenumberLists();
    ASSERT_EQ(t.doc->GetPar(8)->ListLabel->GetCharCount(), 3);
    t.rows[1]->Cells[1].Merged = 1;  // paragraph 8 lies under a vertical merge
    t.doc->RenumberLists();
    EXPECT_EQ(t.doc->GetPar(8)->ListLabel->GetCharCount(), 0);
    t.doc->GetPar(9)->ListLabel->UpdateWideText();
    EXPECT_EQ(t.doc->GetPar(9)->ListLabel->GetWideText(), L"2.\t");
}

// A bullet does not take the text's bold or italic; a picture bullet is the picture, scaled to the label font.
TEST(ListNumbering, BulletsAndPictureBullets) {
    TListDoc d({0});
    d.doc->GetPar(0)->Content.Clear();
    d.doc->GetPar(0)->Classes.Clear();
    Append(*d.doc->GetPar(0), "<2=1><3=1>item{2}");
    d.list->Levels[0].NumberFormat = 23;
    d.list->Levels[0].LevelText = L"\x2022";
    d.doc->RenumberLists();
    EXPECT_EQ(Dump(*d.doc->GetPar(0)->ListLabel), "{U+2022}<2=1><3=1>{9}");

    TShape shape(d.doc.get());
    shape.Props->NaturalHeight = 15 * 40;  // 40 pixels
    d.list->Levels[0].PictureBullet = &shape;
    d.list->Levels[0].CharFormat[cpSize] = 40;  // 20 points: 27 pixels
    d.doc->RenumberLists();
    TPar& label = *d.doc->GetPar(0)->ListLabel;
    EXPECT_EQ(Dump(label), "<1=40>{obj:" + std::to_string(shape.Handle()) + "}<2=1><3=1>{9}");
    EXPECT_EQ(label.LabelPictureScale, 58);  // 27 of 40 pixels is 68 %, at 85 %

    // As text, the picture is a copy of the level's shape at the label's scale; without copies it is left out.
    static TShape* copy = nullptr;
    TShape copied(d.doc.get());
    copy = &copied;
    TPictureBulletServices services = Answers<TPictureBulletServices>();
    const TPictureBulletServices saved = services;
    services.copyShape = [](TDoc*, TShape*) { return copy; };
    Install<TPictureBulletServices>(services);
    TMemory content;
    EXPECT_EQ(d.doc->GetListLabelAsText(0, content), 2);
    Install<TPictureBulletServices>(saved);
    TPar text(nullptr);
    text.SetContent(content.Data() + 23 * kRecordSize, content.Length() - 23 * kRecordSize);
    EXPECT_EQ(Dump(text), "<1=40>{obj:" + std::to_string(copied.Handle()) + "}<2=1><3=1>{9}");
    EXPECT_EQ(copied.Props->ScaleX, 58);
    EXPECT_EQ(copied.Props->ScaleY, 58);
    services.copyShape = nullptr;
    Install<TPictureBulletServices>(services);
    EXPECT_EQ(d.doc->GetListLabelAsText(0, content), 1);
    Install<TPictureBulletServices>(saved);
    d.list->Levels[0].PictureBullet = nullptr;
}

// Labels as ordinary text: the default format's records, then the label with its follow character.
TEST(ListNumbering, LabelAsText) {
    TListDoc d({0, 0});
    SetOutline(*d.list);
    d.list->Levels[0].CharFormat[cpItalic] = 1;
    TMemory content;
    EXPECT_EQ(d.doc->GetListLabelAsText(1, content), 0);  // not numbered yet
    d.doc->RenumberLists();
    EXPECT_EQ(d.doc->GetListLabelAsText(1, content), 3);
    TPar text(nullptr);
    text.SetContent(content.Data(), content.Length());
    std::string expected;
    for (int prop = 0; prop < kCharPropCount; ++prop)
        expected += "<" + std::to_string(prop) + "=" + std::to_string(DefaultCharFormat[prop]) + ">";
    EXPECT_EQ(Dump(text), expected + "<3=1>2.<3=0>{9}");
    EXPECT_EQ(d.doc->GetListLabelAsText(99, content), 0);
}

// Level indexes, formats, alignments and follow characters from a file may be anything.
TEST(ListNumbering, OutOfRangeValuesAreClamped) {
    TListDoc d({100, 8, -5});
    for (TListLevel& level : d.list->Levels) {
        level.LevelText = std::wstring(1, L'\x08') + L"-" + std::wstring(1, L'\0');
        level.NumberFormat = nfDecimal;
        level.Justification = 200;
        level.Follow = 77;
    }
    d.list->Levels[8].StartNumber = INT32_MAX;
    d.list->Levels[0].NumberFormat = 12345;
    d.doc->RenumberLists();
    EXPECT_EQ(d.doc->GetPar(0)->UsedListLevel, 8);
    EXPECT_EQ(d.doc->GetPar(2)->UsedListLevel, 0);
    EXPECT_EQ(d.Label(0), L"2147483647-");               // level 0's unknown format shows nothing; no follow character
    EXPECT_EQ(d.doc->GetPar(1)->ListNumber, INT32_MAX);  // the count saturates
    EXPECT_EQ(d.Label(2), L"2147483647-");
    EXPECT_EQ(d.doc->GetPar(2)->ListLabel->LabelAlignment, 2);
}

TEST(ListNumbering, PreviewTextOfALevel) {
    TAutoList list;
    list.Levels[0].LevelText = std::wstring(1, L'\0') + L")";
    list.Levels[0].NumberFormat = 23;  // a bullet kind shows its number in decimal
    list.Levels[0].StartNumber = 3;
    list.Levels[1].LevelText = std::wstring(1, L'\0') + L"." + L'\x01';
    list.Levels[1].NumberFormat = nfUpperLetter;
    TDoc doc(true);
    std::wstring text;
    std::vector<std::pair<std::wstring, int>> parts;
    doc.GetListLevelText(list, 1, text, &parts);
    EXPECT_EQ(text, L"3.A");
    EXPECT_EQ(parts, (std::vector<std::pair<std::wstring, int>>{{L"A", 1}, {L"3", 0}}));
    // A single-level list shows the level's start plus the level asked for, in its own format.
    list.Simple = 1;
    list.Levels[0].NumberFormat = nfLowerRoman;
    doc.GetListLevelText(list, 3, text, nullptr);
    EXPECT_EQ(text, L"vi)");
}

TEST(ListNumbering, LevelsFromIndents) {
    struct Case {
        std::vector<int32_t> positions;
        bool assigned;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {{0, 720, 1440}, true, {0, 1, 2}},
        {{1440, 0, 720, 0}, true, {2, 0, 1, 0}},
        {{360, 360}, false, {}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, false, {}},  // more than eight positions
    };
    for (const Case& c : cases) {
        std::vector<int> levels;
        EXPECT_EQ(ListLevelsFromIndents(c.positions, levels), c.assigned);
        EXPECT_EQ(levels, c.levels);
    }
}
