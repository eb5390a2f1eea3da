// The background slice of timer 9 and the wrong-language question, through the program's own wiring on a test
// clock: Swedish words marked as Dutch are measured by every spellchecker while the user rests, the user is asked
// whether the text is Swedish, and Yes re-marks it (text not to be proofed keeps its marking) in one Undo step.
// The arming rules are a table over hand-made findings.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/SpellingSeams.h"
#include "app/StatusBar.h"
#include "app/WrongLanguageCheck.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/UserActivity.h"
#include "foundation/program/TickClock.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkSettings.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"

namespace wronglanguagewiringtest {

namespace {

uint32_t gClock = 1000000;
uint32_t TestClock() { return gClock; }

std::vector<std::string> gBoxes;
int gAnswer = mrYes;
HWND gMainWindow = nullptr;
std::vector<BOOL> gTimerRunningDuringBox;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    // KillTimer answers whether timer 9 was running; the slice starts it again as it ends.
    if (gMainWindow) gTimerRunningDuringBox.push_back(KillTimer(gMainWindow, 9));
    return gAnswer;
}

constexpr int kDutch = 1043, kSwedish = 1053;
// Twelve Swedish words, none of them Dutch; "kat" is the Dutch spellchecker's only word.
const char kSwedishWords[] = "svalka blomma fikon morgon kvarn stuga fjord lingon smultron sommar vinter torget";

class WrongLanguageWiringTest : public apptest::TStartedProgram {
protected:
    WrongLanguageWiringTest() : TStartedProgram(RecordBox) {}

    void Describe(const std::string& name, int language, const std::string& words) {
        SaveStringToFile(folder() + name + ".vqc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                       "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name +
                                                       ".tlx\r\n");
        SaveStringToFile(folder() + name + ".tlx", words);
        names_.push_back(name);
    }
    void SetUp() override {
        gBoxes.clear();
        gTimerRunningDuringBox.clear();
        gAnswer = mrYes;
        const std::string id = std::to_string(GetCurrentProcessId());
        Describe("WrongLangNl" + id, kDutch, "kat\r\n");
        std::string swedish;
        for (const char* c = kSwedishWords; *c; ++c) swedish += *c == ' ' ? std::string("\r\n") : std::string(1, *c);
        Describe("WrongLangSv" + id, kSwedish, swedish + "\r\n");
        TStartedProgram::SetUp();
        Options().spellViewFlags |= svCheckWhileTyping;
        if (!form_->Handle()) form_->CreateHandle();  // the main window's timers need its window
        gMainWindow = form_->Handle();
    }
    void TearDown() override {
        gMainWindow = nullptr;
        TStartedProgram::TearDown();
        for (const std::string& name : names_)
            for (const char* ext : {".vqc", ".tlx", "._qc", ".cache"}) DeleteFileA((folder() + name + ext).c_str());
    }
    static std::string folder() { return GetAppFolder(kAppFolderSpellcheck); }

    // The Swedish words marked Dutch, then one word marked not to be proofed.
    TDoc& Open() {
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0\\deflang1043{\\fonttbl{\\f0 Arial;}}\\pard\\lang1043 ") +
                                kSwedishWords + " " + kSwedishWords + "\\par\\lang1024 qqnoproof\\lang1043  kat\\par}";
        TDoc* doc = OpenRtf("swedish.rtf", rtf);
        EXPECT_NE(doc, nullptr);
        return *doc;
    }
    // Slices until the background check is complete.
    void FinishCheck(TDoc& doc) {
        for (int i = 0; i < 1000 && DocSpellState(doc).State == scsChecking; ++i) SpellcheckSlice();
        ASSERT_EQ(DocSpellState(doc).State, scsMisspellings);
    }
    // Rests of five seconds, one slice each, until the measurement has loaded every spellchecker and is done.
    void RestAndMeasure(TDoc& doc) {
        for (int i = 0; i < 100 && DocSpellState(doc).LanguageCheckCountdown >= 0; ++i) {
            gClock += 5001;
            SpellcheckSlice();
        }
        ASSERT_LT(DocSpellState(doc).LanguageCheckCountdown, 0);
    }

    TSeamScope<TTickClockTestHooks> clock_{{TestClock}};
    std::vector<std::string> names_;
};

int32_t LanguageOf(TDoc& doc, const std::string& word, int paragraph) {
    std::string text;
    for (int32_t c = 0; c < doc.GetParLength(paragraph); ++c) text += static_cast<char>(doc.GetWideCharAt(paragraph, c));
    const size_t at = text.find(word);
    EXPECT_NE(at, std::string::npos) << word;
    return doc.GetLanguageAt(paragraph, static_cast<int32_t>(at) + 1);
}

}  // namespace

