// Bookmark names as the user gives them (reserved names, a letter first, separators as "_", no case-only
// duplicates) and the pane's edits: renaming with the links that aim at the old name, deleting several bookmarks
// and linking the selection to one, each a single undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/navigate/BookmarkEdits.h"
#include "dialogs/navigate/BookmarkNames.h"
#include "document/fields/FieldInstr.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/UndoTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/StringList.h"

namespace bookmarkeditstest {

using undotest::Snapshot;

namespace {

// Applies renaming, deleting and linking of bookmarks to small documents, then compares the
// fields' instructions, the list of names and a snapshot of the whole document taken before the
// edit. Undo has to lead back to that snapshot. Two seams replace the user: Record collects the
// messages shown, and AnswerQuestion counts the questions and answers them with gRelink. These
// globals outlive a test, so SetUp resets them, and a test that wants a refusal sets gRelink
// afterwards.
std::vector<std::string> gMessages;
int gQuestions = 0;
bool gRelink = true;

int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}
bool AnswerQuestion(const std::string&, int32_t) {
    // The text is ignored, so every question in a test gets the same answer and only their number
    // can be checked.
    ++gQuestions;
    return gRelink;
}

class BookmarkEditsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // The edits have to be recorded for the Undo calls in the tests to have something to take
        // back.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gMessages.clear();
        gQuestions = 0;
        gRelink = true;
    }
    TField* Bookmark(const std::wstring& name) {
        TField* field = NewField(fkBookmark);
        field->Instruction = name;
        return field;
    }
    TField* Link(const std::wstring& bookmark) {
        TField* field = NewField(fkField, ftHyperlink);
        // The address is empty because the link stays inside the document. The tip is there so
        // that a rename can be seen to keep the rest of the instruction.
        field->Instruction = BuildHyperlinkInstr(L"", bookmark, L"tip");
        return field;
    }
    // Both brackets refer to the same field, so it opens before the text and closes after it.
    std::string Marked(TField* f, const std::string& text) { return "[" + H(f) + text + "]" + H(f); }
    std::vector<std::string> Names() {
        // The fields are marked dirty first, so that the list is collected anew after an edit.
        doc->MarkFieldsDirty();
        std::vector<std::string> names;
        const TStringList& list = doc->GetBookmarkList();
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
        return names;
    }
    TSeamScope<TAskUserServices> asking_{{Record}};
    // Starts from the default answers and replaces just the optional question, the one that
    // AnswerQuestion handles.
    TSeamScope<TDispatchServices> questions_{[] {
        TDispatchServices services = Answers<TDispatchServices>();
        services.msgBoxOptional = AnswerQuestion;
        return services;
    }()};
};

TEST_F(BookmarkEditsTest, NewNamesFollowTheRules) {
    struct Case {
        const char* typed;
        const char* current;  // the bookmark being renamed
        bool accepted;
        const char* result;  // the stored name, or the message
    };
    // Characters are replaced one for one: in the quoted case a space and a quote give two
    // underscores, then quote, space and backquote give three. Names are compared after that and
    // without regard to case, so "Tail end" becomes "Tail_end" and collides with "tail_END". The
    // bookmark's own name is no collision, which lets "Intro" become "INTRO".
    const Case cases[] = {
        {"", "Intro", false, "Please specify a name for the bookmark."},
        {"_picturebullets", "Intro", false,
         "\"_PictureBullets\" is a reserved bookmark name. Please choose another name."},
        {"2nd", "Intro", false, "Bookmark names must begin with a letter."},
        {"my mark", "Intro", true, "my_mark"},
        {"say \"hi\" `now`", "Intro", true, "say__hi___now_"},
        {"TAIL", "Intro", false, "Bookmark \"TAIL\" already exists. Please choose another name."},
        {"Tail end", "Intro", false, "Bookmark \"Tail_end\" already exists. Please choose another name."},
        {"INTRO", "Intro", true, "INTRO"},  // only the case of its own name changes
    };
    TField* intro = Bookmark(L"Intro");
    TField* tail = Bookmark(L"tail");
    TField* tailEnd = Bookmark(L"tail_END");
    Add(Marked(intro, "a") + Marked(tail, "b") + Marked(tailEnd, "c") + "{2}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        gMessages.clear();
        // The function writes the name to store back into its argument, so it gets a copy of the
        // typed text.
        std::string name = c.typed;
        EXPECT_EQ(c.accepted, ValidateNewBookmarkName(*doc, name, c.current));
        if (c.accepted) {
            EXPECT_EQ(c.result, name);
            EXPECT_TRUE(gMessages.empty());
        } else {
            // Comparing the whole vector also makes sure that a refusal shows exactly one message.
            EXPECT_EQ(std::vector<std::string>{c.result}, gMessages);
        }
    }
}

