// Keys to actions: chords, the order command - style - symbol - value, the unavailable message, the flags around a
// running command, and the typing of characters by code with Alt.
#include <windows.h>

#include <stdexcept>

#include "commands/CommandTestSupport.h"
#include "commands/HotKeyTestSupport.h"
#include "commands/help/HelpManager.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "document/formatting/FormatQueries.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/base/ControlServices.h"
#include "framework/FrameworkMessages.h"
#include "framework/controls/HotKey.h"
#include "framework/menus/Menu.h"

using cmdtest::CommandFixture;
using hktest::TKeyStateScope;
using hktest::TManagerScope;

namespace {

// Drives the shared hot key manager with key codes and hand-built key messages, then checks which
// commands run, what the user is told and whether the key counts as taken. Recorders installed by
// the fixture write messages, links, slots and typed codes into one THotKeyLog, reached through
// gHk; executed command identifiers go to the command fixture's log. SetUp must set gHk before a
// recorder can run, and TearDown puts the earlier services back before clearing it. Some tests
// call HandleKey or ExecuteHotKey directly, others go through the message handlers, where Alt
// entry is followed.
struct THotKeyLog {
    std::vector<std::string> messages;
    std::vector<std::string> inserted;   // Alt entry texts handed to the document window
    std::vector<int> slots;
    std::vector<std::string> links;
    std::vector<int32_t> data;           // values handed to data commands
    int mouseMode = 0;
    bool executingSeen = false;
};
THotKeyLog* gHk = nullptr;

// Bits of a key message's lParam: bit 29 says Alt is held, bit 24 marks an extended key, which
// tells the grey arrows and Ins from the keypad keys with the same virtual key code.
constexpr intptr_t kAltBit = 1 << 29;
constexpr intptr_t kExtended = 1 << 24;

class HotKeyExecutionTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        gHk = &hk;
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gHk->messages.push_back(text);
            return 1;
        };
        savedAsk = Install<TAskUserServices>(ask);
        THotKeyServices services;
        // Only slot 3 reports that it handled the key. Any other index is recorded but answers
        // false, which leaves the key to its command.
        services.goToFastNavSlot = [](int index) {
            gHk->slots.push_back(index);
            return index == 3;
        };
        services.insertCharByCode = [](const std::string& text) { gHk->inserted.push_back(text); };
        services.mouseMode = [] { return gHk->mouseMode; };
        savedServices = Install<THotKeyServices>(services);
        THelpServices help;
        help.openLink = [](const std::string& address) { gHk->links.push_back(address); };
        savedHelp = Install<THelpServices>(help);
        // the value commands record their value
        dataSaved = RegisterCommandExecutor({212000, 214999, [](int32_t id, void* data) {
                                                 cmdtest::gLog->executed.push_back(id);
                                                 // 212100 is the command of the font keys, and its
                                                 // data is not read as a number; the other
                                                 // identifiers of this range that carry data are
                                                 // expected to point at an int32_t.
                                                 if (data && id != 212100) gHk->data.push_back(*static_cast<int32_t*>(data));
                                             }});
        context.needsSaving = false;  // Save is unavailable
        context.undoIndex = 0;
    }
    void TearDown() override {
        // The range is written into the saved executor before it is registered again, so it takes
        // back exactly the identifiers SetUp claimed.
        TCommandExecutor previous = dataSaved;
        previous.first = 212000;
        previous.last = 214999;
        RegisterCommandExecutor(previous);
        Install<THelpServices>(savedHelp);
        Install<THotKeyServices>(savedServices);
        Install<TAskUserServices>(savedAsk);
        gHk = nullptr;
        CommandFixture::TearDown();
    }
    // The helpers return the message's result: 1 when the manager took the key, 0 when it left it
    // to others. The flags are added to the Alt bit, so a test can pass kExtended for a grey key.
    intptr_t SysKeyDown(uint32_t key, intptr_t flags = 0) {
        TMessage message{0x0104, key, kAltBit | flags, 0};
        m.WMSysKeyDown(message);
        return message.result;
    }
    intptr_t SysKeyUp(uint32_t key) {
        TMessage message{0x0105, key, kAltBit, 0};
        m.WMSysKeyUp(message);
        return message.result;
    }
    intptr_t SysChar(uint32_t ch) {
        TMessage message{0x0106, ch, kAltBit, 0};
        m.WMSysChar(message);
        return message.result;
    }
    // Sends a key without the Alt bit, through the handler for ordinary key-downs rather than the
    // system-key one.
    intptr_t KeyDown(uint32_t key) {
        TMessage message{RM_KEYDOWN, key, 0, 0};
        m.CNKeyDown(message);
        return message.result;
    }

    THotKeyManager& m = HotKeyManager();
    TManagerScope scope;
    THotKeyLog hk;
    TAskUserServices savedAsk;
    THotKeyServices savedServices;
    THelpServices savedHelp;
    TCommandExecutor dataSaved;
};

}  // namespace

