// The readers' shared helpers: keywords and switch spellings, field instructions, plain runs, style toggles and
// the special bookmarks read back after loading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatsTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/shapes/Shape.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocFileServices.h"
#include "formats/ImportHelpers.h"
#include "foundation/strings/StringList.h"

using namespace formatstest;

namespace {

// A headless document with one empty paragraph and a context over it.
struct TImportDoc {
    // doc and options are declared before ctx, so they exist when the context is built over them
    // and outlive it on destruction.
    TDoc doc{true};
    TDocOpeningOptions options;
    std::unique_ptr<TDocOpenContext> ctx;
    TImportDoc() {
        // The context needs a current paragraph, so one is added if the new document has none.
        if (doc.GetParCount() == 0) doc.AppendPar(new TPar(&doc));
        ctx = std::make_unique<TDocOpenContext>(doc, options);
        ctx->CurPar = doc.GetPar(0);
        ctx->OpenObjects = NewList();
        ctx->FieldsToRemove = NewList();
    }
    // A bookmark around a word of a new paragraph.
    TField* Bookmark(const std::wstring& name, const std::string& word = "w") {
        // The two marks carry the field's handle and enclose just the word. Each call appends one
        // paragraph after the initial empty one, so the first bookmark is in paragraph 1 and the
        // third in paragraph 3.
        TField* f = doc.CreateField(fkBookmark, 0, name);
        TPar* par = new TPar(&doc);
        par->AppendFieldMark(ckFieldStart, f->Handle());
        par->AppendText(word);
        par->AppendFieldMark(ckFieldEnd, f->Handle());
        par->AppendParEnd();
        doc.AppendPar(par);
        return f;
    }
};

// Narrows character by character, which is enough for the ASCII names used here.
std::string Name(const TField* f) {
    return std::string(f->Instruction.begin(), f->Instruction.end());
}

}  // namespace

TEST(ImportHelpers, KeywordTableHoldsNinetySixTypesInWordOrder) {
    // The last rows lie at the edges: type 94 has no keyword, and 96 and -1 are outside the table.
    // All of them give "?" and none may read past an end.
    struct Case {
        int type;
        const char* keyword;
    } cases[] = {{0, "?"},          {2, "BOOKMARK"}, {3, "REF"},        {4, "XE"},          {13, "TOC"},
                 {33, "PAGE"},      {34, "="},       {36, "?"},         {37, "PAGEREF"},    {57, "SYMBOL"},
                 {67, "INCLUDEPICTURE"}, {72, "NOTEREF"}, {88, "HYPERLINK"}, {90, "LISTNUM"}, {94, "?"},
                 {95, "SHAPE"},     {96, "?"},       {-1, "?"}};
    for (const Case& c : cases) EXPECT_STREQ(FieldKeyword(c.type), c.keyword) << c.type;
    int used = 0;
    // Going from type to keyword and back must return the same type, which also proves that no two
    // types share a keyword.
    for (int t = 0; t < kFieldKeywordCount; ++t)
        if (std::strcmp(FieldKeyword(t), "?") != 0) {
            ++used;
            EXPECT_EQ(FieldTypeOfKeyword(FieldKeyword(t)), t) << FieldKeyword(t);
        }
    EXPECT_EQ(used, 96 - 15);
    // EX and E are accepted as other spellings of XE. They work in one direction: type 4 is still
    // written as XE.
    EXPECT_EQ(FieldTypeOfKeyword("EX"), 4);
    EXPECT_EQ(FieldTypeOfKeyword("E"), 4);
    // "?" stands for a type without a keyword, so looking it up must not return the first such
    // type.
    EXPECT_EQ(FieldTypeOfKeyword("?"), -1);
}

TEST(ImportHelpers, SwitchSpellingsBecomeCanonical) {
    // Local spellings map to the canonical switch. The accented letters are single bytes, not
    // UTF-8. A null result means nothing is to be replaced, either because the word is already
    // canonical, as MERGEFORMAT is, or because it isn't known.
    struct Case {
        const char* word;
        const char* canonical;
    } cases[] = {{"FORMATVERBINDEN", "MERGEFORMAT"}, {"ALFAB\xC9TICO", "ALPHABETIC"},
                 {"R\xD6MISCHGROSSBUCHSTABEN", "ROMANUPPER"}, {"INITIAL", "CAPS"}, {"ORDTEXT", "ORDTEXT"},
                 {"MERGEFORMAT", nullptr}, {"ZEICHEN", nullptr}};
    for (const Case& c : cases) {
        const char* got = CanonicalSwitchSpelling(c.word);
        if (c.canonical)
            EXPECT_STREQ(got, c.canonical) << c.word;
        else
            EXPECT_EQ(got, nullptr) << c.word;
    }
}

