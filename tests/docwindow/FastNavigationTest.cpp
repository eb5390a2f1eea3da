// Fast navigation's marking: the run of lone Ctrl releases, and the "Fast Navigation" dialog opened by real key
// messages in a document window, driven from inside its modal loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "docwindow/DocKeysFixture.h"
#include "docwindow/FastNavigation.h"
#include "document/fields/Field.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/OptionsScope.h"

TEST(LoneCtrlDetector, TheThirdQuickLoneReleaseCompletesTheRun) {
    // "c1000": Ctrl pressed and released alone at 1000 ms; "k": another key; "x1000": Ctrl held over another key
    // and released at 1000 ms.
    struct TCase {
        const char* what;
        // A letter for the kind of event, then the release time in milliseconds; "k" has no time.
        std::vector<std::string> events;
        bool opens;  // the last release completes the run
    };
    // The limit passed below is 500 ms between releases. In c1000, c1600, c1800 the first gap is
    // 600, so 1600 starts a new run and 1800 is only its second release; c2000 makes the third.
    const TCase cases[] = {
        {"three quick releases", {"c1000", "c1200", "c1400"}, true},
        {"two are not enough", {"c1000", "c1200"}, false},
        {"a slow second release starts again", {"c1000", "c1600", "c1800"}, false},
        {"and the run then goes on", {"c1000", "c1600", "c1800", "c2000"}, true},
        {"another key between", {"c1000", "c1200", "k", "c1300", "c1400"}, false},
        {"after which three more open", {"c1000", "c1200", "k", "c1300", "c1400", "c1500"}, true},
        {"the end of Ctrl+Right is no lone release", {"x1000", "c1200", "c1400"}, false},
        {"a chord in the run breaks it", {"c1000", "c1200", "x1300", "c1400"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLoneCtrlDetector detector;
        bool opened = false;
        for (const std::string& e : c.events) {
            if (e == "k") {
                detector.Reset();
                continue;
            }
            detector.CtrlPressed();
            // The reset falls between press and release, as another key during the hold would, so
            // the release that follows doesn't count as a lone one.
            if (e[0] == 'x') detector.Reset();
            // Each release overwrites the result, so only the last one in the list decides the
            // case.
            opened = detector.Released(static_cast<uint32_t>(std::stoi(e.substr(1))), 500);
        }
        EXPECT_EQ(opened, c.opens);
    }
}

namespace {

// The timer callback is a plain function without a context argument, so what it needs and what it
// reports pass through these globals.
std::function<void(TFastNavForm&)> gInDialog;
bool gDialogSeen = false;
int gTicks = 0;

// The timer belongs to the thread, not to a window, so the dialog's modal loop dispatches it too.
// That gives the test control while the key press that opened the dialog has not yet returned.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    TFastNavForm* form = RunningFastNavForm();
    // Without a dialog it waits through 99 ticks, about three seconds at 30 ms, and gives up on
    // the hundredth.
    if (!form && ++gTicks < 100) return;
    // The timer is stopped before the action runs, so the action happens once even if it pumps
    // messages itself.
    KillTimer(nullptr, id);
    if (!form) return;
    gDialogSeen = true;
    if (gInDialog) gInDialog(*form);
}

// The fake dispatcher's slots: one document per slot.
TDoc* gSlots[10] = {};
TDoc* SlotDoc(int32_t slot) {
    return slot >= 0 && slot < 10 ? gSlots[slot] : nullptr;
}
void ClearSlot(int32_t slot) {
    gSlots[slot] = nullptr;
}
bool SlotPlace(int32_t slot, TDocPosRec& place) {
    if (!gSlots[slot]) return false;
    // Every used slot points at the document's start, which the hints show as "paragraph 1".
    SetDocPos(0, 0, place);
    return true;
}

class FastNavigationTest : public keystest::DocKeysFixture {
protected:
    void SetUp() override {
        DocKeysFixture::SetUp();
        // Install hands back the services that were in place; TearDown puts them back.
        saved_ = Install<TFastNavServices>({.slotDoc = SlotDoc, .slotPlace = SlotPlace, .clearSlot = ClearSlot});
        for (TDoc*& d : gSlots) d = nullptr;
        gInDialog = nullptr;
        gDialogSeen = false;
        gTicks = 0;
        // The detector is shared by the tests, and releases left from an earlier one would count
        // towards this one's run.
        LoneCtrl().Reset();
        // The bit is set when the feature is off, so clearing it turns the feature on.
        Options().optionFlags &= ~0x100000u;  // fast navigation on
    }
    void TearDown() override {
        Install<TFastNavServices>(saved_);
        DocKeysFixture::TearDown();
    }
    // The keys, then whatever the dialog is to do once it shows (a timer watches for it).
    bool Press(const std::vector<std::pair<UINT, bool>>& keys, std::function<void(TFastNavForm&)> inDialog) {
        gInDialog = std::move(inDialog);
        gDialogSeen = false;
        gTicks = 0;
        // The timer must run before the keys are sent, because the key that opens the dialog does
        // not return until the dialog closes.
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, DriveDialog);
        for (const auto& [key, shift] : keys) Key(key, shift);
        Pump();
        // If no dialog came, the timer is still running here and would otherwise fire in a later
        // test. If the callback already stopped it, this call does nothing.
        KillTimer(nullptr, timer);
        return gDialogSeen;
    }
    int FastNavMarks() const {
        int n = 0;
        for (int i = 0; i < doc_->Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(doc_->Fields[i]);
            // rfind from position 0 can match only at the start, so this is a prefix test.
            if (field->Kind == fkBookmark && field->Instruction.rfind(L"__fastnav", 0) == 0) ++n;
        }
        return n;
    }

    TOptionsScope options_;
    TFastNavServices saved_;
};

// The colour a digit's button is painted in, read in its middle's corner.
COLORREF ButtonFill(TFastNavForm& form, int index) {
    TFastNavButton& button = *form.Buttons[index];
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context: one compatible with a fresh memory context
    // would be monochrome and lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, button.Width(), button.Height());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    form.PaintDigitButton(button, dc);
    const COLORREF fill = GetPixel(dc, 2, 2);
    // A bitmap can't be deleted while selected into a context, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return fill;
}

void PostKey(TFastNavForm& form, UINT key) {
    // Posted, not sent: the key is handled by the modal loop after the test's action has returned,
    // so the dialog doesn't close while the action still uses it.
    PostMessageA(static_cast<HWND>(form.Handle()), WM_KEYDOWN, key, 1);
}

}  // namespace

