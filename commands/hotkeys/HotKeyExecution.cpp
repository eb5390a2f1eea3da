// From a key to its action: one- and two-stroke chords, then command, style, symbol, value or Format Palette
// item, in that order.
#include <windows.h>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "document/services/DocServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/FormatPaletteCommands.h"
#include "commands/DocSetServices.h"
#include "commands/help/HelpManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/UserActivity.h"
#include "foundation/strings/CodePages.h"
#include "framework/msgbox/MessageBox.h"

namespace {
// Takes a keystroke, joins it to a pending prefix key if there is one, and runs the first binding
// that answers the resulting code. HandleKey builds the code in Chord and passes it to
// ExecuteHotKey, which tries the tooltip's help topic and the navigation slots before the bound
// commands. Styles, symbols, parameterised commands and palette items follow, and need an active
// document. HotKeyFlags records along the way that a chord is running and whether a binding was
// found.
constexpr uint8_t kMsgCommandUnavailable = 52;

// Commands whose keys are pressed so often while unavailable that a message would only nag.
bool IsSilentCommand(int32_t id) {
    switch (id) {
        case kCmdCloseActiveDocument:
        case kCmdSaveDocument:
        case kCmdSaveAllDocuments:
        case kCmdUndo:
        case kCmdRedo:
        case kCmdPreviousBrowseObject:
        case kCmdNextBrowseObject: return true;
        default: return false;
    }
}

// Bit 1 of the flags while a chord runs, and the bars' hot state ended after it, on every path.
class TExecutingScope {
public:
    explicit TExecutingScope(uint8_t& flags) : flags_(flags) {}
    ~TExecutingScope() {
        flags_ &= static_cast<uint8_t>(~hfExecuting);
        if (Answers<THotKeyServices>().clearBandHotState) Answers<THotKeyServices>().clearBandHotState();
    }
    TExecutingScope(const TExecutingScope&) = delete;
    TExecutingScope& operator=(const TExecutingScope&) = delete;
    // Separate from the constructor, so the help topic and navigation slot paths return without
    // ever setting the flag, while the destructor's cleanup still covers them.
    void Begin() { flags_ |= hfExecuting; }

private:
    uint8_t& flags_;
};

void ShowUnavailable(int32_t command) {
    const std::string text = CommandManager().UnavailableText(command);
    if (!text.empty()) MsgBoxOptional(text, mkInformation, kMsgCommandUnavailable);
}

TDoc* ActiveDoc() {
    return ShellActiveDoc();
}

// A colour key: the colour becomes the last one used; the tool's mode applies it at once to a selection.
void ApplyColorKey(int kind, int32_t value, TDoc& doc) {
    const bool font = kind == ckFontColor;
    StoreLastToolColor(font, value);
    const THotKeyServices& services = Answers<THotKeyServices>();
    if (services.repaintCommandControls) services.repaintCommandControls();
    const int mode = services.mouseMode ? services.mouseMode() : 0;
    // Mode 5 belongs to the font colour and 4 to the highlight. In another mode the tool's own
    // command runs; in the matching mode without a selection only the stored colour changes.
    if (mode != (font ? 5 : 4))
        CommandManager().ExecuteCommand(font ? kCmdFontColor : kCmdHighlight);
    else if (doc.HasSelection())
        CommandManager().ExecuteCommand(font ? kCmdApplyFontColor : kCmdApplyHighlight);
}
}  // namespace

// Returns 1 when the key was used and 0 when it was not. A modifier pressed alone returns before
// Chord is touched, so holding Ctrl for the second stroke does not lose a pending prefix.
intptr_t THotKeyManager::HandleKey(uint8_t shiftState, uint32_t virtualKey) {
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) return 0;
    if (GetKeyState(VK_RMENU) & 0x8000) return 0;  // AltGr types characters, never hot keys
    shiftState &= 7;
    // With Num Lock off the keypad's 5 arrives as VK_CLEAR; mapping it lets one binding serve both
    // Num Lock states, except with modifier value 2.
    if (virtualKey == VK_CLEAR && shiftState != 2) virtualKey = VK_NUMPAD5;
    if (IsPrefixKey(Chord))
        Chord |= (virtualKey & 0xFF) << 16;
    else
        Chord = HotKeyCode(shiftState, virtualKey);
    const uint32_t code = Chord;
    // Runs after ExecuteHotKey on every return: a prefix stays in Chord for the next stroke, and
    // anything else is cleared so that the next key starts afresh.
    struct TChordReset {
        THotKeyManager& m;
        ~TChordReset() {
            if (!m.IsPrefixKey(m.Chord)) m.Chord = 0;
        }
    } reset{*this};
    return ExecuteHotKey(code) ? 1 : 0;
}

