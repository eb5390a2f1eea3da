// Modal forms: nested modal loops each give back exactly the windows they disabled, a refused close
// keeps the form open, handlers that raise keep it open and are reported, a form freed by its close
// action keeps its result, a terminating application ends the loop at once, the loop runs without an
// application object too, and the pointer moves to the default button.
//
// The scripts run inside the modal loops through the application's idle handler, which the loop calls
// each time its queue is empty; each step posts a message so that the loop wakes again.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "framework/application/App.h"

namespace {

class ModalTest : public AppSuiteTest {
protected:
    void TearDown() override {
        app->OnIdle = nullptr;
        app->OnException = nullptr;
        app->ProcessMessages();
    }
    // Runs step n (0, 1, ...) the n-th time a modal loop is idle.
    void Script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        app->OnIdle = [this](TObject*) {
            if (next_ >= steps_.size()) return;
            const size_t step = next_++;
            steps_[step]();
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        };
    }
    static bool Enabled(HWND window) { return IsWindowEnabled(window) != 0; }

    THostWindow mainWindow{200, 100};

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

}  // namespace

TEST_F(ModalTest, ClosingTheInnerOfTwoNestedModalFormsEnablesOnlyWhatItDisabled) {
    std::unique_ptr<TForm> outer(NewQuietForm());
    std::unique_ptr<TForm> inner(NewQuietForm());
    auto doomed = std::make_unique<THostWindow>(50, 50);
    const HWND main = mainWindow.Handle();
    struct TSeen {
        bool main = true, outer = false, inner = false;
    };
    TSeen inOuter, inInner, afterInner;
    int innerResult = -1;
    TForm* activatedInInner = nullptr;
    TForm* activatedAfterInner = nullptr;
    Script({
        [&] {
            inOuter = {Enabled(main), Enabled(outer->Handle()), false};
            innerResult = inner->ShowModal();
            afterInner = {Enabled(main), Enabled(outer->Handle()), Enabled(inner->Handle())};
            activatedAfterInner = app->ActivatedForm();
            outer->SetModalResult(mrCancel);
        },
        [&] {
            inInner = {Enabled(main), Enabled(outer->Handle()), Enabled(inner->Handle())};
            activatedInInner = app->ActivatedForm();
            EXPECT_TRUE(inner->IsModal());
            doomed.reset();  // a window the outer form disabled goes away meanwhile
            inner->SetModalResult(mrOK);
        },
    });
    TForm* activatedBefore = app->ActivatedForm();
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(innerResult, mrOK);
    EXPECT_FALSE(inOuter.main);
    EXPECT_TRUE(inOuter.outer);
    EXPECT_FALSE(inInner.main);
    EXPECT_FALSE(inInner.outer);
    EXPECT_TRUE(inInner.inner);
    EXPECT_FALSE(afterInner.main);  // still the outer form's
    EXPECT_TRUE(afterInner.outer);
    EXPECT_TRUE(Enabled(main));
    EXPECT_EQ(activatedInInner, inner.get());
    EXPECT_EQ(activatedAfterInner, outer.get());
    EXPECT_EQ(app->ActivatedForm(), activatedBefore);
    EXPECT_TRUE(Enabled(anchor->Handle()));
    EXPECT_EQ(app->ActivatedStack().Count(), 0);
    EXPECT_FALSE(outer->IsModal());
    EXPECT_FALSE(outer->Visible());
    EXPECT_FALSE(inner->Visible());
}

