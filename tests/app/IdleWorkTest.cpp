// Idle work on a test clock: background pagination stopping at its page limit, page-count fields after five seconds
// of rest, safe copies every "AutoSave" minutes, and the exception handler's report and emergency save.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TypeAtStart.h"
#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/SafeCopies.h"
#include "app/StatusBar.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/statistics/WritingTarget.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/program/TickClock.h"
#include "layout/view/HighlightMode.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/view/DocView.h"
#include "print/PrintState.h"

namespace {

// The installed lambdas capture nothing, so the values they read and write sit at file scope, and
// SetUp resets them before each test. This one is the tick count: it moves only when a test
// changes it, which makes deadlines exact to the millisecond.
uint32_t gClock = 0;
bool gStartingUp = false;
// Texts of the boxes asked, in order. Each of them gets the same reply, gAnswer, so a test that
// meets several boxes cannot answer them differently.
std::vector<std::string> gAsked;
int gAnswer = mrNo;

// Puts the idle code on replaceable services, a hand-moved clock and a private folder. Member
// scopes open before SetUp and close after TearDown, so the test clock is in force for the whole
// of both.
class IdleWorkTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        gClock = 100000;
        gStartingUp = false;
        gAsked.clear();
        gAnswer = mrNo;
        // Install hands back the services that were in force. They are kept so that TearDown can
        // put them back.
        asking_ = Install<TAskUserServices>({[](const std::string& text, TMsgKind, uint16_t) {
            gAsked.push_back(text);
            return gAnswer;
        }});
        TIdleServices idle;
        idle.startingUp = [] { return gStartingUp; };
        idle.terminating = [] { return false; };
        idle.hasMainWindow = [] { return true; };
        idleServices_ = Install<TIdleServices>(idle);
        // The idle code keeps its state between calls, so it is reset here, after the clock and
        // the services it reads are in place.
        ResetIdleState();
        Options().general.flags = 0;
        // Periodic backups are on by default: the passes' backups stay in the test's folder.
        Options().loadSave.backupFolder = folder_ + "Backup\\";
        InstallDispatcherDocServices();
        CreateDocDispatcher();
    }
    // The dispatcher goes first, while the services its documents use are still installed. The
    // folder goes last, since the documents and their backups lie in it.
    void TearDown() override {
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        SetActiveDoc(nullptr);
        Install<TIdleServices>(idleServices_);
        Install<TAskUserServices>(asking_);
        DeleteFolderTree(folder_);
    }

    // Writes a one-paragraph RTF file, opens it through the dispatcher and types a k at its start,
    // so "autosave" becomes "kautosave" and the document counts as modified. The dispatcher owns
    // the document: the reference is dead once the document is closed.
    TDoc& OpenModified(const std::string& name, const std::string& text) {
        const std::string path = folder_ + name;
        SaveStringToFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}");
        EXPECT_TRUE(DocDispatcher()->OpenDocument(path, 7, odOrdinary));
        TDoc& doc = *ActiveDoc();
        Type(doc, 'k');
        return doc;
    }

    static void Type(TDoc& doc, char ch) { apptest::TypeAtStart(doc, std::string(1, ch)); }

    // Reads the raw bytes, so the tests search the RTF source and not the laid-out text. The wide
    // sharing mode lets it read a file that the program still holds open. A file that cannot be
    // opened gives an empty string, just as an empty file does.
    static std::string FileText(const std::string& path) {
        std::string text;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return text;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(h, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
        CloseHandle(h);
        return text;
    }

    std::string folder_;
    TAskUserServices asking_;
    TIdleServices idleServices_;
    // The tick hook reads gClock at each call, so a plain assignment in a test moves the program's
    // time at once.
    TSeamScope<TTickClockTestHooks> clock_{{[] { return gClock; }}};
    TOptionsScope options_;
};

