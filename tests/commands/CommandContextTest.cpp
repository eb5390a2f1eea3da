// The snapshot: filled from the current document, refilled when it goes stale, the clipboard read only after a
// change.
#include "CommandTestSupport.h"
#include "document/Par.h"

using cmdtest::CommandFixture;
using cmdtest::gLog;

namespace {
// Counts calls to the fake readClipboard, including those that fail. The fakes capture nothing, so
// they reach the tests through these variables.
int gReads = 0;
bool gClipboardOpens = true;
// SetUp does not reset this number; a test moves it on with ++ instead of assigning an absolute
// value.
uint32_t gSequence = 1;
int gRefreshRequests = 0;
}  // namespace

class CommandContextTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        // With no override in place, CurrentCommandContext has to fill its snapshot from the
        // current document, which is what these tests examine.
        SetCommandContextOverride(nullptr);
        // Start from a copy of the installed services, so that only the three functions below are
        // replaced.
        TCommandServices services = Answers<TCommandServices>();
        services.readClipboard = [](bool& available, uint8_t& kind) {
            ++gReads;
            if (!gClipboardOpens) return false;
            available = true;
            kind = 2;
            return true;
        };
        services.clipboardSequence = [] { return gSequence; };
        services.requestUIUpdate = [] { ++gRefreshRequests; };
        Install<TCommandServices>(services);
        gReads = gRefreshRequests = 0;
        gClipboardOpens = true;
        // Drops any snapshot left from before the fakes were installed.
        InvalidateCommandContext();
    }
    void TearDown() override {
        // The manager is shared between tests, so the faked paste state must not outlive this one;
        // 255 is the table kind a new manager starts with.
        CommandManager().PasteAvailable = false;
        CommandManager().ClipboardTableKind = 255;
        InvalidateCommandContext();
        CommandFixture::TearDown();
    }
};

TEST_F(CommandContextTest, TheClipboardIsReadOnlyAfterItChanged) {
    // The read depends on this bit: the first query reads once and clears it, and the five queries
    // below then leave gReads at 1.
    CommandManager().Flags |= cfClipboardChanged;
    const TCommandContext& first = CurrentCommandContext();
    EXPECT_EQ(1, gReads);
    EXPECT_TRUE(first.pasteAvailable);
    EXPECT_EQ(2, first.clipboardTableKind);
    EXPECT_FALSE(CommandManager().Flags & cfClipboardChanged);
    for (int i = 0; i < 5; ++i) CommandManager().IsCommandEnabled(3360);
    EXPECT_EQ(1, gReads);
    // A busy clipboard keeps the cache and the bit, and asks for another refresh.
    gClipboardOpens = false;
    CommandManager().Flags |= cfClipboardChanged;
    ++gSequence;
    EXPECT_TRUE(CurrentCommandContext().pasteAvailable);
    // The fake counts before it refuses, so the failed attempt raises the count from 1 to 2.
    EXPECT_EQ(2, gReads);
    EXPECT_TRUE(CommandManager().Flags & cfClipboardChanged);
    EXPECT_EQ(1, gRefreshRequests);
}

TEST_F(CommandContextTest, TheSnapshotFollowsTheDocumentItsStampsAndTheClipboard) {
    const TCommandContext* snapshot = &CurrentCommandContext();
    EXPECT_EQ(doc.get(), snapshot->doc);
    // An implication: the snapshot may claim unsaved changes only if the document has them.
    EXPECT_FALSE(snapshot->needsSaving && !doc->NeedsSaving());
    EXPECT_EQ(-1, snapshot->undoIndex);
    // Another document becomes current.
    TDoc other(true);
    {
        TCurrentDocScope scope(&other);
        EXPECT_EQ(&other, CurrentCommandContext().doc);
    }
    EXPECT_EQ(doc.get(), CurrentCommandContext().doc);
    // A change stamp that moves refills the view fields.
    doc->ViewMode = 1;
    // ViewMode was changed without a call to InvalidateCommandContext, so the snapshot must notice
    // the change by itself.
    EXPECT_EQ(1, CurrentCommandContext().viewMode);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(6065));
    // Reason 3 is the text about the view mode not being "Print Layout".
    EXPECT_EQ(3, Reason());
    doc->ViewMode = 0;
    EXPECT_TRUE(CommandManager().IsCommandEnabled(6065));
    // No document at all.
    gLog->active = nullptr;
    EXPECT_EQ(nullptr, CurrentCommandContext().doc);
    // Without a document the reason is 0, "there is no active document".
    EXPECT_FALSE(CommandManager().IsCommandEnabled(3840));
    EXPECT_EQ(0, Reason());
}
