// The format bars' font, paragraph and language buttons edit the find session's formats with the program's own
// dialogs in their three-state mode, where a property left alone stays "not set" and so is no criterion. Each
// dialog owns only its part of the format: the font dialog hands back no language, the paragraph dialog no
// style or list, so what the other buttons set survives it. A new find criterion leaves no stale find
// highlights in any document; the Find/Replace window shows the criteria at once.
#include "app/FindFormatSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/FindReplaceForm.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/ParPropIndex.h"
#include "tools/find/FindSession.h"

namespace {

// The paragraph properties the dialog does not own: the style (named by the format itself) and the list and
// table properties.
constexpr int kKeptParProps[] = {ppStyleIndex, ppAutoList, ppListLevel, ppInTable, ppCollapsed};

bool IsFindCommand(int32_t id) {
    return id == kCmdFindFontFormat || id == kCmdFindParagraphFormat || id == kCmdFindLanguage;
}

TFindFormat& FormatOf(int32_t id) {
    return IsFindCommand(id) ? FindSession().findFormat : FindSession().replaceFormat;
}

bool EditFont(int32_t id, TFindFormat& format) {
    TCharFormatRec edited = format.charFormat;
    // Only a search can ask for text with any highlight.
    const uint8_t options = IsFindCommand(id) ? kFontDlgThreeState | kFontDlgAnyHighlight : kFontDlgThreeState;
    if (!ShowFontFormatDialog(edited, options, kHelpFontFormat)) return false;
    edited[cpLanguage] = format.charFormat[cpLanguage];
    format.charFormat = edited;
    return true;
}

bool EditParagraph(TFindFormat& format) {
    TParFormatRec edited = format.parFormat;
    if (!ShowParFormatDialog(edited, kParDlgThreeState, kHelpParFormat)) return false;
    for (int prop : kKeptParProps) CopyParProp(edited, prop, format.parFormat);
    format.parFormat = edited;
    return true;
}

bool EditLanguage(TFindFormat& format) {
    int32_t language = format.charFormat[cpLanguage];
    if (!ChooseLanguage(language, 0, "Language", kHelpLanguage)) return false;
    format.charFormat[cpLanguage] = language;
    return true;
}

void RunFormatCriterionCommand(int32_t id) {
    TFindFormat& format = FormatOf(id);
    bool changed = false;
    if (id == kCmdFindFontFormat || id == kCmdReplaceFontFormat) changed = EditFont(id, format);
    else if (id == kCmdFindParagraphFormat || id == kCmdReplaceParagraphFormat) changed = EditParagraph(format);
    else changed = EditLanguage(format);
    if (changed && IsFindCommand(id))
        if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ClearFindHighlights();
    if (FindReplaceFormExists()) FindReplaceForm().Relayout();
}

constexpr int32_t kCriterionCommands[] = {kCmdFindFontFormat, kCmdReplaceFontFormat, kCmdFindParagraphFormat,
                                          kCmdReplaceParagraphFormat, kCmdFindLanguage, kCmdReplaceLanguage};

}  // namespace

void InstallFindFormatSeams() {
    for (int32_t id : kCriterionCommands) SetCommandHook(id, RunFormatCriterionCommand);
}

void RemoveFindFormatSeams() {
    for (int32_t id : kCriterionCommands)
        if (CommandHook(id) == RunFormatCriterionCommand) SetCommandHook(id, nullptr);
}
