// The snapshot: filled from the current document, refilled when it goes stale, the clipboard read only after a
// change.
#include <functional>
#include <vector>

#include "commands/CommandTestSupport.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "dialogs/bars/CommandBarServices.h"
#include "document/paragraphs/Par.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "layout/pagination/Pagination.h"
#include "foundation/OptionsScope.h"

using cmdtest::CommandFixture;
using cmdtest::gLog;

namespace {
int gReads = 0;
bool gClipboardOpens = true;
uint32_t gSequence = 1;
int gSequenceReads = 0;
int gRefreshRequests = 0;
std::vector<uint32_t> gWaits;
bool gFreeWithinAWait = false;  // the other program lets go of a busy clipboard while a reader waits
}  // namespace

class CommandContextTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        SetCommandContextOverride(nullptr);
        TCommandServices services = Answers<TCommandServices>();
        services.readClipboard = [](bool& available, uint8_t& kind, uint32_t waitMs) {
            ++gReads;
            gWaits.push_back(waitMs);
            if (!gClipboardOpens && (waitMs == 0 || !gFreeWithinAWait)) return false;
            available = true;
            kind = 2;
            return true;
        };
        services.clipboardSequence = [] {
            ++gSequenceReads;
            return gSequence;
        };
        services.requestUIUpdate = [] { ++gRefreshRequests; };
        Install<TCommandServices>(services);
        gReads = gRefreshRequests = 0;
        gWaits.clear();
        gClipboardOpens = true;
        gFreeWithinAWait = false;
        InvalidateCommandContext();
    }
    void TearDown() override {
        CommandManager().PasteAvailable = false;
        CommandManager().ClipboardTableKind = 255;
        InvalidateCommandContext();
        CommandFixture::TearDown();
    }
};

TEST_F(CommandContextTest, TheClipboardIsReadOnlyAfterItChanged) {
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
    EXPECT_EQ(2, gReads);
    EXPECT_TRUE(CommandManager().Flags & cfClipboardChanged);
    EXPECT_EQ(1, gRefreshRequests);
}

// Right after another program's copy its clipboard thread may still hold the clipboard: the refresh's one try
// fails and keeps the answer from before the copy, and a paste asked for then waits for the clipboard instead of
// being refused on that answer. Other commands never wait.
TEST_F(CommandContextTest, APasteAskedForWhileTheChangedClipboardIsBusyWaitsForIt) {
    CommandManager().Flags |= cfClipboardChanged;
    gClipboardOpens = false;
    gFreeWithinAWait = true;
    ++gSequence;
    ASSERT_FALSE(CurrentCommandContext().pasteAvailable);
    ASSERT_FALSE(CommandManager().IsCommandEnabled(kCmdPaste));
    CommandManager().ExecuteCommand(kCmdSelectAll);
    EXPECT_EQ(gWaits, std::vector<uint32_t>(gWaits.size(), 0u)) << "only a paste waits";
    gWaits.clear();
    gLog->executed.clear();
    CommandManager().ExecuteCommand(kCmdPaste);
    ASSERT_FALSE(gWaits.empty());
    EXPECT_GT(gWaits.front(), 0u);
    EXPECT_EQ(gLog->executed, std::vector<int32_t>{kCmdPaste});
    EXPECT_FALSE(CommandManager().Flags & cfClipboardChanged);
    // Read once, the clipboard is not waited for again until it changes.
    gWaits.clear();
    CommandManager().ExecuteCommand(kCmdPaste);
    EXPECT_TRUE(gWaits.empty());
}

// Every command whose state follows the clipboard is one the execution reads the clipboard for before asking.
TEST_F(CommandContextTest, TheCommandsThatReadTheClipboardAreThoseWhoseStateFollowsIt) {
    TCommandContext with;
    with.doc = doc.get();
    with.pasteAvailable = true;
    with.clipboardTableKind = 1;
    with.inTable = true;
    TCommandContext without = with;
    without.pasteAvailable = false;
    without.clipboardTableKind = 255;
    for (int32_t id = kCmdFirstEdit; id <= kCmdLastEdit; ++id) {
        uint8_t reason = 0;
        const bool differs = GetEditCommandState(id, with, reason) != GetEditCommandState(id, without, reason);
        if (differs) EXPECT_TRUE(StateReadsClipboard(id)) << id;
    }
    EXPECT_TRUE(StateReadsClipboard(kCmdPaste));
    EXPECT_FALSE(StateReadsClipboard(kCmdCopy));
}

TEST_F(CommandContextTest, TheSnapshotFollowsTheDocumentItsStampsAndTheClipboard) {
    const TCommandContext* snapshot = &CurrentCommandContext();
    EXPECT_EQ(doc.get(), snapshot->doc);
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
    EXPECT_EQ(1, CurrentCommandContext().viewMode);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(6065));
    EXPECT_EQ(3, Reason());
    doc->ViewMode = 0;
    EXPECT_TRUE(CommandManager().IsCommandEnabled(6065));
    // No document at all.
    gLog->active = nullptr;
    EXPECT_EQ(nullptr, CurrentCommandContext().doc);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(3840));
    EXPECT_EQ(0, Reason());
}

