// The field index and its lookups: innermost field at a position, fields in ranges, keeping the index current,
// and damaged marks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "document/InvariantTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/sections/Section.h"
#include "document/ViewDocSupport.h"
#include "foundation/strings/StringList.h"

using viewtest::Range;
using viewtest::Str;

namespace {

// Fields are named by one capital letter; "[A" and "]A" in a notation are the marks of field A.
class FieldIndexTest : public testing::Test {
protected:
    TField* Make(char name, uint8_t kind, uint8_t type = 0, const std::wstring& text = L"") {
        TField* field = doc->CreateField(kind, type, text);
        names[field] = name;
        byName[name] = field;
        return field;
    }
    std::string Expand(const std::string& notation) const {
        std::string out;
        for (size_t i = 0; i < notation.size(); ++i) {
            const char c = notation[i];
            out += c;
            if ((c == '[' || c == ']') && i + 1 < notation.size() && byName.count(notation[i + 1]))
                out += std::to_string(byName.at(notation[++i])->Handle());
        }
        return out;
    }
    // The first main-story paragraph fills the document's own empty paragraph.
    void Add(const std::string& notation, TStory story = stMain) {
        if (story == stMain && !mainUsed) {
            mainUsed = true;
            doctest::Append(*doc->GetPar(0), Expand(notation));
            doc->GetPar(0)->ContentChanged();
        } else {
            viewtest::AddPar(*doc, Expand(notation), false, story);
        }
    }
    // Replaces a paragraph's content; tell = false changes it behind the document's back.
    void Replace(int32_t par, const std::string& notation, bool tell = true) {
        TPar scratch(nullptr);
        doctest::Append(scratch, Expand(notation));
        TPar* target = doc->GetPar(par);
        target->Content.SetData(scratch.Content.Data(), scratch.Content.Length());
        target->Classes.SetData(scratch.Classes.Data(), scratch.Classes.Length());
        if (tell) target->ContentChanged();
    }
    std::string Name(const TField* field) const {
        if (!field) return "-";
        const auto it = names.find(field);
        return it == names.end() ? "?" : std::string(1, it->second);
    }
    std::string Names(const TList& list) const {
        std::string out;
        for (int i = 0; i < list.Count(); ++i) out += Name(static_cast<const TField*>(list[i]));
        return out;
    }
    std::string At(int32_t par, int32_t chr, uint8_t kind = kAnyFieldKind, uint8_t type = kAnyFieldType,
                   const TFieldTypeSet* excluded = nullptr) const {
        TDocPosRec pos{};
        SetDocPos(par, chr, pos);
        return Name(doc->GetFieldAt(pos, nullptr, excluded, type, kind));
    }

    std::unique_ptr<TDoc> doc = std::make_unique<TDoc>(true);
    std::map<const TField*, char> names;
    std::map<char, TField*> byName;
    bool mainUsed = false;
};

// Paragraph 0: a PAGE field F and a bookmark B starting at the same character; paragraph 1: hyperlink I nested in
// hyperlink O (both ending at 3) and an empty XE field X at 5; paragraph 2 (footnotes): note body N; paragraph 3
// (headers and footers): header anchor H holding a PAGE field P.
class FieldIndexDoc : public FieldIndexTest {
protected:
    void SetUp() override {
        Make('F', fkField, 33);
        Make('B', fkBookmark, 0, L"Mark");
        Make('O', fkField, 88);
        Make('I', fkField, 88);
        Make('X', fkField, 4);
        Make('N', fkNoteBody);
        Make('H', fkHeaderFooter);
        Make('P', fkField, 33);
        Add("ab[F[Bcd]B]Fef{2}");
        Add("[Ox[Iyz]I]O w[X]X{2}");
        Add("[N{16}note]N{2}", stFootnotes);
        Add("[H[Px]Phead]H{2}", stHeadersFooters);
    }
};

}  // namespace

