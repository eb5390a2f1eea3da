// The hot-key dialogs on answers the test gives: the one-key dialog's checks on OK, the free-key list, the
// assigned-keys lines and the shortening of long names.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/hotkeys/AssignedHotKeysForm.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "dialogs/hotkeys/HotKeyForm.h"
#include "dialogs/hotkeys/HotKeysForm.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/ListBox.h"

namespace {

// Tests the hot-key dialogs and two of their helper functions without the program's real key
// tables. Fake supplies the dialog services, answering from the three codes below, and Ask stands
// in for message boxes; both are installed through seams that last as long as the test. The
// dialogs are modal, so their steps are queued in a driver before the opening call. What the code
// under test did is then read from the returned code and from gAsked and gReleased.
constexpr uint32_t kOwned = 0x4104;     // Ctrl+A: a command has it
constexpr uint32_t kReserved = 0x7304;  // Ctrl+F4
constexpr uint32_t kFree = 0x4206;      // Ctrl+Alt+B

std::vector<std::string> gAsked;
int gAnswer = mrYes;
std::vector<uint32_t> gReleased;

// An empty owner name means the key is free. Key texts are built from the decimal code, so kOwned,
// 0x4104, reads "key 16644" in messages. Releasing a key only records it: the owner stays the same
// for later rows.
THotKeyDialogServices Fake() {
    THotKeyDialogServices s;
    s.keyText = [](uint32_t code) { return "key " + std::to_string(code); };
    s.isReserved = [](uint32_t code) { return code == kReserved; };
    s.keyOwner = [](uint32_t code) { return code == kOwned ? std::string("Select all") : std::string(); };
    s.releaseKey = [](uint32_t code) { gReleased.push_back(code); };
    s.freeKeys = [](bool withChords) {
        return withChords ? std::vector<uint32_t>{kFree, 0x584B04} : std::vector<uint32_t>{kFree};
    };
    return s;
}

// The buttons are a bit mask. gAnswer is used only where Yes is offered; a plain message gets OK,
// so the reserved-key row does not depend on its answer column.
int Ask(const std::string& text, TMsgKind, uint16_t buttons) {
    gAsked.push_back(text);
    return (buttons & mbYes) ? gAnswer : mrOK;
}

// Sets the control's value directly instead of sending key presses. A failed ASSERT leaves only
// this step; the driver's later steps are separate functions.
TModalDriver::TStep SetKey(uint32_t code) {
    return [code](HWND d) {
        auto* form = dynamic_cast<THotKeyForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        form->HotKey->SetHotKey(static_cast<int32_t>(code));
    };
}

// A flat 10 units per character makes the widths countable by hand and independent of fonts.
int32_t MeasureChars(const std::string& text, void*) {
    return static_cast<int32_t>(text.size()) * 10;
}

}  // namespace

TEST(HotKeyForm, OkChecksANewKeyAgainstReservedKeysAndOwners) {
    TSeamScope<THotKeyDialogServices> keys(Fake());
    TSeamScope<TAskUserServices> asking({Ask});
    struct Case {
        uint32_t typed;
        int answer;
        bool closesWithOk;  // else the dialog stays and Cancel ends it
        // Counts the boxes shown, the refusal message as well as the reassign question.
        size_t questions;
        bool released;
    } cases[] = {
        {kFree, mrYes, true, 0, false},      // nobody owns it
        {kOwned, mrYes, true, 1, true},      // taken from its owner
        {kOwned, mrNo, false, 1, false},     // the owner keeps it, the dialog stays
        {kReserved, mrYes, false, 1, false}, // refused with a message
        {0, mrYes, true, 0, false},          // cleared: no key
    };
    for (const Case& c : cases) {
        gAsked.clear();
        gReleased.clear();
        gAnswer = c.answer;
        // Must survive every row that ends in Cancel, so it differs from all the typed codes.
        uint32_t code = 0x7104;  // the key the style had
        std::vector<TModalDriver::TStep> steps{SetKey(c.typed), TModalDriver::ClickOn("OK")};
        // Where OK is refused the dialog is still open, and without this step the modal call would
        // not return.
        if (!c.closesWithOk) steps.push_back(TModalDriver::ClickOn("Cancel"));
        TModalDriver driver("Hot Key", steps);
        const bool ok = EditHotKey(code, "Heading 1", true);
        EXPECT_TRUE(driver.Finished()) << c.typed;
        EXPECT_EQ(ok, c.closesWithOk) << c.typed;
        // An accepted 0 comes back as 0, which clears the key instead of keeping the old one.
        EXPECT_EQ(code, c.closesWithOk ? c.typed : 0x7104u) << c.typed;
        EXPECT_EQ(gAsked.size(), c.questions) << c.typed;
        // The owner loses its key only after Yes; a free key or an emptied one releases nothing.
        EXPECT_EQ(!gReleased.empty(), c.released) << c.typed;
        if (c.typed == kOwned && !gAsked.empty()) {
            EXPECT_EQ(gAsked[0], "The \"key 16644\" hot key is already assigned to the \"Select all\" command.\rWould "
                                 "you like to reassign this hot key to the \"Heading 1\" command?");
        }
        if (c.typed == kReserved && !gAsked.empty()) {
            EXPECT_EQ(gAsked[0], "The \"key 29444\" hot key is reserved. Please choose another hot key.");
        }
    }
}

