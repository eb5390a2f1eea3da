// Print output modes against a recorder: which pages reach which sheet sides, in which jobs.
#include <gtest/gtest.h>

#include <string>

#include "print/SheetOutput.h"

namespace {

// Records the job as text: "[" a job, "(" a side, page numbers (1-based) with their slot, ")" "]".
class TRecorder : public TPrintSink {
public:
    // The bracket goes into the log before the answer, so a refused job still leaves "[" as proof
    // that it was asked for.
    bool StartJob() override {
        log += "[";
        return !failJob;
    }
    void EndJob() override { log += "]"; }
    void AbortJob() override { log += "abort"; }
    // Counts sides from 1 across all jobs of the recorder. With failPage 2 the second side is
    // refused after its "(" is logged; the default -1 matches no count, so no side fails.
    bool StartPage() override {
        log += "(";
        return ++pages != failPage;
    }
    // PaintPage leaves a space after each page, and the last one is dropped here: "(1 2 " becomes
    // "(1 2)". On an empty side the last character is "(", so it closes as "()".
    bool EndPage() override {
        if (log.back() == ' ') log.pop_back();
        log += ")";
        return true;
    }
    void PaintPage(int32_t page, int32_t slot) override {
        log += std::to_string(page + 1);
        if (slotted) log += "@" + std::to_string(slot);
        log += " ";
    }
    void DrawCutLines() override { log += "cut "; }
    std::string log;
    bool failJob = false, slotted = false;
    int32_t pages = 0, failPage = -1;
};

// Shared by the tests through kPrompt, which captures nothing. Entries and cancel flags outlive a
// test, so whoever sets or counts them clears them.
std::vector<std::pair<int32_t, int32_t>> gPrompts;
bool gCancelPass[2] = {false, false};
// Records each prompt's pass and sheet count, and answers as the test asks.
const auto kPrompt = [](int32_t pass, int32_t sheets) {
    gPrompts.push_back({pass, sheets});
    return !gCancelPass[pass];
};

// Page indices start at 0, while the log shows them plus one.
TPrintPlan Plan(int32_t pages, int32_t perSide = 1, int32_t columns = 1) {
    TPrintPlan plan;
    for (int32_t i = 0; i < pages; ++i) plan.pageList.push_back(i);
    plan.pagesPerSide = perSide;
    plan.columns = columns;
    return plan;
}

// The third case differs from the first only in duplexPrinter, and that alone splits one job of
// six sides into two jobs of three. Uncollated copies repeat each side in place.
TEST(SheetOutput, CopiesAndCollationPerPrinterKind) {
    struct TCase {
        const char* name;
        bool collate, duplex;
        const char* log;
    } cases[] = {
        {"plain collated", true, false, "[(1)(2)(3)(1)(2)(3)]"},
        {"plain uncollated", false, false, "[(1)(1)(2)(2)(3)(3)]"},
        {"duplex collated: a job a copy", true, true, "[(1)(2)(3)][(1)(2)(3)]"},
    };
    for (const TCase& c : cases) {
        TPrintPlan plan = Plan(3);
        plan.copies = 2;
        plan.collate = c.collate;
        plan.duplexPrinter = c.duplex;
        TRecorder r;
        EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(r, plan, kPrompt)) << c.name;
        EXPECT_EQ(c.log, r.log) << c.name;
    }
}

// Slots restart at 0 on every side. Page 7 is alone on the second side, and its five unused slots
// bring no paint call.
TEST(SheetOutput, SevenPagesAtSixASideEndTheLastSideWithTheJob) {
    TRecorder r;
    r.slotted = true;
    EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(r, Plan(7, 6, 3), kPrompt));
    EXPECT_EQ("[(1@0 2@1 3@2 4@3 5@4 6@5)(7@0)]", r.log);
}