TEST_F(FieldIndexDoc, FieldAtAPosition) {
    const TFieldTypeSet hyperlinks{88};
    struct Case {
        int32_t par, chr;
        uint8_t kind, type;
        bool endsIncluded;
        const TFieldTypeSet* excluded;
        const char* expected;
    } cases[] = {
        {0, 2, kAnyFieldKind, kAnyFieldType, false, nullptr, "F"},  // never the bookmark at the same character
        {0, 2, fkBookmark, kAnyFieldType, false, nullptr, "B"},
        {0, 3, kAnyFieldKind, 33, false, nullptr, "F"},
        {0, 3, kAnyFieldKind, 88, false, nullptr, "-"},
        {0, 1, kAnyFieldKind, kAnyFieldType, false, nullptr, "-"},
        {0, 4, kAnyFieldKind, kAnyFieldType, false, nullptr, "-"},  // the caret at the end
        {0, 4, kAnyFieldKind, kAnyFieldType, true, nullptr, "F"},
        {0, 4, fkBookmark, kAnyFieldType, true, nullptr, "B"},
        {1, 2, kAnyFieldKind, 88, false, nullptr, "I"},  // the inner of two of one type
        {1, 0, kAnyFieldKind, 88, false, nullptr, "O"},
        {1, 3, kAnyFieldKind, 88, true, nullptr, "I"},
        {1, 3, kAnyFieldKind, 88, false, nullptr, "-"},
        {1, 2, kAnyFieldKind, kAnyFieldType, false, &hyperlinks, "-"},
        {1, 5, kAnyFieldKind, kAnyFieldType, false, nullptr, "-"},  // an empty field only with its ends
        {1, 5, kAnyFieldKind, kAnyFieldType, true, nullptr, "X"},
        {2, 5, fkNoteBody, kAnyFieldType, false, nullptr, "N"},  // note bodies include their end
        {2, 2, kAnyFieldKind, kAnyFieldType, false, nullptr, "-"},
        {3, 5, fkHeaderFooter, kAnyFieldType, false, nullptr, "H"},
        {3, 0, kAnyFieldKind, kAnyFieldType, false, nullptr, "P"},
        {-1, 0, kAnyFieldKind, kAnyFieldType, true, nullptr, "-"},
        {99, 0, kAnyFieldKind, kAnyFieldType, true, nullptr, "-"},
    };
    for (const Case& c : cases) {
        TStateFlagScope ends(*doc, sfFieldEndsIncluded, c.endsIncluded);
        EXPECT_EQ(At(c.par, c.chr, c.kind, c.type, c.excluded), c.expected)
            << c.par << ":" << c.chr << " kind " << int(c.kind) << " type " << int(c.type);
    }
    TDocRangeRec range{};
    TDocPosRec pos{};
    SetDocPos(1, 2, pos);
    EXPECT_EQ(Name(doc->GetFieldAt(pos, &range, nullptr, kAnyFieldType, kAnyFieldKind)), "I");
    EXPECT_EQ(Str(range), "1:1-1:3");
    EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "");
}