TEST(HotKeyForm, TheFreeKeyListOffersChordsOnlyWhenAsked) {
    TSeamScope<THotKeyDialogServices> keys(Fake());
    for (bool chords : {false, true}) {
        uint32_t code = 0;
        std::vector<TModalDriver::TStep> steps;
        steps.push_back([chords](HWND d) {
            auto* form = dynamic_cast<TChooseHotKeyFrm*>(FindControl(d));
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->LstBx->Items().Count(), chords ? 2 : 1);
            EXPECT_EQ(form->LstBx->Items()[0], "key " + std::to_string(kFree));
            // Picks the last entry, so the chord run returns 0x584B04 and the plain run its only
            // key, kFree.
            form->LstBx->SetItemIndex(form->LstBx->Items().Count() - 1);
        });
        steps.push_back(TModalDriver::ClickOn("OK"));
        TModalDriver driver("Choose Hot Key", steps);
        EXPECT_TRUE(ChooseFreeHotKey(code, chords));
        EXPECT_EQ(code, chords ? 0x584B04u : kFree);
    }
}

TEST(AssignedHotKeys, LinesAreUniqueSortedAndKeepTheFirstFlag) {
    // Duplicates are judged by the whole line, key and name together: "Save document" stays under
    // both Ctrl+S and F2, while the second Ctrl+S line is dropped, leaving four of five. Its true
    // flag is dropped with it, so the first entry's false stands.
    const std::vector<TAssignedHotKeyLine> lines = AssignedHotKeyLines({{"Ctrl+S", "Save document", false},
                                                                        {"F2", "Save document", false},
                                                                        {"Alt+1", "Arial", true},
                                                                        {"Ctrl+S", "Save document", true},
                                                                        {"Ctrl+B", "Bold", false}});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, "Alt+1\tArial");
    EXPECT_TRUE(lines[0].byUser);
    EXPECT_EQ(lines[1].line, "Ctrl+B\tBold");
    EXPECT_EQ(lines[2].line, "Ctrl+S\tSave document");
    EXPECT_FALSE(lines[2].byUser) << "a repeated line is not added again";
    EXPECT_EQ(lines[3].line, "F2\tSave document");
}

TEST(HotKeysForm, ALongNameLosesItsEndAndTheSeparatorsBeforeTheDots) {
    struct Case {
        const char* text;
        int32_t width;
        // At 10 units a character "Save document" needs 130, so it just fits. At 120 there is room
        // for 12 characters, nine of the name and three dots. At 20 even the dots, 30 wide, do not
        // fit, yet they are still returned.
        const char* shown;
    } cases[] = {
        {"Save document", 130, "Save document"},  // fits
        {"Save document", 120, "Save docu..."},
        {"Save all, then close", 110, "Save all..."},  // the comma and space go with the "t"
        {"Save", 20, "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedText(c.text, c.width, MeasureChars, nullptr), c.shown) << c.text;
}
