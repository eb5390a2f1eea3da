// The style dialogs' working copy: deleting with and without derived styles, what is recorded by source index,
// the style to apply, OK's duplicate checks, and the record handed to the document as one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StyleTestSupport.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/lists/AutoList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "foundation/strings/CompareLocale.h"

namespace stylelistedittest {

namespace {

std::vector<std::string> gAsked;
int gReply = mrYes;

TAskUserServices User() {
    TAskUserServices s;
    s.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        gAsked.push_back(text);
        return gReply;
    };
    return s;
}

std::vector<int32_t> Ints(const TList& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.IntAt(i));
    return out;
}

std::vector<std::string> Names(TStyleList& styles) {
    std::vector<std::string> out;
    for (int i = 0; i < styles.Count(); ++i) out.push_back(styles.GetStyle(i)->DisplayName);
    return out;
}

class StyleListEditTest : public styletest::StyleFamilyFixture {
protected:
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        Styles().GetStyle(kNormal)->BuiltInId = bsNormal;
        gAsked.clear();
    }
    TSeamScope<TAskUserServices> user_{User()};
};

}  // namespace

// A has three styles below it: B and C directly, D under B.
TEST_F(StyleListEditTest, NoDeletesTheStyleAloneAndItsChildrenTakeItsBase) {
    TStyleListEdit edit(*doc, -1);
    gReply = mrNo;
    int32_t current = kA;
    ASSERT_TRUE(edit.DeleteStyle(current, false));
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0],
              "The following styles are based on the \"A\" style:\r\r\rB, D, C\r\r\rClick \"Yes\" to delete \"A\" "
              "with all its derivatives.\r\rClick \"No\" to delete \"A\" alone.");
    EXPECT_EQ(Names(edit.Styles()), (std::vector<std::string>{"Normal", "B", "C", "D"}));
    EXPECT_EQ(edit.Styles().GetStyle(1)->Base, kNormal);  // B
    EXPECT_EQ(edit.Styles().GetStyle(2)->Base, kNormal);  // C
    EXPECT_EQ(edit.Styles().GetStyle(3)->Base, 1);        // D, still under B
    EXPECT_EQ(Ints(edit.Record().DeletedStyles), std::vector<int32_t>{kA});
    EXPECT_EQ(Ints(edit.Record().ChangedStyles), (std::vector<int32_t>{kB, kD, kC}));
    EXPECT_EQ(current, kNormal);
    EXPECT_EQ(edit.SourceOf(3), kD);
}

TEST_F(StyleListEditTest, YesDeletesTheStyleWithAllItsDerivatives) {
    TStyleListEdit edit(*doc, kD);
    gReply = mrYes;
    int32_t current = kA;
    ASSERT_TRUE(edit.DeleteStyle(current, false));
    EXPECT_EQ(Names(edit.Styles()), std::vector<std::string>{"Normal"});
    EXPECT_EQ(Ints(edit.Record().DeletedStyles), (std::vector<int32_t>{kA, kB, kC, kD}));
    EXPECT_TRUE(Ints(edit.Record().ChangedStyles).empty());
    EXPECT_EQ(edit.Record().StyleToApply, -1);  // the style to apply went with them
}

TEST_F(StyleListEditTest, CancelNoToTheSimpleQuestionAndTheDefaultStyleDeleteNothing) {
    TStyleListEdit edit(*doc, -1);
    int32_t current = kA;
    gReply = mrCancel;
    EXPECT_FALSE(edit.DeleteStyle(current, false));
    current = kD;
    gReply = mrNo;
    EXPECT_FALSE(edit.DeleteStyle(current, false));
    EXPECT_EQ(gAsked.back(), "Are you sure that you want to delete style \"D\"?");
    current = kNormal;
    EXPECT_FALSE(edit.DeleteStyle(current, true));
    EXPECT_FALSE(edit.DeleteStyle(current, false));
    EXPECT_EQ(gAsked.back(), "Style \"Normal\" is the default style and cannot be deleted.");
    EXPECT_EQ(edit.Styles().Count(), 5);
    EXPECT_EQ(edit.Finish(-1)->NewStyles, nullptr);  // nothing changed: only a style to apply could be left
}