// The shift value is a sum of 1 for Shift, 2 for Alt and 4 for Ctrl, so {3, 'K'} is Shift+Alt+K. A
// first stroke that is a prefix returns 1 and runs nothing. After Ctrl+K an unbound Q also returns
// 1 and ends the chord, which is why the Ctrl+N that follows runs command 100 as a fresh stroke.
TEST_F(HotKeyExecutionTest, ChordsOfOneAndTwoStrokes) {
    struct Stroke {
        uint8_t shift;
        uint32_t key;
    };
    struct Case {
        const char* what;
        std::vector<int> down;  // keys held in the keyboard state
        std::vector<Stroke> strokes;
        std::vector<intptr_t> results;
        std::vector<int32_t> executed;
    } cases[] = {
        {"Ctrl+K Y", {}, {{4, 'K'}, {0, 'Y'}}, {1, 1}, {3280}},
        {"Ctrl+K Ctrl+Y: the second stroke's modifiers do not count", {}, {{4, 'K'}, {4, 'Y'}}, {1, 1}, {3280}},
        {"Ctrl+K Q is swallowed, Ctrl+N starts anew", {}, {{4, 'K'}, {0, 'Q'}, {4, 'N'}}, {1, 1, 1}, {100}},
        {"Shift alone keeps the prefix", {}, {{4, 'K'}, {1, VK_SHIFT}, {0, 'Y'}}, {1, 0, 1}, {3280}},
        {"Shift+Alt+K C", {}, {{3, 'K'}, {0, 'C'}}, {1, 1}, {3510}},
        {"Alt+keypad 5 without NumLock", {}, {{2, VK_CLEAR}}, {1}, {4220}},
        {"Ctrl+keypad 5 without NumLock is Ctrl+NumPad 5", {}, {{4, VK_CLEAR}}, {1}, {3740}},
        {"AltGr: Ctrl+Alt+VK 189 types", {VK_RMENU, VK_CONTROL, VK_MENU}, {{6, 189}}, {0}, {}},
        {"Ctrl+Alt+VK 189 without AltGr", {}, {{6, 189}}, {1}, {3011}},
        {"an unbound key", {}, {{0, 'Q'}}, {0}, {}},
        {"Ctrl alone", {}, {{4, VK_CONTROL}}, {0}, {}},
    };
    for (const Case& c : cases) {
        TKeyStateScope keys(std::initializer_list<int>{}, false);
        // AltGr shows only in the keyboard state: both VK 189 cases pass shift 6, and the held
        // right Alt alone decides between typing and running 3011. The high bit, 0x80, marks a key
        // as down.
        BYTE state[256] = {};
        for (int key : c.down) state[key] = 0x80;
        SetKeyboardState(state);
        log.executed.clear();
        // The manager is shared by the cases, so a prefix left by a failed case would turn the
        // next first stroke into a second one.
        m.Chord = 0;
        std::vector<intptr_t> results;
        for (const Stroke& s : c.strokes) results.push_back(m.HandleKey(s.shift, s.key));
        EXPECT_EQ(c.results, results) << c.what;
        EXPECT_EQ(c.executed, log.executed) << c.what;
        EXPECT_EQ(0u, m.Chord) << c.what;
        EXPECT_TRUE(hk.messages.empty()) << c.what;
    }
}

// An unavailable command still takes its key, so ExecuteHotKey returns true for both. The key code
// holds the modifiers in its low byte and the key above them: 0x5304 is 'S' (0x53) with Ctrl (4).
TEST_F(HotKeyExecutionTest, UnavailableCommandsSayWhyUnlessTheyStaySilent) {
    context.pasteAvailable = false;
    EXPECT_TRUE(m.ExecuteHotKey(0x5304));  // Ctrl+S on a saved document
    EXPECT_TRUE(hk.messages.empty());
    EXPECT_TRUE(log.executed.empty());
    EXPECT_TRUE(m.ExecuteHotKey(0x5604));  // Ctrl+V with nothing to paste
    ASSERT_EQ(1u, hk.messages.size());
    EXPECT_EQ("The \"Paste\" command is currently unavailable because the clipboard contains no data in any of the "
              "supported formats.",
              hk.messages[0]);
    EXPECT_TRUE(log.executed.empty());
    // The flag is set although the command did not run: refusing with a message counts as acting
    // on the key.
    EXPECT_EQ(hfActedOn, m.HotKeyFlags & hfActedOn);
}

