// Alignment of children: the order on each side, the client child that takes what is left, the
// asking control ahead of equals, one alignment for a bracket of requests, and a form read from its
// resource aligned once shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/components/FormReader.h"
#include "framework/base/WinControl.h"

namespace {

// A panel that counts its alignments and notes a child's size as each alignment begins.
class TCountingPanel : public TTestPanel {
public:
    explicit TCountingPanel(TComponent* owner) : TTestPanel(owner) {}
    void AlignControls(TControl* control, TRect rect) override {
        ++alignments;
        if (watched) sizesAtStart.push_back({watched->Width(), watched->Height()});
        TTestPanel::AlignControls(control, rect);
    }
    int alignments = 0;
    TControl* watched = nullptr;
    std::vector<std::pair<int, int>> sizesAtStart;
};

class AlignTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        panel = new TCountingPanel(nullptr);
        panel->SetBounds(0, 0, 300, 200);
        panel->SetParentWindow(host.Handle());
        ASSERT_TRUE(panel->HandleAllocated());
    }
    void TearDown() override { delete panel; }
    TTestGraphic* Child(TAlign align, int left, int top, int width, int height) {
        auto* c = new TTestGraphic(nullptr);
        c->SetBounds(left, top, width, height);
        c->SetAlign(align);
        c->SetParent(panel);
        return c;
    }
    THostWindow host;
    TCountingPanel* panel = nullptr;
};

}  // namespace

TEST_F(AlignTest, TopChildrenStackInTheOrderOfTheirTops) {
    panel->DisableAlign();
    TTestGraphic* at50 = Child(alTop, 0, 50, 10, 20);
    TTestGraphic* at10 = Child(alTop, 0, 10, 10, 20);
    TTestGraphic* at30 = Child(alTop, 0, 30, 10, 20);
    panel->EnableAlign();
    EXPECT_EQ(at10->Top(), 0);
    EXPECT_EQ(at30->Top(), 20);
    EXPECT_EQ(at50->Top(), 40);
    for (TControl* c : {at10, at30, at50}) {
        EXPECT_EQ(c->Left(), 0);
        EXPECT_EQ(c->Width(), panel->GetClientWidth());
        EXPECT_EQ(c->Height(), 20);
    }
}

TEST_F(AlignTest, EachSideStacksFromTheOutsideIn) {
    panel->DisableAlign();
    TTestGraphic* top = Child(alTop, 0, 0, 10, 20);
    TTestGraphic* bottomInner = Child(alBottom, 0, 100, 10, 15);
    TTestGraphic* bottomOuter = Child(alBottom, 0, 150, 10, 10);
    TTestGraphic* leftOuter = Child(alLeft, 0, 0, 30, 10);
    TTestGraphic* rightOuter = Child(alRight, 250, 0, 40, 10);
    TTestGraphic* rightInner = Child(alRight, 200, 0, 20, 10);
    TTestGraphic* client = Child(alClient, 0, 0, 1, 1);
    panel->EnableAlign();
    EXPECT_EQ(top->GetBoundsRect(), (TRect{0, 0, 300, 20}));
    EXPECT_EQ(bottomOuter->GetBoundsRect(), (TRect{0, 190, 300, 200}));  // the larger bottom edge goes first
    EXPECT_EQ(bottomInner->GetBoundsRect(), (TRect{0, 175, 300, 190}));
    EXPECT_EQ(leftOuter->GetBoundsRect(), (TRect{0, 20, 30, 175}));
    EXPECT_EQ(rightOuter->GetBoundsRect(), (TRect{260, 20, 300, 175}));
    EXPECT_EQ(rightInner->GetBoundsRect(), (TRect{240, 20, 260, 175}));
    // The client child gets exactly what the sides leave.
    EXPECT_EQ(client->GetBoundsRect(), (TRect{30, 20, 240, 175}));
}

TEST_F(AlignTest, AClientChildGetsNothingWhenNothingIsLeft) {
    panel->DisableAlign();
    Child(alTop, 0, 0, 10, 150);
    Child(alBottom, 0, 0, 10, 50);
    TTestGraphic* client = Child(alClient, 5, 6, 7, 8);
    panel->EnableAlign();
    EXPECT_EQ(client->GetBoundsRect(), (TRect{5, 6, 12, 14}));
}

TEST_F(AlignTest, HiddenChildrenTakeNoRoom) {
    TTestGraphic* hidden = Child(alTop, 0, 0, 10, 40);
    hidden->SetVisible(false);
    TTestGraphic* shown = Child(alTop, 0, 60, 10, 20);
    EXPECT_EQ(shown->Top(), 0);
    hidden->SetVisible(true);  // its visibility change realigns
    EXPECT_EQ(hidden->Top(), 0);
    EXPECT_EQ(shown->Top(), 40);
}

