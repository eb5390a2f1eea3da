// The dialog bases on real forms: the button row's order and place, Escape and the close box running
// the dialog's Cancel handling once (and a dialog that refuses staying open), help topics counted by
// the active sheet, a wrong numeric edit refusing OK, and floating windows kept within the current
// screen. Modal runs are scripted through the application's idle handler.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/FormInternal.h"
#include "framework/application/StartupClasses.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/dialogs/FormEx.h"
#include "framework/dialogs/PopupForms.h"

namespace {

// A standard dialog that records the kinds its row reports and can refuse to be cancelled.
class TRecordingDlg : public TStdDlgForm {
public:
    explicit TRecordingDlg(TComponent* owner) : TStdDlgForm(owner) {
        SetBorderStyle(bsNone);
        SetStayTopmost(true);
        SetBounds(30, 30, 300, 200);
        // Without indexes set, the row has at least OK and Cancel, which several tests click.
        // Tests that need another row set the indexes and create the buttons again.
        DlgButtons()->CreateButtons();
    }
    void ButtonsClick(TObject* sender) override {
        auto* button = dynamic_cast<TDlgButton*>(sender);
        // Recorded before any refusal, so refused Cancel clicks are counted too. A sender that is
        // not a button is recorded as -1.
        clicks.push_back(button ? button->Kind() : -1);
        if (button && button->Kind() == dbCancel && refuseCancel) {
            // Without a modal result the modal run goes on; leaving before the base handler keeps
            // it from setting one.
            SetModalResult(mrNone);
            return;
        }
        TStdDlgForm::ButtonsClick(sender);
    }
    std::vector<int> clicks;
    bool refuseCancel = false;
};

// A dialog that checks its numeric edits when OK is clicked and stays open when one is wrong.
class TValidatingDlg : public TRecordingDlg {
public:
    explicit TValidatingDlg(TComponent* owner) : TRecordingDlg(owner) {}
    void ButtonsClick(TObject* sender) override {
        auto* button = dynamic_cast<TDlgButton*>(sender);
        // A refused OK returns before TRecordingDlg sees it, so only accepted clicks end up in the
        // record.
        if (button && button->Kind() == dbOK && !ValidateInputs()) {
            SetModalResult(mrNone);
            return;
        }
        TRecordingDlg::ButtonsClick(sender);
    }
};

// Points at a list in the running test and is null otherwise; boxes are then answered but not
// recorded.
std::vector<std::string>* gBoxes = nullptr;

// Answers at once in place of a real message box, which would wait for a user and hold up the
// scripted run.
int RecordBox(const std::string& text, TMsgKind kind, uint16_t) {
    if (gBoxes) gBoxes->push_back((kind == mkWarning ? "warning: " : "other: ") + text);
    return mrOK;
}

class DialogBasesTest : public AppSuiteTest {
protected:
    void TearDown() override {
        // The handler holds a pointer to this fixture and must be gone before the fixture is.
        app->OnIdle = nullptr;
        app->ProcessMessages();
    }
    // Runs one step each time the application goes idle, so the messages a step posts are handled
    // before the next step looks at the outcome. This is how a test acts while ShowModal has not
    // yet returned. A new script replaces the old one and starts at its first step.
    void Script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        app->OnIdle = [this](TObject*) {
            if (next_ >= steps_.size()) return;
            // Moved on before the step runs, so an idle call from inside the step goes to the next
            // one and does not repeat this one.
            const size_t step = next_++;
            steps_[step]();
            // An empty message wakes the loop, so it goes idle again even when the step itself
            // posted nothing. Otherwise the script could stop there.
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        };
    }

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

}  // namespace