TEST_F(WrongLanguageWiringTest, StartUpWiringAsksForTheBetterLanguageAndOneUndoRestoresTheOld) {
    TDoc& doc = Open();
    const int32_t defaultLanguage = doc.DocDefaultCharFormat[cpLanguage];
    MarkUserActivity();
    FinishCheck(doc);
    EXPECT_TRUE(DocSpellState(doc).LanguageCheckPending);
    EXPECT_EQ(DocSpellState(doc).LanguageCheckCountdown, kLanguageCheckNotStarted);
    // While the user keeps working the measurement does not start.
    for (int i = 0; i < 5; ++i) {
        gClock += 4000;
        MarkUserActivity();
        SpellcheckSlice();
    }
    EXPECT_EQ(DocSpellState(doc).LanguageCheckCountdown, kLanguageCheckNotStarted);
    EXPECT_TRUE(gBoxes.empty());
    RestAndMeasure(doc);
    EXPECT_TRUE(gBoxes.empty());  // the question waits for a rest of its own
    SpellcheckSlice();
    EXPECT_TRUE(gBoxes.empty());
    ASSERT_NE(gMainWindow, nullptr);
    SetTimer(gMainWindow, 9, 10, nullptr);
    gClock += 5001;
    SpellcheckSlice();
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find(LangManager().GetLanguageName(kSwedish)), std::string::npos) << gBoxes[0];
    EXPECT_EQ(gTimerRunningDuringBox, (std::vector<BOOL>{FALSE}));  // timer 9 is stopped during the slice
    EXPECT_TRUE(KillTimer(gMainWindow, 9));                          // and runs again after it
    EXPECT_TRUE(DocSpellState(doc).LanguageAsked);
    EXPECT_EQ(LanguageOf(doc, "fikon", 0), kSwedish);
    EXPECT_EQ(LanguageOf(doc, "kat", 1), kSwedish);
    EXPECT_EQ(LanguageOf(doc, "qqnoproof", 1), kNoLanguage);
    EXPECT_EQ(doc.DocDefaultCharFormat[cpLanguage], kSwedish);
    doc.UndoHistory().Undo(true);
    EXPECT_EQ(LanguageOf(doc, "fikon", 0), kDutch);
    EXPECT_EQ(LanguageOf(doc, "kat", 1), kDutch);
    EXPECT_EQ(LanguageOf(doc, "qqnoproof", 1), kNoLanguage);
    EXPECT_EQ(doc.DocDefaultCharFormat[cpLanguage], defaultLanguage);
    // Asked once per document.
    RestartDocumentSpellCheck(doc);
    FinishCheck(doc);
    EXPECT_FALSE(DocSpellState(doc).LanguageCheckPending);
}

TEST_F(WrongLanguageWiringTest, NoLeavesTheLanguagesAndAStoredNoKeepsTheMeasurementFromStarting) {
    gAnswer = mrNo;
    TDoc& doc = Open();
    FinishCheck(doc);
    RestAndMeasure(doc);
    gClock += 5001;
    SpellcheckSlice();
    ASSERT_EQ(gBoxes.size(), 1u) << DocSpellState(doc).LanguageCheckPending << " " << DocSpellState(doc).LanguageAsked
                                 << " " << DocSpellState(doc).LanguageCheckCountdown << " " << (int)DocSpellState(doc).State;
    EXPECT_EQ(LanguageOf(doc, "fikon", 0), kDutch);
    RemoveAllDocuments();
    uint8_t& stored = FrameworkSettings().optMsgs[50];
    const uint8_t saved = stored;
    stored = 0x80 | 1;  // No, for good
    TDoc& again = Open();
    FinishCheck(again);
    EXPECT_FALSE(DocSpellState(again).LanguageCheckPending);
    stored = saved;
}

