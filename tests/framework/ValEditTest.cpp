// Numeric edits: values as fixed-point texts with a unit, texts read back (a comma where the locale
// writes a point, extra digits cut), list-style numbers, the two messages for bad input with the value
// kept and the focus left in the edit, no 32-bit wrap; the up-down edit's stepping through real keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"

namespace {

// The box function is a plain function without captures, so it reaches the running test's list
// through this pointer. It is null between tests, and messages are then dropped.
std::vector<std::string>* gShown = nullptr;

// Stands in for the message box: records the text with its kind in front, so that a test checks
// both in one comparison, and answers as if OK had been pressed.
int RecordValidationBox(const std::string& text, TMsgKind kind, uint16_t) {
    if (gShown) gShown->push_back((kind == mkWarning ? "warning: " : "other: ") + text);
    return mrOK;
}

// The locale's separator in a text written with points.
std::string Sep(std::string s) {
    // Works on its own copy of the text. Where the locale writes a comma, "2.5 cm" becomes "2,5
    // cm"; where it writes a point, nothing changes.
    for (char& c : s) {
        if (c == '.') c = FormatSettings().decimalSeparator;
    }
    return s;
}

// Holds a form for the tests that need windows and focus. Tests of formatting and reading alone
// create an edit without owner or parent instead.
class ValEditTest : public AppSuiteTest {
protected:
    void SetUp() override {
        gShown = &shown;
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
    }
    void TearDown() override {
        gShown = nullptr;
        form.reset();
        app->ProcessMessages();
    }
    template <class T>
    T* Add(int top) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        // Sets the position only; the width and height are the control's own defaults.
        c->SetBounds(10, top, c->Width(), c->Height());
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    void Key(TWinControl* control, WPARAM key) {
        // Posted, not sent, so the key takes the way through the application's message loop that a
        // real one takes.
        PostMessageA(control->Handle(), WM_KEYDOWN, key, 1);
        app->ProcessMessages();
    }
    // Puts the recording box in place of the real one while the fixture lives; a real box would
    // stop the test and wait for a click.
    TSeamScope<TAskUserServices> boxes{TAskUserServices{&RecordValidationBox}};
    std::vector<std::string> shown;
    std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(ValEditTest, ValuesAreWrittenAsFixedPointTexts) {
    TValEdit edit(nullptr);
    struct Case {
        int32_t digits;
        int32_t value;
        const char* tail;
        const char* text;  // with "." for the separator
    };
    // A value counts units of the last digit: 150 with two digits is 1.50, written "1.5" because
    // trailing zeros are dropped. -5 keeps its sign although the part before the separator is 0,
    // and INT32_MIN has a magnitude that does not fit in 32 signed bits.
    const Case cases[] = {
        {2, 150, "", "1.5"},
        {2, 100, "", "1"},
        {2, 5, "", "0.05"},
        {2, -5, "", "-0.05"},
        {2, 0, "", "0"},
        {0, 101, "", "101"},
        {2, 250, " cm", "2.5 cm"},
        {1, -10, "", "-1"},
        {9, 1, "", "0.000000001"},
        {2, INT32_MIN, "", "-21474836.48"},
        {0, INT32_MAX, "%", "2147483647%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetSepDigits(c.digits);
        edit.SetTailString(c.tail);
        EXPECT_EQ(edit.FormatValue(c.value), Sep(c.text));
    }
    // Digits after the separator stay between 0 and 9.
    edit.SetSepDigits(12);
    // Nine is the largest count whose power of ten still fits in an int32_t.
    EXPECT_EQ(edit.SepDigits(), 9);
    edit.SetSepDigits(-3);
    EXPECT_EQ(edit.SepDigits(), 0);
}

TEST_F(ValEditTest, TextsAreReadWithCommaOrPointAndExtraDigitsCut) {
    TValEdit edit(nullptr);
    edit.SetTailString(" cm");
    struct Case {
        const char* text;
        TNumberRead read;
        int32_t value;
    };
    // These cases rely on the edit's default of two digits: "3" reads as 300, and "1.567" is cut
    // to 156, not rounded to 157. The unit may be missing, but other trailing characters make the
    // text invalid. 21474836.48 would be 2147483648, one above INT32_MAX, while the same number
    // with a minus is exactly INT32_MIN.
    const Case cases[] = {
        {"2,5 cm", TNumberRead::ok, 250},
        {"2.5cm", TNumberRead::ok, 250},
        {"1.567", TNumberRead::ok, 156},
        {"3", TNumberRead::ok, 300},
        {".5", TNumberRead::ok, 50},
        {"-.5", TNumberRead::ok, -50},
        {"+4", TNumberRead::ok, 400},
        {"abc", TNumberRead::none, 0},
        {"", TNumberRead::none, 0},
        {" cm", TNumberRead::none, 0},
        {"1.5x", TNumberRead::none, 0},
        {"1x", TNumberRead::none, 0},
        {"21474836.47", TNumberRead::ok, INT32_MAX},
        {"21474836.48", TNumberRead::tooLarge, 0},
        {"-21474836.48", TNumberRead::ok, INT32_MIN},
        {"99999999999999999999", TNumberRead::tooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case expects, so a read that reports ok without storing a number is
        // noticed.
        int32_t v = -777;
        EXPECT_EQ(edit.ReadNumber(c.text, v), c.read);
        if (c.read == TNumberRead::ok) EXPECT_EQ(v, c.value);
    }
    // A parse hook reads what it recognises.
    edit.OnParse = [](TObject*, const std::string& text, int32_t& v) {
        if (text != "auto") return false;
        v = -1;
        return true;
    };
    int32_t v = 0;
    EXPECT_EQ(edit.ReadNumber("auto", v), TNumberRead::ok);
    // The hook's number is taken as it is, not scaled by the two digits to -100.
    EXPECT_EQ(v, -1);
}

TEST_F(ValEditTest, ListStyleNumbersAreWrittenAndRead) {
    TValEdit edit(nullptr);
    edit.SetSepDigits(0);  // as "start at" boxes have it: the leading-zero style reads as a decimal
    struct Case {
        uint8_t style;
        int32_t value;
        const char* text;
    };
    // Style 9 goes through four marks and then repeats them: 4 is the fourth mark once, 5 the
    // first one twice, 8 the fourth one twice. Style 3 does the same with letters, so 27 is "AA".
    const Case cases[] = {
        {9, 1, "*"},  {9, 2, "\x86"}, {9, 4, "\xA7"}, {9, 5, "**"}, {9, 8, "\xA7\xA7"},
        {1, 4, "IV"}, {2, 9, "ix"},   {3, 27, "AA"},  {4, 26, "z"}, {22, 7, "07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetNumberStyle(c.style);
        EXPECT_EQ(edit.FormatValue(c.value), c.text);
        int32_t v = 0;
        ASSERT_EQ(edit.ReadNumber(c.text, v), TNumberRead::ok);
        EXPECT_EQ(v, c.value);
    }
    edit.SetNumberStyle(3);
    int32_t v = 0;
    // Letters are repeated, not counted like digits, so two different letters are no number in
    // this style.
    EXPECT_EQ(edit.ReadNumber("AB", v), TNumberRead::none);
    edit.SetNumberStyle(1);
    // One wrong letter spoils the whole text; the valid "II" in front is not read as 2.
    EXPECT_EQ(edit.ReadNumber("IIQ", v), TNumberRead::none);
}

TEST_F(ValEditTest, BadInputGetsItsMessageKeepsTheValueAndTheFocus) {
    // Takes the focus before each case, so that finding it in the edit afterwards means something.
    auto* other = Add<TEdit>(10);
    auto* edit = Add<TValEdit>(40);
    edit->SetSepDigits(0);
    Show();
    edit->SetEmpty(false);
    edit->SetValue(50);
    int changes = 0;
    edit->OnValChange = [&](TObject*) { ++changes; };
    struct Case {
        const char* text;
        bool rangeCheck;
        const char* message;  // nil: valid
        int32_t value;        // afterwards
    };
    // The same huge number gets a different message depending on the range check: with it, the
    // number is out of range; without it, there is no range to name, but it still does not fit in
    // 32 bits. 250 passes once the check is off.
    const Case cases[] = {
        {"101", true, "warning: The number must be between 0 and 100.", 50},
        {"-1", true, "warning: The number must be between 0 and 100.", 50},
        {"no digits", true, "warning: The specified number is invalid.", 50},
        {"99999999999", true, "warning: The number must be between 0 and 100.", 50},
        {"99999999999", false, "warning: The specified number is invalid.", 50},
        {"42", true, nullptr, 42},
        {"250", false, nullptr, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->SetValue(50);
        edit->SetRangeCheck(c.rangeCheck);
        other->SetFocus();
        // The reset to 50 and the focus change are finished before the counters are cleared, so
        // what is counted below comes from the new text.
        app->ProcessMessages();
        shown.clear();
        changes = 0;
        edit->SetText(c.text);
        // Even a refused text raises the event, although the value stays at 50.
        EXPECT_GE(changes, 1);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(edit->IsValid(), c.message == nullptr);
        EXPECT_EQ(edit->CheckValue(), c.message == nullptr);
        if (c.message) {
            // One message in all for setting the text, asking IsValid and calling CheckValue, so
            // the user is not told twice.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.message);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(edit->GetCaption(), c.text);  // never corrected silently
        app->ProcessMessages();
        EXPECT_TRUE(edit->Focused());
        edit->SetRangeCheck(true);
    }
}

TEST_F(ValEditTest, AValueIsSetOnlyWithinItsRange) {
    auto* edit = Add<TValEdit>(10);
    Show();
    edit->SetEmpty(true);
    EXPECT_EQ(edit->GetCaption(), "");
    int changes = 0;
    edit->OnValChange = [&](TObject*) { ++changes; };
    // 150 lies above the default maximum of 100, so the call is ignored as a whole: the edit stays
    // empty and no event comes. It is not clamped to 100.
    edit->SetValue(150);
    EXPECT_TRUE(edit->Empty());
    EXPECT_EQ(changes, 0);
    edit->SetValue(75);
    EXPECT_FALSE(edit->Empty());
    EXPECT_EQ(edit->GetCaption(), Sep("0.75"));
    EXPECT_GE(changes, 1);
    // The same value again changes nothing.
    changes = 0;
    edit->SetValue(75);
    EXPECT_EQ(changes, 0);
    // The unit text follows the digits and the tail.
    edit->SetTailString(" cm");
    EXPECT_EQ(edit->GetCaption(), Sep("0.75 cm"));
    edit->SetText(Sep("0.9 cm"));
    // Two digits after the separator make "0.9" 90, and the unit is taken off before reading.
    EXPECT_EQ(edit->Value(), 90);
}

TEST_F(ValEditTest, TheUpDownEditStepsFromTheRemainder) {
    auto* edit = Add<TUpDownEdit>(10);
    edit->SetSepDigits(0);
    edit->SetMax(1000);
    Show();
    edit->PlaceArrows();
    edit->SetEmpty(false);
    int steps = 0;
    edit->OnStep = [&](TObject*) { ++steps; };
    edit->SetFocus();
    app->ProcessMessages();
    struct Case {
        int32_t start;
        WPARAM key;
        int32_t result;
    };
    // Up and Down first drop the remainder by the increment of 10, then step: 15 goes to 10 and on
    // to 20 or 0. From 5, Down would reach -10 and stops at the minimum 0. Page Up and Page Down
    // move by one unit, here 1.
    const Case cases[] = {{15, VK_UP, 20},    {15, VK_DOWN, 0}, {20, VK_UP, 30}, {5, VK_DOWN, 0},
                          {995, VK_UP, 1000}, {7, VK_PRIOR, 8}, {7, VK_NEXT, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        edit->SetValue(c.start);
        Key(edit, c.key);
        EXPECT_EQ(edit->Value(), c.result);
        EXPECT_EQ(edit->GetCaption(), std::to_string(c.result));
    }
    // One event for each of the seven keys, also for the one that was stopped at the minimum.
    EXPECT_EQ(steps, 7);
    // A unit with two digits after the separator is 100, and the remainder goes first.
    edit->SetSepDigits(2);
    edit->SetValue(150);
    Key(edit, VK_PRIOR);
    // 150 stands for 1.5: the remainder 50 goes, one unit of 100 is added, and 200 is written as
    // "2".
    EXPECT_EQ(edit->Value(), 200);
    EXPECT_EQ(edit->GetCaption(), "2");
    // A "+" the user typed stays in front.
    edit->SetSepDigits(0);
    edit->SetText("+15");
    ASSERT_EQ(edit->Value(), 15);
    Key(edit, VK_UP);
    EXPECT_EQ(edit->GetCaption(), "+20");
    // An increment of 0 makes no step.
    edit->SetIncrement(0);
    edit->SetValue(15);
    edit->Step(0);
    // No remainder can be taken by 0, so the value must stay at 15 and not be rounded to a
    // multiple either.
    EXPECT_EQ(edit->Value(), 15);
    // The arrows sit at the edit's right edge, and follow its state.
    ASSERT_NE(edit->UpDown(), nullptr);
    EXPECT_EQ(edit->UpDown()->Left(), edit->Left() + edit->Width() + 1);
    EXPECT_EQ(edit->UpDown()->Height(), edit->Height());
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->UpDown()->Enabled());
}

TEST_F(ValEditTest, StepsNeverWrapAround) {
    auto* edit = Add<TUpDownEdit>(10);
    edit->SetSepDigits(0);
    edit->SetMin(INT32_MIN);
    edit->SetMax(INT32_MAX);
    edit->SetIncrement(1000);
    Show();
    edit->SetEmpty(false);
    // From 2147483637 the remainder 637 goes and 1000 is added, which makes 2147484000, past
    // INT32_MAX. The sum has to be formed in more than 32 bits and then limited to the maximum;
    // the lower end mirrors this.
    edit->SetValue(INT32_MAX - 10);
    edit->Step(1000);
    EXPECT_EQ(edit->Value(), INT32_MAX);
    edit->SetValue(INT32_MIN + 10);
    edit->Step(-1000);
    EXPECT_EQ(edit->Value(), INT32_MIN);
    // INT32_MIN has no positive counterpart in 32 bits, so a step of this size must not be negated
    // as an int32_t.
    edit->Step(INT32_MIN);
    EXPECT_EQ(edit->Value(), INT32_MIN);
}

TEST_F(ValEditTest, TheArrowsStepTheEdit) {
    auto* edit = Add<TUpDownEdit>(10);
    edit->SetSepDigits(0);
    Show();
    edit->PlaceArrows();
    edit->SetEmpty(false);
    edit->SetValue(15);
    app->ProcessMessages();
    HWND arrows = edit->UpDown()->Handle();
    ASSERT_NE(arrows, nullptr);
    RECT r;
    ::GetClientRect(arrows, &r);
    // A quarter of the way down falls in the upper arrow, three quarters in the lower one. The
    // coordinates are relative to the arrows' own window.
    const LPARAM upper = MAKELPARAM(r.right / 2, r.bottom / 4);
    // Press and release are both queued before the loop runs, so the click ends at once and gives
    // a single step, not the repeats of a held button.
    PostMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    PostMessageA(arrows, WM_LBUTTONUP, 0, upper);
    app->ProcessMessages();
    EXPECT_EQ(edit->Value(), 20);
    const LPARAM lower = MAKELPARAM(r.right / 2, r.bottom * 3 / 4);
    PostMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, lower);
    PostMessageA(arrows, WM_LBUTTONUP, 0, lower);
    app->ProcessMessages();
    EXPECT_EQ(edit->Value(), 10);
    // From 15 the lower arrow also removes the remainder first; the arrows keep working both ways.
    edit->SetValue(15);
    PostMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, lower);
    PostMessageA(arrows, WM_LBUTTONUP, 0, lower);
    app->ProcessMessages();
    EXPECT_EQ(edit->Value(), 0);
    // Starts at the minimum the last click reached, so the upper arrow must still work there: 10,
    // 20, 30.
    for (int i = 0; i < 3; ++i) {
        PostMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, upper);
        PostMessageA(arrows, WM_LBUTTONUP, 0, upper);
        app->ProcessMessages();
    }
    EXPECT_EQ(edit->Value(), 30);
}

TEST_F(ValEditTest, AFormResourceSetsUpTheEditsAndTheirArrows) {
    // A separate form, set up from its resource; the fixture's own form is not shown in this test.
    std::unique_ptr<TNumbersForm> numbers(NewQuietFormOf<TNumbersForm>());
    auto* size = dynamic_cast<TUpDownEdit*>(numbers->FindOwnedByName("Size"));
    auto* title = dynamic_cast<TEditW*>(numbers->FindOwnedByName("Title"));
    auto* notes = dynamic_cast<TMemoW*>(numbers->FindOwnedByName("Notes"));
    // The cast gives null for a missing name as well as for a control of another class, and the
    // checks below use all three pointers.
    ASSERT_TRUE(size && title && notes);
    EXPECT_EQ(size->Max(), 500);
    EXPECT_EQ(size->Increment(), 5);
    EXPECT_EQ(title->MaxLength(), 20);
    EXPECT_EQ(notes->ScrollBars(), ssVertical);
    // The lines read before the memo had a window are kept.
    EXPECT_EQ(notes->Lines().Count(), 2);
    numbers->Show();
    app->ProcessMessages();
    EXPECT_EQ(notes->Lines().Count(), 2);
    EXPECT_EQ(notes->Lines()[1], "second");
    // The edit shows its value after loading and reads its text back from then on.
    EXPECT_EQ(size->GetCaption(), "0 pt");
    ASSERT_NE(size->UpDown(), nullptr);
    // The arrows are the edit's siblings, not its children, so their left edge is measured in the
    // same coordinates as the edit's.
    EXPECT_EQ(size->UpDown()->Parent(), numbers.get());
    EXPECT_EQ(size->UpDown()->Left(), size->Left() + size->Width() + 1);
    size->SetText(Sep("12.5 pt"));
    // This edit has one digit after the separator, so 12.5 is 125. That is already a multiple of
    // the increment 5, so Up goes straight to 130, written "13 pt".
    EXPECT_EQ(size->Value(), 125);
    size->SetFocus();
    Key(size, VK_UP);
    EXPECT_EQ(size->Value(), 130);
    EXPECT_EQ(size->GetCaption(), "13 pt");
    // The limit read from the resource must also have reached the native window, not just the
    // property.
    EXPECT_EQ(SendMessageA(title->Handle(), EM_GETLIMITTEXT, 0, 0), 20);
    EXPECT_TRUE(IsWindowUnicode(title->Handle()));
}
