// Character formatting and language: the current format (the brush's while the Format Brush collects) gives
// a change record; one font-format operation applies it, so each command is one undo step.
#include "commands/executors/FontCommands.h"

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "editing/OperationNames.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/RequestRefresh.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/ScaleFontForm.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/FormatQueries.h"
#include "editing/EditOperationArgs.h"
#include "editing/format/FormatBrush.h"
#include "editing/format/FontSteps.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/HelpTopics.h"
#include "tools/LanguageManager.h"

namespace {

// A row ties an on/off command to its property. FillFontToggle tests the exclusions with >= 0, so
// property index 0 stays usable and only a negative number means none.
struct TToggleRow {
    int32_t id;
    int prop;
    int exclude1, exclude2;  // cleared when the property becomes 1; -1 none
};
// Exclusions work in one direction, so a mutually exclusive pair needs both rows, as the two
// strikeouts and the two caps commands have. Underline commands are recognised by their range and
// have no row here.
constexpr TToggleRow kToggles[] = {
    {kCmdBold, cpBold, -1, -1},
    {kCmdItalic, cpItalic, -1, -1},
    {kCmdStrikeout, cpStrike, cpDoubleStrike, -1},
    {kCmdDoubleStrikeout, cpDoubleStrike, cpStrike, -1},
    {kCmdSmallCaps, cpSmallCaps, cpAllCaps, -1},
    {kCmdAllCaps, cpAllCaps, cpSmallCaps, -1},
    {kCmdTextShadow, cpShadow, cpEmboss, cpEngrave},
};

const TToggleRow* FindToggle(int32_t id) {
    for (const TToggleRow& row : kToggles)
        if (row.id == id) return &row;
    return nullptr;
}

bool IsUnderlineCommand(int32_t id) {
    return id >= kCmdFirstUnderline && id <= kCmdLastUnderline;
}

// A stepping command changes a property relative to its present value, so it holds a signed step
// and no target value.
struct TStepRow {
    int32_t id;
    int prop;
    int32_t step;
};
// kStepToStandardSize is a marker in the step field, not a distance: its sign gives the direction
// to the next predefined size. ExecuteFontCommand also adds a scaling percentage to it.
constexpr TStepRow kSteps[] = {
    {kCmdShrinkFontSize, cpSize, -2},
    {kCmdGrowFontSize, cpSize, 2},
    {kCmdShrinkFontSizeToTheNearestPredefined, cpSize, -kStepToStandardSize},
    {kCmdGrowFontSizeToTheNearestPredefined, cpSize, kStepToStandardSize},
    {kCmdCompressText, cpSpacing, -2},
    {kCmdExpandText, cpSpacing, 2},
    {kCmdOffsetUp, cpOffset, 1},
    {kCmdOffsetDown, cpOffset, -1},
};

// The commands whose every path needs a dialog or the Find/Replace window: answered by the hook their owner
// installs, disabled until then.
bool FontCommandNeedsMissingNeighbour(int32_t id) {
    // Both HandlesFontCommand and ExecuteFontCommand ask this, so a command listed here is
    // disabled and does nothing until its hook exists.
    switch (id) {
        case kCmdFindFontFormat:
        case kCmdReplaceFontFormat:  // the Find/Replace window
        case kCmdFindLanguage:
        case kCmdReplaceLanguage:  // the Find/Replace window's languages
            return true;
        default: return false;
    }
}

// Undefined means that a property is left alone. Starting from this record, a command defines just
// the properties it wants to change.
TCharFormatRec AllUndefined() {
    TCharFormatRec f;
    for (int i = 0; i < kCharPropCount; ++i) f[i] = kUndefined;
    return f;
}

// Reduces the change to what really differs before running it. Bold set to 1 where the current
// format already has 1 is removed, the record becomes clear, and no operation runs, so no empty
// undo step appears.
void ApplyChange(TDoc& doc, TCharFormatRec change, const TCharFormatRec& current, uint8_t flag) {
    RemoveEqualCharProps(change, current);
    // A pasted brush format may carry a language. It is dropped here, since language is applied
    // only by RunLanguageCommand.
    change[cpLanguage] = kUndefined;
    if (IsCharFormatClear(change)) return;
    TCompoundFragment* target = doc.HasSelection() ? doc.Selection : nullptr;  // nil: the caret
    RunOperation(doc, TFontFormatArgs{.ranges = target, .format = &change, .options = flag});
}

// The operation gets the property and the step instead of a finished format, so no change record
// is built and ApplyChange is bypassed.
void StepFont(TDoc& doc, int prop, int32_t step) {
    RunOperation(doc, TGrowShrinkFontArgs{.property = prop, .step = step});
}

// Language: the chooser on the current language, the choice applied as the one property of a font change.
// Default Language: its dialog sets the document's language for new text.
void RunLanguageCommand(TDoc& doc, int32_t id) {
    if (id == kCmdDefaultLanguage) {
        ShowDefaultLanguageDialog(doc);
        return;
    }
    // The variable goes into the chooser as the current language and comes back as the choice; a
    // false result leaves the document untouched.
    int32_t language = doc.CurCharFormat[cpLanguage];
    if (!ChooseLanguage(language, 0, "Language", kHelpLanguage)) return;
    TCharFormatRec change = AllUndefined();
    change[cpLanguage] = language;
    // The name is set before the operation runs, so that its undo step is called a language change
    // and not a font change. The operation is run directly because ApplyChange would strip the
    // language.
    doc.UndoHistory().SetNameOverride(onChangeLanguage);
    TCompoundFragment* target = doc.HasSelection() ? doc.Selection : nullptr;  // nil: the caret
    RunOperation(doc, TFontFormatArgs{.ranges = target, .format = &change});
}

// Commands that need no document, a hook, or their own dialog return early. The rest either step a
// property, run an operation of their own, or fill a change record that ends in the brush or in
// ApplyChange.
void ExecuteFontCommand(int32_t id, void*) {
    // The history belongs to the program, not to a document.
    if (id == kCmdClearLanguageHistory) {
        LangManager().ClearHistory();
        return;
    }
    TDoc* doc = CurrentDoc();
    if (!doc) return;
    if (FontCommandNeedsMissingNeighbour(id)) {
        if (TCommandHook hook = CommandHook(id)) hook(id);
        return;
    }
    if (id == kCmdLanguage || id == kCmdDefaultLanguage) {
        RunLanguageCommand(*doc, id);
        return;
    }
    if (id == kCmdOpenFontListBox || id == kCmdOpenFontSizeListBox) {
        // The font and size boxes of the command bars take the keyboard with their list open.
        if (const auto activate = Answers<TViewCommandHooks>().activateBarCommand)
            activate(id == kCmdOpenFontListBox ? kCmdFont : kCmdFontSize);
        return;
    }
    doc->AccumulateEditTime();
    doc->DeactivateOvertypeMulSelection();
    // brushOn decides which format counts as current; toBrush decides where the result goes. A
    // command that is not a brush command still changes the document while the brush is on, but is
    // measured against the brush's format.
    const bool brushOn = CurrentCommandContext().mouseTool == mtFormatBrush;
    const bool toBrush = brushOn && IsFormatBrushCommand(id);
    const TCharFormatRec brushFormat = FormatBrushState().CharFormat;
    const TCharFormatRec current = brushOn ? brushFormat : doc->CurCharFormat;
    // A change for the brush starts from all it has collected so far, because the whole record is
    // written back at the end; starting empty would lose the earlier properties.
    TCharFormatRec change = toBrush ? brushFormat : AllUndefined();
    uint8_t flag = 0;

    int prop = 0;
    int32_t step = 0;
    if (FontToggleProperty(id) >= 0) {
        FillFontToggle(id, current, brushOn, change);
    } else if (FontStepOfCommand(id, prop, step)) {
        // Steps return before the brush is considered, so growing or shrinking acts on the
        // document even in Format Brush mode.
        StepFont(*doc, prop, step);
        return;
    } else {
        switch (id) {
            case kCmdCopyFontFormat:
                SetBrushCharFormat(current);
                RequestRefresh();
                return;
            case kCmdPasteFontFormat: change = brushFormat; break;
            case kCmdSuperscript: change[cpVertPos] = VerticalPositionToggle(current[cpVertPos], 1, brushOn); break;
            case kCmdSubscript: change[cpVertPos] = VerticalPositionToggle(current[cpVertPos], 2, brushOn); break;
            case kCmdFontFormat: {
                // In Format Brush mode the dialog edits the brush's format, where undefined means "leave".
                TCharFormatRec edited = current;
                edited[cpLanguage] = kUndefined;
                // Cancelling returns before anything is stored. In brush mode the edited record
                // replaces the brush's format at once; otherwise it becomes the change, and
                // ApplyChange removes the properties the user left as they were.
                if (!ShowFontFormatDialog(edited, brushOn ? kFontDlgThreeState : 0,
                                          brushOn ? kHelpFontFormatBrush : kHelpFontFormat))
                    return;
                if (brushOn) {
                    SetBrushCharFormat(edited);
                    RequestRefresh();
                    return;
                }
                change = edited;
                break;
            }
            case kCmdProportionalFontScaling: {
                int32_t percent = 0;
                // The percentage travels on top of the marker: 120 is sent as kStepToStandardSize
                // + 120. The bare marker already means growing to the nearest predefined size, so
                // a percentage of 0 would ask for that.
                if (ShowScaleFontDialog(percent)) StepFont(*doc, cpSize, kStepToStandardSize + percent);
                return;
            }
            case kCmdShrinkPageCount:
                // Header editing is left first, through the command that toggles it, so the page
                // count operation starts outside the header.
                if (CurrentCommandContext().headerEditing) CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
                RunOperation(*doc, TShrinkPageCountArgs{});
                return;
            case kCmdResetFontFormat: {
                const TCompoundFragment* target = doc->HasSelection() ? doc->Selection : nullptr;
                RunOperation(*doc, TResetToStyleArgs{.ranges = target, .kind = 1});  // the character format
                return;
            }
            case kCmdApplyHighlight: {
                const int32_t colour = TypingModeState().highlightColor;
                // With a selection already in the chosen colour, the command takes the highlight
                // off by setting the automatic colour. At the caret it sets the chosen colour
                // regardless of the current one.
                change[cpHighlight] = doc->HasSelection() && current[cpHighlight] == colour ? kAutoColorValue : colour;
                flag = 1;
                break;
            }
            case kCmdApplyFontColor: {
                const int32_t colour = TypingModeState().fontColor;
                change[cpColor] = doc->HasSelection() && current[cpColor] == colour ? kAutoColorValue : colour;
                // Unlike highlighting, which passes 1 in both cases, font colour passes 1 only at
                // the caret.
                flag = doc->HasSelection() ? 0 : 1;
                break;
            }
            default: break;  // no case: the change stays empty
        }
    }
    if (toBrush) {
        SetBrushCharFormat(change);
        RequestRefresh();
        return;
    }
    ApplyChange(*doc, change, current, flag);
}

bool HandlesFontCommand(int32_t id) { return !FontCommandNeedsMissingNeighbour(id) || CommandHook(id) != nullptr; }
}  // namespace

