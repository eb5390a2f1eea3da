// Index entries as the mark-index-entry dialog reads, checks and writes them: the checks in their order with
// their messages, quotes escaped, and a modified entry that keeps the switches the dialog does not show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/insert/IndexEntryChoices.h"
#include "editing/UndoTestSupport.h"
#include "foundation/interaction/AskUser.h"

namespace indexentrychoicestest {

namespace {

std::vector<std::string> gMessages;
int gAnswer = mrYes;

// Plain error messages and the real question both arrive here and get the same reply. Refusals
// such as the empty entry are run with mrYes, which shows that a yes does not override them.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return gAnswer;
}

// Spares the cases from naming fields they do not care about; the defaults describe a plain entry
// that refers to the current page.
TXEDialogValues Values(std::wstring entry, TXEReference reference = xrCurrentPage, std::wstring crossReference = L"",
                       std::string bookmark = "", bool bold = false, bool italic = false) {
    return TXEDialogValues{std::move(entry), reference, std::move(crossReference), std::move(bookmark), bold, italic};
}

TEST(IndexEntryChoices, TheInstructionHoldsTheChoiceAndKeepsOtherSwitches) {
    // An empty edited text stands for a new entry; otherwise it is the instruction being modified,
    // whose remaining switches must be carried over.
    struct Case {
        TXEDialogValues values;
        std::wstring edited;
        std::wstring expected;
    };
    // Quotes and backslashes inside the entry each gain a backslash, and the bookmark " range "
    // loses its outer spaces. A cross-reference text such as "See " is ignored unless that
    // reference type is chosen.
    const Case cases[] = {
        {Values(L"mammals:bears"), L"", L"XE \"mammals:bears\""},
        {Values(L"say \"hi\" C:\\x"), L"", L"XE \"say \\\"hi\\\" C:\\\\x\""},
        {Values(L"a", xrCrossReference, L"See b"), L"", L"XE \"a\" \\t \"See b\""},
        {Values(L"a", xrPageRange, L"See ", " range ", true, true), L"", L"XE \"a\" \\r \"range\" \\b \\i"},
        // Modify: the reading and the entry type stay; the dialog's own switches are replaced.
        {Values(L"new", xrCurrentPage, L"See ", "", false, true), L"XE \"old\" \\y \"x\" \\b \\f \"t\"",
         L"XE \"new\" \\i \\y \"x\" \\f \"t\""},
        {Values(L"new"), L"XE \"old\" \\t \"See x\" \\r bm \\i \\* Upper \\yz", L"XE \"new\" \\* Upper \\yz"},
        {Values(L"new", xrCrossReference, L"See y"), L"XE old \\t \"See x\" \\f \"a b\"",
         L"XE \"new\" \\t \"See y\" \\f \"a b\""},
    };
    // In the modified entries the dialog's own switches come first and the kept ones follow in
    // their old order. The sixth case drops \t, \r with its unquoted bm, and \i, yet keeps "\*
    // Upper" and "\yz", so \yz must not be mistaken for \y. The last case starts from an entry
    // without quotes and gets them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected.begin(), c.expected.end()));
        EXPECT_EQ(c.expected, BuildXEInstruction(c.values, c.edited));
    }
}

TEST(IndexEntryChoices, AnInstructionOpensWithItsReferenceType) {
    const TXEDialogValues see = ReadXEDialogValues(L"XE \"a:b\" \\t \"See c\" \\i");
    EXPECT_EQ(L"a:b", see.Entry);
    EXPECT_EQ(xrCrossReference, see.Reference);
    EXPECT_EQ(L"See c", see.CrossReference);
    EXPECT_TRUE(see.Italic);
    const TXEDialogValues range = ReadXEDialogValues(L"XE \"a\" \\r \"bm\" \\b");
    EXPECT_EQ(xrPageRange, range.Reference);
    EXPECT_EQ("bm", range.Bookmark);
    // Without a \t switch the cross-reference reads as "See " with its trailing space, ready for a
    // name to be typed after it.
    EXPECT_EQ(L"See ", range.CrossReference);
    EXPECT_TRUE(range.Bold);
    EXPECT_EQ(xrCurrentPage, ReadXEDialogValues(L"XE \"a\"").Reference);
}

// These checks need a document, because an entry's bookmark name is looked up there.
class IndexEntryChecksTest : public undotest::UndoFixture {};

// One bookmark, "Known", is enough to tell a name that exists from one that does not.
TEST_F(IndexEntryChecksTest, ConfirmingChecksInOrder) {
    TField* known = NewField(fkBookmark);
    known->Instruction = L"Known";
    Add("[" + H(known) + "x]" + H(known) + "{2}");
    const std::string askMissing = "There is no bookmark with name \"missing\" in the active document. Are you sure "
                                   "that you want the index entry to refer to this bookmark name?";
    struct Case {
        const char* name;
        TXEDialogValues values;
        bool markAll;
        int answer;
        bool accepted;
        std::string message;  // empty: none
        TXEFocus focus;
    };
    // The first case has a valid bookmark, so only marking all can be what refuses it. Entry
    // levels may not be blank: "a: :b" holds just a space between its colons, and " :a" and "a: "
    // have a blank first or last level. "KNOWN" is run with mrNo, so acceptance shows that nothing
    // was asked.
    const Case cases[] = {
        {"mark all needs current page", Values(L"a", xrPageRange, L"", "Known"), true, mrYes, false,
         "This command is available only when the reference type is \"Current page\".", xfNone},
        {"blank entry", Values(L"   "), false, mrYes, false, "The entry is empty.", xfEntry},
        {"colons around a space", Values(L"a: :b"), false, mrYes, false, "Invalid entry text.", xfEntry},
        {"leading colon", Values(L" :a"), false, mrYes, false, "Invalid entry text.", xfEntry},
        {"trailing colon", Values(L"a: "), false, mrYes, false, "Invalid entry text.", xfEntry},
        {"subentries", Values(L"mammals:bears"), true, mrYes, true, "", xfNone},
        {"text outside the code page is not empty", Values(L"\u4e2d\u6587"), false, mrYes, true, "", xfNone},
        {"empty cross-reference", Values(L"a", xrCrossReference, L""), false, mrYes, false,
         "The cross-reference is empty.", xfCrossReference},
        {"blank bookmark", Values(L"a", xrPageRange, L"", "  "), false, mrYes, false, "No bookmark name.", xfBookmark},
        {"unknown bookmark declined", Values(L"a", xrPageRange, L"", "missing"), false, mrNo, false, askMissing,
         xfBookmark},
        {"unknown bookmark confirmed", Values(L"a", xrPageRange, L"", "missing"), false, mrYes, true, askMissing,
         xfNone},
        {"known bookmark, any case", Values(L"a", xrPageRange, L"", "KNOWN"), false, mrNo, true, "", xfNone},
    };
    TSeamScope<TAskUserServices> asking({Record});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMessages.clear();
        gAnswer = c.answer;
        // Starts at a real field so that the cases expecting xfNone pass only if the check sets
        // it.
        TXEFocus focus = xfEntry;
        EXPECT_EQ(c.accepted, CheckXEDialogValues(*doc, c.values, c.markAll, focus));
        // The whole list is compared, so a check that goes on after its first message and adds a
        // second one fails.
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}, gMessages);
        EXPECT_EQ(c.focus, focus);
    }
}

}  // namespace

}  // namespace indexentrychoicestest