// Every option the rules read comes from the options record; where the engine keeps a switch of its own, that
// field, not the stored word's bit, is the truth.
TEST_F(CommandContextTest, TheSnapshotReadsTheOptionsRecord) {
    struct TCase {
        const char* what;
        std::function<void(TOptions&)> set;
        int32_t id;
        bool checked;
    };
    const TCase cases[] = {
        {"browse object heading", [](TOptions& o) { o.internal.navObjType = 2; }, 4232, true},
        {"browse object heading, not page", [](TOptions& o) { o.internal.navObjType = 2; }, 4234, false},
        {"spellcheck as you type, the engine's switch", [](TOptions& o) {
             o.misc.spellFlags = 0;
             o.spellViewFlags = svCheckWhileTyping;
         }, 825, true},
        {"underline misspellings off in the engine", [](TOptions& o) {
             o.misc.spellFlags = 0x180;
             o.spellViewFlags = svCheckWhileTyping;
         }, 828, false},
        {"instances hidden", [](TOptions& o) { o.hideSelInstances = true; }, 5800, false},
        {"instances shown", [](TOptions& o) { o.optionFlags |= 0x10000; o.hideSelInstances = false; }, 5800, true},
        {"index entries sorted", [](TOptions& o) { o.indexEntrySort = true; }, 5315, true},
        {"bookmarks by name", [](TOptions& o) { o.internal.flags |= 1u << 17; }, 4534, true},
        {"synchronised scrolling", [](TOptions& o) { o.internal.flags |= 1u << 12; }, 90401, true},
        {"Control Board hidden", [](TOptions& o) { o.view.controlBoard = false; }, 6500, false},
        {"Control Board shown", [](TOptions& o) { o.view.controlBoard = true; }, 6500, true},
        {"Control Board left and right", [](TOptions& o) { o.view.cbAlign = 2; }, 6507, true},
        {"second pane tab 3", [](TOptions& o) { o.view.cbTabs2 = 1u << 3; }, 6453, true},
        {"disabled tab 5", [](TOptions& o) { o.view.disCBTabs = 1u << 5; }, 6425, false},
        {"document bar at the left", [](TOptions& o) { o.view.docBarAlign = 3; }, 6123, true},
        {"document bar hidden", [](TOptions& o) { o.view.docBar = false; }, 6100, false},
        {"document map, three levels", [](TOptions& o) { o.view.docMapLvls = 3; }, 6523, true},
        {"document map, smallest font", [](TOptions& o) { o.view.docMapFntSize = 4; }, 6564, true},
        {"toolbars hidden automatically", [](TOptions& o) { o.view.toolbars = 2; }, 6072, true},
        {"classic toolbars", [](TOptions& o) { o.view.toolbarStyle = 1; }, 6079, true},
        {"toolbars at the right", [](TOptions& o) { o.view.toolbarAlign = 2; }, 6077, true},
        {"horizontal scroll bar only", [](TOptions& o) { o.view.scrollBars = 1; }, 6081, false},
        {"no ruler", [](TOptions& o) { o.view.ruler = false; }, 6060, false},
        {"no vertical ruler", [](TOptions& o) { o.view.verticalRuler = false; }, 6065, false},
        {"no status bar", [](TOptions& o) { o.view.statusBar = false; }, 6140, false},
        {"special symbols", [](TOptions& o) { o.viewFlags |= 0x40; }, 6000, true},
    };
    for (const TCase& c : cases) {
        TOptionsScope options;
        c.set(Options());
        InvalidateCommandContext();
        EXPECT_EQ(c.checked ? 1 : 0, CommandManager().IsCommandChecked(c.id)) << c.what;
    }
}

TEST_F(CommandContextTest, OptionsNameTheBrowseCommandsReasonsAndTheSafeguard) {
    TOptionsScope options;
    Options().internal.navObjType = 6;
    Options().view.docMapLvls = 4;
    Options().loadSave.autoSave = 7;
    InvalidateCommandContext();
    EXPECT_EQ("Previous hyperlink", CommandManager().GetCommandHint(4225, false, false, false));
    EXPECT_EQ("Next hyperlink", CommandManager().GetCommandHint(4226, false, false, false));
    CommandManager().DisabledReason[0] = 61;
    EXPECT_NE(std::string::npos, CommandManager().GetDisabledReasonText().find("\"Heading 1\"..\"Heading 5\""));
    CommandManager().DisabledReason[0] = 0;
    doc->SetStateFlag(106, true);  // the Derodi Zori
    InvalidateCommandContext();
    int32_t topic = 0;
    EXPECT_NE(std::string::npos, CommandManager().GetCommandTooltip(180, topic).find("every 7 minute(s)"));
}