TEST(ImportHelpers, InstructionsTakeTheKeywordAndCanonicalSwitches) {
    struct Case {
        // Leading blanks go, the keyword becomes upper case in its main spelling, and control
        // characters such as \x01 are dropped. Switch words are replaced outside quotes only: in
        // the REF row the quoted formatverbinden is a name and stays, while the one after \*
        // becomes MERGEFORMAT.
        const wchar_t* text;
        int type;
        const wchar_t* instruction;  // nil: no field
    } cases[] = {
        {L"  pageref Intro \\h", ftPageRef, L"PAGEREF Intro \\h"},
        {L"ex \"Main\"", 4, L"XE \"Main\""},
        {L"page \\* formatverbinden", ftPageNumber, L"PAGE \\* MERGEFORMAT"},
        {L"REF \"formatverbinden\" \\* Formatverbinden", 3, L"REF \"formatverbinden\" \\* MERGEFORMAT"},
        {L"DATE \\@ \"d\x01M\"", ftCurrentDate, L"DATE \\@ \"dM\""},
        {L"nosuchfield x", -1, nullptr},
        {L"   ", -1, nullptr},
    };
    for (const Case& c : cases) {
        TImportDoc d;
        TField* f = NormalizeFieldInstruction(*d.ctx, c.text, 255, false);
        if (!c.instruction) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Type, c.type);
        EXPECT_EQ(f->Instruction, std::wstring(c.instruction));
        // The new field is still open: its start mark is in the paragraph, and it stays in
        // OpenObjects until CloseOpenObjects ends it.
        ASSERT_EQ(d.ctx->OpenObjects->Count(), 1);
        EXPECT_TRUE(ParHasObjectStart(*d.ctx, f));
        CloseOpenObjects(*d.ctx);
        EXPECT_EQ(d.ctx->OpenObjects->Count(), 0);
    }
    TImportDoc d;
    // With true as the last argument XE and TOC give no field, though the loop above made an XE
    // field with false.
    EXPECT_EQ(NormalizeFieldInstruction(*d.ctx, L"XE \"a\"", 255, true), nullptr);
    EXPECT_EQ(NormalizeFieldInstruction(*d.ctx, L"TOC \\o", 255, true), nullptr);
    TField* shape = NormalizeFieldInstruction(*d.ctx, L"SHAPE \\* MERGEFORMAT", 255, false);
    ASSERT_NE(shape, nullptr);
    // SHAPE does give a field, but the field is also put on the list of those to be removed.
    EXPECT_TRUE(d.ctx->FieldsToRemove->Contains(shape));
}