bool THotKeyManager::ExecuteHotKey(uint32_t code) {
    TExecutingScope scope(HotKeyFlags);
    // 0x7000 is F1 (0x70) without modifiers; while a tooltip has a help topic, this comes before
    // any command bound to F1.
    if (TooltipHelpTopic && code == 0x7000) {
        HelpManager().ShowTopic(TooltipHelpTopic);
        return true;
    }
    const uint32_t key = (code >> 8) & 0xFF;
    // A digit with modifier value 4 and no second stroke: 0x3304 is the key '3' and gives slot 3.
    // If the jump fails, the key goes on to the ordinary lookup.
    if ((code & 0xFF) == 4 && key >= '0' && key <= '9' && (code >> 16) == 0) {
        const THotKeyServices& services = Answers<THotKeyServices>();
        const int slot = static_cast<int>(key - '0');
        if (services.goToFastNavSlot ? services.goToFastNavSlot(slot) : FastNavSlots().GoTo(slot)) return true;
    }
    scope.Begin();
    const int32_t command = FindCommandOfKey(code);
    if (command >= 0) {
        HotKeyFlags |= hfActedOn;
        if (command == 0) return true;  // a prefix key: the second stroke follows
        TCommandManager& manager = CommandManager();
        if (manager.IsCommandEnabled(command))
            manager.ExecuteCommand(command);
        else if (!IsSilentCommand(command))
            ShowUnavailable(command);
        return true;
    }
    TDoc* doc = ActiveDoc();
    if (!doc) return false;
    if (Answers<THotKeyServices>().docWindowUsable && !Answers<THotKeyServices>().docWindowUsable(doc)) return false;
    // From here on every return marks user activity, even when no binding is found.
    struct TActivity {
        ~TActivity() { MarkUserActivity(); }
    } activity;
    TStyleList& styles = doc->GetStyles();
    if (styles.IsHotKeyUsed(static_cast<int32_t>(code))) {
        HotKeyFlags |= hfActedOn;
        const int32_t index = styles.IndexOfHotKey(static_cast<int32_t>(code));
        RunOperation(*doc, TApplyStyleArgs{.style = index, .withFormats = 1});
        return true;
    }
    uint32_t character;
    std::wstring font;
    if (FindSymbolDeletingBad(code, character, font) >= 0) {
        HotKeyFlags |= hfActedOn;
        // Must outlive the RunOperation call, because the arguments hold only a pointer into it.
        const std::string exactFont = WideToUtf8(font);  // the operation takes UTF-8
        RunOperation(*doc, TInsertSymbolArgs{.character = static_cast<int32_t>(character),
                                             .fontName = exactFont.c_str(),
                                             .keyboard = 2});
        return true;
    }
    int kind;
    TVarCommandParam param;
    if (FindComplexCommandKey(code, kind, param) >= 0) {
        HotKeyFlags |= hfActedOn;
        if (kind == ckFont) {
            TFontParam data{param.text, {}};
            CommandManager().ExecuteCommandWithData(kCmdFont, &data);
        } else if (kind == ckFontSize) {
            int32_t size = param.value;
            CommandManager().ExecuteCommandWithData(kCmdFontSize, &size);
        } else {
            ApplyColorKey(kind, param.value, *doc);
        }
        return true;
    }
    if (RunPaletteHotKey(static_cast<int32_t>(code))) {
        HotKeyFlags |= hfActedOn;
        return true;
    }
    return (code >> 16) != 0;  // an unbound second stroke is swallowed
}