// The style to apply, after the deleted ones, moves down by as many as went before it.
TEST_F(StyleListEditTest, TheStyleToApplyFollowsItsPlace) {
    AddStyle("E", kNormal);
    TStyleListEdit edit(*doc, 5);
    int32_t current = kB;
    ASSERT_TRUE(edit.DeleteStyle(current, true));  // silent: B with D
    EXPECT_EQ(edit.Record().StyleToApply, 3);
    EXPECT_EQ(edit.Styles().GetStyle(3)->DisplayName, "E");
    EXPECT_EQ(current, kA);
}

TEST_F(StyleListEditTest, OkFindsTheFirstDuplicateNameThenTheFirstSharedHotKey) {
    AddStyle("heading 1", kNormal);
    AddStyle("Heading 1", kNormal);
    TStyleListEdit edit(*doc, -1);
    TStyleListCheck check = edit.Check();
    EXPECT_EQ(check.conflict, slcSameName);
    EXPECT_EQ(check.second, 6);
    EXPECT_EQ(check.message,
              "The style list contains several styles with the same \"heading 1\" name. Duplicate names aren't "
              "allowed. Please rename style(s).");
    edit.Styles().GetStyle(6)->DisplayName = "Heading 2";
    EXPECT_EQ(edit.Check().conflict, slcNone);
    edit.Styles().GetStyle(kB)->HotKey = 0x4204;
    edit.Styles().GetStyle(kD)->HotKey = 0x4204;
    check = edit.Check();
    EXPECT_EQ(check.conflict, slcSameHotKey);
    EXPECT_EQ(check.first, kB);
    EXPECT_EQ(check.second, kD);
}

// The check folds each name once: two names clash exactly where the locale compares them equal.
TEST_F(StyleListEditTest, OkFindsADuplicateNameExactlyWhereTheLocaleComparesTheNamesEqual) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"heading 1", "HEADING 1"}, {"\xC4rger", "\xE4rger"}, {"Style", "Style "}, {"co-op", "coop"},
        {"Body", "Bod"},           {"", "Quote"},              {"Note", "Note"}};
    for (const auto& [a, b] : pairs) {
        TStyleListEdit edit(*doc, -1);
        edit.Styles().GetStyle(kB)->DisplayName = a;
        edit.Styles().GetStyle(kD)->DisplayName = b;
        const TStyleListCheck check = edit.Check();
        EXPECT_EQ(check.conflict == slcSameName, SameTextLoc(a, b)) << a << " / " << b;
        if (check.conflict == slcSameName) {
            EXPECT_EQ(check.first, kB);
            EXPECT_EQ(check.second, kD);
        }
    }
}

// The pair reported is the one a walk of each style against every other meets first: the lowest style that
// has a partner, then its nearest partner, a shared name before a shared key on the same pair.
TEST_F(StyleListEditTest, OkReportsTheConflictOfTheLowestStyleWithItsNearestPartner) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> sameName, sameKey;
        TStyleListConflict conflict;
        int32_t first, second;
    };
    const std::vector<Case> cases = {
        {"a key pair of a lower style wins", {{kB, kC}}, {{kA, kD}}, slcSameHotKey, kA, kD},
        {"the nearer partner wins", {{kA, kD}}, {{kA, kC}}, slcSameHotKey, kA, kC},
        {"a name before a key on one pair", {{kA, kB}}, {{kA, kB}}, slcSameName, kA, kB},
        {"three of a name: the first two", {{kB, kD}, {kB, kC}}, {}, slcSameName, kB, kC},
    };
    for (const Case& c : cases) {
        TStyleListEdit edit(*doc, -1);
        TStyleList& styles = edit.Styles();
        for (const auto& [x, y] : c.sameName) styles.GetStyle(y)->DisplayName = styles.GetStyle(x)->DisplayName;
        int32_t key = 0x4201;
        for (const auto& [x, y] : c.sameKey) styles.GetStyle(x)->HotKey = styles.GetStyle(y)->HotKey = key++;
        const TStyleListCheck check = edit.Check();
        EXPECT_EQ(check.conflict, c.conflict) << c.what;
        EXPECT_EQ(check.first, c.first) << c.what;
        EXPECT_EQ(check.second, c.second) << c.what;
    }
}