TEST_F(FieldIndexDoc, FieldsInRangesAcrossParagraphsAndStories) {
    TPooledFragment twoRanges;
    viewtest::SetRanges(*twoRanges, {Range(0, 3, 1, 2), Range(2, 1, 2, 2)});
    struct Case {
        TDocRangeRec range;
        uint8_t type;
        int32_t kind;
        const char* expected;
    } cases[] = {
        {Range(0, 3, 1, 2), kAnyFieldType, -1, "FBOI"},
        {Range(0, 3, 1, 2), kAnyFieldType, fkField, "FOI"},
        {Range(0, 3, 1, 2), 88, -1, "OI"},
        {Range(0, 4, 1, 1), kAnyFieldType, -1, "O"},  // ends count out, starts in
        {Range(0, 3, 0, 3), kAnyFieldType, -1, ""},   // an empty range meets nothing
        {Range(1, 4, 1, 6), kAnyFieldType, -1, ""},   // nor does an empty field
        {Range(1, 4, 2, 2), kAnyFieldType, -1, "N"},  // from the main text into the footnotes
        {Range(0, 0, 3, 6), 33, fkField, "FP"},
    };
    for (const Case& c : cases) {
        TPooledList list;
        doc->GetFieldsInRange(nullptr, &c.range, *list, c.type, c.kind);
        EXPECT_EQ(Names(*list), c.expected) << Str(c.range);
    }
    TPooledList list;
    list->Add(byName['B']);
    doc->GetFieldsInRange(&*twoRanges, nullptr, *list, kAnyFieldType, -1);
    EXPECT_EQ(Names(*list), "BFOIN");  // each field once, the ones already there kept

    TPooledList collected;
    doc->CollectFieldsInRange(Range(3, 2, 3, 2), *collected);
    EXPECT_NE(Names(*collected).find('H'), std::string::npos);  // the enclosing field comes along
    EXPECT_EQ(Names(doc->FieldIndex), "FBOIXNHP");
}

TEST_F(FieldIndexDoc, HeaderFooterFieldsOfTypes) {
    EXPECT_TRUE(doc->HasFieldsOfTypes(TFieldTypeSet{31, 33}));
    EXPECT_FALSE(doc->HasFieldsOfTypes(TFieldTypeSet{88}));  // hyperlinks only in the main text
    EXPECT_FALSE(doc->HasFieldsOfTypes(TFieldTypeSet{200}));
    auto plain = std::make_unique<TDoc>(true);
    EXPECT_FALSE(plain->HasFieldsOfTypes(TFieldTypeSet{33}));
}

TEST_F(FieldIndexDoc, IndexFollowsInsertedAndRemovedFields) {
    EXPECT_EQ(At(0, 5), "-");
    Make('G', fkField, 31);
    Replace(0, "ab[F[Bcd]B]Fe[Gf]G{2}");
    EXPECT_EQ(At(0, 5), "G");
    EXPECT_EQ(Names(doc->FieldIndex), "FBGOIXNHP");

    TField* f = byName['F'];
    doc->RemoveField(f);
    names.erase(f);
    EXPECT_EQ(doctest::Dump(*doc->GetPar(0)).find("[" + std::to_string(HandleOf(f))), std::string::npos);
    EXPECT_EQ(At(0, 2), "-");
    EXPECT_EQ(At(0, 2, fkBookmark), "B");
    EXPECT_EQ(Names(doc->FieldIndex), "BGOIXNHP");
    EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "");
    EXPECT_EQ(doc->Fields.Count(), 8);
    doc->RemoveField(nullptr);  // and a field the document does not own
    TField stranger;
    doc->RemoveField(&stranger);
    EXPECT_EQ(doc->Fields.Count(), 8);
}

TEST_F(FieldIndexDoc, ReindexAfterMarksMovedBehindTheIndexsBack) {
    EXPECT_EQ(At(0, 2), "F");
    Replace(0, "zzzab[F[Bcd]B]Fef{2}", false);  // nothing told the document
    EXPECT_EQ(At(0, 2), "F");                   // the index answers from what it saw

    doc->MarkFieldsDirty(0, 0);  // the marks only moved inside paragraph 0
    doc->ReindexFields();
    EXPECT_FALSE(doc->GetStateFlag(sfFieldMarksDirty));
    EXPECT_EQ(At(0, 2), "-");
    EXPECT_EQ(At(0, 5), "F");
    TDocRangeRec range{};
    ASSERT_TRUE(doc->GetFieldRange(byName['B'], range));
    EXPECT_EQ(Str(range), "0:5-0:7");

    // A span that broke its promise (a field added in it) is rebuilt whole.
    Make('G', fkField, 31);
    doc->ReindexFields();
    Replace(0, "[Gzzz]Gab[F[Bcd]B]Fef{2}", false);
    doc->MarkFieldsDirty(0, 0);
    EXPECT_EQ(At(0, 1), "G");
    EXPECT_EQ(Names(doc->FieldIndex), "GFBOIXNHP");
    EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "");
}