// The slot order for five pages is 7 0, 1 6, 5 2, 3 4. Indices 5 to 7 have no page, so the first
// side paints only index 0, in slot 1: "1@1".
TEST(SheetOutput, BookletSidesAndTheOnePageBooklet) {
    TPrintPlan plan = Plan(5, 2, 2);
    plan.twoSided = plan.booklet = true;
    plan.duplexPrinter = true;
    TRecorder r;
    r.slotted = true;
    EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(r, plan, kPrompt));
    // Sides 7-0, 1-6, 5-2, 3-4: empty positions leave their half blank.
    EXPECT_EQ("[(1@1)(2@0)(3@1)(4@0 5@1)]", r.log);

    // A single page gets neither a blank back nor a second job, although the plan is two-sided and
    // the printer is not duplex.
    TPrintPlan one = Plan(1, 2, 2);
    one.twoSided = one.booklet = true;
    one.copies = 2;
    TRecorder single;
    single.slotted = true;
    EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(single, one, kPrompt));
    EXPECT_EQ("[(1@1)(1@1)]", single.log);  // the right-hand half, each copy

    // One column means the halves lie one above the other. The plan is turned down before
    // StartJob, hence the empty log.
    TPrintPlan landscape = Plan(4, 2, 1);
    landscape.twoSided = landscape.booklet = true;
    TRecorder none;
    EXPECT_EQ(TPrintOutcome::landscapeBooklet, RunPrintOutput(none, landscape, kPrompt));
    EXPECT_EQ("", none.log);
}

// Stacking 0 sends the odd pages first in descending order, 1 sends them ascending, and 3 starts
// with the even ones. The second job runs backwards in all these cases. Copies repeat the whole
// pass inside its job.
TEST(SheetOutput, ManualTwoSidedPrintsTwoJobsWithAPromptBeforeEach) {
    struct TCase {
        uint8_t stacking;
        int32_t copies;
        bool cancelSecond;
        const char* log;
        int32_t sheets;
    } cases[] = {
        {0, 1, false, "[()(5)(3)(1)][(4)(2)]", 3},
        {1, 1, false, "[(1)(3)(5)()][(4)(2)]", 3},
        {3, 1, false, "[()(4)(2)][(5)(3)(1)]", 3},
        {0, 2, false, "[()(5)(3)(1)()(5)(3)(1)][(4)(2)(4)(2)]", 3},
        {1, 1, true, "[(1)(3)(5)()]", 3},  // the second prompt cancelled: the first pass is out
    };
    for (const TCase& c : cases) {
        gPrompts.clear();
        gCancelPass[1] = c.cancelSecond;
        TPrintPlan plan = Plan(5);
        plan.twoSided = true;
        plan.stacking = c.stacking;
        // Both counts are set alike, so these cases cannot tell which of them the prompt's sheet
        // number comes from: 3 sheets times 2 copies makes 6.
        plan.copies = plan.copiesTyped = c.copies;
        TRecorder r;
        EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(r, plan, kPrompt));
        EXPECT_EQ(c.log, r.log) << int(c.stacking);
        ASSERT_FALSE(gPrompts.empty());
        EXPECT_EQ(c.sheets * c.copies, gPrompts[0].second);
    }
    // The last case left the second pass cancelled. Now the first prompt is refused instead, which
    // must end the run before any job is opened.
    gCancelPass[1] = false;
    gCancelPass[0] = true;
    TPrintPlan plan = Plan(5);
    plan.twoSided = true;
    TRecorder r;
    EXPECT_EQ(TPrintOutcome::promptCancelled, RunPrintOutput(r, plan, kPrompt));
    EXPECT_EQ("", r.log);
    gCancelPass[0] = false;
    // One page asks nothing.
    gPrompts.clear();
    TRecorder single;
    TPrintPlan one = Plan(1);
    one.twoSided = true;
    EXPECT_EQ(TPrintOutcome::printed, RunPrintOutput(single, one, kPrompt));
    EXPECT_TRUE(gPrompts.empty());
}

TEST(SheetOutput, ARefusingPrinterAbortsTheJobAndSendsNothingMore) {
    TRecorder noJob;
    noJob.failJob = true;
    EXPECT_EQ(TPrintOutcome::failed, RunPrintOutput(noJob, Plan(3), kPrompt));
    EXPECT_EQ("[", noJob.log);  // StartDoc refused: no page, no EndDoc
    // The refused side leaves "(" without ")", and the job ends in "abort" without "]": after the
    // failure neither EndPage nor EndJob may be called.
    TRecorder badPage;
    badPage.failPage = 2;
    EXPECT_EQ(TPrintOutcome::failed, RunPrintOutput(badPage, Plan(3), kPrompt));
    EXPECT_EQ("[(1)(abort", badPage.log);
}

}  // namespace