TEST_F(HotKeyExecutionTest, TheExecutingBitHoldsWhileTheCommandRunsAndIsClearedWhenItThrows) {
    // Replaces the executor for 100 to 2999, which includes command 100 of Ctrl+N. The flag has to
    // be sampled inside the executor, because it is already cleared when HandleKey returns control
    // to the test.
    TCommandExecutor saved = RegisterCommandExecutor({100, 2999, [](int32_t, void*) {
                                                          gHk->executingSeen = HotKeyManager().HotKeyFlags & hfExecuting;
                                                          throw std::runtime_error("failed");
                                                      }});
    EXPECT_THROW(m.HandleKey(4, 'N'), std::runtime_error);
    // EXPECT_THROW catches the exception and lets the test go on, so the earlier executor is put
    // back before the remaining checks.
    saved.first = 100;
    saved.last = 2999;
    RegisterCommandExecutor(saved);
    EXPECT_TRUE(hk.executingSeen);
    EXPECT_EQ(0, m.HotKeyFlags & hfExecuting);
    EXPECT_EQ(0u, m.Chord);
}

// A fast navigation slot is asked before the command bound to the same key. Ctrl+3 stops at its
// slot, while Ctrl+1 finds slot 1 refusing and goes on to command 9180; both indices are recorded,
// in the order asked.
TEST_F(HotKeyExecutionTest, FastNavigationSlotsAndTheTooltipsHelpTopicComeFirst) {
    EXPECT_TRUE(m.ExecuteHotKey(0x3304));  // Ctrl+3: the slot answers
    EXPECT_TRUE(log.executed.empty());
    EXPECT_TRUE(m.ExecuteHotKey(0x3104));  // Ctrl+1: an empty slot, the command runs
    EXPECT_EQ((std::vector<int>{3, 1}), hk.slots);
    EXPECT_EQ(std::vector<int32_t>{9180}, log.executed);
    m.ExecuteHotKey(0x31044B);  // a second stroke is no slot
    EXPECT_EQ(2u, hk.slots.size());
    log.executed.clear();
    // LastOpening belongs to the shared help manager and outlives a test. Setting it 100000 behind
    // the tick keeps the repeat interval from holding the page back.
    log.tick += 10000;
    HelpManager().LastOpening = static_cast<int32_t>(log.tick) - 100000;  // whoever opened help last
    // 0x7000 is F1 (0x70) without modifiers. With a tooltip topic set, the key opens that topic's
    // page and no command runs.
    m.TooltipHelpTopic = 24000;
    EXPECT_TRUE(m.ExecuteHotKey(0x7000));
    EXPECT_TRUE(log.executed.empty());
    ASSERT_EQ(1u, hk.links.size());
    EXPECT_EQ(std::string(kHelpBaseAddress) + "_general_settings.htm", hk.links[0]);
}