// A content change re-indexes its own paragraph only; when that paragraph lost a mark, or a mark turned up twice,
// the index is rebuilt whole instead of keeping a field the text no longer holds.
TEST_F(FieldIndexDoc, AParagraphThatLostAMarkIsIndexedWhole) {
    struct Case {
        const char* notation;  // the new content of paragraph 0, told to the document
        const char* at2;       // the field at 0:2 afterwards
        const char* bookmarkAt2;
    };
    const Case cases[] = {
        {"zzzab[F[Bcd]B]Fef{2}", "-", "-"},  // moved: the span alone
        {"ab[Bcd]Bef{2}", "-", "B"},         // both marks of F gone
        {"ab[F[Bcd]Bef{2}", "F", "B"},       // F's end gone: F runs to its story's end
        {"ab[F[Bcd]B]F]Fef{2}", "F", "B"},   // F's end twice
    };
    for (const Case& c : cases) {
        Replace(0, c.notation);
        EXPECT_EQ(At(0, 2), c.at2) << c.notation;
        EXPECT_EQ(At(0, 2, fkBookmark), c.bookmarkAt2) << c.notation;
        EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "") << c.notation;
        Replace(0, "ab[F[Bcd]B]Fef{2}");
        EXPECT_EQ(At(0, 2), "F") << c.notation;
    }
}

// A field that starts in one paragraph and ends in the next: a change to the second paragraph alone still sees
// the outer field's end, moved or gone.
TEST_F(FieldIndexDoc, AFieldOpenAcrossTheChangedParagraph) {
    Make('L', fkField, 31);
    Replace(0, "ab[F[Bcd]B]Fe[Lf{2}");
    Replace(1, "[Ox[Iyz]I]O]L w[X]X{2}");
    TDocRangeRec range{};
    ASSERT_TRUE(doc->GetFieldRange(byName['L'], range));
    EXPECT_EQ(Str(range), "0:5-1:3");
    Replace(1, "zz[Ox[Iyz]I]O w]L[X]X{2}");  // L's end moved within paragraph 1
    ASSERT_TRUE(doc->GetFieldRange(byName['L'], range));
    EXPECT_EQ(Str(range), "0:5-1:7");
    EXPECT_EQ(At(1, 6, kAnyFieldKind, 31), "L");
    Replace(1, "zz[Ox[Iyz]I]O w[X]X{2}");  // and gone: L runs to its story's end
    ASSERT_TRUE(doc->GetFieldRange(byName['L'], range));
    EXPECT_EQ(range.EndPos.ParIndex, 1);
    EXPECT_EQ(range.EndPos.CharIndex, doc->GetPar(1)->GetCharCount());
    EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "");
}

TEST_F(FieldIndexDoc, BookmarkListsLeaveHiddenBookmarksOut) {
    Make('Z', fkBookmark, 0, L"alpha")->Flags = 2;
    Make('C', fkBookmark, 0, L"zeta");
    Make('D', fkBookmark, 0, L"Beta");
    viewtest::AddPar(*doc, Expand("[Z[C[Dx]D]C]Z{2}"));  // main story, after paragraph 1
    const TStringList& list = doc->GetBookmarkList();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0] + "," + list[1] + "," + list[2], "Mark,zeta,Beta");
    EXPECT_EQ(list.GetObject(1), byName['C']);
    const TStringList& sorted = doc->GetSortedBookmarkList();
    ASSERT_EQ(sorted.Count(), 3);
    EXPECT_EQ(sorted[0] + "," + sorted[1] + "," + sorted[2], "Beta,Mark,zeta");
    EXPECT_EQ(Names(doc->FieldIndex).find('Z') != std::string::npos, true);  // still a field of the index

    doc->RemoveField(byName['C']);
    EXPECT_EQ(doc->GetSortedBookmarkList().Count(), 2);
    EXPECT_EQ(doc->GetBookmarkList()[1], "Beta");
}