TEST_F(DialogBasesTest, ButtonIndexesPlaceTheRowRightAlignedAtTheBottomInDigitOrder) {
    // The plain sizes are a button of 74 by 22, a gap of 6 and a margin of 8; the checks below
    // expect 148 by 44, 12 and 16.
    TLargeFontScope font(26);  // every size doubles
    TRecordingDlg dlg(nullptr);
    TDlgButtons& row = *dlg.DlgButtons();
    // Each digit names a button kind: 0 is OK, 1 Cancel and 2 Apply. The order of the digits is
    // the order from left to right, so this gives OK, Apply, Cancel.
    row.SetButtonIndexes("021");
    row.CreateButtons();
    TDlgButton* ok = row.Button(dbOK);
    TDlgButton* apply = row.Button(dbApply);
    TDlgButton* cancel = row.Button(dbCancel);
    ASSERT_TRUE(ok && apply && cancel);
    EXPECT_LT(ok->Left(), apply->Left());
    EXPECT_LT(apply->Left(), cancel->Left());
    const int32_t width = dlg.GetClientWidth(), height = dlg.GetClientHeight();
    // The last button of the row ends one margin short of the client area's right side; the others
    // are set to the left of it.
    EXPECT_EQ(cancel->Left() + cancel->Width(), width - 16);
    for (TDlgButton* b : {ok, apply, cancel}) {
        EXPECT_EQ(b->Top() + b->Height(), height - 16);
        EXPECT_EQ(b->Width(), 148);
        EXPECT_EQ(b->Height(), 44);
    }
    EXPECT_EQ(apply->Left() + apply->Width() + 12, cancel->Left());
    EXPECT_EQ(ok->GetCaption(), "OK");
    EXPECT_EQ(cancel->GetCaption(), "Cancel");
    EXPECT_EQ(apply->GetCaption(), "Apply");
    EXPECT_TRUE(ok->Default());
    EXPECT_TRUE(cancel->Cancel());
    // Apply ends the dialog with the same result as OK, so the result alone cannot tell the two
    // apart.
    EXPECT_EQ(apply->ModalResult(), mrOK);
}

TEST_F(DialogBasesTest, BadOrRepeatedDigitsMakeNoButton) {
    // A character that names no button is passed over and the rest is still read, so "0x1" gives
    // OK and Cancel. A repeated digit counts once, so "00" gives a single OK.
    struct {
        const char* digits;
        bool ok, cancel, apply;
    } cases[] = {{"0x1", true, true, false}, {"9", false, false, false}, {"00", true, false, false},
                 {"", false, false, false}, {"2-", false, false, true}};
    // One dialog serves all the cases, so a button left over from the case before would be found:
    // "9" must clear the row that "0x1" made.
    TRecordingDlg dlg(nullptr);
    for (const auto& c : cases) {
        dlg.DlgButtons()->SetButtonIndexes(c.digits);
        dlg.DlgButtons()->CreateButtons();
        EXPECT_EQ(dlg.DlgButtons()->Button(dbOK) != nullptr, c.ok) << c.digits;
        EXPECT_EQ(dlg.DlgButtons()->Button(dbCancel) != nullptr, c.cancel) << c.digits;
        EXPECT_EQ(dlg.DlgButtons()->Button(dbApply) != nullptr, c.apply) << c.digits;
    }
    // Two digits that make buttons stand right-aligned as a row of two.
    dlg.DlgButtons()->SetButtonIndexes("0x1");
    dlg.DlgButtons()->CreateButtons();
    // The skipped character leaves no hole: Cancel begins right after OK's width of 74 and the gap
    // of 6.
    EXPECT_EQ(dlg.DlgButtons()->Button(dbOK)->Left() + 74 + 6, dlg.DlgButtons()->Button(dbCancel)->Left());
}