TEST_F(ModalTest, ARefusedCloseKeepsTheFormOpenAndAsksOncePerAttempt) {
    std::unique_ptr<TForm> form(NewQuietForm());
    int queries = 0;
    int closes = 0;
    bool allow = false;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++queries;
        canClose = allow;
    };
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    int resultAfterRefusal = -1;
    Script({
        [&] { form->SetModalResult(mrOK); },
        [&] {
            resultAfterRefusal = form->ModalResult();
            EXPECT_TRUE(form->Showing());
            allow = true;
            form->Close();  // the close box of a modal form
        },
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(resultAfterRefusal, mrNone);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(closes, 1);
}

TEST_F(ModalTest, AHandlerThatRaisesKeepsTheFormOpenAndIsReported) {
    std::unique_ptr<TForm> form(NewQuietForm());
    std::vector<std::string> reported;
    app->OnException = [&](TObject*, const std::exception& e) { reported.push_back(e.what()); };
    bool raise = true;
    form->OnClose = [&](TObject*, TCloseAction&) {
        if (raise) throw std::runtime_error("cannot close yet");
    };
    int resultAfterRaise = -1;
    Script({
        [&] { form->SetModalResult(mrOK); },
        [&] {
            resultAfterRaise = form->ModalResult();
            raise = false;
            form->SetModalResult(mrYes);
        },
    });
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(resultAfterRaise, mrNone);
    EXPECT_EQ(reported, std::vector<std::string>{"cannot close yet"});
}

TEST_F(ModalTest, AFormFreedByItsCloseActionKeepsItsResult) {
    TForm* form = NewQuietForm();
    TControlLifeGuard alive(form);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Script({[&] { form->SetModalResult(mrOK); }});
    EXPECT_EQ(form->ShowModal(), mrOK);
    ASSERT_TRUE(alive.Alive());
    app->ProcessMessages();
    EXPECT_FALSE(alive.Alive());
}

TEST_F(ModalTest, AFormInItsModalLoopIsNotShownModallyAgain) {
    std::unique_ptr<TForm> form(NewQuietForm());
    int nested = -1;
    Script({[&] {
        nested = form->ShowModal();
        EXPECT_TRUE(form->IsModal());
        form->SetModalResult(mrOK);
    }});
    EXPECT_EQ(form->ShowModal(), mrOK);
    EXPECT_EQ(nested, mrCancel);
}

TEST_F(ModalTest, ThePointerMovesToTheDefaultButton) {
    std::unique_ptr<TForm> form(NewQuietForm());
    form->SetBounds(100, 100, 300, 200);
    auto* panel = new TTestPanel(form.get());
    panel->SetBounds(10, 10, 250, 150);
    panel->SetParent(form.get());
    auto* plain = new TTestButton(form.get());
    plain->SetBounds(10, 10, 80, 24);
    plain->SetParent(panel);
    form->Show();
    EXPECT_FALSE(MoveCursorToDefaultButton(form.get()));
    auto* ok = new TTestButton(form.get());
    ok->isDefault = true;
    ok->SetBounds(100, 60, 80, 24);
    ok->SetParent(panel);
    SetCursorPos(5, 5);
    EXPECT_TRUE(MoveCursorToDefaultButton(form.get()));
    POINT p;
    GetCursorPos(&p);
    const TPoint32 centre = ok->ClientToScreen({40, 12});
    EXPECT_EQ(p.x, centre.x);
    EXPECT_EQ(p.y, centre.y);
    SetCursorPos(1200, 1000);
}

// Without an application object the form pumps the messages itself.
TEST(ModalWithoutApplicationTest, TheLoopRunsOnItsOwnAndGivesTheWindowsBack) {
    RegisterFormTestClasses();
    ASSERT_EQ(Application(), nullptr);
    THostWindow host(100, 60);
    std::unique_ptr<TForm> form(NewQuietForm());
    bool hostEnabledInLoop = true;
    form->OnActivate = [&](TObject*) {
        hostEnabledInLoop = IsWindowEnabled(host.Handle()) != 0;
        PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(hostEnabledInLoop);
    EXPECT_TRUE(IsWindowEnabled(host.Handle()));
    EXPECT_FALSE(form->Visible());
}

namespace {

TForm* gFormToAccept = nullptr;

void CALLBACK AcceptForm(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (gFormToAccept) gFormToAccept->SetModalResult(mrOK);
}

}  // namespace

// Without an application a quit ends the loop that took it, and is put back for the loop that owns the
// program; once that owner has taken it, a later modal form runs to its own result again.
TEST(ModalWithoutApplicationTest, AQuitEndsTheLoopThatTookItAndNoLaterOne) {
    RegisterFormTestClasses();
    ASSERT_EQ(Application(), nullptr);
    std::unique_ptr<TForm> form(NewQuietForm());
    PostQuitMessage(0);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    gFormToAccept = form.get();
    SetTimer(nullptr, 0, 10, &AcceptForm);
    EXPECT_EQ(form->ShowModal(), mrOK);
    gFormToAccept = nullptr;
}

// The loop of a terminating application (WM_QUIT taken) ends after its first message. The form stays
// out of the application's list of forms, so the application window does not show for it.
TEST(ModalTerminatingTest, WhileTheApplicationTerminatesTheLoopEndsAfterItsFirstMessage) {
    RegisterFormTestClasses();
    ASSERT_EQ(Application(), nullptr);
    TApp app;
    THostWindow host(100, 60);
    std::unique_ptr<TForm> form(NewQuietForm());
    app.FormList().Remove(form.get());
    PostQuitMessage(0);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(IsWindowEnabled(host.Handle()));
}