TEST_F(FieldIndexTest, LockedRangesComeFromLockedFields) {
    Make('L', fkLockedRange);
    Make('M', fkLockedRange);
    Add("a[Lbc]Ld[Me]M{2}");
    EXPECT_EQ(Names(doc->GetLockedFields()), "LM");
    EXPECT_EQ(Str(*doc->LockedRanges), "0:1-0:3, 0:4-0:5");
    doc->RemoveField(byName['L']);
    doc->RemoveField(byName['M']);
    EXPECT_EQ(doc->GetLockedFields().Count(), 0);
    EXPECT_TRUE(IsFragmentEmpty(doc->LockedRanges));
}

// Marks read from damaged files: the lookups answer what they can and never read a dead field.
TEST_F(FieldIndexTest, DamagedMarksAnswerNothingAndDoNotCrash) {
    Make('A', fkField, 33);
    Make('D', fkField, 33);
    TSection* section = new TSection(doc.get());  // made first, so it cannot take the dead field's handle
    doc->Sections.Add(section);
    TField* gone = Make('Q', fkField, 33);
    const std::string goneHandle = std::to_string(gone->Handle());
    doc->RemoveField(gone);
    names.erase(gone);
    byName.erase('Q');
    struct Case {
        const char* notation;
        int32_t chr;
        const char* expected;
        const char* range;  // of A; "" when it has none
    } cases[] = {
        {"ab]Acd[Aef{2}", 1, "-", "0:4-0:7"},  // end before start: open to the story's end
        {"ab]Acd[Aef{2}", 5, "A", "0:4-0:7"},
        {"[Aa[Ab]Ac]A{2}", 1, "A", "0:0-0:2"},  // a second start and a second end are ignored
        {"[Aa[Ab]Ac]A{2}", 2, "-", "0:0-0:2"},
        {"ab]Acd{2}", 1, "-", ""},         // an end alone
        {"[Aab]D{2}", 1, "A", "0:0-0:3"},  // unpaired start, stray end
        {"[Qab]Q{2}", 1, "-", ""},         // a dead handle
        {"[Sab]S{2}", 1, "-", ""},         // a handle of something that is not a field
    };
    for (const Case& c : cases) {
        std::string notation = c.notation;
        for (size_t i; (i = notation.find('Q')) != std::string::npos;) notation.replace(i, 1, goneHandle);
        for (size_t i; (i = notation.find('S')) != std::string::npos;)
            notation.replace(i, 1, std::to_string(section->Handle()));
        Replace(0, notation);
        EXPECT_EQ(At(0, c.chr), c.expected) << c.notation << " at " << c.chr;
        TDocRangeRec range{};
        const bool has = doc->GetFieldRange(byName['A'], range);
        EXPECT_EQ(has ? Str(range) : "", c.range) << c.notation;
        TPooledList list;
        const TDocRangeRec all = Range(0, 0, 0, 9);
        doc->GetFieldsInRange(nullptr, &all, *list, kAnyFieldType, -1);
        EXPECT_LE(list->Count(), 2) << c.notation;
        EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "") << c.notation;
    }

    // Unpaired across stories: the end mark in the footnotes does not close a field of the main text.
    Replace(0, "[Aab{2}");
    Add("cd]A{2}", stFootnotes);
    EXPECT_EQ(At(1, 0), "-");
    TDocRangeRec range{};
    ASSERT_TRUE(doc->GetFieldRange(byName['A'], range));
    EXPECT_EQ(Str(range), "0:0-0:3");

    // A field freed without the document knowing: its marks stay, the lookups pass it over.
    TField* a = byName['A'];
    doc->Fields.Remove(a);
    names.erase(a);
    delete a;
    EXPECT_EQ(At(0, 1), "-");
    TPooledList list;
    doc->CollectFieldsInRange(Range(0, 0, 1, 2), *list);
    EXPECT_EQ(list->Count(), 0);
}

