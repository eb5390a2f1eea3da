// The drop cap dialog from its resource: the kind chosen by its picture or radio button, "none" disabling the
// rest and skipping their checks, lines out of range refused, an undefined (mixed) value left undefined.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/formatting/DropCapRecord.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/own/PaintBox.h"

namespace dropcapformtest {

namespace {

using D = TModalDriver;

// A reference to the recorder's own list, so clearing it here clears what the recorder has
// collected.
std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

// A click on a kind's picture, as the mouse gives it to the form.
D::TStep ClickKind(const char* box) {
    // The mouse messages go to the form's window, not to the picture, so the point is the middle
    // of the box in the form's coordinates: a box at 10 that is 40 wide is hit at 30. Press and
    // release are both sent to make a full click.
    return [box](HWND d) {
        auto* form = dynamic_cast<TDropCapForm*>(FindControl(d));
        auto* paint = dynamic_cast<TPaintBox*>(form->FindOwnedByName(box));
        const LPARAM at = MAKELPARAM(paint->Left() + paint->Width() / 2, paint->Top() + paint->Height() / 2);
        SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(d, WM_LBUTTONUP, 0, at);
    };
}

class DropCapFormTest : public ::testing::Test {
protected:
    // Distances are typed in points and stored in twentieths, so "6" comes back as 120.
    void SetUp() override {
        Options().measurementUnit = muPoints;
        gBoxes.clear();
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

TEST_F(DropCapFormTest, TheRecordComesBackAsTheControlsLeaveIt) {
    const TDropCapParams dropped3{dpDropped, 3, 0};
    // 0x80 and 0x8000 mark lines and distance as undefined. The cast is needed because 0x8000 does
    // not fit a signed 16-bit field, and braces reject a narrowing constant.
    const TDropCapParams mixed{dpDropped, 0x80, static_cast<int16_t>(0x8000)};
    struct Case {
        const char* name;
        TDropCapParams start;
        std::vector<D::TStep> steps;
        bool ok;
        TDropCapParams expected;
        size_t boxes;
        const char* message = "";
    };
    // For "none" the bad number is typed first, since choosing that kind disables the edit; the
    // record then keeps its 3 lines instead of taking the 0. In the mixed cases an empty edit
    // passes because its value was undefined to begin with, while emptying a defined one is
    // refused. Setting the lines of a mixed record leaves its distance undefined.
    const Case cases[] = {
        {"in the margin by its picture, 5 lines, 6 pt", dropped3,
         {ClickKind("MarginBx"), D::TypeInto("LineEdt", "5"), D::TypeInto("DistEdt", "6"), D::ClickOn("OK")}, true,
         {dpInMargin, 5, 120}, 0},
        {"none by its button, a bad number unchecked", dropped3,
         {D::TypeInto("LineEdt", "0"), D::ClickOn("&None"), D::ClickOn("OK")}, true, {dpNone, 3, 0}, 0},
        {"11 lines refused", dropped3, {D::TypeInto("LineEdt", "11"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false,
         dropped3, 1, "The number must be between 1 and 10."},
        {"an emptied edit refused", dropped3, {D::TypeInto("LineEdt", ""), D::ClickOn("OK"), D::ClickOn("Cancel")},
         false, dropped3, 1, "The specified number is invalid."},
        {"mixed values stay undefined", mixed, {D::ClickOn("OK")}, true, mixed, 0},
        {"a mixed value set", mixed, {D::TypeInto("LineEdt", "2"), D::ClickOn("OK")}, true,
         {dpDropped, 2, static_cast<int16_t>(0x8000)}, 0},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, not for each case, so messages from the case before
        // must be dropped here.
        gBoxes.clear();
        // A copy for the dialog to change. In the refused cases the comparison with the starting
        // values shows that Cancel writes nothing back.
        TDropCapParams rec = c.start;
        std::wstring font = L"Arial";
        // Created before the dialog is shown, because the call below blocks until the steps have
        // closed it.
        D driver("Drop Cap", c.steps);
        EXPECT_EQ(c.ok, ShowDropCapDialog(rec, font)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(c.expected.Position, rec.Position) << c.name;
        EXPECT_EQ(c.expected.Lines, rec.Lines) << c.name;
        EXPECT_EQ(c.expected.Distance, rec.Distance) << c.name;
        EXPECT_EQ(c.boxes, gBoxes.size()) << c.name;
        // A failed EXPECT does not stop the test, so the list is checked again before its first
        // entry is read.
        if (c.boxes && !gBoxes.empty()) EXPECT_EQ(c.message, gBoxes[0]) << c.name;
    }
}

TEST_F(DropCapFormTest, KindNoneDisablesTheRestAndTheFontListStartsWithTheCurrentFont) {
    TDropCapParams rec{dpNone, 3, 0};
    std::wstring font = L"No Such Font";
    // These start as the opposite of what is expected, and chosen starts at -1, which is also what
    // a list without a selection returns. A step that never ran therefore fails the test.
    bool linesEnabled = true, fontEnabled = true, linesEnabledAfter = false;
    std::string first;
    LRESULT chosen = -1;
    D driver("Drop Cap", {[&](HWND d) {
                              // The state is read inside the first step, while "none" is still the
                              // kind; the click on "&Dropped" that follows enables the lines
                              // again.
                              linesEnabled = IsWindowEnabled(D::Control(d, "LineEdt"));
                              fontEnabled = IsWindowEnabled(D::Control(d, "FntBx"));
                              HWND list = D::Control(d, "FntBx");
                              chosen = SendMessageA(list, CB_GETCURSEL, 0, 0);
                              char text[64] = {};
                              // The message takes no buffer size, so text has to be large enough
                              // for the entry; "(current font)" needs 15 bytes with its
                              // terminator.
                              SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                              first = text;
                          },
                          D::ClickOn("&Dropped"),
                          [&](HWND d) { linesEnabledAfter = IsWindowEnabled(D::Control(d, "LineEdt")); },
                          D::ClickOn("OK")});
    EXPECT_TRUE(ShowDropCapDialog(rec, font));
    EXPECT_FALSE(linesEnabled);
    EXPECT_FALSE(fontEnabled);
    EXPECT_TRUE(linesEnabledAfter);
    EXPECT_EQ("(current font)", first);
    EXPECT_EQ(0, chosen);  // a font that is not installed shows as the current font
    // The kind chosen by the button comes back in the record that was opened with "none".
    EXPECT_EQ(dpDropped, rec.Position);
    EXPECT_EQ(L"", font);
}

}  // namespace dropcapformtest
