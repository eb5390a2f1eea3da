// Command names, hot-key texts, reasons and the rich tooltips built from them.
#include <cstdlib>
#include <cstring>

#include "commands/state/CommandContext.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/state/CommandState.h"
#include "commands/CommandTables.h"
#include "commands/CommandTooltipSentences.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "document/colors/ColorManager.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/Resources.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/strings/StringList.h"
#include "foundation/strings/TextCodecs.h"

namespace {
TResourceBlock gHints, gExtHints;

const char* const kBrowseObjects[13] = {"find",     "graphic",  "heading",  "section",    "page",
                                        "field",    "hyperlink", "bookmark", "footnote",  "endnote",
                                        "repetition", "overlong sentence", "table"};

int32_t SharedIdentifier(int32_t id) {
    if (id == kCmdNewBookmarkOnBoard) return kCmdNewBookmark;
    if (id == kCmdNewIndexEntryOnBoard) return kCmdNewIndexEntry;
    return id;
}

int32_t HotKeyIdentifier(int32_t id) {
    switch (id) {
        case kCmdClosePrintPreview: return kCmdPrintPreview;
        case kCmdCloseHeaderFooter: return kCmdHeaderAndFooter;
        case kCmdZoom: return kCmdOpenZoomListBox;
        case kCmdStyle209050: return kCmdOpenStyleListBox;
        case kCmdFont: return kCmdOpenFontListBox;
        case kCmdFontSize: return kCmdOpenFontSizeListBox;
        default: return id;
    }
}

std::string CategoryName(int index) {
    std::string name = CommandCategory(index).name;
    for (char& ch : name)
        if (ch == '\r') ch = ' ';
    return name;
}

int CategoryOf(int32_t id) {
    for (int i = 0; i < kCommandCategoryCount; ++i) {
        const TCommandCategory& category = CommandCategory(i);
        for (int j = 0; j < category.count; ++j)
            if (category.ids[j] == id) return i;
    }
    return -1;
}
}  // namespace

// Trailing digits after a "#" are the help topic; they and the "#" leave the body.
int32_t ExtractHelpTopic(std::string& body) {
    size_t end = body.size();
    while (end > 0 && body[end - 1] >= '0' && body[end - 1] <= '9') --end;
    if (end == body.size() || end == 0 || body[end - 1] != '#') return 0;
    int32_t topic = static_cast<int32_t>(std::strtol(body.c_str() + end, nullptr, 10));
    body.resize(end - 1);
    return topic;
}

void TCommandManager::LoadHintTables() {
    if (hintsLoaded_) return;
    gHints = LoadRawResource("COMMANDHINTS", "COMMANDHINTS");
    gExtHints = LoadRawResource("COMMANDEXTHINTS", "COMMANDHINTS");
    hintsLoaded_ = true;
}

namespace {
std::string PlainName(int32_t id) {
    if (id == kCmdInstallPortable) {
        const TCommandServices& services = Answers<TCommandServices>();
        bool portable = services.runsPortable && services.runsPortable();
        return portable ? "Install to PC" : "Install to removable drive";
    }
    if (id == kCmdPreviousBrowseObject || id == kCmdNextBrowseObject) {
        uint8_t object = CurrentCommandContext().browseObject;
        return std::string(id == kCmdPreviousBrowseObject ? "Previous " : "Next ") +
               kBrowseObjects[object < 13 ? object : 0];
    }
    return LookupPackedString(gHints, id);
}
}  // namespace

std::string TCommandManager::GetCommandHint(int32_t id, bool withHotKey, bool withCategory, bool keepEmpty) {
    LoadHintTables();
    id = SharedIdentifier(id);
    std::string name = PlainName(id);
    if (name.empty()) return keepEmpty ? name : "Unknown command";
    if (withHotKey) {
        std::string key = GetCommandHotKeyText(id);
        if (!key.empty()) name = Format("%s (%s)", {name, key});
    }
    if (withCategory) {
        int category = CategoryOf(id);
        if (category >= 0) name = Format("%s (Category: %s)", {name, CategoryName(category)});
    }
    return name;
}

// The user's keys: menus, tooltips and hints show what the key really does now.
std::string TCommandManager::GetCommandHotKeyText(int32_t id) {
    return HotKeyManager().CommandKeyText(HotKeyIdentifier(id));
}

