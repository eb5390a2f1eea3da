// The build budget: paragraphs and characters counted while a load builds a document, with the abort past either
// limit, and nothing counted outside a load.
#include <gtest/gtest.h>

#include <string>

#include "document/BuildBudget.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/runtime/Errors.h"

TEST(BuildBudget, EachLimitStopsTheBuildAtItsCount) {
    struct TCase {
        const char* what;
        int64_t paragraphs, characters;
        int parsBuilt;       // paragraphs made, each with textPerPar characters
        int textPerPar;
        bool exceeded;
    } cases[] = {
        {"both within", 10, 100, 10, 10, false},
        {"one paragraph too many", 10, 1000, 11, 0, true},
        {"one character too many", 10, 100, 10, 10, false},
        {"characters past the limit", 10, 100, 11, 10, true},
        {"characters in one long text", 100, 1000, 1, 1001, true},
    };
    TDoc doc(true);
    for (const TCase& c : cases) {
        TBuildBudgetScope budget(c.paragraphs, c.characters);
        int built = 0;
        bool aborted = false;
        try {
            for (; built < c.parsBuilt; ++built) {
                TPar par(&doc);
                par.AppendText(std::string(static_cast<size_t>(c.textPerPar), 'a'));
            }
        } catch (const EAbort&) {
            aborted = true;
        }
        EXPECT_EQ(c.exceeded, aborted) << c.what;
        EXPECT_EQ(c.exceeded, budget.Exceeded()) << c.what;
        if (!c.exceeded) {
            EXPECT_EQ(c.parsBuilt, built) << c.what;
        }
    }
}

TEST(BuildBudget, NothingIsCountedOutsideALoadAndAnInnerLoadGetsAtMostWhatIsLeft) {
    TDoc doc(true);
    const auto build = [&doc](int n) {
        for (int i = 0; i < n; ++i) TPar par(&doc);
    };
    build(100);  // no scope: editing builds freely
    TBuildBudgetScope outer(5, 1000);
    build(3);
    {
        TBuildBudgetScope inner;  // the defaults are far larger; two paragraphs are left
        build(2);
        EXPECT_THROW(build(1), EAbort);
        EXPECT_TRUE(inner.Exceeded());
    }
    EXPECT_FALSE(outer.Exceeded());  // the inner load's overrun is the inner load's
    build(2);
    EXPECT_THROW(build(1), EAbort);
    EXPECT_TRUE(outer.Exceeded());
}
