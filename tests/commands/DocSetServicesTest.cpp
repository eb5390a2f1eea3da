// Fast-navigation slots: filled by the marks the document makes, emptied when their document or marks go, and
// reached by Ctrl+digit; the side-by-side layout.
#include "CommandTestSupport.h"
#include "HotKeyTestSupport.h"
#include "commands/DocSetServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "document/fields/Field.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/text/TextCommands.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

using cmdtest::CommandFixture;
using hktest::TManagerScope;

namespace {

// The isOpen service compares against this pointer, so setting it to null makes the document count
// as closed while the object itself stays alive for the rest of the test.
TDoc* gOpenDoc = nullptr;

class DocSetServicesTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        gOpenDoc = doc.get();
        TDocSetServices services;
        services.isOpen = [](TDoc* d) { return d == gOpenDoc; };
        saved = Install<TDocSetServices>(services);
        savedText = Answers<TTextCommandServices>();
        InstallDocSetServices();
        savedFlags = Options().optionFlags;
        // The slots outlive a single test. Reporting the document of each slot as closed empties
        // whatever an earlier test left there.
        for (int i = 0; i < TFastNavSlots::kSlotCount; ++i) FastNavSlots().DocumentClosed(FastNavSlots().SlotDoc(i));
    }
    void TearDown() override {
        // The slots keep document pointers, so this document is taken out before the base fixture
        // finishes and the object is destroyed.
        FastNavSlots().DocumentClosed(doc.get());
        Install<TDocSetServices>(saved);
        Install<TTextCommandServices>(savedText);
        gOpenDoc = nullptr;
        CommandFixture::TearDown();
    }
    // Fills a slot the way the program does, by running the mark operation on the document. The
    // operation receives the address of the slot number, which is valid until the call returns.
    void Mark(int32_t slot) {
        void* const items[] = {&slot};
        doc->ExecuteOperation(eoFastNavMarks, MakeOperationArgs(items));
    }

    // Hides the base fixture's list of the same name. CommandFixture::TearDown still works on its
    // own one.
    TDocSetServices saved;
    TTextCommandServices savedText;
    // This holds the option flags, whereas the base field of the same name holds the command
    // manager's flags.
    uint32_t savedFlags = 0;  // as the test found them
    TOptionsScope options;
    TManagerScope scope;
};

}  // namespace

TEST_F(DocSetServicesTest, SlotsHoldTheirMarksUntilTheMarksOrTheDocumentGo) {
    TFastNavSlots& slots = FastNavSlots();
    Mark(2);
    ASSERT_EQ(doc.get(), slots.SlotDoc(2));
    ASSERT_EQ(1, slots.MarkCount(2));
    struct Case {
        const char* what;
        void (*change)(TDoc& doc);
        bool kept;
    } cases[] = {
        {"nothing changed", [](TDoc&) {}, true},
        {"fast navigation switched off", [](TDoc&) { Options().optionFlags |= 0x100000; }, false},
        {"the mark lost its kind", [](TDoc& d) { static_cast<TField*>(d.Fields.Last())->Flags = 0; }, false},
        {"the document closed", [](TDoc&) { gOpenDoc = nullptr; }, false},
    };
    // Each case starts from restored flags, an open document and a fresh mark, since a failed jump
    // in the case before has emptied the slot. The case that clears the field's Flags relies on
    // the new mark being the last field.
    for (const Case& c : cases) {
        Options().optionFlags = savedFlags;
        gOpenDoc = doc.get();
        Mark(2);
        c.change(*doc);
        EXPECT_EQ(c.kept, slots.GoTo(2)) << c.what;
        EXPECT_EQ(c.kept ? doc.get() : nullptr, slots.SlotDoc(2)) << c.what;
    }
    EXPECT_FALSE(slots.GoTo(3));   // never filled
    EXPECT_FALSE(slots.GoTo(10));  // no such slot
    EXPECT_FALSE(slots.GoTo(-1));
}

TEST_F(DocSetServicesTest, CtrlDigitJumpsToAFilledSlotElseRunsItsCommand) {
    // Bit 0x100000 switches fast navigation off, as the second case of the test above shows, so it
    // is cleared for the jump to work.
    Options().optionFlags = savedFlags & ~0x100000u;
    Mark(2);
    EXPECT_TRUE(HotKeyManager().ExecuteHotKey(0x3204));  // Ctrl+2
    EXPECT_TRUE(log.executed.empty());
    EXPECT_EQ(doc.get(), FastNavSlots().ReturnDoc());
    // Closing the document empties slot 2 and the return document as well. The same key then falls
    // through to command 9220, which the recorder of the family 9000 to 11999 logs.
    FastNavSlots().DocumentClosed(doc.get());
    EXPECT_EQ(nullptr, FastNavSlots().ReturnDoc());
    EXPECT_EQ(nullptr, FastNavSlots().SlotDoc(2));
    EXPECT_TRUE(HotKeyManager().ExecuteHotKey(0x3204));
    EXPECT_EQ(std::vector<int32_t>{9220}, log.executed);
}

TEST(SideBySideLayoutTest, TheAreaLessFourPixelsSplitsInHalves) {
    // Four pixels come off both sizes before halving. 805 by 605 gives 801 by 601: the first half
    // is 801 / 2 = 400 wide and the second takes the remaining 401. For 3 by 2 the difference is
    // negative and both rectangles are empty.
    struct Case {
        int32_t w, h;
        bool stacked;
        TRect first, second;
    } cases[] = {
        {804, 604, false, {0, 0, 400, 600}, {400, 0, 800, 600}},
        {804, 604, true, {0, 0, 800, 300}, {0, 300, 800, 600}},
        {805, 605, false, {0, 0, 400, 601}, {400, 0, 801, 601}},
        {3, 2, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TSideBySideRects r = SideBySideLayout(c.w, c.h, c.stacked);
        EXPECT_EQ(c.first, r.first) << c.w << "x" << c.h << " " << c.stacked;
        EXPECT_EQ(c.second, r.second) << c.w << "x" << c.h << " " << c.stacked;
    }
}
