// The Spellcheck command through the program's own wiring on a document with headers and footers: after the
// body it offers the headers and footers and walks them with the header and footer commands, each once; from
// a header it offers the others; No, or a stop in the dialog, ends the walk.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "layout/pagination/Pagination.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "tools/spelling/DocumentCheck.h"

namespace headerfooterspellcheckwiringtest {

namespace {

constexpr char kBodyDone[] =
    "Velmoran has finished checking the body of this document. Would you like to spellcheck its headers and "
    "footers now?";
constexpr char kRestOfDocument[] =
    "Velmoran has finished checking the current selection. Would you like to spellcheck the remainder of this "
    "document?";
constexpr char kRestOfHeader[] =
    "Velmoran has finished checking the current selection. Would you like to spellcheck the remainder of this "
    "header/footer?";
constexpr char kHeaderDone[] =
    "Velmoran has finished checking the active header/footer. Would you like to spellcheck the other "
    "headers/footers of this document now?";

std::vector<std::string> gBoxes;
int gWalkAnswer = mrYes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return text == kBodyDone || text == kHeaderDone ? gWalkAnswer : mrOK;
}

std::vector<std::string> gShown;
std::string gStopAt;  // the word whose dialog the user cancels
int RecordDialog(TSpellcheckDialogRequest& request) {
    gShown.push_back(request.word);
    return request.word == gStopAt ? saStop : saLeave;
}

constexpr int kDutch = 1043;

// Two sections: the first with a header and a footer, the second with a header of its own; one misspelling in
// each story.
const char kRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
    "{\\header\\pard\\lang1043 kat hdrone\\par}{\\footer\\pard\\lang1043 ftrone kat\\par}"
    "\\pard\\lang1043 kat bodyone\\par\\sect\\sectd"
    "{\\header\\pard\\lang1043 hdrtwo kat\\par}"
    "\\pard\\lang1043 kat\\par}";

class HeaderFooterSpellcheckWiringTest : public apptest::TStartedProgram {
protected:
    HeaderFooterSpellcheckWiringTest() : TStartedProgram(RecordBox) {}

    void SetUp() override {
        gBoxes.clear();
        gShown.clear();
        gStopAt.clear();
        gWalkAnswer = mrYes;
        SaveStringToFile(folder() + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(kDutch) +
                                                        "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                        ".tlx\r\n");
        SaveStringToFile(folder() + name_ + ".tlx", "kat\r\n");
        TStartedProgram::SetUp();
        TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
        saved_ = dialog;
        dialog.showDialog = RecordDialog;
        dialog.optionalMessage = nullptr;  // the questions reach the recorded boxes
        Install<TSpellcheckDialogServices>(dialog);
    }
    void TearDown() override {
        Install<TSpellcheckDialogServices>(saved_);
        TStartedProgram::TearDown();
        for (const char* ext : {".vqc", ".tlx", "._qc", ".cache"}) DeleteFileA((folder() + name_ + ext).c_str());
    }
    static std::string folder() { return GetAppFolder(kAppFolderSpellcheck); }

    TDoc& Open() {
        TDoc* doc = OpenRtf("headers.rtf", kRtf);
        EXPECT_NE(doc, nullptr);
        doc->PaginateToEnd();
        doc->SetCaretPos(TDocPosRec{0, 0, -1, kLineToLookUp}, cpfClearSelection);
        return *doc;
    }
    void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& box : gBoxes) n += box == text;
        return n;
    }

    const std::string name_ = "HeaderSpell" + std::to_string(GetCurrentProcessId());
    TSpellcheckDialogServices saved_;
};

}  // namespace

TEST_F(HeaderFooterSpellcheckWiringTest, StartUpWiringWalksEveryHeaderThenEveryFooterAfterTheBody) {
    ASSERT_NE(Answers<TDocumentCheckServices>().runCommand, nullptr);
    TDoc& doc = Open();
    ASSERT_GT(doc.StoryParCounts[stHeadersFooters], 0);
    Run(kCmdSpellcheck);
    EXPECT_EQ(gShown, (std::vector<std::string>{"bodyone", "hdrone", "hdrtwo", "ftrone"}));
    EXPECT_EQ(Count(kBodyDone), 1);
    // Back in the body, where the check began.
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
    EXPECT_EQ(doc.CaretPos.ParIndex, 0);
    EXPECT_EQ(doc.CaretPos.CharIndex, 0);
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_EQ(gBoxes.back().rfind("Spellchecking complete.", 0), 0u);
}

TEST_F(HeaderFooterSpellcheckWiringTest, NoOrAStopEndsTheWalk) {
    struct TCase {
        const char* name;
        int answer;
        const char* stopAt;
        std::vector<std::string> shown;
        bool inHeaderAfter;  // the user is left where the check stopped
    };
    const TCase cases[] = {
        {"No", mrNo, "", {"bodyone"}, false},
        {"stopped in a header", mrYes, "hdrtwo", {"bodyone", "hdrone", "hdrtwo"}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        gShown.clear();
        gWalkAnswer = c.answer;
        gStopAt = c.stopAt;
        TDoc& doc = Open();
        Run(kCmdSpellcheck);
        EXPECT_EQ(gShown, c.shown);
        EXPECT_EQ(doc.EditedHeaderFooter != nullptr, c.inHeaderAfter);
        if (doc.EditedHeaderFooter) Run(kCmdHeaderAndFooter);
        RemoveAllDocuments();
    }
}

TEST_F(HeaderFooterSpellcheckWiringTest, FromAHeaderTheOtherHeadersAndFootersAreOffered) {
    TDoc& doc = Open();
    Run(kCmdHeaderAndFooter);
    ASSERT_NE(doc.EditedHeaderFooter, nullptr);
    Run(kCmdSpellcheck);
    // The header being edited first, not again in the walk.
    EXPECT_EQ(gShown, (std::vector<std::string>{"hdrone", "hdrtwo", "ftrone"}));
    EXPECT_EQ(Count(kHeaderDone), 1);
    EXPECT_EQ(Count(kBodyDone), 0);
}

// A selection is checked alone; the question about the rest names the header or footer when the selection lies in
// the one being edited. Left unanswered, the rest and the other stories are not checked.
TEST_F(HeaderFooterSpellcheckWiringTest, TheQuestionAfterASelectionNamesTheStoryItLiesIn) {
    const struct {
        const char* name;
        bool inHeader;
        const char* word;  // the selected misspelling, after "kat "
        const char* question;
    } cases[] = {
        {"body", false, "bodyone", kRestOfDocument},
        {"header", true, "hdrone", kRestOfHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        gShown.clear();
        gWalkAnswer = mrNo;
        TDoc& doc = Open();
        if (c.inHeader) Run(kCmdHeaderAndFooter);
        ASSERT_EQ(doc.EditedHeaderFooter != nullptr, c.inHeader);
        const int32_t par = doc.CaretPos.ParIndex;
        doc.Select(par, 4, par, 4 + static_cast<int32_t>(std::strlen(c.word)));
        Run(kCmdSpellcheck);
        EXPECT_EQ(gShown, std::vector<std::string>{c.word});
        EXPECT_EQ(Count(c.question), 1);
        EXPECT_EQ(Count(c.question == kRestOfHeader ? kRestOfDocument : kRestOfHeader), 0);
        if (doc.EditedHeaderFooter) Run(kCmdHeaderAndFooter);
        RemoveAllDocuments();
    }
}

}  // namespace headerfooterspellcheckwiringtest
