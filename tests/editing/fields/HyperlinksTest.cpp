// Hyperlinks made from the selection, turned back into text, shown as their address, and the history of links
// followed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "editing/fields/Hyperlinks.h"
#include "foundation/settings/Options.h"

using undotest::Snapshot;

namespace {

// Runs the operations that make, remove and rewrite hyperlink fields, and walks back and forward
// through the links followed. The tests write paragraphs in a small markup, where a bracket and a
// field's handle form its start or end mark, run an operation at the caret or selection, and read
// the field and the character formats back. Fields built by hand get their marks with the
// paragraph text, so MarkFieldsDirty has to come after Add and before the operation.
class HyperlinksTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
    }
    TField* Link(const std::wstring& instruction) {
        TField* field = NewField(fkField, ftHyperlink);
        field->Instruction = instruction;
        return field;
    }
    // Searches from the first character to the end of the last paragraph. Null means no link or
    // more than one, so a stray second link fails a test too.
    TField* OnlyLink() {
        TList links;
        TDocRangeRec all{};
        const int32_t last = doc->GetParCount() - 1;
        SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), all);
        doc->GetFieldsInRange(nullptr, &all, links, ftHyperlink, fkField);
        return links.Count() == 1 ? static_cast<TField*>(links[0]) : nullptr;
    }
    // The operation takes pointers, so the instruction is copied into a local that lives until the
    // call returns. A null text links the selection; otherwise the text is typed at the caret.
    void SetLink(const std::wstring& instruction, const std::wstring* text) {
        std::wstring instr = instruction;
        void* const items[] = {&instr, const_cast<std::wstring*>(text)};
        doc->ExecuteOperation(eoSetHyperlink, MakeOperationArgs(items));
    }
    TCharFormatRec FormatAt(int32_t par, int32_t chr) {
        TCharFormatRec f;
        doc->GetPar(par)->GetFormatOfChar(chr, f);
        return f;
    }
};

TEST_F(HyperlinksTest, TheSelectionBecomesALinkWithTheLinkFormat) {
    Add("go to the site now{2}");
    doc->Selection->SetSingleRange(0, 10, 0, 14);
    const std::string before = Snapshot(*doc);
    const std::wstring instruction = BuildHyperlinkInstr(L"http://example.com", L"", L"");
    SetLink(instruction, nullptr);
    TField* link = OnlyLink();
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(instruction, link->Instruction);
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(link, range));
    EXPECT_EQ(10, range.StartPos.CharIndex);
    EXPECT_EQ(14, range.EndPos.CharIndex);
    EXPECT_EQ(1, FormatAt(0, 11)[cpUnderline]);
    EXPECT_EQ(0xFF0000, FormatAt(0, 11)[cpColor]);
    EXPECT_NE(1, FormatAt(0, 15)[cpUnderline]);
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(HyperlinksTest, AtTheCaretTheDisplayTextIsTypedAndLinked) {
    Add("see {2}");
    SetDocPos(0, 4, doc->CaretPos);
    const std::wstring text = L"manual";
    SetLink(BuildHyperlinkInstr(L"", L"Intro", L""), &text);
    TField* link = OnlyLink();
    ASSERT_NE(nullptr, link);
    // Property 6 is the underline and 15 the colour; 16711680 is the 0xFF0000 of the test above.
    // Both are set back behind the link, so text typed there does not look linked.
    EXPECT_EQ("see [" + H(link) + "<6=1><15=16711680>manual]" + H(link) + "<6=0><15=-16777216>{2}", undotest::CanonicalDump(*doc->GetPar(0)));
}

// Nothing precedes the link in its paragraph, so the plain format comes from the text behind it:
// colour 65280, not the link's own 255.
TEST_F(HyperlinksTest, ALinkAtAParagraphStartTakesTheFormatAfterItWhenDeactivated) {
    TField* link = Link(BuildHyperlinkInstr(L"http://a.b", L"", L""));
    Add("[" + H(link) + "<6=1><15=255>link]" + H(link) + "<6=0><15=65280> rest{2}");
    doc->MarkFieldsDirty();
    SetDocPos(0, 1, doc->CaretPos);
    doc->ExecuteOperation(eoRemoveHyperlink, TOperationArgs{});
    EXPECT_EQ(nullptr, OnlyLink());
    EXPECT_EQ(0, FormatAt(0, 1)[cpUnderline]);
    EXPECT_EQ(65280, FormatAt(0, 1)[cpColor]);
}

TEST_F(HyperlinksTest, TheAddressBecomesTheText) {
    TField* link = Link(BuildHyperlinkInstr(L"http://x.org", L"top", L""));
    Add("a [" + H(link) + "click]" + H(link) + " b{2}");
    doc->MarkFieldsDirty();
    doc->Selection->SetSingleRange(0, 0, 0, 9);
    doc->ExecuteOperation(eoHyperlinkAddressAsText, TOperationArgs{});
    std::wstring text;
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(link, range)) << Text(0);
    doc->GetRangeTextW(range, 0, text);
    // The bookmark part follows the address after a "#". The range is looked up through the same
    // field, which shows that the link itself survives.
    EXPECT_EQ(L"http://x.org#top", text);
}

TEST_F(HyperlinksTest, BackAndForwardSkipDeletedHistoryEntries) {
    TField* intro = NewField(fkBookmark);
    intro->Instruction = L"Intro";
    std::vector<TField*> links;
    for (int i = 0; i < 3; ++i) links.push_back(Link(BuildHyperlinkInstr(L"", L"Intro", L"")));
    Add("[" + H(intro) + "Intro]" + H(intro) + "{2}");
    for (TField* l : links) Add("x [" + H(l) + "go]" + H(l) + "{2}");
    doc->MarkFieldsDirty();
    // The links stand in paragraphs 1 to 3 and lead to the bookmark in paragraph 0. Following them
    // in turn makes three history entries, although the target is the same.
    for (TField* l : links) FollowHyperlink(*doc, l);
    ASSERT_EQ(3u, doc->HyperlinkHistory.size());
    EXPECT_EQ(0, doc->CaretPos.ParIndex);  // at the bookmark
    // The middle link goes; back from the last lands on it, then skips the deleted one to the first.
    HyperlinkBack(*doc);
    EXPECT_EQ(3, doc->CaretPos.ParIndex);
    doc->RemoveField(links[1]);
    HyperlinkBack(*doc);
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    EXPECT_FALSE(CanHyperlinkBack(*doc));
    HyperlinkForward(*doc);
    HyperlinkForward(*doc);
    EXPECT_FALSE(CanHyperlinkForward(*doc));
}

}  // namespace