TEST(ImportHelpers, PlainRunsStopAtClassesOtherThanOne) {
    // The run ends before a backslash, a brace, a line break or a byte above 0x7F. The text
    // abc\def has 7 characters and a run of 3. The count limits the run too: of abcdefgh with a
    // count of 5, five are taken.
    struct Case {
        const char* text;
        int32_t count;
        int32_t run;
    } cases[] = {{"abcdefgh", 8, 8}, {"abc\\def", 7, 3}, {"abcd{", 5, 4}, {"ab}", 3, 2},
                 {"abcdefg\xE9", 8, 7}, {"a\nb", 3, 1}, {"abcdefgh", 5, 5}, {"x", 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PlainRunLength(reinterpret_cast<const uint8_t*>(c.text), c.count), c.run) << c.text;
}

TEST(ImportHelpers, SmallConversions) {
    // A primary language alone gets the default sublanguage: 1024 + 7 = 1031. A full identifier
    // such as 2057 is kept.
    EXPECT_EQ(LanguageIdFromPrimary(7), 1031);
    EXPECT_EQ(LanguageIdFromPrimary(2057), 2057);
    EXPECT_GT(LanguageIdFromPrimary(0), 0);
    EXPECT_EQ(NormalizePathSlashes("a/b//c\\\\d"), "a\\b\\c\\d");
    // 129 is the toggle value in a style and becomes 127 in a paragraph's flag, while a plain 1 is
    // unchanged.
    EXPECT_EQ(ToggleToParFlag(129), 127);
    EXPECT_EQ(ToggleToParFlag(1), 1);
}

TEST(ImportHelpers, StyleTogglesResolveAgainstTheBaseChain) {
    TImportDoc d;
    TStyleList& styles = d.doc.GetStyles();
    // Returns the index of the new style, which the later styles use as their base.
    auto add = [&](int32_t base, int32_t bold) {
        auto* s = new TStyle(&styles);
        s->Base = base;
        s->CharFormat[cpBold] = bold;
        return styles.AddStyle(s);
    };
    const int normal = add(-1, kUndefined);
    const int boldStyle = add(normal, 1);
    // 129 means the opposite of what the base gives. Over the bold style it resolves to 0, and
    // without a base, over the non-bold format of the context, to 1.
    const int toggledOnBold = add(boldStyle, 129);
    const int toggledAlone = add(-1, 129);
    const int selfBased = add(kUndefined, kUndefined);
    // The index is known only after the style has been added, so it is made its own base here.
    // Finishing must cut that link to -1, or a walk along the bases would not end.
    styles.GetStyle(selfBased)->Base = selfBased;
    d.ctx->CharFormat[cpBold] = 0;
    FinishImportedStyles(*d.ctx);
    EXPECT_EQ(styles.GetStyle(toggledOnBold)->CharFormat[cpBold], 0);
    EXPECT_EQ(styles.GetStyle(toggledAlone)->CharFormat[cpBold], 1);
    EXPECT_EQ(styles.GetStyle(selfBased)->Base, -1);
}

TEST(ImportHelpers, CursorBookmarkNeedsFourParts) {
    {
        TImportDoc d;
        // Split at the underscores the name has four parts, the first of them empty: "",
        // CursorPos, 12 and 3. The last two are the caret's paragraph and character.
        d.Bookmark(L"_CursorPos_12_3");
        ReadStateBookmarks(*d.ctx);
        EXPECT_EQ(d.ctx->CaretPar, 12);
        EXPECT_EQ(d.ctx->CaretChar, 3);
        d.doc.ReindexFields();
        EXPECT_EQ(d.doc.GetBookmarkList().Count(), 0);
    }
    {
        TImportDoc d;
        // With the character missing there are three parts, so the caret stays at 0, 0. The
        // bookmark is removed all the same, as the empty list at the end shows.
        d.Bookmark(L"_CursorPos_12");
        d.Bookmark(L"_WritingTarget_2_500_40");
        d.Bookmark(L"_collapsedh_1");
        ReadStateBookmarks(*d.ctx);
        EXPECT_EQ(d.ctx->CaretPar, 0);
        EXPECT_EQ(d.ctx->CaretChar, 0);
        EXPECT_EQ(d.doc.WritingTargetKind, 2);
        EXPECT_EQ(d.doc.WritingTargetValue, 500);
        EXPECT_EQ(d.doc.WritingTargetBase, 40);
        // Paragraph 0 is the initial one and each bookmark added another, so the third bookmark
        // marks paragraph 3.
        EXPECT_EQ(d.doc.GetPar(3)->Format.Collapsed, 1);
        EXPECT_TRUE(d.doc.GetStateFlag(169));
        d.doc.ReindexFields();
        EXPECT_EQ(d.doc.GetBookmarkList().Count(), 0);
    }
}

namespace {
// TargetNames takes no arguments, so a test hands its list over through this pointer. The list is
// local to the test, which therefore sets the pointer back to null before it ends.
TStringList* gTargetNames = nullptr;
const TStringList* TargetNames() {
    return gTargetNames;
}
}  // namespace

TEST(ImportHelpers, ClashingBookmarksAreRenamedFromTheirBase) {
    TStringList target;
    for (const char* n : {"Intro", "Other", "Old_vmq7", "Intro_vmq1",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"})
        target.Add(n);
    gTargetNames = &target;
    TDocFileServices services = Answers<TDocFileServices>();
    services.insertTargetBookmarks = TargetNames;
    TSeamScope<TDocFileServices> scope(services);
    TImportDoc d;
    TField* intro = d.Bookmark(L"Intro");
    TField* other = d.Bookmark(L"Other");
    TField* old = d.Bookmark(L"Old_vmq7");
    TField* longName = d.Bookmark(L"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");
    TField* kept = d.Bookmark(L"Unique");
    TField* ref = d.doc.CreateField(fkField, ftPageRef, L"PAGEREF Other \\h");
    // One counter runs through all the bookmarks: Intro skips the taken 1 and gets 2, then Other
    // gets 3. An earlier suffix is removed first, so Old_vmq7 becomes Old_vmq4. The long name has
    // 40 characters, the limit, so it is cut to 35 to make room for the five of _vmq5.
    RenameClashingBookmarks(*d.ctx);
    EXPECT_EQ(Name(intro), "Intro_vmq2");  // Intro_vmq1 is taken in the target
    EXPECT_EQ(Name(other), "Other_vmq3");
    EXPECT_EQ(Name(old), "Old_vmq4");
    EXPECT_EQ(Name(longName), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI_vmq5");
    EXPECT_LE(Name(longName).size(), 40u);
    EXPECT_EQ(Name(kept), "Unique");
    // A field that refers to a renamed bookmark must follow it, or it would point to the target's
    // bookmark of the old name. Its switch is kept.
    EXPECT_EQ(ref->Instruction, L"PAGEREF Other_vmq3 \\h");
    gTargetNames = nullptr;
}

TEST(ImportHelpers, IntroAndOtherTakeOneAndTwo) {
    TStringList target;
    target.Add("Intro");
    target.Add("Other");
    gTargetNames = &target;
    TDocFileServices services = Answers<TDocFileServices>();
    services.insertTargetBookmarks = TargetNames;
    TSeamScope<TDocFileServices> scope(services);
    TImportDoc d;
    TField* intro = d.Bookmark(L"Intro");
    TField* other = d.Bookmark(L"Other");
    // No suffixed name is taken here, so the numbers start at 1 and have no gap.
    RenameClashingBookmarks(*d.ctx);
    EXPECT_EQ(Name(intro), "Intro_vmq1");
    EXPECT_EQ(Name(other), "Other_vmq2");
    gTargetNames = nullptr;
}

TEST(ImportHelpers, PictureBulletsComeFromTheirBookmarkWhichGoes) {
    TImportDoc d;
    auto* shape = new TShape(&d.doc);
    d.doc.AddShape(shape);
    TField* mark = d.doc.CreateField(fkBookmark, 0, L"_PictureBullets");
    TPar* par = new TPar(&d.doc);
    par->AppendText("a");
    par->AppendFieldMark(ckFieldStart, mark->Handle());
    // The picture is inside the bookmark's marks, which makes it picture 0 for the references
    // below.
    par->AppendObjectChar(ckAnchoredObject, shape->Handle());
    par->AppendFieldMark(ckFieldEnd, mark->Handle());
    par->AppendText("b");
    par->AppendParEnd();
    d.doc.AppendPar(par);
    auto* list = new TAutoList;
    list->Levels[0].NumberFormat = 23;
    d.doc.AutoLists.Add(list);
    // The entry names the list, the level and the picture's index: level 0 gets picture 0.
    d.ctx->PictureBulletRefs.push_back({list, 0, 0});
    d.ctx->PictureBulletRefs.push_back({list, 1, 5});  // outside the pictures: ignored
    ReadPictureBullets(*d.ctx);
    EXPECT_EQ(list->Levels[0].PictureBullet, shape);
    EXPECT_EQ(list->Levels[1].PictureBullet, nullptr);
    // The picture's character leaves the text, but the shape must stay in the document because the
    // list level points to it.
    EXPECT_EQ(d.doc.Shapes.Count(), 1);
    // Six characters were put in. The two field marks and the picture's character are gone, which
    // leaves three.
    EXPECT_EQ(par->GetCharCount(), 3);  // "a", "b" and the mark
    d.doc.ReindexFields();
    EXPECT_EQ(d.doc.GetBookmarkList().Count(), 0);
}