// Deleting B alone and running the record: D's paragraph follows A's size now, and one undo brings B back.
TEST_F(StyleListEditTest, TheRecordChangesTheDocumentInOneUndoStep) {
    const std::string before = undotest::Snapshot(*doc);
    const int32_t steps = doc->UndoHistory().Count();
    TStyleListEdit edit(*doc, -1);
    TStyle edited(&edit.Styles(), *edit.Styles().GetStyle(kA));
    edited.CharFormat[cpSize] = 40;
    edit.TakeEdited(kA, edited);
    int32_t current = kB;
    gReply = mrNo;
    ASSERT_TRUE(edit.DeleteStyle(current, false));
    RunOperation(*doc, TChangeStyleListArgs{.info = edit.Finish(-1).release()});
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    EXPECT_EQ(Names(Styles()), (std::vector<std::string>{"Normal", "A", "C", "D"}));
    TCharFormatRec f;
    doc->GetPar(4)->GetFormatOfChar(0, f);  // D's paragraph
    EXPECT_EQ(f[cpSize], 40);
    doc->Undo(true);
    EXPECT_EQ(Names(Styles()), (std::vector<std::string>{"Normal", "A", "B", "C", "D"}));
    EXPECT_EQ(undotest::Snapshot(*doc), before);
}

// Two styles of another document share one list definition: the import brings one copy of it, used by both,
// and never a handle of the other document's list; the copy joins the document with the change, in its undo step.
TEST_F(StyleListEditTest, ASharedListDefinitionArrivesOnce) {
    TDoc source(true);
    TStyleList& theirs = source.GetStyles();
    auto* list = new TAutoList;
    source.AutoLists.Add(list);
    for (const char* name : {"Normal", "Steps", "Sub steps"}) {
        auto* style = new TStyle(&theirs);
        style->Name = style->DisplayName = name;
        const int index = theirs.AddStyle(style);
        style->Base = index == 0 ? -1 : 0;
        style->Next = index;
        if (index > 0) {
            style->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
            style->ParFormat.ListLevel = static_cast<int8_t>(index - 1);
        }
    }
    const int listsBefore = doc->AutoLists.Count();
    TStyleListEdit edit(*doc, -1);
    TImportStylesInfo import(&theirs);
    import.Requested.AddInt(1);
    import.Requested.AddInt(2);
    int32_t first = -1;
    ASSERT_TRUE(edit.Import(import, first));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(doc->AutoLists.Count(), listsBefore) << "the copy joins the document with the change";
    ASSERT_NE(edit.Record().AddedLists, nullptr);
    ASSERT_EQ(edit.Record().AddedLists->Count(), 1);
    const auto* copy = static_cast<TAutoList*>((*edit.Record().AddedLists)[0]);
    const TStyle& steps = *edit.Styles().GetStyle(edit.Styles().IndexOfName("Steps"));
    const TStyle& sub = *edit.Styles().GetStyle(edit.Styles().IndexOfName("Sub steps"));
    EXPECT_EQ(steps.ParFormat.AutoList, static_cast<int32_t>(copy->Handle()));
    EXPECT_EQ(sub.ParFormat.AutoList, static_cast<int32_t>(copy->Handle()));
    EXPECT_EQ(sub.ParFormat.ListLevel, 1);
    EXPECT_EQ(edit.SourceOf(first), -1);
    const auto handle = static_cast<int32_t>(copy->Handle());
    auto record = edit.Finish(-1);
    EXPECT_NE(record->NewStyles, nullptr);  // two more styles: the working list goes to the document
    RunOperation(*doc, TChangeStyleListArgs{.info = record.release()});
    ASSERT_EQ(doc->AutoLists.Count(), listsBefore + 1);
    EXPECT_EQ(static_cast<int32_t>(static_cast<TAutoList*>(doc->AutoLists[listsBefore])->Handle()), handle);
    doc->Undo(true);
    EXPECT_EQ(doc->AutoLists.Count(), listsBefore);
}

