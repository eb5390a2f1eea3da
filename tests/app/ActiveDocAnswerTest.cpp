// The dispatcher's active document as the one answer the folders below read, held by the wiring stages.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/ActiveDocAnswer.h"
#include "app/DocDispatcher.h"
#include "document/Doc.h"
#include "tests/document/ActiveDocScope.h"

namespace activedocanswertest {

namespace {
TDoc* gAnswerBefore = nullptr;
}  // namespace

// The dispatcher's active document is the one answer the folders below read while either wiring stage holds
// it, whatever the order the stages come and go in; the answer before them comes back when the last lets go.
// Suites before this one may have left a stage in: it is let go first and taken up again at the end.
TEST(ActiveDocAnswer, HeldWhileEitherStageHoldsItAndGivenBackAfterTheLast) {
    const uint8_t heldBefore = ActiveDocAnswerHolders();
    TDoc* const activeBefore = ActiveDoc();
    ReleaseActiveDocAnswer(adhSeams);
    ReleaseActiveDocAnswer(adhCommands);
    TDoc own(true), active(true);
    gAnswerBefore = &own;
    {
        TActiveDocScope before([] { return gAnswerBefore; });
        SetActiveDoc(&active);
        enum TStep : uint8_t { hold, release };
        const struct {
            const char* name;
            std::vector<std::pair<TStep, TActiveDocHolder>> steps;
            std::vector<TDoc*> answers;  // after each step
        } cases[] = {
            {"one stage", {{hold, adhSeams}, {release, adhSeams}}, {&active, &own}},
            {"seams out first",
             {{hold, adhSeams}, {hold, adhCommands}, {release, adhSeams}, {release, adhCommands}},
             {&active, &active, &active, &own}},
            {"commands out first",
             {{hold, adhCommands}, {hold, adhSeams}, {release, adhCommands}, {release, adhSeams}},
             {&active, &active, &active, &own}},
            {"held twice by one stage",
             {{hold, adhSeams}, {hold, adhSeams}, {release, adhSeams}},
             {&active, &active, &own}},
            {"let go without holding", {{release, adhCommands}, {hold, adhSeams}, {release, adhCommands}},
             {&own, &active, &active}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const auto [step, holder] = c.steps[i];
                step == hold ? HoldActiveDocAnswer(holder) : ReleaseActiveDocAnswer(holder);
                EXPECT_EQ(c.answers[i], ShellActiveDoc()) << "step " << i;
            }
            ReleaseActiveDocAnswer(adhSeams);
            ReleaseActiveDocAnswer(adhCommands);
            EXPECT_EQ(&own, ShellActiveDoc());
    }
    SetActiveDoc(nullptr);
    EXPECT_EQ(&own, ShellActiveDoc());
    EXPECT_EQ(0, ActiveDocAnswerHolders());
    }
    gAnswerBefore = nullptr;
    SetActiveDoc(activeBefore);
    for (const TActiveDocHolder holder : {adhSeams, adhCommands})
        if (heldBefore & holder) HoldActiveDocAnswer(holder);
}

}  // namespace activedocanswertest