TEST(FieldIndex, EmptyDocumentAndTypeSets) {
    auto doc = std::make_unique<TDoc>(true);
    TDocPosRec pos{};
    EXPECT_EQ(doc->GetFieldAt(pos, nullptr, nullptr, kAnyFieldType, kAnyFieldKind), nullptr);
    TPooledList list;
    doc->CollectFieldsInRange(Range(0, 0, 0, 0), *list);
    EXPECT_EQ(list->Count(), 0);
    const TFieldTypeSet set{0, 31, 95, 96, -1};
    EXPECT_TRUE(set.Has(0) && set.Has(31) && set.Has(95));
    EXPECT_FALSE(set.Has(96) || set.Has(-1) || set.Has(32) || set.Has(255));
}

namespace {

// Main text: a TOC field T from paragraph 0 into the heading paragraph 1, hyperlink L, the references S and R of
// footnotes M and N (S first, its body second) and the reference Q of endnote E.
class SelectionFieldsDoc : public FieldIndexTest {
protected:
    void SetUp() override {
        Make('T', fkField, 13);
        Make('L', fkField, 88);
        Link(Make('R', fkNoteReference), Make('N', fkNoteBody));
        Link(Make('S', fkNoteReference), Make('M', fkNoteBody));
        Link(Make('Q', fkNoteReference), Make('E', fkNoteBody));
        byName['E']->Endnote = 1;
        Add("[Tx[Lab]Ly[S{16}]S[R{16}]R{2}");
        Add("Head[Q{16}]Q]T{2}");
        doc->GetPar(1)->Format.OutlineLevel = 1;
        Add("[N{16}one]N{2}", stFootnotes);
        Add("[M{16}two]M{2}", stFootnotes);
        Add("[E{16}end]E{2}", stEndnotes);
    }
    static void Link(TField* reference, TField* body) {
        reference->Partner = body;
        body->Partner = reference;
    }
    std::string Headings(const TList& list) const {
        std::string out;
        for (int i = 0; i < list.Count(); ++i) out += std::to_string(list.IntAt(i));
        return out;
    }
};

}  // namespace

TEST_F(SelectionFieldsDoc, ListsOfTheSelection) {
    viewtest::SetRanges(*doc->Selection, {Range(0, 0, 1, 6)});
    doc->CollectSelectionFields(13);
    const TSelectionFieldLists& lists = doc->GetSelectionFields();
    EXPECT_EQ(Names(lists.typed), "T");
    EXPECT_EQ(Names(lists.hyperlinks), "L");
    EXPECT_EQ(Names(lists.footnotes), "MN");  // in the order of their references
    EXPECT_EQ(Names(lists.endnotes), "E");
    EXPECT_EQ(Names(lists.notes), "MNE");
    EXPECT_EQ(Names(lists.tocs), "T");
    EXPECT_EQ(Headings(lists.headings), "1");
    EXPECT_TRUE(doc->GetStateFlag(sfSelectionFieldsValid));

    // The selection moved without anybody saying so: the lists follow it.
    viewtest::SetRanges(*doc->Selection, {Range(0, 0, 0, 1)});
    doc->CollectSelectionFields(kAnyFieldType);
    EXPECT_EQ(Names(lists.hyperlinks) + "|" + Names(lists.notes) + "|" + Names(lists.tocs), "||T");
}