TEST_F(HotKeyExecutionTest, StylesSymbolsAndValuesAfterCommands) {
    TStyleList& styles = doc->GetStyles();
    for (const char* name : {"Normal", "Quote"}) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        styles.AddStyle(style);
    }
    const uint32_t styleKey = HotKeyCode(6, 'Q');
    // The key goes to the style at index 1, so the StyleIndex of 1 expected below shows that the
    // key's own style was applied.
    styles.GetStyle(1)->HotKey = static_cast<int32_t>(styleKey);
    // Moving the tick first makes the later LastUserActivity check meaningful: an unchanged older
    // value would differ by 50.
    log.tick += 50;
    EXPECT_TRUE(m.ExecuteHotKey(styleKey));
    EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(log.tick, LastUserActivity());
    EXPECT_EQ(hfActedOn, m.HotKeyFlags & hfActedOn);

    // An entry is the value, a tab and the key code as decimal text. The key code is the last
    // field, also in the three-field symbol entries further down.
    m.ComplexKeys[ckFontSize].Add("24\t" + std::to_string(HotKeyCode(6, 'W')));
    m.ComplexKeys[ckFont].Add("Arial\t" + std::to_string(HotKeyCode(6, 'E')));
    m.ComplexKeys[ckFontColor].Add("255\t" + std::to_string(HotKeyCode(6, 'R')));
    m.ComplexKeys[ckHighlight].Add("65280\t" + std::to_string(HotKeyCode(6, 'T')));
    EXPECT_TRUE(m.ExecuteHotKey(HotKeyCode(6, 'W')));
    EXPECT_TRUE(m.ExecuteHotKey(HotKeyCode(6, 'E')));
    // Size and font keys each run a command, but only the size appears in the data, since the
    // fixture's executor skips the data of 212100.
    EXPECT_EQ((std::vector<int32_t>{212200, 212100}), log.executed);
    EXPECT_EQ(std::vector<int32_t>{24}, hk.data);  // 24 half points: 12 pt
    struct Colour {
        uint32_t key;
        int mode;
        std::vector<int32_t> executed;
    } colours[] = {
        {HotKeyCode(6, 'R'), 0, {705}}, {HotKeyCode(6, 'R'), 5, {}},  // the tool without a selection waits
        {HotKeyCode(6, 'T'), 0, {704}}, {HotKeyCode(6, 'T'), 4, {}},
    };
    // With mouse mode 0 the colour key runs its command. With the tool's own mode, 5 for the font
    // colour and 4 for the highlight, the key is still taken but no command runs; the chosen
    // colour is only stored, as the checks after the loop show.
    for (const Colour& c : colours) {
        log.executed.clear();
        hk.mouseMode = c.mode;
        EXPECT_TRUE(m.ExecuteHotKey(c.key));
        EXPECT_EQ(c.executed, log.executed) << c.key << " mode " << c.mode;
    }
    EXPECT_EQ(255, Options().internal.fontCol);
    EXPECT_EQ(65280, Options().internal.hiliteCol);
    // The tools apply the colour the key chose, not the one they started with.
    EXPECT_EQ(65280, TypingModeState().highlightColor);
    EXPECT_EQ(255, TypingModeState().fontColor);
    // The typing mode state is global, so the colours set here would otherwise reach later tests.
    TypingModeState() = TTypingModeState();

    // Static, so the routine below can fill it without a capture. The font is kept as a string of
    // its own, because the routine receives only a pointer to the text.
    struct TSymbolSeen {
        int32_t character = 0;
        std::string font;
        uint8_t mode = 0;
    };
    static TSymbolSeen seen;
    TEditRoutine previous = RegisterEditRoutine(eoInsertSymbol, [](TDoc&, const TOperationArgs& args) -> intptr_t {
        seen = {args.Int(0), static_cast<const char*>(args.Pointer(1)), args.Byte(2)};
        return 0;
    });
    // The entry puts the font before the character code, while the edit routine receives the
    // character as argument 0 and the font as argument 1.
    m.SymbolKeys.Add("Arial\t169\t" + std::to_string(HotKeyCode(6, 'J')));
    const bool taken = m.ExecuteHotKey(HotKeyCode(6, 'J'));
    // Restored before the checks, so the replacement routine is gone whatever they find.
    RegisterEditRoutine(eoInsertSymbol, previous);
    EXPECT_TRUE(taken);
    EXPECT_EQ(169, seen.character);
    EXPECT_EQ("Arial", seen.font);
    EXPECT_EQ(2, seen.mode);

    // nothing bound: one stroke is not taken, a second stroke is swallowed
    EXPECT_FALSE(m.ExecuteHotKey(HotKeyCode(6, 'U')));
    EXPECT_TRUE(m.ExecuteHotKey(0x554B04 | 0x1000000 * 0));
    log.active = nullptr;
    context.doc = nullptr;
    EXPECT_FALSE(m.ExecuteHotKey(styleKey));  // no document: not taken
}

