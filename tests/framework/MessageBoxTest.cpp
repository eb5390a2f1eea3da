// The program's message box, shown modally through the message loop and answered by keys, clicks and the
// close box sent as messages: default and cancel buttons by button set, the answer of a box closed
// without a Cancel button, optional messages remembered or asked again, queued boxes, the kind's sound,
// the beep table, and the stored form of the remembered answers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/SystemBeep.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/StaticText.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/msgbox/MessageDlgForm.h"
#include "framework/own/RichViewer.h"

namespace {

TMessageDlgForm* gBox = nullptr;
int gBoxesMade = 0;
std::vector<int> gSounds;

// Boxes show without a frame and without activation: under Wine without a window manager, hiding a
// framed or activated window waits two seconds.
void QuietBox(TForm& form) {
    gBox = static_cast<TMessageDlgForm*>(&form);
    ++gBoxesMade;
    form.SetBorderStyle(bsNone);
    form.SetStayTopmost(true);
}

void RecordSound(int event) {
    gSounds.push_back(event);
}

class MessageBoxTest : public AppSuiteTest {
protected:
    void SetUp() override {
        InstallMessageBox();
        gBox = nullptr;
        gBoxesMade = 0;
        gSounds.clear();
        for (uint8_t& b : FrameworkSettings().optMsgs) b = 0;
    }
    void TearDown() override {
        RemoveMessageBox();
        app->OnIdle = nullptr;
        app->ProcessMessages();
    }
    // Runs one step each time the box's modal loop is idle; each step posts so that the loop wakes.
    void Script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        app->OnIdle = [this](TObject*) {
            if (next_ >= steps_.size() || !gBox || !gBox->Showing()) return;
            const size_t step = next_++;
            steps_[step]();
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        };
    }
    // A key as the message loop delivers it to the box's focused button.
    static void Key(WPARAM key) {
        HWND focus = GetFocus();
        TWinControl* active = gBox->ActiveControl();
        PostMessageA(active && active->HandleAllocated() ? active->Handle() : focus, WM_KEYDOWN, key, 0);
    }
    static void CloseBox() { PostMessageA(gBox->Handle(), WM_CLOSE, 0, 0); }
    static void Click(int index) {
        HWND button = gBox->Button(index)->Handle();
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    int DefaultIndex() const {
        for (int i = 0; i < kMsgButtonCount; ++i) {
            if (gBox->Button(i) && gBox->Button(i)->Default()) return i;
        }
        return -1;
    }
    int CancelIndex() const {
        for (int i = 0; i < kMsgButtonCount; ++i) {
            if (gBox->Button(i) && gBox->Button(i)->Cancel()) return i;
        }
        return -1;
    }
    TSeamScope<TSoundServices> sounds{{&RecordSound}};
    TSeamScope<TMessageBoxTestHooks> quiet{{&QuietBox}};

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

}  // namespace

TEST_F(MessageBoxTest, YesNoDefaultsToYesAndEscapeOrTheCloseBoxAnswerNo) {
    int defaultIndex = -1, cancelIndex = -1;
    Script({[&] {
        defaultIndex = DefaultIndex();
        cancelIndex = CancelIndex();
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(MsgBox("Save changes?", mkConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(defaultIndex, 0);
    EXPECT_EQ(cancelIndex, 1);
    EXPECT_EQ(gSounds, std::vector<int>{1003});
    Script({[] { CloseBox(); }});
    EXPECT_EQ(MsgBox("Save changes?", mkConfirmation, mbYes | mbNo), mrNo);
    Script({[] { Key(VK_RETURN); }});
    EXPECT_EQ(MsgBox("Save changes?", mkConfirmation, mbYes | mbNo), mrYes);
    Script({[] { Click(1); }});
    EXPECT_EQ(MsgBox("Save changes?", mkConfirmation, mbYes | mbNo), mrNo);
}

// A question whose No destroys something: Escape and the close box answer what the caller set, for one box.
TEST_F(MessageBoxTest, ACallerCanGiveEscapeAnAnswerOfItsOwn) {
    struct TCase {
        const char* what;
        std::function<void()> act;
        int answer;
    } cases[] = {
        {"Escape", [] { Key(VK_ESCAPE); }, mrCancel},
        {"close box", [] { CloseBox(); }, mrCancel},
        {"No clicked", [] { Click(1); }, mrNo},
        {"Yes by Return", [] { Key(VK_RETURN); }, mrYes},
    };
    for (const TCase& c : cases) {
        MessageDlgInfo().EscapeResult = mrCancel;
        Script({c.act});
        EXPECT_EQ(MsgBox("Restore documents?", mkConfirmation, mbYes | mbNo), c.answer) << c.what;
        EXPECT_EQ(MessageDlgInfo().EscapeResult, 0) << "one box only";
    }
    Script({[] { Key(VK_ESCAPE); }});
    EXPECT_EQ(MsgBox("Restore documents?", mkConfirmation, mbYes | mbNo), mrNo);
}

TEST_F(MessageBoxTest, ACallerChoosesTheDefaultAndTheLastButtonForOneBox) {
    MessageDlgInfo().DefaultButton = 1;
    MessageDlgInfo().LastButton = 0;
    int defaultIndex = -1, yesLeft = 0, noLeft = 0, cancelLeft = 0;
    Script({[&] {
        defaultIndex = DefaultIndex();
        yesLeft = gBox->Button(0)->Left();
        noLeft = gBox->Button(1)->Left();
        cancelLeft = gBox->Button(3)->Left();
        Key(VK_RETURN);
    }});
    EXPECT_EQ(MsgBox("Import the styles?", mkConfirmation, mbYes | mbNo | mbCancel), mrNo);
    EXPECT_EQ(defaultIndex, 1);
    EXPECT_LT(noLeft, cancelLeft);
    EXPECT_LT(cancelLeft, yesLeft);  // Yes placed last
    EXPECT_EQ(MessageDlgInfo().DefaultButton, kMsgUnset);
    EXPECT_EQ(MessageDlgInfo().LastButton, kMsgUnset);
    // The next box chooses again: Yes.
    Script({[] { Key(VK_RETURN); }});
    EXPECT_EQ(MsgBox("Import the styles?", mkConfirmation, mbYes | mbNo | mbCancel), mrYes);
}

TEST_F(MessageBoxTest, CancelRetryDefaultsToRetryAndEscapeCancels) {
    int defaultIndex = -1;
    Script({[&] {
        defaultIndex = DefaultIndex();
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(MsgBox("The disk is busy.", mkError, mbCancel | mbRetry), mrCancel);
    EXPECT_EQ(defaultIndex, 5);
    EXPECT_EQ(gSounds, std::vector<int>{1001});
}

TEST_F(MessageBoxTest, ABoxClosedWithoutCancelAnswersAButtonItShows) {
    struct TCase {
        uint16_t buttons;
        int closed;
    };
    const TCase cases[] = {{mbYes | mbNo | mbCancel, mrCancel}, {mbOK, mrOK},      {mbNo | mbIgnore, mrNo},
                           {mbAbort | mbRetry, mrAbort},         {0, mrOK},         {mbAbort | mbRetry | mbIgnore, mrAbort}};
    for (const TCase& c : cases) {
        Script({[] { CloseBox(); }});
        EXPECT_EQ(MsgBox("Closed.", mkWarning, c.buttons), c.closed) << c.buttons;
    }
    // An empty set shows OK, which is both the default and the Escape button.
    int defaultIndex = -1, cancelIndex = -1, count = 0;
    Script({[&] {
        defaultIndex = DefaultIndex();
        cancelIndex = CancelIndex();
        for (int i = 0; i < kMsgButtonCount; ++i) count += gBox->Button(i) != nullptr;
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(MsgBox("Nothing to choose.", mkInformation, 0), mrOK);
    EXPECT_EQ(defaultIndex, 2);
    EXPECT_EQ(cancelIndex, 2);
    EXPECT_EQ(count, 1);
}

TEST_F(MessageBoxTest, AStoredAnswerReturnsAtOnceWithoutWindowOrSound) {
    FrameworkSettings().optMsgs[6] = 0x80 | 1;  // "Save changes?" answered No for good
    EXPECT_EQ(MsgBoxOptional("Document \"a\" has been modified. Save changes?", mkConfirmation, 6), mrNo);
    EXPECT_EQ(gBoxesMade, 0);
    EXPECT_TRUE(gSounds.empty());
    EXPECT_EQ(MessageDlgInfo().OptionalMsgId, kMsgUnset);
    // A stored button the message does not have (Abort for Yes, No, Cancel) is no answer: the box shows.
    FrameworkSettings().optMsgs[6] = 0x80 | 4;
    Script({[] { Key(VK_ESCAPE); }});
    EXPECT_EQ(MsgBoxOptional("Save changes?", mkConfirmation, 6), mrCancel);
    EXPECT_EQ(gBoxesMade, 1);
    // Bit 7 clear: asked, whatever the low bits say.
    FrameworkSettings().optMsgs[6] = 1;
    Script({[] { Key(VK_RETURN); }});
    EXPECT_EQ(MsgBoxOptional("Save changes?", mkConfirmation, 6), mrYes);
    EXPECT_EQ(gBoxesMade, 2);
}

TEST_F(MessageBoxTest, DoNotAskAgainThenEscapeRecordsNothingThenNoRecordsNo) {
    std::string caption;
    bool notesHidden = false, notesShown = false;
    int heightBefore = 0, heightAfter = 0;
    Script({[&] {
                caption = gBox->DontAskBox()->GetCaption();
                notesHidden = !gBox->NotesViewer()->Visible();
                heightBefore = gBox->GetClientHeight();
                gBox->DontAskBox()->SetChecked(true);
                notesShown = gBox->NotesViewer()->Visible();
                heightAfter = gBox->GetClientHeight();
            },
            [] { Key(VK_ESCAPE); }});
    EXPECT_EQ(MsgBoxOptional("Restore documents?", mkConfirmation, 4), mrNo);
    EXPECT_EQ(caption, "Do not a&sk again");
    EXPECT_TRUE(notesHidden);
    EXPECT_TRUE(notesShown);
    EXPECT_GT(heightAfter, heightBefore);
    EXPECT_EQ(FrameworkSettings().optMsgs[4], 0);  // Escape is no recorded answer

    std::string notes;
    Script({[] { gBox->DontAskBox()->SetChecked(true); },
            [&] {
                notes = gBox->NotesViewer()->Text();
                Click(1);
            }});
    EXPECT_EQ(MsgBoxOptional("Restore documents?", mkConfirmation, 4), mrNo);
    EXPECT_EQ(FrameworkSettings().optMsgs[4], 0x80 | 1);
    EXPECT_NE(notes.find("(^bYes^d or ^bNo^d)"), std::string::npos);
    const int made = gBoxesMade;
    EXPECT_EQ(MsgBoxOptional("Restore documents?", mkConfirmation, 4), mrNo);
    EXPECT_EQ(gBoxesMade, made);
}

TEST_F(MessageBoxTest, AnOkAloneOptionalMessageRecordsOkAndTellsHowToUndoIt) {
    std::string caption;
    bool hasViewer = true;
    std::string hint;
    Script({[&] {
                caption = gBox->DontAskBox()->GetCaption();
                hasViewer = gBox->NotesViewer() != nullptr;
                gBox->DontAskBox()->SetChecked(true);
            },
            [] { Click(2); },
            [&] {  // the hint, a plain information box of its own
                hint = gBox->MessageLabel()->GetCaption();
                EXPECT_EQ(gBox->DontAskBox(), nullptr);
                Key(VK_RETURN);
            }});
    EXPECT_EQ(MsgBoxOptional("The hyphenation module is not installed.", mkInformation, 26), mrOK);
    EXPECT_EQ(caption, "Do not &show this message again");
    EXPECT_FALSE(hasViewer);
    EXPECT_EQ(FrameworkSettings().optMsgs[26], 0x80 | 2);
    EXPECT_EQ(hint.rfind("You have just disabled an optional message.", 0), 0u);
    EXPECT_EQ(gSounds, (std::vector<int>{1002, 1002}));
}

// The box's text as another program reads it: the visible static windows among the box's children (a screen
// reader, automation waiting for a box), in UTF-16.
std::wstring TextReadFromOutside(HWND box) {
    struct TRead {
        std::wstring text;
        int statics = 0;
    } read;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            auto* r = reinterpret_cast<TRead*>(data);
            RECT bounds{};
            GetWindowRect(child, &bounds);
            if (!IsWindowVisible(child) || !(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) ||
                bounds.right <= bounds.left || bounds.bottom <= bounds.top)
                return TRUE;
            wchar_t text[512] = {};
            GetWindowTextW(child, text, 512);
            r->text = text;
            ++r->statics;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&read));
    return read.statics == 1 ? read.text : L"<" + std::to_wstring(read.statics) + L" static windows>";
}

// A text the ANSI code page cannot hold shows exactly, its ampersands doubled as in any box; a text the code page
// holds goes as it is. Both as other programs read them from the box's window.
TEST_F(MessageBoxTest, AWideTextShowsExactly) {
    // "Шрифт & цвет?"
    const std::wstring text = L"\x0428\x0440\x0438\x0444\x0442 & \x0446\x0432\x0435\x0442?";
    std::string narrow;
    if (WideToCodePageExact(text, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    std::wstring shown, plainShown;
    Script({[&] {
        shown = TextReadFromOutside(gBox->Handle());
        Key(VK_RETURN);
    }});
    EXPECT_EQ(MsgBoxW(text, mkConfirmation, mbYes | mbNo), mrYes);
    EXPECT_EQ(shown, L"\x0428\x0440\x0438\x0444\x0442 && \x0446\x0432\x0435\x0442?");
    EXPECT_EQ(ExactMsgText(), nullptr);
    // A narrow text the code page holds goes as it is.
    Script({[&] {
        plainShown = TextReadFromOutside(gBox->Handle());
        Key(VK_RETURN);
    }});
    EXPECT_EQ(MsgBoxW(L"Plain text", mkInformation, mbOK), mrOK);
    EXPECT_EQ(plainShown, L"Plain text");
}

// Whatever labels do, each kind of box keeps its text in a static window of its own, on the screen where the box
// shows it: automation reading a box that ends a print run, a screen reader reading a question.
TEST_F(MessageBoxTest, AnotherProgramReadsTheTextFromTheBoxsStaticWindow) {
    const struct {
        const char* text;
        TMsgKind kind;
        uint16_t buttons;
        const wchar_t* read;
    } cases[] = {
        {"Cannot initialize the printer.", mkError, mbOK, L"Cannot initialize the printer."},
        {"Fish & chips?", mkConfirmation, mbYes | mbNo | mbCancel, L"Fish && chips?"},
        {"Two lines.\rThe second one.", mkPlain, mbOK, L"Two lines.\rThe second one."},
    };
    for (const auto& c : cases) {
        std::wstring read;
        RECT text{}, box{};
        Script({[&] {
            read = TextReadFromOutside(gBox->Handle());
            GetWindowRect(gBox->MessageLabel()->Handle(), &text);
            GetWindowRect(gBox->Handle(), &box);
            CloseBox();
        }});
        MsgBox(c.text, c.kind, c.buttons);
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_TRUE(text.left >= box.left && text.right <= box.right && text.top >= box.top &&
                    text.bottom <= box.bottom)
            << c.text;
    }
}

TEST_F(MessageBoxTest, TheTextShowsItsAmpersandsAndPlainBoxesAreSilentWithoutIcon) {
    std::string label;
    bool icon = true;
    MessageDlgInfo().Caption = "Statistics";
    std::string title;
    Script({[&] {
        label = gBox->MessageLabel()->GetCaption();
        icon = gBox->IconImage() != nullptr;
        title = gBox->GetCaption();
        Key(VK_RETURN);
    }});
    EXPECT_EQ(MsgBox("Fish & chips", mkPlain, mbOK), mrOK);
    EXPECT_EQ(label, "Fish && chips");
    EXPECT_FALSE(icon);
    EXPECT_EQ(title, "Statistics");
    EXPECT_TRUE(MessageDlgInfo().Caption.empty());
    EXPECT_TRUE(gSounds.empty());
    // Wide buttons for one box.
    int width = 0;
    WideMsgButtons = 1;
    Script({[&] {
        width = gBox->Button(0)->Width();
        Key(VK_RETURN);
    }});
    MsgBox("Wide?", mkConfirmation, mbYes | mbNo);
    WideMsgButtons = 0;
    EXPECT_EQ(width, 166);
}

TEST_F(MessageBoxTest, QueuedBoxesShowFromTheIdleStepAndSuppressionDropsThem) {
    MsgBoxQueued("Queued once.", mkWarning, mbOK);
    EXPECT_EQ(QueuedMsgBoxCount(), 1);
    std::string shown;
    Script({[&] {
        shown = gBox->MessageLabel()->GetCaption();
        Key(VK_RETURN);
    }});
    // One turn of the loop with an empty queue: the idle step shows the box. A timer makes sure the
    // loop's sleep afterwards ends.
    app->ProcessMessages();
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, nullptr);
    app->HandleMessage();
    KillTimer(nullptr, timer);
    app->ProcessMessages();
    EXPECT_EQ(shown, "Queued once.");
    EXPECT_EQ(QueuedMsgBoxCount(), 0);
    SuppressMsgBoxes = true;
    EXPECT_EQ(MsgBox("Not shown.", mkError, mbYes | mbNo), mrCancel);
    MsgBoxQueued("Dropped.", mkWarning, mbOK);
    EXPECT_EQ(QueuedMsgBoxCount(), 0);
    SuppressMsgBoxes = false;
    EXPECT_EQ(gBoxesMade, 1);
}

TEST(OptionalMessages, TheTableHasEveryIdWithItsButtons) {
    int empty = 0;
    for (int id = 0; id < kOptionalMessageCount; ++id) {
        const TOptionalMessage& m = OptionalMessage(id);
        if (!m.text) {
            ++empty;
            EXPECT_EQ(m.buttons, 0) << id;
            continue;
        }
        // OK alone, or two to five buttons besides Cancel.
        const int others = __builtin_popcount(m.buttons & ~mbCancel);
        EXPECT_TRUE(m.buttons == mbOK || (others >= 2 && others <= 5)) << id;
    }
    EXPECT_EQ(empty, 6);
    EXPECT_EQ(OptionalMessage(6).buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(OptionalMessage(8).buttons, mbNo | mbIgnore);
    EXPECT_STREQ(OptionalMessage(6).text, "Document \"%s\" has been modified. Save changes?");
    EXPECT_NE(std::string(OptionalMessage(38).text).find("do not forget"), std::string::npos);
    EXPECT_NE(std::string(OptionalMessage(42).text).find("want to close this dialog"), std::string::npos);
    EXPECT_EQ(OptionalMessage(54).text, nullptr);
}

TEST(OptionalMessages, AnswersAreStoredAsTwoHexDigitsPerId) {
    TFrameworkSettings s;
    s.optMsgs[0] = 0x81;
    s.optMsgs[53] = 0x82;
    const std::string text = OptMsgsToText(s);
    EXPECT_EQ(text.size(), 108u);
    EXPECT_EQ(text.substr(0, 4), "8100");
    TFrameworkSettings back;
    OptMsgsFromText(back, text);
    EXPECT_EQ(back.optMsgs[0], 0x81);
    EXPECT_EQ(back.optMsgs[53], 0x82);
    OptMsgsFromText(back, "81zz");  // short and damaged: padded, the damaged pair asks again
    EXPECT_EQ(back.optMsgs[0], 0x81);
    EXPECT_EQ(back.optMsgs[1], 0);
    EXPECT_EQ(back.optMsgs[53], 0);
}

namespace {

std::vector<std::string> gSchemeSounds;
std::vector<uint32_t> gBeeps;
bool HasSchemeSound(const char* name) {
    for (const std::string& s : gSchemeSounds) {
        if (s == name) return true;
    }
    return false;
}
void RecordBeep(uint32_t type) {
    gBeeps.push_back(type);
}

}  // namespace

TEST(SystemBeep, AQuestionWithoutItsSoundTriesTheExclamation) {
    TSeamScope<TSystemBeepTestHooks> scope({&HasSchemeSound, &RecordBeep});
    struct TCase {
        std::vector<std::string> scheme;
        uint32_t type;
        std::vector<uint32_t> beeps;
    };
    const TCase cases[] = {{{"Question"}, kBeepQuestion, {kBeepQuestion}},
                           {{"Exclamation"}, kBeepQuestion, {kBeepExclamation}},
                           {{}, kBeepQuestion, {}},
                           {{"Exclamation"}, kBeepHand, {}},
                           {{"Hand"}, kBeepHand, {kBeepHand}},
                           {{}, 0xFFFFFFFF, {0xFFFFFFFF}}};
    for (const TCase& c : cases) {
        gSchemeSounds = c.scheme;
        gBeeps.clear();
        PlaySystemBeep(c.type);
        EXPECT_EQ(gBeeps, c.beeps) << c.type;
    }
}

namespace {

// The rightmost dark pixel of the rectangle's rows on the screen, -1 when none.
int RightmostInk(const RECT& r) {
    HDC screen = GetDC(nullptr);
    int right = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) right = std::max(right, x);
        }
    ReleaseDC(nullptr, screen);
    return right;
}

// The first-run question on its wide buttons: its longest line breaks where the label was measured, and its last
// letter stands whole inside the label instead of touching (and losing its right edge at) the label's border.
TEST_F(MessageBoxTest, TheLongestLineOfAWideQuestionShowsItsLastLetterWhole) {
    int ink = -1;
    RECT label{}, client{};
    Script({[&] {
        RedrawWindow(gBox->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        GetWindowRect(gBox->MessageLabel()->Handle(), &label);
        GetWindowRect(gBox->Handle(), &client);
        ink = RightmostInk(label);
        Key(VK_RETURN);
    }});
    WideMsgButtons = 1;
    MsgBox("Thanks for installing Velmoran Word Processor.\r\rYou might want to set up Velmoran right away to suit "
           "your own tastes. This will take only a couple of minutes.\r",
           mkConfirmation, mbYes | mbNo);
    WideMsgButtons = 0;
    ASSERT_GT(ink, label.left) << "the text showed";
    EXPECT_LE(ink, label.right - 2) << "the longest line reaches the label's edge";
    EXPECT_LE(label.right, client.right);
}

}  // namespace
