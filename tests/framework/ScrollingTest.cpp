// Scrolling windows and scroll boxes: ranges that follow the children, the window's bars that appear
// only when needed, positions clamped to the largest one, scroll messages, ranges given by code,
// scaling, and scrolling a rectangle into view.
#include <gtest/gtest.h>

#include <windows.h>

#include "FormTestSupport.h"
#include "framework/Geometry.h"
#include "framework/base/ScrollingWinControl.h"

namespace {

// A scroll box without a border, 300 by 200 pixels, in a host window.
class ScrollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFormTestClasses();
        box = new TScrollBox(nullptr);
        box->SetBorderStyle(bsNone);
        box->SetBounds(0, 0, 300, 200);
        box->SetParentWindow(host.Handle());
        ASSERT_TRUE(box->HandleAllocated());
    }
    void TearDown() override { delete box; }
    template <class T = TTestPanel>
    T* Child(int left, int top, int width, int height, TAlign align = alNone) {
        auto* c = new T(nullptr);
        c->SetBounds(left, top, width, height);
        c->SetAlign(align);
        c->SetParent(box);
        return c;
    }
    bool HasBar(DWORD which) const { return (GetWindowLongA(box->Handle(), GWL_STYLE) & which) != 0; }
    SCROLLINFO Info(int bar) const {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(box->Handle(), bar, &info);
        return info;
    }
    THostWindow host{500, 400};
    TScrollBox* box = nullptr;
};

}  // namespace

TEST_F(ScrollingTest, AChildBelowTheClientAreaGivesTheRangeAndTheLargestPosition) {
    ASSERT_EQ(box->GetClientHeight(), 200);
    Child(0, 150, 50, 100);
    EXPECT_EQ(box->VertScrollBar().Range(), 250);
    EXPECT_EQ(box->VertScrollBar().MaxPosition(), 50);
    EXPECT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    const SCROLLINFO info = Info(SB_VERT);
    EXPECT_EQ(info.nMax, 250);
    EXPECT_EQ(info.nPage, 201u);
    // The window's own bar stops where the settings do.
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, 50);
    EXPECT_EQ(box->HorzScrollBar().Range(), 50);
    EXPECT_EQ(box->HorzScrollBar().MaxPosition(), 0);
}