// Digits typed with Alt held are collected as text and handed over when Alt is released: 1, 2, 8
// gives "128". An X in front makes the entry hexadecimal, and the letters A and C then count as
// digits, giving "X20AC". Nothing of this may run a hot key.
TEST_F(HotKeyExecutionTest, AltEntryOfDecimalAndHexadecimalCodes) {
    TKeyStateScope numLock({}, true);
    for (uint32_t key : {uint32_t(VK_NUMPAD1), uint32_t(VK_NUMPAD2), uint32_t(VK_NUMPAD8)}) EXPECT_EQ(1, SysKeyDown(key)) << key;
    EXPECT_TRUE(m.AltEntryActive);
    EXPECT_EQ(1, SysKeyUp(VK_MENU));
    EXPECT_FALSE(m.AltEntryActive);

    EXPECT_EQ(1, SysKeyDown('X'));
    EXPECT_EQ(1, SysChar('x'));  // its character is no hot key
    for (uint32_t key : {uint32_t(VK_NUMPAD2), uint32_t(VK_NUMPAD0), uint32_t(0x41), uint32_t(0x43)}) EXPECT_EQ(1, SysKeyDown(key)) << key;
    EXPECT_EQ(1, SysKeyUp('C'));  // releases inside an entry are taken
    EXPECT_EQ(1, SysKeyUp(VK_MENU));
    EXPECT_EQ((std::vector<std::string>{"128", "X20AC"}), hk.inserted);
    EXPECT_TRUE(log.executed.empty());

    // a letter after digits ends a decimal entry and is a hot key of its own
    SysKeyDown(VK_NUMPAD6);
    // This is the '1' of the main row, not VK_NUMPAD1, so it does not extend the entry begun with
    // 6. The entry is dropped and the key is tried as Alt+1.
    EXPECT_EQ(1, SysKeyDown('1'));  // Alt+1
    EXPECT_FALSE(m.AltEntryActive);
    ASSERT_EQ(1u, hk.messages.size());  // Alt+1 with no first document
    // A position of 0 means the message starts with this text; the reason after it is left open.
    EXPECT_EQ(0u, hk.messages[0].find("The \"Activate document #1\" command is currently unavailable")) << hk.messages[0];
    SysKeyUp(VK_MENU);
    // Still the two earlier texts: releasing Alt after the dropped entry inserts nothing, not even
    // the 6.
    EXPECT_EQ(2u, hk.inserted.size());
}

// Wine's translation gives a keypad digit held with Alt a character message of its own: inside an entry it is
// no hot key (Alt+0 would run "Activate document").
TEST_F(HotKeyExecutionTest, TheCharactersOfAnEntrysDigitsAreNoHotKeys) {
    TKeyStateScope numLock({}, true);
    EXPECT_EQ(1, SysKeyDown(VK_NUMPAD0));
    EXPECT_EQ(1, SysChar('0'));
    EXPECT_EQ(1, SysKeyDown(VK_NUMPAD2));
    EXPECT_EQ(1, SysChar('2'));
    EXPECT_EQ(1, SysKeyUp(VK_MENU));
    // The leading zero survives because the entry is kept as typed text and not as a number.
    EXPECT_EQ((std::vector<std::string>{"02"}), hk.inserted);
    EXPECT_TRUE(log.executed.empty());
    EXPECT_TRUE(hk.messages.empty());
}

// Without NumLock the keypad digits arrive as navigation keys, so keypad 1 is VK_END; the missing
// extended bit is what tells it from the grey End key. After such keys Windows may compose a
// character of its own, which the manager is to swallow. Grey keys and letters must not set that
// mark, or the next character really typed would be lost.
TEST_F(HotKeyExecutionTest, TheSystemsOwnAltEntryNeverSwallowsATypedCharacter) {
    struct Case {
        const char* what;
        bool numLock;
        uint32_t key;
        intptr_t flags;
        bool swallow;  // the character after the keys is the system's composed one
    } cases[] = {
        {"keypad 1 without NumLock (End)", false, VK_END, 0, true},
        {"grey Left arrow", false, VK_LEFT, kExtended, false},
        {"grey Ins", false, VK_INSERT, kExtended, false},
        {"keypad digit with NumLock, no document", true, VK_NUMPAD4, 0, true},
        {"a letter", false, 'A', 0, false},
    };
    for (const Case& c : cases) {
        TKeyStateScope keys({}, c.numLock);
        if (c.numLock) log.active = nullptr;  // no entry of our own
        SysKeyDown(c.key, c.flags);
        // Asking also clears the mark, so the second call must answer false even where the first
        // answered true.
        EXPECT_EQ(c.swallow, m.SwallowsCharacter()) << c.what;
        EXPECT_FALSE(m.SwallowsCharacter()) << c.what;  // once only
        log.active = doc.get();
    }
    // Alt+Left (keypad 4) with NumLock off, then "a": its key-down clears the mark before its character comes
    TKeyStateScope keys({}, false);
    SysKeyDown(VK_LEFT);
    EXPECT_TRUE(m.AltKeypadKey);
    KeyDown('A');
    EXPECT_FALSE(m.SwallowsCharacter());
}