TEST_F(AlignTest, TheAskingControlComesFirstAmongEquals) {
    TTestGraphic* a = Child(alTop, 0, 0, 10, 20);
    TTestGraphic* b = Child(alTop, 0, 0, 10, 20);
    // b asked last (by joining) and a does not strictly precede it: b goes first.
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 20);
    a->SetTop(0);
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(b->Top(), 20);
    // A child that strictly precedes the asking one still goes ahead of it.
    b->SetBounds(0, 50, 300, 20);
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(b->Top(), 20);
}

TEST_F(AlignTest, TwoHundredRequestsInABracketAlignOnce) {
    TTestGraphic* child = Child(alTop, 0, 0, 10, 20);
    panel->alignments = 0;
    panel->DisableAlign();
    for (int i = 0; i < 200; ++i) panel->AlignControl(child);
    EXPECT_EQ(panel->alignments, 0);
    panel->EnableAlign();
    EXPECT_EQ(panel->alignments, 1);
    // Nested brackets align when the outermost ends; a bracket without requests aligns nothing.
    panel->DisableAlign();
    panel->DisableAlign();
    panel->Realign();
    panel->EnableAlign();
    EXPECT_EQ(panel->alignments, 1);
    panel->EnableAlign();
    EXPECT_EQ(panel->alignments, 2);
    panel->DisableAlign();
    panel->EnableAlign();
    EXPECT_EQ(panel->alignments, 2);
}

TEST_F(AlignTest, TopToLeftTurnsTheControlBeforeTheParentRealigns) {
    panel->SetBounds(0, 0, 200, 150);
    TTestGraphic* child = Child(alTop, 0, 0, 50, 30);
    ASSERT_EQ(child->Width(), 200);
    ASSERT_EQ(child->Height(), 30);
    panel->watched = child;
    child->SetAlign(alLeft);
    ASSERT_FALSE(panel->sizesAtStart.empty());
    EXPECT_EQ(panel->sizesAtStart.front(), (std::pair<int, int>{30, 200}));
    EXPECT_EQ(child->Width(), 30);
    EXPECT_EQ(child->Height(), 150);
}

TEST_F(AlignTest, AWindowlessParentWithoutAWindowAlignsOnceItHasOne) {
    auto* inner = new TCountingPanel(nullptr);
    inner->SetBounds(0, 0, 100, 80);
    inner->SetVisible(false);
    inner->SetParent(panel);
    ASSERT_FALSE(inner->HandleAllocated());
    auto* child = new TTestGraphic(nullptr);
    child->SetBounds(0, 30, 10, 10);
    child->SetAlign(alTop);
    child->SetParent(inner);
    EXPECT_EQ(child->Width(), 10);  // nothing without a window
    inner->SetVisible(true);        // the window arrives, and with its size the alignment
    EXPECT_EQ(child->Top(), 0);
    EXPECT_EQ(child->Width(), 100);
}

TEST_F(AlignTest, AFormReadFromItsResourceIsAlignedWhenShown) {
    auto* form = new TControlsForm(nullptr);
    ASSERT_TRUE(ReadFormResources(form, TWinControl::StaticClass()));
    form->SetParentWindow(host.Handle());
    ASSERT_TRUE(form->HandleAllocated());
    auto find = [&](const char* name) { return dynamic_cast<TControl*>(form->FindOwnedByName(name)); };
    EXPECT_EQ(find("Top10")->GetBoundsRect(), (TRect{0, 0, 400, 20}));
    EXPECT_EQ(find("Top30")->GetBoundsRect(), (TRect{0, 20, 400, 40}));
    EXPECT_EQ(find("Bottom50")->GetBoundsRect(), (TRect{0, 40, 400, 60}));
    EXPECT_EQ(find("LeftPane")->GetBoundsRect(), (TRect{0, 60, 40, 300}));
    EXPECT_EQ(find("Middle")->GetBoundsRect(), (TRect{40, 60, 400, 300}));
    auto* middle = dynamic_cast<TWinControl*>(find("Middle"));
    ASSERT_TRUE(middle->HandleAllocated());
    EXPECT_EQ(GetParent(middle->Handle()), form->Handle());
    // The label clicked in the window raises the handler the resource named.
    auto* label = find("Label1");
    SendMessageA(middle->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label->Left() + 2, label->Top() + 2));
    SendMessageA(middle->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(label->Left() + 2, label->Top() + 2));
    EXPECT_EQ(form->labelClicks, 1);
    delete form;
}