TEST_F(FastNavigationTest, ThreeLoneCtrlsOpenTheDialogAndADigitMarksThePlace) {
    Open({"First paragraph", "Second"});
    Caret(1, 3);
    std::string caption;
    const bool opened = Press({{VK_CONTROL, false}, {VK_CONTROL, false}, {VK_CONTROL, false}}, [&](TFastNavForm& f) {
        caption = f.GetCaption();
        PostKey(f, '5');
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(caption, "Fast Navigation");
    EXPECT_EQ(RunningFastNavForm(), nullptr) << "a digit on a free slot closes the dialog";
    EXPECT_EQ(FastNavMarks(), 1);
    // Marking a place is an undoable operation and must be the newest in the history.
    const TOperation* last = doc_->UndoHistory().Newest();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->NameIndex, onFastNavigation);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1);
}

TEST_F(FastNavigationTest, AnotherKeyBetweenTheCtrlsOpensNothing) {
    struct TCase {
        const char* what;
        std::vector<std::pair<UINT, bool>> keys;
    };
    const TCase cases[] = {
        {"Ctrl, Shift+A, Ctrl, Ctrl", {{VK_CONTROL, false}, {'A', true}, {VK_CONTROL, false}, {VK_CONTROL, false}}},
        {"Ctrl, Ctrl", {{VK_CONTROL, false}, {VK_CONTROL, false}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open({"Text"});
        // The first case ends with two lone releases; without this reset the first Ctrl of the
        // next would complete the run.
        LoneCtrl().Reset();
        // Escape is there only for failure: if a dialog did open, it closes and the check fails
        // instead of the test hanging.
        EXPECT_FALSE(Press(c.keys, [](TFastNavForm& f) { PostKey(f, VK_ESCAPE); }));
    }
    // With the option off nothing opens either.
    Options().optionFlags |= 0x100000u;
    LoneCtrl().Reset();
    EXPECT_FALSE(Press({{VK_CONTROL, false}, {VK_CONTROL, false}, {VK_CONTROL, false}},
                       [](TFastNavForm& f) { PostKey(f, VK_ESCAPE); }));
}

TEST_F(FastNavigationTest, AUsedDigitIsClearedAndTheDialogStaysOpen) {
    Open({"Text"});
    doc_->FileName = "C:\\Docs\\report.rtf";
    doc_->SetViewMode(vmNormal);
    gSlots[5] = doc_;
    std::string hint, after;
    bool stillOpen = false;
    COLORREF used = 0, freed = 0, other = 0;
    const bool opened = Press({{VK_CONTROL, false}, {VK_CONTROL, false}, {VK_CONTROL, false}}, [&](TFastNavForm& f) {
        // Buttons count from 0 and the digits from 1, so Buttons[4] belongs to slot 5, while
        // ToggleSlot takes the slot's number.
        hint = f.Buttons[4]->Hint();
        used = ButtonFill(f, 4);
        other = ButtonFill(f, 5);
        f.ToggleSlot(5);
        // A modal result of 0 means the dialog has not been told to close; Escape ends it
        // afterwards.
        stillOpen = f.ModalResult() == 0;
        after = f.Buttons[4]->Hint();
        freed = ButtonFill(f, 4);
        PostKey(f, VK_ESCAPE);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(hint, "report.rtf (paragraph 1)\r\rClick to remove this location from fast navigation.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(after, "");
    EXPECT_EQ(used, RGB(176, 196, 222)) << "a used digit is blue";
    EXPECT_EQ(other, RGB(255, 250, 205)) << "a free one cream";
    EXPECT_EQ(freed, RGB(255, 250, 205)) << "and so is the cleared one";
    EXPECT_EQ(gSlots[5], nullptr);
    EXPECT_EQ(FastNavMarks(), 0) << "clearing marks nothing";
    EXPECT_FALSE(doc_->Modified);
}

TEST(FastNavSlotHint, TheParagraphOutsidePageLayoutAndTheFullPathOnRequest) {
    // No window needed: the hint reads the slot's document and the option.
    TOptionsScope options;
    TDoc doc(false);
    bool first = false;
    doctest::AddParagraph(doc, first, "One{2}", stMain, DefaultParFormat);
    doc.FileName = "C:\\Docs\\notes.rtf";
    gSlots[3] = &doc;
    const TFastNavServices saved = Install<TFastNavServices>({.slotDoc = SlotDoc, .slotPlace = SlotPlace});
    doc.SetViewMode(vmWeb);
    EXPECT_EQ(FastNavSlotHint(3), "notes.rtf (paragraph 1)\r\rClick to remove this location from fast navigation.");
    Options().showFullPaths = true;
    // The first 28 characters are the 17 of the full path and the 11 of " (paragraph".
    EXPECT_EQ(FastNavSlotHint(3).substr(0, 28), "C:\\Docs\\notes.rtf (paragraph");
    EXPECT_EQ(FastNavSlotHint(4), "");
    // The slot holds a pointer to a local document, so it is emptied before that document is
    // destroyed.
    gSlots[3] = nullptr;
    Install<TFastNavServices>(saved);
}
