// Hyperlink targets checked on OK: each question asked when it should and only then, the answers' effects, and
// the target split into address and bookmark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/insert/HyperlinkTargetChecks.h"
#include "editing/UndoTestSupport.h"
#include "foundation/interaction/AskUser.h"

namespace hyperlinktargetcheckstest {

namespace {

std::vector<std::string> gAsked;
// The same reply goes to whatever is asked while a case runs. Cases that expect no question mostly
// use mrNo, so an unwanted question would tend to change the result as well as the list.
int gAnswer = mrYes;

int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

// Gives the document one bookmark, "Intro", around the "x". The cases write it as "#intro" too,
// which shows that bookmark names are matched without regard to case.
class HyperlinkTargetChecksTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        TField* known = NewField(fkBookmark);
        known->Instruction = L"Intro";
        Add("[" + H(known) + "x]" + H(known) + "{2}");
    }
};

TEST_F(HyperlinkTargetChecksTest, TheTargetIsCheckedAndSplit) {
    const std::string missing = "The \"missing\" bookmark could not be found in this document.\r\rClick \"Yes\" if you "
                                "still want to create a hyperlink to this non-existent bookmark.\r\rClick \"No\" to "
                                "choose a target from the existing bookmarks.";
    // Builds the expected question from the two halves of the target, bookmark first and file
    // second: "file.doc#x" gives hashQuestion("x", "file.doc").
    auto hashQuestion = [](const std::string& name, const std::string& file) {
        return "This hyperlink targets what looks like a filename. The target name contains the character \"#\" "
               "which is reserved by hyperlinks to flag bookmarks. Accordingly, any string of text following this "
               "\"#\" will be treated by Velmoran as a bookmark within a document.\r\rIs it your intention to create "
               "a hyperlink to a bookmark named \"" +
               name + "\" within a document called \"" + file + "\"?";
    };
    const std::string hex = "This hyperlink targets what looks like a filename containing characters encoded in a "
                            "hexadecimal format (\"%20\"). Hyperlinks to such files might not work correctly.\r\rAre "
                            "you sure that you want to create this hyperlink?";
    // The address and bookmark count only when the result is hcAccept; for the other results they
    // are left empty here and not compared.
    struct Case {
        std::wstring target;
        int answer;
        THyperlinkCheck result;
        std::vector<std::string> asked;
        std::wstring address, bookmark;
    };
    // A file target is split at "#", so "C:\a\my#notes.txt" becomes "C:\a\my" and "notes.txt",
    // while a web address keeps its "#part" and its "%20" unquestioned. A percent sign without two
    // hex digits after it, as in "100%.txt" or a lone "%", raises no question. "file#" is accepted
    // with an empty bookmark, and the 4004-character name must come through uncut.
    const Case cases[] = {
        {L"", mrYes, hcStay,
         {"Please specify the file or Web page name you want to associate your hyperlink with."}, L"", L""},
        {L"#intro", mrYes, hcAccept, {}, L"", L"intro"},
        {L"#missing", mrNo, hcChooseBookmark, {missing}, L"", L""},
        {L"#missing", mrCancel, hcStay, {missing}, L"", L""},
        {L"#missing", mrYes, hcAccept, {missing}, L"", L"missing"},
        {L"file.doc#x", mrYes, hcAccept, {hashQuestion("x", "file.doc")}, L"file.doc", L"x"},
        {L"file.doc#x", mrNo, hcStay, {hashQuestion("x", "file.doc")}, L"", L""},
        {L"C:\\a\\my#notes.txt", mrYes, hcAccept, {hashQuestion("notes.txt", "C:\\a\\my")}, L"C:\\a\\my",
         L"notes.txt"},
        {L"report#intro", mrNo, hcAccept, {}, L"report", L"intro"},
        {L"http://example.com/page.htm#part", mrNo, hcAccept, {}, L"http://example.com/page.htm#part", L""},
        {L"a%20b.txt", mrNo, hcStay, {hex}, L"", L""},
        {L"a%20b.txt", mrYes, hcAccept, {hex}, L"a%20b.txt", L""},
        {L"100%.txt", mrNo, hcAccept, {}, L"100%.txt", L""},
        {L"%", mrNo, hcAccept, {}, L"%", L""},
        {L"http://example.com/a%20b", mrNo, hcAccept, {}, L"http://example.com/a%20b", L""},
        {L"file#", mrYes, hcAccept, {}, L"file", L""},
        {std::wstring(4000, L'x') + L".doc", mrNo, hcAccept, {}, std::wstring(4000, L'x') + L".doc", L""},
    };
    TSeamScope<TAskUserServices> asking({Answer});
    for (const Case& c : cases) {
        // Narrowing each character is enough for these ASCII targets, and the cut at 40 keeps the
        // very long one from flooding the failure output.
        SCOPED_TRACE(std::string(c.target.begin(), c.target.begin() + std::min<size_t>(c.target.size(), 40)));
        gAsked.clear();
        gAnswer = c.answer;
        // The question marks make sure that an accepted target writes both results, even empty
        // ones: for "#intro" the address has to become empty, not stay "?".
        std::wstring address = L"?", bookmark = L"?";
        // A null display text means the caller has none to fill in; the next test passes one.
        EXPECT_EQ(c.result, CheckHyperlinkTarget(*doc, c.target, nullptr, address, bookmark));
        EXPECT_EQ(c.asked, gAsked);
        if (c.result == hcAccept) {
            EXPECT_EQ(c.address, address);
            EXPECT_EQ(c.bookmark, bookmark);
        }
    }
}

TEST_F(HyperlinkTargetChecksTest, AnEmptyDisplayTextTakesTheTarget) {
    TSeamScope<TAskUserServices> asking({Answer});
    std::wstring address, bookmark;
    std::wstring shown;
    // The bookmark's name becomes the display text without its "#", and in the spelling that was
    // typed.
    EXPECT_EQ(hcAccept, CheckHyperlinkTarget(*doc, L"#Intro", &shown, address, bookmark));
    EXPECT_EQ(L"Intro", shown);
    // A display text that is already there must survive the check, so only an empty one is
    // replaced.
    shown = L"Read this";
    EXPECT_EQ(hcAccept, CheckHyperlinkTarget(*doc, L"http://example.com", &shown, address, bookmark));
    EXPECT_EQ(L"Read this", shown);
}

}  // namespace

}  // namespace hyperlinktargetcheckstest