TEST_F(BookmarkEditsTest, RenamingUpdatesTheLinksToItInOneStepWhenTheUserAgrees) {
    TField* mark = Bookmark(L"Intro");
    // The two links spell the name in other cases than the bookmark does, yet both have to count
    // as aiming at it.
    TField* first = Link(L"intro");
    TField* second = Link(L"INTRO");
    TField* other = Link(L"Elsewhere");
    TField* elsewhere = Bookmark(L"Elsewhere");
    Add(Marked(mark, "Start") + " " + Marked(elsewhere, "x") + "{2}");
    Add(Marked(first, "one") + " " + Marked(second, "two") + " " + Marked(other, "three") + "{2}");
    const std::string before = Snapshot(*doc);

    ASSERT_TRUE(RenameBookmark(*doc, "Intro", "First part"));
    EXPECT_EQ((std::vector<std::string>{"First_part", "Elsewhere"}), Names());
    // One question covers both links.
    EXPECT_EQ(1, gQuestions);
    // The links take the stored name with its underscore, not the "First part" that was passed in.
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"First_part", L"tip"), first->Instruction);
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"First_part", L"tip"), second->Instruction);
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Elsewhere", L"tip"), other->Instruction);

    doc->Undo(true);  // both links together
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"intro", L"tip"), first->Instruction);
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"INTRO", L"tip"), second->Instruction);
    // The rename is a step of its own below that of the links, so the new name is still there
    // after the first Undo; the second brings back the old one.
    EXPECT_EQ((std::vector<std::string>{"First_part", "Elsewhere"}), Names());
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(BookmarkEditsTest, RenamingLeavesTheLinksWhenTheUserDeclines) {
    TField* mark = Bookmark(L"Intro");
    TField* link = Link(L"Intro");
    Add(Marked(mark, "Start") + " " + Marked(link, "go") + "{2}");
    gRelink = false;
    // The old name is found without regard to case, so "intro" renames "Intro".
    ASSERT_TRUE(RenameBookmark(*doc, "intro", "Opening"));
    EXPECT_EQ(std::vector<std::string>{"Opening"}, Names());
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Intro", L"tip"), link->Instruction);
    EXPECT_EQ(2, gQuestions);  // the relink question, then the offer to select the broken link
    // No bookmark has the old name any more, so the rename reports failure.
    EXPECT_FALSE(RenameBookmark(*doc, "Intro", "Again"));
}

TEST_F(BookmarkEditsTest, DeletingSeveralBookmarksIsUndoneInOneStep) {
    TField* a = Bookmark(L"alpha");
    TField* b = Bookmark(L"beta");
    TField* c = Bookmark(L"gamma");
    TField* d = Bookmark(L"delta");
    Add(Marked(a, "one") + Marked(b, "two") + "{2}");
    Add(Marked(c, "three") + Marked(d, "four") + "{2}");
    const std::string before = Snapshot(*doc);
    // Names match without regard to case here too: "GAMMA" deletes "gamma". "beta" is not named
    // and has to stay.
    DeleteBookmarks(*doc, {"alpha", "GAMMA", "delta"});
    EXPECT_EQ(std::vector<std::string>{"beta"}, Names());
    doc->Undo(true);
    // One Undo returns all three, in their former places among the names.
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "gamma", "delta"}), Names());
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(BookmarkEditsTest, TheSelectionBecomesALinkToTheBookmarkReplacingItsLinks) {
    TField* mark = Bookmark(L"Target");
    TField* old = NewField(fkField, ftHyperlink);
    old->Instruction = BuildHyperlinkInstr(L"http://a.example", L"", L"");
    Add(Marked(mark, "here") + " read " + Marked(old, "this") + " now{2}");
    const std::string before = Snapshot(*doc);
    // The range reaches over the old link, so the new link has to replace it rather than be added
    // to it.
    doc->Selection->SetSingleRange(0, 5, 0, 19);
    InsertLinkToBookmark(*doc, "Target");
    TList links;
    TDocRangeRec all{};
    // The search covers the whole paragraph instead of the former selection, so a remnant of the
    // old link would raise the count above 1.
    SetDocRange(0, 0, 0, doc->GetPar(0)->GetCharCount(), all);
    doc->GetFieldsInRange(nullptr, &all, links, ftHyperlink, fkField);
    ASSERT_EQ(1, links.Count());
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Target", L""), static_cast<TField*>(links[0])->Instruction);
    // A single Undo both removes the new link and brings back the old one.
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

}  // namespace

}  // namespace bookmarkeditstest