// Throws from inside an edit, as a fault in a command would.
class TThrowingEdit {
public:
    // Swaps the routine behind eoChangeCase for one that throws and keeps the old one. The
    // registration is global, so the object must live as long as the faulty command is wanted and
    // no longer.
    TThrowingEdit()
        : old_(RegisterEditRoutine(eoChangeCase, [](TDoc&, const TOperationArgs&) -> intptr_t {
              throw std::runtime_error("Access violation");
          })) {}
    ~TThrowingEdit() { RegisterEditRoutine(eoChangeCase, old_); }
    // The exception leaves ExecuteOperation first and is handed to the handler only then, so the
    // handler meets whatever state the broken-off edit left behind. The one null item merely fills
    // the argument list, as the throwing routine ignores its arguments.
    void Run(TDoc& doc) {
        try {
            void* const items[] = {nullptr};
            doc.ExecuteOperation(eoChangeCase, MakeOperationArgs(items));
        } catch (const std::exception& e) {
            HandleAppException(nullptr, e);
        }
    }

private:
    TEditRoutine old_;
};

}  // namespace

// Checks both sides of each deadline: one millisecond early nothing may be written, on the exact
// tick the copy must be there. The other two cases show that zero minutes and a program still
// starting up give no copy at all.
TEST_F(IdleWorkTest, SafeCopiesFollowTheAutoSaveMinutesOnTheTestClock) {
    const struct {
        int32_t minutes;
        bool startingUp;
        bool written;
    } cases[] = {{3, false, true}, {0, false, false}, {3, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        // A case that expects no copy leaves the loop body early with its document still open. A
        // new dispatcher lets the next case begin with none.
        FreeDocDispatcher();
        CreateDocDispatcher();
        ResetIdleState();
        Options().loadSave.autoSave = c.minutes;
        gStartingUp = c.startingUp;
        TDoc& doc = OpenModified("auto.rtf", "autosave");
        // The clock runs on from case to case, so the deadlines count from here. The first case
        // starts at 100000 and ends at 460000, which is where the second one starts.
        const uint32_t start = gClock;
        MainWindowTimer(100);  // the clock of the passes starts
        // Three minutes are 180000 ms: in the first case nothing is written at 279999, and the
        // copy appears at 280000.
        gClock = start + 3 * 60000 - 1;
        MainWindowTimer(100);
        EXPECT_EQ(SafeCopyPathOf(doc), "");
        gClock = start + 3 * 60000;
        MainWindowTimer(100);
        const std::string copy = SafeCopyPathOf(doc);
        EXPECT_EQ(!copy.empty(), c.written);
        if (!c.written) continue;
        EXPECT_NE(FileText(copy).find("kautosave"), std::string::npos);
        // Typing again: the copy is refreshed only at the next pass, 3 minutes after the last.
        Type(doc, 'j');
        // The second interval counts from the pass at 280000, not from the typing: at 459999 the
        // file still holds the old text, at 460000 the new.
        gClock = start + 6 * 60000 - 1;
        MainWindowTimer(100);
        EXPECT_EQ(FileText(copy).find("jkautosave"), std::string::npos);
        gClock = start + 6 * 60000;
        MainWindowTimer(100);
        EXPECT_EQ(SafeCopyPathOf(doc), copy);  // the same file, replaced
        EXPECT_NE(FileText(copy).find("jkautosave"), std::string::npos);
        DocDispatcher()->RemoveDoc(&doc, true);
        EXPECT_FALSE(FileExists(copy));  // closed: the copy goes
    }
}

// Drives timer 1 by hand over a document too long for the page limit. The test owns this document
// itself and does not open it through the dispatcher.
TEST_F(IdleWorkTest, BackgroundPaginationStopsAtOneThousandPagesAndTheStatusBarShowsAPlus) {
    auto doc = std::make_unique<TDoc>(true);
    TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    // Tiny pages make the count grow fast: the text area is 4320 - 2 * 720 = 2880 wide and 1800 -
    // 2 * 720 = 360 high. TextWidth is set by hand and must agree with the page width and the
    // margins.
    pp.PageWidth = 4320;
    pp.PageHeight = 1800;
    pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
    pp.HeaderDistance = pp.FooterDistance = 360;
    pp.TextWidth = 2880;
    bool first = false;
    for (int i = 0; i < 1500; ++i) doctest::AddParagraph(*doc, first, "w1 w2{2}", stMain, DefaultParFormat);
    SetActiveDoc(doc.get());
    MarkUserActivity();
    // Background pagination waits for 300 ms without user activity. At 299 the timer must do
    // nothing, and the one millisecond added below lets it start.
    gClock += 299;
    MainWindowTimer(1);
    EXPECT_EQ(doc->GetPageCount(), 0);  // the user is not idle yet
    gClock += 1;
    // The guard ends the loop even if neither flag is ever set, so a fault shows as a failed
    // assertion and not as a hang. The clock stands still meanwhile; the rest of 300 ms stays long
    // enough for each step.
    for (int guard = 0; guard < 2000 && !doc->View().BackgroundStop && !doc->View().FullyPaginated; ++guard)
        MainWindowTimer(1);
    ASSERT_TRUE(doc->View().BackgroundStop);
    EXPECT_GE(doc->GetPageCount(), 1000);
    EXPECT_LT(doc->GetPageCount(), 1010);  // the last step of a few pages may pass the limit
    EXPECT_FALSE(doc->View().FullyPaginated);
    // The bar shows the limit with a plus and not the real count, which may be a little higher,
    // such as 1003.
    EXPECT_EQ(StatusSectionText(*doc, ssPagePosition), "Page 1/1000+    Sec 1/1");
    // The active document must be cleared before the unique_ptr destroys it, or TearDown would run
    // with a dangling pointer.
    SetActiveDoc(nullptr);
}

// With no change open the handler has no half-done edit to distrust, so it shows one box and
// leaves the document open and active.
TEST_F(IdleWorkTest, AnExceptionOutsideAChangeIsOnlyReported) {
    TDoc& doc = OpenModified("outside.rtf", "outside");
    ASSERT_EQ(ChangeCount(), 0);
    HandleAppException(nullptr, std::runtime_error("Something odd"));
    EXPECT_EQ(gAsked, (std::vector<std::string>{"Exception:\rSomething odd"}));
    EXPECT_EQ(DocDispatcher()->DocCount(), 1);
    EXPECT_EQ(ActiveDoc(), &doc);
}

// The first box announces the closing, and a modified document brings a second one that asks about
// saving. An unmodified document therefore gives one box and no file, even though the prepared
// answer is yes.
TEST_F(IdleWorkTest, AnExceptionInAnEditOffersTheEmergencySaveAndClosesTheDocument) {
    const struct {
        bool modified;
        int answer;
        size_t boxes;
        bool saved;
    } cases[] = {{true, mrYes, 2, true}, {true, mrNo, 2, false}, {false, mrYes, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        gAsked.clear();
        gAnswer = c.answer;
        const std::string path = folder_ + "e.rtf";
        const std::string emergency = folder_ + "e_Emergency saving.rtf";
        // The cases share one path. Without this the file saved by the first case would still be
        // there when the second expects none.
        DeleteFileA(emergency.c_str());
        TDoc& doc = OpenModified("e.rtf", "edited");
        // OpenModified always types a letter, so the unmodified case has to clear the flag again.
        if (!c.modified) doc.SetModified(false);
        TThrowingEdit edit;
        // The handler closes the document inside this call, so doc must not be touched below.
        edit.Run(doc);
        ASSERT_EQ(gAsked.size(), c.boxes);
        EXPECT_EQ(gAsked[0], "Access violation. Document \"" + path + "\" will be closed.");
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the question and leaves its remaining wording free.
        if (c.boxes > 1) EXPECT_EQ(gAsked[1].rfind("Document \"" + path + "\" was modified.", 0), 0u);
        EXPECT_EQ(DocDispatcher()->DocCount(), 0);
        // The exception broke off an open change. The handler must bring the count back to zero
        // and drop its own flag, since both are global and would carry over into the next edit.
        EXPECT_EQ(ChangeCount(), 0);
        EXPECT_FALSE(InExceptionHandler());
        EXPECT_EQ(FileExists(emergency), c.saved);
        if (c.saved) EXPECT_NE(FileText(emergency).find("kedited"), std::string::npos);
    }
}

// When the emergency save fails, the safe copy is the last place that holds the typed text. The
// test follows that copy through the closing, the next start and its removal.
TEST_F(IdleWorkTest, AFailedEmergencySaveIsReportedAndTheSafeCopyKept) {
    gAnswer = mrYes;
    TDoc& doc = OpenModified("f.rtf", "precious");
    // A folder where the emergency copy should go: the save cannot replace it.
    ForceFolder(folder_ + "f_Emergency saving.rtf");
    // Taken after the document was opened and edited, so a copy found later but not listed here
    // was made while the exception was being handled. No timer pass runs in this test.
    const std::vector<std::string> before = CollectSafeCopies();
    TThrowingEdit edit;
    edit.Run(doc);
    EXPECT_EQ(DocDispatcher()->DocCount(), 0);
    // At least three boxes: the closing, the question about saving and, as the last one, the
    // report of the failure.
    ASSERT_GE(gAsked.size(), 3u);
    EXPECT_EQ(gAsked.back(), "Document \"" + folder_ +
                                 "f.rtf\" could not be saved. Its Safe Copy is kept and will be "
                                 "offered when Velmoran starts again.");
    std::vector<std::string> kept;
    for (const std::string& copy : CollectSafeCopies())
        if (std::find(before.begin(), before.end(), copy) == before.end()) kept.push_back(copy);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(FileText(kept[0]).find("kprecious"), std::string::npos);
    // The next start offers it, and it opens under the document's own name.
    DocDispatcher()->SafeCopies = kept;
    // Plays the next start within the same process: the copies found are handed to the dispatcher,
    // which opens them as startup documents.
    DocDispatcher()->LoadStartupDocuments();
    ASSERT_EQ(DocDispatcher()->DocCount(), 1);
    EXPECT_EQ(DocDispatcher()->Doc(0)->FileName, folder_ + "f.rtf");
    // Closing the recovered document removes the copy it came from, so that it is not offered once
    // more.
    DocDispatcher()->RemoveDoc(DocDispatcher()->Doc(0), true);
    EXPECT_FALSE(FileExists(kept[0]));
}

// Pins the order, the periods and the single one-shot timer, 13. The loop indexes both arrays by
// kMainTimerCount, so a timer added to the table needs an entry in each of them.
TEST_F(IdleWorkTest, TheTimerTableAndInertTimers) {
    const uintptr_t ids[] = {1, 2, 9, 10, 11, 12, 13, 100};
    const uint32_t periods[] = {100, 15000, 10, 300, 1, 150, 1000, 100};
    for (int i = 0; i < kMainTimerCount; ++i) {
        EXPECT_EQ(kMainTimers[i].id, ids[i]);
        EXPECT_EQ(kMainTimers[i].periodMs, periods[i]);
        EXPECT_EQ(kMainTimers[i].oneShot, ids[i] == 13);
    }
}

namespace {
int gRefreshes = 0;
bool gRefreshPending = false;
}  // namespace

TEST_F(IdleWorkTest, IdleRefreshesWhenAskedAndShowsQueuedBoxesOnlyOnceStarted) {
    // Starts from the services SetUp installed, so that gStartingUp still counts, and replaces
    // just the two refresh hooks. TearDown puts back the set from before SetUp, which undoes this
    // step as well.
    TIdleServices idle = Answers<TIdleServices>();
    idle.refreshPending = [] { return gRefreshPending; };
    idle.updateUI = [] {
        ++gRefreshes;
        // Clears the request as it is served. Otherwise each further idle call would refresh again
        // and the count of one could not hold.
        gRefreshPending = false;
    };
    Install<TIdleServices>(idle);
    const struct {
        bool startingUp, pending, printing;
        int refreshes;
        size_t boxes;
    } cases[] = {
        {true, true, false, 0, 0},  // inert while starting up
        {false, false, false, 0, 1},
        {false, true, true, 0, 1},  // printing holds the refresh back
        {false, true, false, 1, 1},
    };
    for (const auto& c : cases) {
        gRefreshes = 0;
        gAsked.clear();
        gStartingUp = c.startingUp;
        gRefreshPending = c.pending;
        SetPrintingInProgress(c.printing);
        MsgBoxQueued("Queued notice", mkInformation, mbOK);
        AppIdle();
        EXPECT_EQ(gRefreshes, c.refreshes);
        EXPECT_EQ(gAsked.size(), c.boxes);
        // Queued boxes are not shown during start-up, so the flag has to drop before the queue is
        // drained, or the loop below would never end.
        gStartingUp = false;
        SetPrintingInProgress(false);
        while (QueuedMsgBoxCount() > 0) AppIdle();
    }
}

// A side panel's preview (the timed highlight mode) is stepped by the idle handler every half second: the first
// step selects the previewed range, and ending the mode puts the caret back.
TEST_F(IdleWorkTest, TheTimedHighlightModeStepsEveryHalfSecond) {
    TDoc& doc = OpenModified("preview.rtf", "Alpha beta");
    SetDocPos(0, 0, doc.CaretPos);
    TDocRangeRec shown{};
    // The typed k shifts the text to "kAlpha beta", so positions 6 to 10 cover the space and
    // "bet".
    SetDocPos(0, 6, shown.StartPos);
    SetDocPos(0, 10, shown.EndPos);
    BeginHighlightMode(doc, nullptr, &shown, false);
    ASSERT_EQ(1, doc.View().HighlightStep);
    // 400 ms is short of the half second, and the further 200 make 600, which is past it.
    gClock += 400;
    AppIdle();
    EXPECT_EQ(1, doc.View().HighlightStep) << "not yet due";
    gClock += 200;
    AppIdle();
    EXPECT_GT(doc.View().HighlightStep, 1);
    ASSERT_GT(doc.Selection->GetCount(), 0);
    EXPECT_EQ(doc.Selection->GetRange(0)->StartPos.CharIndex, 6) << "the previewed range is selected";
    CancelHighlightMode(doc);
    EXPECT_EQ(0, doc.View().HighlightStep);
    EXPECT_EQ(doc.CaretPos.CharIndex, 0);
}

namespace {

// A picture of the inactive pane that was asked for waits until the user has rested half a second; a window no
// longer split drops the request then.
TEST_F(IdleWorkTest, AnInactivePaneRequestWaitsForHalfASecondOfRest) {
    TDoc& doc = OpenModified("pane.rtf", "Pane");
    // With the split off there is no pane to draw, so the request falling to zero below means that
    // it was dropped.
    doc.View().SplitOn = 0;
    doc.View().PaneRenderRequested = 1;
    MarkUserActivity();
    gClock += 400;
    AppIdle();
    EXPECT_EQ(1, doc.View().PaneRenderRequested) << "the user is still busy";
    gClock += 200;
    AppIdle();
    EXPECT_EQ(0, doc.View().PaneRenderRequested);
}

}  // namespace

namespace {

std::vector<int32_t> gSounds;

// The idle count measures a writing target even while the status bar shows no count; reaching it plays its sound
// once, and then the reached section blinks on timer 9, every 500 ms at most.
TEST_F(IdleWorkTest, TheWritingTargetIsMeasuredAfterACountAndReachedOnce) {
    gSounds.clear();
    TSeamScope<TSoundServices> sounds({[](int32_t event) { gSounds.push_back(event); }, nullptr});
    Options().view.sbarPanels = (1 << ssWritingTarget) | 1;  // no count sections
    auto bar = std::make_unique<TStatusBar>(nullptr);
    SetMainStatusBar(bar.get());
    TDoc& doc = OpenModified("target.rtf", "one two three four five");
    // The typed k joins the first word, "kone", so the document has five words. They become the
    // base, and only words beyond it count towards the ten.
    ChooseWritingTarget(doc, true, 10, tuWords);
    EXPECT_EQ(5, doc.WritingTargetBase);
    // Moves the clock by 20 * 60 = 1200 ms in small steps with an idle call after each, so that
    // the word count gets both the time and the calls it needs to finish.
    auto idle = [&] {
        for (int i = 0; i < 20; ++i) {
            gClock += 60;
            AppIdle();
        }
    };
    idle();
    EXPECT_EQ(0, WritingTargetProgress(doc));
    // Three words make eight, and 8 - 5 gives a progress of 3. The trailing space keeps the c
    // apart from "kone".
    apptest::TypeAtStart(doc, "a b c ");
    idle();
    EXPECT_EQ(3, WritingTargetProgress(doc));
    EXPECT_TRUE(gSounds.empty());
    // Seven more words make 15, and 15 - 5 = 10 meets the target exactly.
    apptest::TypeAtStart(doc, "d e f g h i j ");
    idle();
    EXPECT_TRUE(WritingTargetReached(doc));
    EXPECT_EQ(std::vector<int32_t>{15000}, gSounds);
    // Now 13 words lie beyond the base, but the sound stays at one and the bar goes on showing 10
    // of 10.
    apptest::TypeAtStart(doc, "k l m ");
    idle();
    EXPECT_EQ(std::vector<int32_t>{15000}, gSounds) << "reached once";
    EXPECT_EQ("   10 of 10 words   ", StatusSectionText(doc, ssWritingTarget));

    // Sets the start of the blink interval by hand, so the phase must hold at 400 ms and change at
    // 500.
    bar->LastBlinkTick = gClock;
    const uint8_t phase = bar->BlinkPhase;
    gClock += 400;
    MainWindowTimer(9);
    EXPECT_EQ(phase, bar->BlinkPhase);
    gClock += 100;
    MainWindowTimer(9);
    EXPECT_NE(phase, bar->BlinkPhase);
    // The program keeps a plain pointer to the bar, which must be cleared before the unique_ptr
    // frees it.
    SetMainStatusBar(nullptr);
}

}  // namespace

// Timer 1 brings the page-count fields to the finished pagination only once the user has rested five seconds:
// a footer's "of N" stays as stored until then.
TEST_F(IdleWorkTest, PageCountFieldsFollowThePaginationAfterFiveSecondsOfRest) {
    const std::string path = folder_ + "count.rtf";
    // Both fields are stored with the result 1, and two page breaks make three pages, so the
    // footer is out of date until NUMPAGES is updated.
    SaveStringToFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\footer Page {\\field{\\*\\fldinst PAGE}"
                           "{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
                           "\\f0 One\\par\\page Two\\par\\page Three\\par}");
    ASSERT_TRUE(DocDispatcher()->OpenDocument(path, 7, odOrdinary));
    TDoc& doc = *ActiveDoc();
    // Looks through all the paragraphs, the footer's among them. The body holds just One, Two and
    // Three, so "of 3" can come from the footer alone.
    const auto footerSays = [&doc](const std::wstring& text) {
        std::wstring par;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            doc.GetParTextW(i, par);
            if (par.find(text) != std::wstring::npos) return true;
        }
        return false;
    };
    MarkUserActivity();
    // One millisecond short of five seconds: long enough for background pagination to run, too
    // short for the fields.
    gClock += 4999;
    for (int guard = 0; guard < 50 && !doc.View().FullyPaginated; ++guard) MainWindowTimer(1);
    ASSERT_TRUE(doc.View().FullyPaginated);
    ASSERT_EQ(3, doc.GetPageCount());
    // Pagination is complete by now, so this extra call shows that the fields wait for the rest
    // and not for the page count.
    MainWindowTimer(1);
    EXPECT_NE(3, doc.DocProps.Auto.Pages) << "updated before five seconds of rest";
    EXPECT_FALSE(footerSays(L"of 3"));
    gClock += 1;
    MainWindowTimer(1);
    EXPECT_EQ(3, doc.DocProps.Auto.Pages);
    EXPECT_TRUE(footerSays(L"of 3"));
}
