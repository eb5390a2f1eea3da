// MDI: a frame (the application's main form) with its client window, children made and destroyed
// through the client, the frame's queries of its children, the children's close actions, the frame's
// close query asking the children first, and the client placed in what the aligned controls leave.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "FormTestSupport.h"
#include "framework/application/App.h"

namespace {

// A hidden MDI frame as the application's main form.
class MdiTest : public AppSuiteTest {
protected:
    void SetUp() override {
        frame = new TForm(nullptr);
        frame->SetBounds(0, 0, 500, 400);
        frame->SetFormStyle(fsMDIForm);
        app->SetMainForm(frame);
        ASSERT_NE(frame->GetHandle(), nullptr);
        ASSERT_NE(frame->ClientHandle(), nullptr);
    }
    void TearDown() override {
        delete frame;
        app->ProcessMessages();
    }
    TForm* NewChild() {
        auto* child = new TForm(nullptr);
        child->SetBounds(10, 10, 200, 150);
        child->SetFormStyle(fsMDIChild);
        return child;
    }
    TForm* frame = nullptr;
};

}  // namespace

TEST_F(MdiTest, ChildrenLiveInTheFramesClientWindow) {
    TForm* first = NewChild();
    TForm* second = NewChild();
    EXPECT_TRUE(first->Visible());  // an MDI child is made visible
    ASSERT_TRUE(first->HandleAllocated());
    ASSERT_TRUE(second->HandleAllocated());
    EXPECT_EQ(GetParent(first->Handle()), frame->ClientHandle());
    EXPECT_TRUE(first->FormFlags() & TForm::kMDIWindow);
    EXPECT_EQ(frame->GetMDIChildCount(), 2);
    EXPECT_EQ(frame->GetMDIChild(0), first);
    EXPECT_EQ(frame->GetMDIChild(1), second);
    EXPECT_EQ(frame->GetMDIChild(2), nullptr);
    EXPECT_EQ(frame->GetActiveMDIChild(), second);
    // Other forms have no MDI children.
    EXPECT_EQ(first->GetMDIChildCount(), 0);
    EXPECT_EQ(first->GetActiveMDIChild(), nullptr);
    const HWND window = second->Handle();
    delete second;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(frame->GetMDIChildCount(), 1);
    EXPECT_EQ(frame->GetActiveMDIChild(), first);
    delete first;
    EXPECT_EQ(frame->GetMDIChildCount(), 0);
}

TEST_F(MdiTest, AChildClosesByMinimisingUnlessItCannot) {
    TForm* child = NewChild();
    TControlLifeGuard alive(child);
    child->Close();
    EXPECT_EQ(child->WindowState(), wsMinimized);
    EXPECT_TRUE(IsIconic(child->Handle()));
    // Without the minimise icon closing does nothing, unless OnClose chooses.
    child->SetWindowState(wsNormal);
    child->SetBorderIcons(biSystemMenu | biMaximize);
    child->Close();
    EXPECT_EQ(child->WindowState(), wsNormal);
    EXPECT_TRUE(child->Visible());
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    child->Close();
    app->ProcessMessages();
    EXPECT_FALSE(alive.Alive());
}

TEST_F(MdiTest, TheFramesCloseQueryAsksTheChildrenFirst) {
    TForm* first = NewChild();
    TForm* second = NewChild();
    std::vector<int> asked;
    bool secondAllows = false;
    first->OnCloseQuery = [&](TObject*, bool&) { asked.push_back(1); };
    second->OnCloseQuery = [&](TObject*, bool& canClose) {
        asked.push_back(2);
        canClose = secondAllows;
    };
    frame->OnCloseQuery = [&](TObject*, bool&) { asked.push_back(0); };
    EXPECT_FALSE(frame->CloseQuery());
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    asked.clear();
    secondAllows = true;
    EXPECT_TRUE(frame->CloseQuery());
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 0}));
    delete first;
    delete second;
}

// A handler that frees another child must not make the frame skip the next one, nor ask the freed one.
TEST_F(MdiTest, AChildFreedDuringTheFramesCloseQuerySkipsNoOther) {
    TForm* first = NewChild();
    TForm* second = NewChild();
    TForm* third = NewChild();
    TForm* fourth = NewChild();
    std::vector<int> asked;
    first->OnCloseQuery = [&](TObject*, bool&) { asked.push_back(1); };
    second->OnCloseQuery = [&](TObject*, bool&) {
        asked.push_back(2);
        delete first;
        first = nullptr;
        delete third;
        third = nullptr;
    };
    third->OnCloseQuery = [&](TObject*, bool&) { asked.push_back(3); };
    fourth->OnCloseQuery = [&](TObject*, bool&) { asked.push_back(4); };
    EXPECT_TRUE(frame->CloseQuery());
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 4}));
    delete second;
    delete fourth;
}

TEST_F(MdiTest, TheClientTakesWhatTheAlignedControlsLeave) {
    auto* bar = new TTestPanel(frame);
    bar->SetBounds(0, 0, 100, 30);
    bar->SetAlign(alTop);
    bar->SetParent(frame);
    auto* side = new TTestPanel(frame);
    side->SetBounds(0, 0, 40, 100);
    side->SetAlign(alLeft);
    side->SetParent(frame);
    RECT client;
    GetWindowRect(frame->ClientHandle(), &client);
    MapWindowPoints(HWND_DESKTOP, frame->Handle(), reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(client.top, 30);
    EXPECT_EQ(client.left, 40);
    EXPECT_EQ(client.right, frame->GetClientWidth());
    EXPECT_EQ(client.bottom, frame->GetClientHeight());
    // The empty client lets the mouse through to the frame, and shows the frame's background.
    POINT inside = {client.left + 20, client.top + 20};
    ClientToScreen(frame->Handle(), &inside);
    EXPECT_EQ(SendMessageA(frame->ClientHandle(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTTRANSPARENT);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 50, 50);
    HGDIOBJ old = SelectObject(dc, bitmap);
    frame->SetColor(0x00FF00);
    EXPECT_EQ(SendMessageA(frame->ClientHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 5, 5), 0x00FF00u);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// A child made when there is no MDI frame gets no window instead of a stray one.
TEST_F(MdiTest, AChildWithoutAFrameGetsNoWindow) {
    app->SetMainForm(nullptr);
    {
        TForm child(nullptr);
        child.SetFormStyle(fsMDIChild);
        EXPECT_TRUE(child.Visible());
        EXPECT_FALSE(child.HandleAllocated());
        EXPECT_FALSE(child.Showing());
    }
    app->SetMainForm(frame);
}