// Underline commands share one property whatever their kind, so the range is tested before the
// table. Callers must compare with >= 0, since -1 is the only sign of a command that is not a
// toggle.
int FontToggleProperty(int32_t id) {
    if (IsUnderlineCommand(id)) return cpUnderline;
    const TToggleRow* row = FindToggle(id);
    return row ? row->prop : -1;
}

// Undefined, as in a mixed selection, turns the property on. Without the brush, bold then
// alternates between 1 and 0; with the brush it goes from undefined to 1, to 0 and back to
// undefined.
void FillFontToggle(int32_t id, const TCharFormatRec& current, bool brush, TCharFormatRec& change) {
    const int prop = FontToggleProperty(id);
    if (prop < 0) return;
    const bool underline = IsUnderlineCommand(id);
    const int32_t kind = underline ? UnderlineKindOfCommand(id) : 1;
    const int32_t v = current[prop];
    if (v == kUndefined) {
        change[prop] = kind;
    } else if (brush && v == 0) {
        change[prop] = kUndefined;  // the brush stops carrying it
    } else if (underline) {
        // Choosing the present underline kind removes it, while another kind replaces it in one
        // step.
        change[prop] = v == kind ? 0 : kind;
    } else {
        // The mask drops bit 7 before the lowest bit is flipped, so 0x81 becomes 0 and 0x80
        // becomes 1.
        change[prop] = (v & 0x7F) ^ 1;
    }
    // Exclusions apply only when a property is switched on. The underline test is needed because
    // an underline kind may also be 1, and FindToggle returns nil for those commands.
    if (change[prop] != 1 || underline) return;
    const TToggleRow* row = FindToggle(id);
    if (row->exclude1 >= 0) change[row->exclude1] = 0;
    if (row->exclude2 >= 0) change[row->exclude2] = 0;
}

// With the brush, superscript goes from undefined to 1, to 0 and back to undefined. Without it,
// text at 2 becomes 1 on superscript, and text already at 1 returns to 0.
int32_t VerticalPositionToggle(int32_t current, int32_t kind, bool brush) {
    if (brush) {
        if (current == 0) return kUndefined;
        if (current == kind) return 0;
    }
    return current == kind ? 0 : kind;
}

// On false, prop and step keep the values the caller gave them.
bool FontStepOfCommand(int32_t id, int& prop, int32_t& step) {
    for (const TStepRow& row : kSteps) {
        if (row.id != id) continue;
        prop = row.prop;
        step = row.step;
        return true;
    }
    return false;
}

void InstallFontFormatCommands() {
    RegisterCommandExecutor({kCmdFirstFont, kCmdLastFont, ExecuteFontCommand, HandlesFontCommand});
}
