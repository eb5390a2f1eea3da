// Re-basing by drag and drop: the drops allowed, and the drop as one undo step that formats the paragraphs of
// the dragged style and of its descendants anew.
#include <gtest/gtest.h>

#include "StyleTestSupport.h"
#include "dialogs/styles/StyleRebase.h"

using StyleRebase = styletest::StyleFamilyFixture;

TEST_F(StyleRebase, ADropOnItselfItsBaseOrADescendantIsRefused) {
    struct {
        int dragged, target;
        bool allowed;
    } const cases[] = {
        {kB, kC, true},       {kB, kNormal, true}, {kD, kA, true},  {kB, kB, false},
        {kB, kA, false},  // already its base
        {kA, kD, false},  // a grandchild
        {kA, kB, false},      {kB, 9, false},      {-1, kA, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanRebase(Styles(), c.dragged, c.target), c.allowed) << c.dragged << " on " << c.target;
        EXPECT_EQ(RebaseDragCursor(Styles(), c.dragged, c.target), c.allowed ? 8 : 7);
    }
    const int32_t steps = doc->UndoHistory().Count();
    EXPECT_FALSE(DropRebase(*doc, kA, kD));
    EXPECT_EQ(doc->UndoHistory().Count(), steps);
    EXPECT_EQ(Styles().GetStyle(kA)->Base, kNormal);
}

// B (under A, 14 pt) dropped on Normal (10 pt): B's paragraph and that of D under it lose A's size; one undo
// gives everything back.
TEST_F(StyleRebase, ADropIsOneUndoStepThatReformatsTheDescendants) {
    auto size = [&](int32_t par) {
        TCharFormatRec f;
        doc->GetPar(par)->GetFormatOfChar(0, f);
        return f[cpSize];
    };
    ASSERT_EQ(size(kB), 28);
    ASSERT_EQ(size(kD), 28);
    const std::string before = undotest::Snapshot(*doc);
    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_TRUE(DropRebase(*doc, kB, kNormal));
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    EXPECT_EQ(Styles().GetStyle(kB)->Base, kNormal);
    EXPECT_EQ(size(kB), 20);
    EXPECT_EQ(size(kD), 20);
    EXPECT_EQ(size(kC), 28);
    doc->Undo(true);
    EXPECT_EQ(Styles().GetStyle(kB)->Base, kA);
    EXPECT_EQ(undotest::Snapshot(*doc), before);
    EXPECT_EQ(size(kD), 28);
}