// The lists serve the command state and the context menus after every caret move and edit: once filled they
// must not outlive the place or the text they were filled for.
TEST_F(SelectionFieldsDoc, ListsFollowTheCaretAndTheText) {
    const TSelectionFieldLists& lists = doc->GetSelectionFields();
    SetDocPos(0, 2, doc->CaretPos);
    doc->CollectSelectionFields(kAnyFieldType);
    EXPECT_EQ(Names(lists.hyperlinks), "L");
    SetDocPos(0, 5, doc->CaretPos);
    doc->CollectSelectionFields(kAnyFieldType);
    EXPECT_EQ(Names(lists.hyperlinks) + "|" + Names(lists.notes), "|N");
    EXPECT_TRUE(doc->GetStateFlag(sfSelectionFieldsValid));
    doc->MarkFieldsDirty(0, 0);
    EXPECT_FALSE(doc->GetStateFlag(sfSelectionFieldsValid));
}

TEST_F(SelectionFieldsDoc, ListsAtTheCaret) {
    struct Case {
        int32_t par, chr;
        const char* links;
        const char* notes;
        const char* headings;
    } cases[] = {
        {0, 2, "L", "", ""}, {0, 3, "L", "", ""},  // at the hyperlink's end: found with the ends included
        {0, 5, "", "N", ""},                       // the note of the reference at the caret
        {2, 1, "", "N", ""},                       // the note around the caret
        {1, 0, "", "", "1"}, {4, 1, "", "E", ""},
    };
    for (const Case& c : cases) {
        SetDocPos(c.par, c.chr, doc->CaretPos);
        doc->SetStateFlag(sfSelectionFieldsValid, false);
        doc->CollectSelectionFields(kAnyFieldType);
        const TSelectionFieldLists& lists = doc->GetSelectionFields();
        EXPECT_EQ(Names(lists.hyperlinks), c.links) << c.par << ":" << c.chr;
        EXPECT_EQ(Names(lists.notes), c.notes) << c.par << ":" << c.chr;
        EXPECT_EQ(Headings(lists.headings), c.headings) << c.par << ":" << c.chr;
        EXPECT_EQ(Names(lists.tocs), c.par < 2 ? "T" : "") << c.par << ":" << c.chr;
    }
}

TEST_F(SelectionFieldsDoc, RemovingAFieldTakesBothMarksAcrossParagraphs) {
    TField* toc = byName['T'];
    const std::string handle = std::to_string(toc->Handle());
    EXPECT_EQ(At(1, 2, kAnyFieldKind, 13), "T");
    doc->RemoveField(toc);
    names.erase(toc);
    for (int32_t p : {0, 1}) {
        const std::string dump = doctest::Dump(*doc->GetPar(p));
        EXPECT_EQ(dump.find("[" + handle), std::string::npos) << dump;
        EXPECT_EQ(dump.find("]" + handle), std::string::npos) << dump;
    }
    EXPECT_EQ(At(1, 2, kAnyFieldKind, 13), "-");
    EXPECT_EQ(At(0, 2), "L");
    EXPECT_EQ(doctest::BrokenDocumentInvariants(*doc), "");
}

TEST_F(FieldIndexDoc, DirtySpansJoin) {
    EXPECT_EQ(At(1, 2, kAnyFieldKind, 88), "I");
    Replace(0, "zzab[F[Bcd]B]Fef{2}", false);
    Replace(1, "zz[Ox[Iyz]I]O w[X]X{2}", false);
    doc->MarkFieldsDirty(1, 1);
    doc->MarkFieldsDirty(0, 0);
    struct Case {
        char field;
        const char* range;
    } cases[] = {{'F', "0:4-0:6"}, {'B', "0:4-0:6"}, {'O', "1:2-1:5"}, {'I', "1:3-1:5"}, {'N', "2:0-2:5"}};
    for (const Case& c : cases) {
        TDocRangeRec range{};
        ASSERT_TRUE(doc->GetFieldRange(byName[c.field], range)) << c.field;
        EXPECT_EQ(Str(range), c.range) << c.field;
    }
}