TEST_F(HotKeyExecutionTest, TheInstalledAnswersOfTheLowerFolders) {
    // These are copies, taken before InstallHotKeyManager replaces the answers; the end of the
    // test installs them again so that other tests do not meet the manager's versions.
    const TControlServices savedControls = Answers<TControlServices>();
    const THotKeyEditServices savedEdit = Answers<THotKeyEditServices>();
    const TStyleServices savedStyles = Answers<TStyleServices>();
    InstallHotKeyManager();
    EXPECT_TRUE(
        Answers<THotKeyEditServices>().isPrefixKey(0x4B05));  // the key-combination edit waits after Ctrl+Shift+K
    // 0x4E04 is Ctrl+N, which is complete in one stroke, so the edit has nothing to wait for.
    EXPECT_FALSE(Answers<THotKeyEditServices>().isPrefixKey(0x4E04));
    // The second stroke's key sits in the third byte: 0x59 is Y, 0x4B is K and 0x04 is Ctrl. It
    // has no modifiers of its own in the code.
    EXPECT_EQ("Ctrl+K, Y", Answers<THotKeyEditServices>().hotKeyText(0x594B04));
    // The modifier byte 7 is 4 + 1 + 2, and the text names them in the order Ctrl, Shift, Alt.
    EXPECT_EQ("Ctrl+Shift+Alt+1", Answers<TStyleServices>().hotKeyText(0x3107));
    // a forwarding control's unused Ctrl+N reaches the manager
    {
        // The message carries only the key, so Ctrl has to come from the keyboard state. The
        // key-up further down is answered with 0, not taken.
        TKeyStateScope ctrl({VK_CONTROL}, false);
        TMessage message{RM_KEYDOWN, 'N', 0, 0};
        EXPECT_EQ(1, Answers<TControlServices>().forwardedKey(nullptr, message));
        EXPECT_EQ(std::vector<int32_t>{100}, log.executed);
        TMessage up{RM_KEYUP, 'N', 0, 0};
        EXPECT_EQ(0, Answers<TControlServices>().forwardedKey(nullptr, up));
    }
    Answers<TControlServices>().registerEscKey();
    EXPECT_TRUE(m.EscRegistered);
    Answers<TControlServices>().unregisterEscKey();
    EXPECT_FALSE(m.EscRegistered);
    Install<TStyleServices>(savedStyles);
    Install<THotKeyEditServices>(savedEdit);
    Install<TControlServices>(savedControls);
}

TEST_F(HotKeyExecutionTest, EscLeavesFullScreenAndEveryKeyFeedsTheEntropyPool) {
    // Starts from the installed answers, so the fixture's recorders stay in place and only
    // fullScreen changes. TearDown brings back the services from before SetUp, which removes this
    // change too.
    THotKeyServices services = Answers<THotKeyServices>();
    services.fullScreen = [] { return true; };
    Install<THotKeyServices>(services);
    const uint64_t mixed = GetEncryptionManager().EntropyCount();
    EXPECT_EQ(1, KeyDown(VK_ESCAPE));
    EXPECT_EQ(std::vector<int32_t>{7000}, log.executed);
    SysKeyDown('Q');
    SysChar('q');
    // One count for each of the three messages: the Esc key-down, the system key-down and the
    // system character. The pool is shared, so the test compares with the count taken before them.
    EXPECT_EQ(mixed + 3, GetEncryptionManager().EntropyCount());
}

TEST_F(HotKeyExecutionTest, MenuCaptionsCarryTheFirstKeyOfTheirCommand) {
    TMenuItem item(nullptr);
    // The override words are a command, its number of keys, the keys themselves, and a closing 0.
    // {180, 1, 0x7100, 0} gives command 180 the single key F2 in place of Ctrl+S, while {180, 0,
    // 0} gives it no key, so the caption has no tab part. A lone 0 overrides nothing, and command
    // 4242 then has no key to show.
    struct Case {
        int32_t command;
        std::vector<uint8_t> overrides;
        const char* caption;
    } cases[] = {
        {180, hktest::Words({0}), "&Save\tCtrl+S"},
        {180, hktest::Words({180, 1, 0x7100, 0}), "&Save\tF2"},
        {180, hktest::Words({180, 0, 0}), "&Save"},
        {4242, hktest::Words({0}), "&Save"},
    };
    for (const Case& c : cases) {
        m.Overrides = c.overrides;
        item.SetTag(c.command);
        EXPECT_EQ(c.caption, m.MenuCaptionWithKey(item, "&Save")) << c.command;
    }
}