// A paragraph far longer than one slice's work goes through timer 9's slices and ends with the marks one whole
// check gives; a word changed afterwards is checked again by the pass its edit restarts.
TEST_F(WrongLanguageWiringTest, ALongParagraphOverManySlicesGetsTheMarksOfOneWholeCheck) {
    std::string text;
    int swedish = 0;
    for (int i = 0; i < 20000; ++i) {
        text += i % 3 ? "kat " : "fikon ";
        swedish += i % 3 == 0;
    }
    TDoc* opened = OpenRtf("long.rtf", "{\\rtf1\\ansi\\deff0\\deflang1043{\\fonttbl{\\f0 Arial;}}\\pard\\lang1043 " + text +
                                           "\\par}");
    ASSERT_NE(opened, nullptr);
    TDoc& doc = *opened;
    const auto marks = [&] {
        std::string out;
        for (const TSpellMark& m : doc.GetPar(0)->SpellMarks)
            out += std::to_string(m.start) + "-" + std::to_string(m.end) + " ";
        return out;
    };
    RestartDocumentSpellCheck(doc);
    int slices = 0;
    for (; slices < 1000 && DocSpellState(doc).State == scsChecking; ++slices) SpellcheckSlice();
    ASSERT_EQ(DocSpellState(doc).State, scsMisspellings);
    EXPECT_GT(slices, 1);
    EXPECT_EQ(doc.GetPar(0)->GetSpellMarkCount(), swedish);
    const std::string sliced = marks();
    SpellcheckManager().InvalidateChecks();
    CheckParagraphSpan(doc, 0, 0, doc.GetParLength(0));
    EXPECT_EQ(marks(), sliced);

    // "fikon kat kat": the first "kat" becomes "kta".
    TWordRec word{};
    SetDocPos(0, 6, word.Pos);
    word.Length = 3;
    ReplaceWordInDocument(doc, word, L"kta", false);
    EXPECT_EQ(DocSpellState(doc).State, scsChecking);
    for (int i = 0; i < 1000 && DocSpellState(doc).State == scsChecking; ++i) SpellcheckSlice();
    EXPECT_EQ(marks().compare(0, 12, "0-5 6-9 14-1"), 0) << marks().substr(0, 40);
    EXPECT_EQ(doc.GetPar(0)->GetSpellMarkCount(), swedish + 1);
}

TEST_F(WrongLanguageWiringTest, StatusBarIconFollowsTheSpellingState) {
    TDoc& doc = Open();
    const int checking = SpellcheckStatusGlyph(&doc);  // one of the six frames
    EXPECT_GE(checking, 22 + scsChecking);
    EXPECT_LE(checking, 22 + scsChecking + 5);
    FinishCheck(doc);
    EXPECT_EQ(SpellcheckStatusGlyph(&doc), 22 + scsMisspellings);
    EXPECT_NE(SpellcheckStatusHint(&doc).find("Potential misspellings detected."), std::string::npos);
    Options().spellViewFlags &= static_cast<uint8_t>(~svCheckWhileTyping);
    EXPECT_EQ(SpellcheckStatusGlyph(&doc), 22);
    EXPECT_EQ(SpellcheckStatusHint(&doc), "Automatic spellchecking disabled.\r\rRight-click for options.");
}

// The arming rules over findings laid down by hand: each paragraph of the document holds one mark.
TEST(WrongLanguageCheck, ArmsOnlyOnEnoughFindingsWithEnoughSpellcheckers) {
    struct TCase {
        const char* name;
        int paragraphs;
        int marks;
        uint8_t state;
        int installed;
        bool asked;
        bool wanted;
    };
    const TCase cases[] = {
        {"ten misspellings, two spellcheckers", 12, 10, scsMisspellings, 2, false, true},
        {"nine misspellings", 12, 9, scsMisspellings, 2, false, false},
        {"misspellings, one spellchecker", 12, 10, scsMisspellings, 1, false, false},
        {"no language, one spellchecker", 12, 10, scsNoLanguage, 1, false, true},
        {"no language, none installed", 12, 10, scsNoLanguage, 0, false, false},
        {"complete without misspellings", 12, 10, scsNoMisspellings, 2, false, false},
        {"asked before", 12, 10, scsMisspellings, 2, true, false},
        {"32767 paragraphs", 32767, 10, scsMisspellings, 2, false, true},
        {"32768 paragraphs", 32768, 10, scsMisspellings, 2, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDoc doc(true);
        bool firstUsed = false;
        for (int i = 0; i < c.paragraphs; ++i) doctest::AddParagraph(doc, firstUsed, "word{2}", stMain, DefaultParFormat);
        // The marks stand in the last paragraphs, where the count starts.
        for (int i = 0; i < c.marks; ++i) doc.GetPar(c.paragraphs - 1 - i)->AddSpellMark(0, 4, kMisspellingMarkKind);
        TDocSpellState state;
        state.State = c.state;
        state.LanguageAsked = c.asked;
        EXPECT_EQ(LanguageCheckWanted(doc, state, c.installed), c.wanted);
    }
}

}  // namespace wronglanguagewiringtest