TEST_F(ScrollingTest, ScrollingToTheBottomMovesTheChildNotItsPlaceInTheContent) {
    TTestPanel* child = Child(10, 150, 50, 100);
    box->VertScrollBar().SetPosition(1000);
    EXPECT_EQ(box->VertScrollBar().Position(), 50);
    EXPECT_EQ(child->Top(), 100);
    EXPECT_EQ(box->VertScrollBar().Position() + child->Top(), 150);
    RECT r;
    GetWindowRect(child->Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, box->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(GetScrollPos(box->Handle(), SB_VERT), 50);
    // The range still counts the child where it lies in the content.
    EXPECT_EQ(box->VertScrollBar().Range(), 250);
    box->VertScrollBar().SetPosition(-5);
    EXPECT_EQ(box->VertScrollBar().Position(), 0);
    EXPECT_EQ(child->Top(), 150);
}

TEST_F(ScrollingTest, ScrollMessagesMoveByTheirStepAndStopAtTheEnds) {
    Child(0, 400, 50, 100);  // range 500, largest position 300
    ASSERT_EQ(box->VertScrollBar().MaxPosition(), 300);
    const int page = box->VertScrollBar().ControlSize(true, false);
    struct Case {
        int start;
        WORD code;
        WORD thumb;
        int expected;
    };
    const Case cases[] = {
        {0, SB_LINEDOWN, 0, 8},
        {0, SB_LINEUP, 0, 0},
        {100, SB_LINEUP, 0, 92},
        {0, SB_PAGEDOWN, 0, page},
        {250, SB_PAGEDOWN, 0, 300},
        {250, SB_PAGEUP, 0, 250 - page},
        {120, SB_THUMBTRACK, 30000, 300},
        {0, SB_THUMBPOSITION, 77, 77},
        {120, SB_TOP, 0, 0},
        {120, SB_BOTTOM, 0, 300},
        {120, SB_ENDSCROLL, 0, 120},
    };
    for (const Case& c : cases) {
        box->VertScrollBar().SetPosition(c.start);
        SendMessageA(box->Handle(), WM_VSCROLL, MAKEWPARAM(c.code, c.thumb), 0);
        EXPECT_EQ(box->VertScrollBar().Position(), c.expected) << "code " << c.code << " from " << c.start;
    }
    // A message from a scroll-bar control of its own is not the window's bar.
    box->VertScrollBar().SetPosition(10);
    SendMessageA(box->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(host.Handle()));
    EXPECT_EQ(box->VertScrollBar().Position(), 10);
}

TEST_F(ScrollingTest, ARangeGivenByCodeNoLongerFollowsTheChildren) {
    Child(0, 150, 50, 100);
    box->VertScrollBar().SetRange(400);
    EXPECT_FALSE(box->AutoScroll());
    EXPECT_EQ(box->VertScrollBar().Range(), 400);
    Child(0, 600, 50, 100);
    EXPECT_EQ(box->VertScrollBar().Range(), 400);
    EXPECT_EQ(box->VertScrollBar().MaxPosition(), 200);
    // Switched back on, the ranges follow the children again; off, they are 0.
    box->SetAutoScroll(true);
    EXPECT_EQ(box->VertScrollBar().Range(), 700);
    box->SetAutoScroll(false);
    EXPECT_EQ(box->VertScrollBar().Range(), 0);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
}

TEST_F(ScrollingTest, RemovingAllChildrenHidesTheBars) {
    TTestPanel* a = Child(0, 150, 50, 100);
    TTestGraphic* b = Child<TTestGraphic>(500, 0, 50, 50);
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    ASSERT_TRUE(HasBar(WS_HSCROLL));
    delete a;
    delete b;
    EXPECT_EQ(box->VertScrollBar().Range(), 0);
    EXPECT_EQ(box->HorzScrollBar().Range(), 0);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
}

// Only visible, unaligned children that count reach out; children aligned to the far side add their
// size, since they take room from the content.
TEST_F(ScrollingTest, WhatCountsForTheAutomaticRange) {
    Child<TTestGraphic>(0, 120, 20, 50);                      // reaches 170
    TTestGraphic* hidden = Child<TTestGraphic>(0, 600, 20, 20);
    hidden->SetVisible(false);
    auto* leftOut = new TTestGraphic(nullptr);
    leftOut->SetControlState(leftOut->ControlState() | csNoScrollRange);
    leftOut->SetBounds(0, 900, 20, 20);
    leftOut->SetParent(box);
    Child<TTestGraphic>(0, 0, 20, 30, alBottom);              // adds 30
    Child<TTestGraphic>(0, 0, 40, 20, alTop);                 // adds nothing
    EXPECT_EQ(box->VertScrollBar().Range(), 200);
    hidden->SetVisible(true);
    EXPECT_EQ(box->VertScrollBar().Range(), 650);
}

TEST_F(ScrollingTest, AnInvisibleBarKeepsItsRangeButDoesNotScroll) {
    Child(0, 150, 50, 100);
    box->VertScrollBar().SetVisible(false);
    EXPECT_EQ(box->VertScrollBar().MaxPosition(), 0);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    SendMessageA(box->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(box->VertScrollBar().Position(), 0);
    box->VertScrollBar().SetVisible(true);
    EXPECT_EQ(box->VertScrollBar().MaxPosition(), 50);
}

TEST_F(ScrollingTest, ScrollInViewMovesTheLeastNeeded) {
    Child(0, 0, 50, 1000);
    box->SetAutoScroll(true);
    ASSERT_GT(box->VertScrollBar().MaxPosition(), 0);
    const int visible = box->Height() - HorizontalScrollBarHeight();
    // Below the visible area: its bottom edge comes into view.
    box->ScrollInView(MakeBounds(0, 500, 10, 20));
    EXPECT_EQ(box->VertScrollBar().Position(), 520 - visible);
    // Taller than the area: its top stays in view.
    box->VertScrollBar().SetPosition(0);
    box->ScrollInView(MakeBounds(0, 300, 10, 600));
    EXPECT_EQ(box->VertScrollBar().Position(), 300);
    // Above it: its top edge comes into view.
    box->ScrollInView(MakeBounds(0, 250, 10, 20));
    EXPECT_EQ(box->VertScrollBar().Position(), 250);
    // Already in view: nothing moves.
    box->ScrollInView(MakeBounds(0, 260, 10, 20));
    EXPECT_EQ(box->VertScrollBar().Position(), 250);
}

TEST_F(ScrollingTest, ScalingScalesRangesGivenByCodeAndStartsAtTheTop) {
    Child(0, 0, 50, 50);
    box->VertScrollBar().SetRange(300);
    box->VertScrollBar().SetPosition(40);
    box->ChangeScale(2, 1);
    EXPECT_EQ(box->VertScrollBar().Range(), 600);
    EXPECT_EQ(box->VertScrollBar().Position(), 0);
    EXPECT_FALSE(box->VertScrollBar().Scaled());
    // A range that follows the children is not scaled itself: the scaled children give it.
    box->SetAutoScroll(true);
    TTestPanel* c = Child(0, 200, 10, 100);
    ASSERT_EQ(box->VertScrollBar().Range(), 300);
    box->ChangeScale(3, 2);
    EXPECT_EQ(c->Top(), 300);
    EXPECT_EQ(box->VertScrollBar().Range(), 450);
}

TEST_F(ScrollingTest, AssigningASettingCopiesItAsGivenByCode) {
    TScrollBox other(nullptr);
    other.VertScrollBar().SetRange(123);
    other.VertScrollBar().SetIncrement(5);
    box->SetVertScrollBar(&other.VertScrollBar());
    EXPECT_EQ(box->VertScrollBar().Range(), 123);
    EXPECT_EQ(box->VertScrollBar().Increment(), 5);
    EXPECT_FALSE(box->AutoScroll());
}

TEST_F(ScrollingTest, TheBoxWantsArrowsAndIsNeverTransparent) {
    EXPECT_EQ(SendMessageA(box->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    RECT r;
    GetWindowRect(box->Handle(), &r);
    EXPECT_EQ(SendMessageA(box->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 5, r.top + 5)), HTCLIENT);
    // The single border is the sunken client edge.
    box->SetBorderStyle(bsSingle);
    EXPECT_TRUE(GetWindowLongA(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_BORDER);
}