TEST_F(DialogBasesTest, EscapeRunsTheCancelHandlingOnce) {
    TRecordingDlg dlg(nullptr);
    Script({[&] {
        TDlgButton* ok = dlg.DlgButtons()->Button(dbOK);
        // The focus is on OK, so Escape must find its way to the Cancel handling from another
        // button.
        dlg.SetFocusedControl(ok);
        PostMessageA(ok->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    }});
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    // Exactly one entry: closing the dialog after the click must not run the handling again.
    EXPECT_EQ(dlg.clicks, std::vector<int>{dbCancel});
}

TEST_F(DialogBasesTest, TheCloseBoxRunsTheCancelHandlingAndARefusalKeepsTheDialogOpen) {
    TRecordingDlg dlg(nullptr);
    dlg.refuseCancel = true;
    int stillOpen = 0;
    // The first two closes are refused and the third is let through, which makes three Cancel
    // clicks in the record. The look at the dialog comes one step later, after the posted close
    // has been handled.
    Script({[&] { PostMessageA(dlg.Handle(), WM_CLOSE, 0, 0); },
            [&] {
                stillOpen += dlg.Visible() ? 1 : 0;
                // The refused Cancel click is used up: the close box asks again.
                PostMessageA(dlg.Handle(), WM_CLOSE, 0, 0);
            },
            [&] {
                stillOpen += dlg.Visible() ? 1 : 0;
                dlg.refuseCancel = false;
                PostMessageA(dlg.Handle(), WM_CLOSE, 0, 0);
            }});
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    // Both looks must have found the dialog on the screen; had a refused close gone through, the
    // later steps would not have been reached.
    EXPECT_EQ(stillOpen, 2);
    EXPECT_EQ(dlg.clicks, (std::vector<int>{dbCancel, dbCancel, dbCancel}));
}

TEST_F(DialogBasesTest, ClickingCancelClosesWithoutASecondCancelHandling) {
    TRecordingDlg dlg(nullptr);
    // The click itself has run the Cancel handling, so the close that follows must not add a
    // second entry.
    Script({[&] { dlg.DlgButtons()->Button(dbCancel)->Click(); }});
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_EQ(dlg.clicks, std::vector<int>{dbCancel});
}

TEST_F(DialogBasesTest, ApplyClosesLikeOKAndAnOtherSenderAcceptsTheDialog) {
    TRecordingDlg dlg(nullptr);
    dlg.DlgButtons()->SetButtonIndexes("012");
    dlg.DlgButtons()->CreateButtons();
    Script({[&] { dlg.DlgButtons()->Button(dbApply)->Click(); }});
    EXPECT_EQ(dlg.ShowModal(), mrOK);
    // Tells Apply from OK after the run, as both give mrOK.
    EXPECT_EQ(dlg.DlgButtons()->LastClicked(), dbApply);
    // Cleared first, so that the mrOK checked below can only come from the call with the form as
    // sender.
    dlg.SetModalResult(mrNone);
    dlg.ButtonsClick(&dlg);
    EXPECT_EQ(dlg.ModalResult(), mrOK);
}

TEST_F(DialogBasesTest, HelpCountsItsTopicByTheActiveSheet) {
    TFormEx form(nullptr);
    form.SetBorderStyle(bsNone);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    TTabSheet* sheets[3];
    // The form owns the sheets; joining the page control in turn gives them the positions 0, 1 and
    // 2.
    for (auto*& sheet : sheets) {
        sheet = new TTabSheet(&form);
        sheet->SetPageControl(pages);
    }
    pages->SetActivePage(sheets[2]);
    // The form's number is the topic of the first sheet, and the active sheet's position is added:
    // 6000 + 2 for the third and 6000 + 0 for the first.
    form.SetHelpContext(6000);
    EXPECT_TRUE(form.BorderIcons() & biHelp);
    // The title-bar button opens the page at once.
    SendMessageA(form.GetHandle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_EQ(LastHelpTopic(), 6002);
    pages->SetActivePage(sheets[0]);
    SendMessageA(form.Handle(), WM_HELP, 0, 0);
    EXPECT_EQ(LastHelpTopic(), 6000);
}

TEST_F(DialogBasesTest, ExecuteDialogAnswersTrueOnlyForOK) {
    // A modal result other than OK closes at once; the class has no resources.
    static int result = mrNone;
    struct TQuick : TStdDlgForm {
        explicit TQuick(TComponent* owner) : TStdDlgForm(owner) {
            SetBorderStyle(bsNone);
            SetStayTopmost(true);
        }
    };
    static const TClassInfo quickClass("TQuickDlg", &TStdDlgForm::StaticClass(), ClassCreator<TQuick>());
    // Yes is tried as well as Cancel, to show that a result which merely sounds like agreement
    // does not count.
    for (int r : {mrOK, mrCancel, mrYes}) {
        result = r;
        Script({[] {
            // ExecuteDialog creates the form itself and hands out no pointer, so the step looks
            // for it among the application's forms.
            for (int i = 0; i < AppFormCount(); ++i) {
                if (auto* f = dynamic_cast<TQuick*>(AppForm(i))) f->SetModalResult(result);
            }
        }});
        EXPECT_EQ(ExecuteDialog(quickClass), r == mrOK) << r;
    }
}

TEST_F(DialogBasesTest, AFloatingWindowBeyondTheRightEdgeIsKeptOnTheCurrentScreen) {
    TFloatingNonModalForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 200, 100);
    // The remembered left side is 500 pixels past the screen's right side, so the form is brought
    // back until it just touches it. The top is within the screen and stays as remembered.
    form.SavedLeft = ScreenOrigin().x + ScreenWidth() + 500;
    form.SavedTop = ScreenOrigin().y + 40;
    form.ShowFloating(false);
    EXPECT_EQ(form.Left() + form.Width(), ScreenOrigin().x + ScreenWidth());
    EXPECT_EQ(form.Top(), ScreenOrigin().y + 40);
    EXPECT_EQ(form.ShowCount, 1);
    // Without a remembered place the form is centred on the current screen until the main window
    // places it.
    TFloatingNonModalForm fresh(nullptr);
    fresh.SetBorderStyle(bsNone);
    fresh.SetBounds(0, 0, 200, 100);
    fresh.ShowFloating(false);
    // Half of the free space goes on each side, counted from the current screen's own origin,
    // which need not be zero.
    EXPECT_EQ(fresh.Left(), ScreenOrigin().x + (ScreenWidth() - 200) / 2);
    EXPECT_EQ(fresh.Top(), ScreenOrigin().y + (ScreenHeight() - 100) / 2);
}

TEST_F(DialogBasesTest, ADialogReadFromItsResourceGetsItsSheetsTabsAndButtonRow) {
    // Taken before the form exists, so that whatever showing it adds can be seen as a rise.
    const uint64_t entropyBefore = GetEncryptionManager().EntropyCount();
    std::unique_ptr<TPagesDialog> dialog(NewQuietFormOf<TPagesDialog>());
    auto* pages = static_cast<TPageControl*>(dialog->FindOwnedByName("Pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->Page(2)->Name(), "Second");
    // The pages and the tabs are counted apart: three pages have only two tabs because page 1 has
    // none, with -1 as its tab index. So "Second" is page 2 but tab 1.
    EXPECT_EQ(pages->ActivePage(), pages->Page(2));
    EXPECT_TRUE(pages->Page(2)->Visible());
    EXPECT_FALSE(pages->Page(0)->Visible());
    ASSERT_EQ(pages->GetTabs()->Count(), 2);
    EXPECT_EQ(pages->GetTabs()->Get(1), "Second");
    EXPECT_EQ(pages->Page(1)->GetTabIndex(), -1);
    // The enumeration of its children gives the sheets in page order.
    std::vector<TComponent*> children;
    pages->EnumChildComponents(dialog.get(), [&](TComponent* c) { children.push_back(c); });
    // The page without a tab is listed as well; leaving it out would shift the order.
    EXPECT_EQ(children, (std::vector<TComponent*>{pages->Page(0), pages->Page(1), pages->Page(2)}));
    auto* slider = static_cast<TTrackBar*>(dialog->FindOwnedByName("Slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Orientation(), trVertical);
    EXPECT_EQ(slider->PageSize(), 4);
    // The row from the resource placed its buttons at the client size read.
    auto* row = static_cast<TDlgButtons*>(dialog->FindOwnedByName("Row"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->Button(dbApply), nullptr);
    EXPECT_LT(row->Button(dbOK)->Left(), row->Button(dbApply)->Left());
    // The margin is read from the row itself, so the check holds for the sizes this form was read
    // with.
    EXPECT_EQ(row->Button(dbCancel)->Left() + row->Button(dbCancel)->Width() + row->RightMargin,
              dialog->GetClientWidth());
    // Shown once: the window's handle went into the entropy pool; help counts the sheet's position.
    dialog->Show();
    app->ProcessMessages();
    EXPECT_GT(GetEncryptionManager().EntropyCount(), entropyBefore);
    SendMessageA(dialog->Handle(), WM_HELP, 0, 0);
    // The page position 2 is added and not the tab index 1, so a sheet without a tab still counts.
    EXPECT_EQ(LastHelpTopic(), 7002);
}

TEST_F(DialogBasesTest, APopUpCastsAShadowAndGoesAwayOnCancelMode) {
    // A plain pointer, because the pop-up is freed while the cancel message is dealt with; the
    // test must not delete it or touch it afterwards.
    TPopupStayOnTopForm* popup = new TPopupStayOnTopForm(nullptr);
    popup->SetBorderStyle(bsNone);
    popup->SetStayTopmost(true);
    popup->SetBounds(10, 10, 80, 40);
    popup->Show();
    app->ProcessMessages();
    // The shadow is a style of the window class, not of the single window, so it is read from the
    // class.
    EXPECT_TRUE(GetClassLongPtrA(popup->Handle(), GCL_STYLE) & CS_DROPSHADOW);
    bool freed = false;
    struct TWatch : TComponent {
        // Asks to be told when the pop-up is freed, so the test learns of it without looking at a
        // pointer that may be gone.
        TWatch(TComponent* watched, bool& flag) : TComponent(nullptr), flag_(flag) { NotifyOnFree(watched); }
        void ComponentNotify(TComponent* c, TComponentOperation op) override {
            if (op == opRemove) flag_ = true;
            TComponent::ComponentNotify(c, op);
        }
        bool& flag_;
    } watch(popup, freed);
    SendMessageA(popup->Handle(), WM_CANCELMODE, 0, 0);
    // The freeing may wait in the queue, so the messages are run before the flag is checked.
    app->ProcessMessages();
    EXPECT_TRUE(freed);
}

TEST_F(DialogBasesTest, ACommandFormOffersEveryMessageToTheCommandManagerFirst) {
    // Static because the function installed below captures nothing and can only reach variables of
    // this kind.
    static int offered = 0;
    static bool take = false;
    const TFormPlacementServices previous = Install<TFormPlacementServices>({nullptr, [](TForm&, TMessage& m) {
                                                                                 ++offered;
                                                                                 // Everything but the one test message is declined,
                                                                                 // so the form still handles its own messages as
                                                                                 // usual.
                                                                                 if (!take || m.msg != WM_USER + 7)
                                                                                     return false;
                                                                                 m.result = 42;
                                                                                 return true;
                                                                             }});
    TCommandForm form(nullptr);
    form.SetBorderStyle(bsNone);
    HWND window = form.GetHandle();
    // Switched on only after the window exists, so its creation runs with every message declined.
    take = true;
    EXPECT_EQ(SendMessageA(window, WM_USER + 7, 0, 0), 42);
    EXPECT_GT(offered, 0);
    // Puts the shared services back; the checks above do not leave the test when they fail, so
    // this line is reached.
    Install<TFormPlacementServices>(previous);
}

TEST_F(DialogBasesTest, AWrongNumberRefusesOKWithItsMessageKeepsTheValueAndTheFocus) {
    std::vector<std::string> boxes;
    gBoxes = &boxes;
    // Sends the questions to the recorder until the end of the test, when the scope is left.
    TSeamScope<TAskUserServices> asking{TAskUserServices{&RecordBox}};
    TValidatingDlg dlg(nullptr);
    auto* skipped = new TValEdit(&dlg);  // empty: never checked
    auto* width = new TValEdit(&dlg);
    auto* other = new TValEdit(&dlg);
    for (TValEdit* edit : {skipped, width, other}) {
        edit->SetParent(&dlg);
        edit->SetSepDigits(0);
    }
    width->SetBounds(10, 30, width->Width(), width->Height());
    other->SetBounds(10, 60, other->Width(), other->Height());
    skipped->SetEmpty(true);
    width->SetEmpty(false);
    width->SetValue(40);
    other->SetEmpty(false);
    other->SetValue(7);
    std::vector<bool> stillOpen;
    std::vector<bool> focused;
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    auto pressOK = [&] {
        // The focus is put on another edit before OK is clicked, so finding it in the wrong one
        // shows that the refusal moved it there.
        other->SetFocus();
        dlg.DlgButtons()->Button(dbOK)->Click();
    };
    // Run as a step of its own, after the refused click is over. It compares both the system's
    // focus and the form's active control, which could otherwise disagree.
    auto look = [&] {
        stillOpen.push_back(dlg.Visible());
        focused.push_back(GetFocus() == width->Handle() && dlg.ActiveControl() == width);
        values.push_back(width->Value());
        texts.push_back(width->GetCaption());
    };
    // Three tries at OK: "abc" is no number, "150" is one but outside 0 to 100, and "60" is
    // accepted and ends the run.
    Script({[&] { width->SetText("abc"); },
            pressOK,
            look,
            [&] { width->SetText("150"); },
            pressOK,
            look,
            [&] { width->SetText("60"); },
            pressOK,
            // Ends the run should the dialog still refuse.
            [&] {
                if (dlg.Visible()) dlg.SetModalResult(mrCancel);
            }});
    EXPECT_EQ(dlg.ShowModal(), mrOK);
    // The list is local to this test, so the pointer must not outlast it.
    gBoxes = nullptr;
    EXPECT_EQ(boxes, (std::vector<std::string>{"warning: The specified number is invalid.",
                                                "warning: The number must be between 0 and 100."}));
    EXPECT_EQ(stillOpen, (std::vector<bool>{true, true}));
    EXPECT_EQ(focused, (std::vector<bool>{true, true}));
    // After both refusals the edit still holds its earlier value of 40, while its text stays as
    // typed; only the accepted "60" replaces the value.
    EXPECT_EQ(values, (std::vector<int32_t>{40, 40}));
    EXPECT_EQ(texts, (std::vector<std::string>{"abc", "150"}));  // nothing corrected behind the user's back
    EXPECT_EQ(width->Value(), 60);
    // OK was clicked three times, but the two refused clicks never reached the handler that
    // records.
    EXPECT_EQ(dlg.clicks, (std::vector<int>{dbOK}));
}