std::string TCommandManager::GetDisabledReasonText() const {
    uint8_t code = DisabledReason[0];
    std::string text = ReasonText(code);
    const TCommandContext& context = CurrentCommandContext();
    if (code == 61 || code == 63) return Format(text, {context.docMapLevels + 1});
    if (code == 69 || code == 70) return Format(text, {context.highlightedStyleName});
    return text;
}

std::string TCommandManager::GetCommandTooltip(int32_t id, int32_t& helpTopic) {
    LoadHintTables();
    id = SharedIdentifier(id);
    std::string tip = "^b" + GetCommandHint(id, false, false, true) + "^d";
    std::string key = GetCommandHotKeyText(id);
    if (!key.empty()) tip += "     ^b^C" + key + "^d";
    helpTopic = 0;
    std::string body = LookupPackedString(gExtHints, id);
    if (!body.empty()) {
        helpTopic = ExtractHelpTopic(body);
        if (id == kCmdFontSize) {
            std::string separator = UseDecimalSeparator(".");
            std::string replaced;
            for (char ch : body) replaced += ch == '%' ? separator : std::string(1, ch);
            body = replaced;
        }
        tip += "^p^p" + body;
    }
    const TCommandContext& context = CurrentCommandContext();
    if ((id == kCmdSaveDocument || id == kCmdSaveAllDocuments) && context.isDerodiZori) {
        tip += "^p^p";
        if (context.safeguardMinutes > 0)
            tip += Format("The Derodi Zori is automatically saved to file every %d minute(s) and on Velmoran close. To "
                          "change the Derodi Zori autosave interval, adjust the \"Safeguard every NN minutes\" option "
                          "on the \"Load/Save\" tab of the \"Tools | Options...\" dialog.",
                          {context.safeguardMinutes});
        else
            tip += "The Derodi Zori is automatically saved to file on Velmoran close. If you enable the \"Safeguard "
                   "every NN minutes\" option on the \"Load/Save\" tab of the \"Tools | Options...\" dialog, "
                   "Velmoran would also automatically save the Derodi Zori to file at specified time interval.";
    }
    if (IsCommandEnabled(id))
        tip += CommandStateSentences(id, CurrentCommandContext());
    else if (!ToolbarCustomizing)
        tip += Format("^p^pThis command is currently unavailable because %s.", {GetDisabledReasonText()});
    if (helpTopic != 0) tip += "^p^pPress ^bF1^d for more details.";
    return tip;
}

std::string TCommandManager::UnavailableText(int32_t id) {
    if (IsCommandEnabled(id)) return {};
    const std::string name = GetCommandHint(id, false, false, true);
    const std::string reason = GetDisabledReasonText();
    return name.empty() ? Format("This command is currently unavailable because %s.", {reason})
                        : Format("The \"%s\" command is currently unavailable because %s.", {name, reason});
}

std::string TCommandManager::FormatCommandParam(int kind, const TVarCommandParam& param) const {
    switch (kind) {
        case 0: return Format("Font (%s)", {param.text});
        case 1: return Format("Font size (%s pt)", {FloatToStrG(param.value * 0.5)});
        case 2:
        case 3: {
            std::string name;
            if (static_cast<uint32_t>(param.value) == 0xFF000000u)
                name = kind == 2 ? "Auto" : "(None)";
            else
                name = TColorManager::GetColorName(static_cast<uint32_t>(param.value));
            return Format(kind == 2 ? "Font color (%s)" : "Highlight color (%s)", {name});
        }
        default: return "";
    }
}

void TCommandManager::ListCategoryCommands(TStrings& list, uint32_t categoryMask) {
    for (int i = 0; i < kCommandCategoryCount; ++i) {
        if (!((categoryMask >> i) & 1u)) continue;
        const TCommandCategory& category = CommandCategory(i);
        for (int j = 0; j < category.count; ++j) {
            void* object = reinterpret_cast<void*>(static_cast<intptr_t>(category.ids[j]));
            if (list.IndexOfObject(object) >= 0) continue;
            list.AddObject(GetCommandHint(category.ids[j], false, false, true), object);
        }
    }
}

uint8_t ToolbarIndexOfNumber(int32_t number) {
    for (int i = 0; i < kCommandCategoryCount; ++i)
        if (CommandCategory(i).storedNumber == number) return static_cast<uint8_t>(i);
    return 255;
}