namespace {
// An executor that switches an option and nothing else: no stamp of the snapshot moves.
void SwitchToBrowseObject(int32_t id, void*) {
    Options().internal.navObjType = static_cast<uint8_t>(id - 4230);
}
}  // namespace

TEST_F(CommandContextTest, AnOptionACommandSwitchesIsReadAnew) {
    TOptionsScope options;
    Options().internal.navObjType = 0;
    const TCommandExecutor recorder = RegisterCommandExecutor({3000, 5999, SwitchToBrowseObject});
    EXPECT_EQ(1, CommandManager().IsCommandChecked(4230));
    CommandManager().ExecuteCommand(4237);
    EXPECT_EQ(0, CommandManager().IsCommandChecked(4230));
    EXPECT_EQ(1, CommandManager().IsCommandChecked(4237));
    EXPECT_EQ("Next bookmark", CommandManager().GetCommandHint(4226, false, false, false));
    RegisterCommandExecutor(recorder);
}

// A refresh asks about every shown command: within one pass the clipboard's sequence is read once, a copy made in
// it is noticed by the next pass, and without a pass every query reads it.
TEST_F(CommandContextTest, APassReadsTheClipboardSequenceOnce) {
    CurrentCommandContext();
    gSequenceReads = 0;
    {
        const TCommandStatePass pass;
        const TCommandStatePass inner;
        for (int i = 0; i < 20; ++i) CommandManager().IsCommandEnabled(kCmdPaste);
        ++gSequence;
        EXPECT_NE(gSequence, CurrentCommandContext().clipboardSequence);
    }
    EXPECT_EQ(1, gSequenceReads);
    EXPECT_EQ(gSequence, CurrentCommandContext().clipboardSequence) << "the next query sees the change";
    gSequenceReads = 0;
    for (int i = 0; i < 3; ++i) CurrentCommandContext();
    EXPECT_EQ(3, gSequenceReads);
}

// Every button painted asks whether it wears the Format Brush's frame: only the commands that load the brush look
// at the snapshot, which outside a pass asks for the clipboard's sequence (a round trip to the window server).
TEST_F(CommandContextTest, ABarButtonsBrushFrameLooksAtTheSnapshotOnlyForTheBrushsCommands) {
    const TCommandBarServices saved = Answers<TCommandBarServices>();
    InstallCommandBarAnswers();
    const auto framed = Answers<TCommandBarServices>().brushFramed;
    ASSERT_NE(framed, nullptr);
    CurrentCommandContext();
    gSequenceReads = 0;
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(framed(kCmdSaveDocument));
    EXPECT_EQ(0, gSequenceReads) << "a command the brush never frames asked about the clipboard";
    EXPECT_FALSE(framed(kCmdLeftAlign));  // the brush is off
    EXPECT_EQ(1, gSequenceReads);
    Install<TCommandBarServices>(saved);
}

// The caret's language, which the thesaurus is offered by, is the text's at the caret wherever it stands: in a
// French run, at its edges, after a typing format was pinned over the text, and at a selection's caret end.
TEST_F(CommandContextTest, TheCaretsLanguageIsTheTextsThere) {
    constexpr int32_t kFrench = 0x40C, kEnglish = 0x409;
    TMemory content;
    AppendFormatRecord(content, cpLanguage, kEnglish);
    content.AppendBuffer("good ", 5);
    AppendFormatRecord(content, cpLanguage, kFrench);
    content.AppendBuffer("bonjour", 7);
    AppendFormatRecord(content, cpLanguage, kEnglish);
    content.AppendBuffer(" again", 6);
    TPar* par = doc->GetPar(0);
    ASSERT_TRUE(par->SetContent(content.Data(), content.Length()));
    const int32_t length = par->GetCharCount();
    const auto englishAt = [&](int32_t c) { return (doc->GetLanguageAt(0, c) & 0x3FF) == 9; };
    for (int32_t c = 0; c <= length; ++c) {
        doc->MoveCaretTo(0, c, 0, cpfClearSelection);
        ASSERT_EQ(c, doc->CaretPos.CharIndex);
        EXPECT_EQ(englishAt(c), CurrentCommandContext().englishAtCaret) << "caret at " << c;
    }
    // A pinned typing format in French is what the next character takes, not the language of the text here.
    doc->MoveCaretTo(0, 2, 0, cpfClearSelection);
    doc->CurCharFormat[cpLanguage] = kFrench;
    doc->SetStateFlag(sfCharFormatPinned, true);
    InvalidateCommandContext();
    EXPECT_TRUE(CurrentCommandContext().englishAtCaret);
    doc->SetStateFlag(sfCharFormatPinned, false);
    // A selection over both languages: the caret's end decides.
    doc->Select(0, 1, 0, 8, slReplace);
    EXPECT_EQ(englishAt(doc->CaretPos.CharIndex), CurrentCommandContext().englishAtCaret);
    doc->Select(0, 8, 0, 14, slReplace);
    EXPECT_EQ(englishAt(doc->CaretPos.CharIndex), CurrentCommandContext().englishAtCaret);
}