// A Style dialog cancelled after an import leaves the document's list definitions as they were.
TEST_F(StyleListEditTest, AnImportThrownAwayLeavesNoListDefinition) {
    TDoc source(true);
    auto* list = new TAutoList;
    source.AutoLists.Add(list);
    auto* style = new TStyle(&source.GetStyles());
    style->Name = style->DisplayName = "Steps";
    style->Base = -1;
    style->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    source.GetStyles().AddStyle(style);
    const int listsBefore = doc->AutoLists.Count();
    {
        TStyleListEdit edit(*doc, -1);
        TImportStylesInfo import(&source.GetStyles());
        import.Requested.AddInt(0);
        int32_t first = -1;
        ASSERT_TRUE(edit.Import(import, first));
    }
    EXPECT_EQ(doc->AutoLists.Count(), listsBefore);
}

// A list definition the editor's list dialog made: one equal to a definition of the document is not added again
// (the style takes the document's), a new one is kept once however often an equal one comes, and only the
// record's change adds it to the document, in its undo step; a record dropped unused adds nothing.
TEST_F(StyleListEditTest, AListFromTheListDialogJoinsTheDocumentWithTheChange) {
    auto numbered = [](int32_t start) {
        auto list = std::make_unique<TAutoList>();
        list->Simple = 1;
        list->Levels[0].StartNumber = start;
        list->Levels[0].LevelText = std::wstring(L"\0.", 2);
        return list;
    };
    auto* own = numbered(1).release();
    doc->AutoLists.Add(own);
    const int lists = doc->AutoLists.Count();
    {
        TStyleListEdit dropped(*doc, -1);
        EXPECT_NE(dropped.AdoptList(numbered(7)), 0);
    }
    EXPECT_EQ(doc->AutoLists.Count(), lists) << "a working copy dropped adds nothing";

    TStyleListEdit edit(*doc, -1);
    EXPECT_EQ(edit.AdoptList(numbered(1)), static_cast<int32_t>(own->Handle())) << "the document's own serves";
    const int32_t fresh = edit.AdoptList(numbered(5));
    EXPECT_NE(fresh, static_cast<int32_t>(own->Handle()));
    EXPECT_EQ(edit.AdoptList(numbered(5)), fresh) << "an equal one adopted again is the same";
    EXPECT_EQ(edit.AdoptList(nullptr), 0);
    EXPECT_EQ(doc->AutoLists.Count(), lists);
    TStyle copy(&edit.Styles(), *edit.Styles().GetStyle(kB));
    copy.ParFormat.AutoList = fresh;
    edit.TakeEdited(kB, copy);
    const int32_t steps = doc->UndoHistory().Count();
    RunOperation(*doc, TChangeStyleListArgs{.info = edit.Finish(-1).release()});
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    ASSERT_EQ(doc->AutoLists.Count(), lists + 1);
    EXPECT_EQ(static_cast<int32_t>(static_cast<TAutoList*>(doc->AutoLists[lists])->Handle()), fresh);
    EXPECT_EQ(doc->GetPar(kB)->Format.AutoList, fresh);
    doc->Undo(true);
    EXPECT_EQ(doc->AutoLists.Count(), lists);
    EXPECT_NE(doc->GetPar(kB)->Format.AutoList, fresh);
}

}  // namespace stylelistedittest
