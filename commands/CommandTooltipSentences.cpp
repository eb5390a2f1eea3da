// The state sentences of the rich tooltips.
#include "commands/CommandTooltipSentences.h"

#include "commands/state/CommandContext.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandState.h"

namespace {
const char kBrushChanges[] = "Since the Format Brush mode is on, this command changes the formatting borne by the Format Brush.";
const char kExcluded[] =
    "This formatting attribute is currently excluded from the Format Brush. The Format Brush will not modify the "
    "corresponding formatting of document text.";

struct TPropSentence {
    int32_t first, last;
    int prop;
    const char* text;
};

const TPropSentence kParSentences[] = {
    {kCmdLeftAlign, kCmdJustifiedAlign, 5, "The selected text contains paragraphs with different align."},
    {kCmdSingleLineSpacing, kCmdSingleLineSpacing, 2,
     "The selected text contains paragraphs with different line spacing."},
    {kCmdN15LineSpacing, kCmdN15LineSpacing, 2, "The selected text contains paragraphs with different line spacing."},
    {kCmdDoubleLineSpacing, kCmdDoubleLineSpacing, 2,
     "The selected text contains paragraphs with different line spacing."},
    {kCmdKeepWithNextParagraph, kCmdKeepWithNextParagraph, 6,
     "The selected text contains both \"keep with next\" and not \"keep with next\" paragraphs."},
    {kCmdKeepParagraphLinesTogether, kCmdKeepParagraphLinesTogether, 7,
     "The selected text contains both \"keep lines together\" and not \"keep lines together\" paragraphs."},
    {kCmdPageBreakBeforeParagraph, kCmdPageBreakBeforeParagraph, 8,
     "The selected text contains both \"page break before\" and not \"page break before\" paragraphs."},
    {kCmdWidowOrphanControl, kCmdWidowOrphanControl, 9,
     "The selected text contains a mix of paragraphs with and without \"widow/orphan control\"."},
    {kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle, kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle, 13,
     "The selected text contains a mix of paragraphs with and without \"don't add space between paragraphs of the "
     "same style\"."},
    {kCmdBullets, kCmdOutlineList, 18,
     "The selected text contains paragraphs with different bullet and/or numbering formatting."},
    {kCmdStyle209050, kCmdStyle209050, 15, "The selected text contains paragraphs associated with different styles."},
};

const TPropSentence kCharSentences[] = {
    {kCmdBold, kCmdBold, cpBold, "The selected text contains both bold and non-bold fragments."},
    {kCmdItalic, kCmdItalic, cpItalic, "The current selection contains both italic and non-italic fragments."},
    {kCmdUnderline, kCmdUnderline, cpUnderline,
     "The selected text contains fragments with different underline formatting."},
    {kCmdWordUnderline, kCmdHeavyWaveUnderline, cpUnderline, nullptr},
    {kCmdStrikeout, kCmdStrikeout, cpStrike, "The selected text contains both stroke and non-stroke fragments."},
    {kCmdDoubleStrikeout, kCmdDoubleStrikeout, cpDoubleStrike,
     "The selected text contains both double-stroke and non-double-stroke fragments."},
    {kCmdSuperscript, kCmdSubscript, cpVertPos,
     "The selected text contains both sub-/superscripted and non-sub-/superscripted fragments."},
    {kCmdSmallCaps, kCmdSmallCaps, cpSmallCaps,
     "The selected text contains both \"small caps\" and non-\"small caps\" fragments."},
    {kCmdAllCaps, kCmdAllCaps, cpAllCaps,
     "The selected text contains both \"all caps\" and non-\"all caps\" fragments."},
    {kCmdTextShadow, kCmdTextShadow, cpShadow, "The selected text contains both shadow and non-shadow fragments."},
    {kCmdFont, kCmdFont, cpFont, "The selected text contains fragments formatted with different fonts."},
    {kCmdFontSize, kCmdFontSize, cpSize, "The selected text contains fragments formatted with different font sizes."},
};

bool IsParagraphSentenceCommand(int32_t id) {
    switch (id) {
        case kCmdParagraphFormat:
        case kCmdCopyParagraphFormat:
        case kCmdPasteParagraphFormat:
        case kCmdIncreaseLeftIndent:
        case kCmdDecreaseLeftIndent:
        case kCmdAddRemoveFirstLineIndent:
        case kCmdSingleLineSpacing:
        case kCmdN15LineSpacing:
        case kCmdDoubleLineSpacing:
        case kCmdSpacingBeforeAndAfter:
        case kCmdResetParagraphFormat:
        case kCmdParagraphBordersAndShading:
        case kCmdStyle9300:
        case kCmdUpdateStyle:
        case kCmdStyle209050: return true;
        default:
            return (id >= kCmdLeftAlign && id <= kCmdJustifiedAlign) ||
                   (id >= kCmdKeepWithNextParagraph && id <= kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle) ||
                   (id >= kCmdBullets && id <= kCmdOutlineList);
    }
}

bool IsFontSentenceCommand(int32_t id) {
    switch (id) {
        case kCmdFontFormat:
        case kCmdPasteFontFormat:
        case kCmdBold:
        case kCmdItalic:
        case kCmdUnderlineColor:
        case kCmdSuperscript:
        case kCmdSubscript:
        case kCmdSmallCaps:
        case kCmdAllCaps:
        case kCmdShrinkFontSize:
        case kCmdGrowFontSize:
        case kCmdTextShadow:
        case kCmdResetFontFormat:
        case kCmdCompressText:
        case kCmdExpandText:
        case kCmdOffsetUp:
        case kCmdOffsetDown:
        case kCmdFont:
        case kCmdFontSize: return true;
        default: return id >= kCmdUnderline && id <= kCmdDoubleStrikeout;
    }
}

const TPropSentence* FindSentence(const TPropSentence* table, size_t count, int32_t id) {
    for (size_t i = 0; i < count; ++i)
        if (id >= table[i].first && id <= table[i].last) return &table[i];
    return nullptr;
}

std::string ColourModeSentences(int32_t id, const TCommandContext& c) {
    bool highlight = id == kCmdHighlight;
    std::string s;
    if (c.mouseTool == mtFormatBrush) {
        s += "^p^p";
        s += kBrushChanges;
        s += "^p^p";
        int32_t value = highlight ? c.brushCharFormat[cpHighlight] : c.brushCharFormat[cpColor];
        if (value == kUndefined) {
            s += kExcluded;
            s += highlight ? "^pTo include highlight in the Format Brush, choose the desired color from the drop-down "
                             "menu of this command."
                           : "^pTo include font color in the Format Brush, choose the desired color from the drop-down "
                             "menu of this command.";
        } else {
            s += highlight ? "To exclude highlight from the Format Brush, click this command.^p^pTo change the "
                             "highlight color borne by the Format Brush, use the drop-down menu of this command."
                           : "To exclude font color from the Format Brush, click this command.^p^pTo change the font "
                             "color borne by the Format Brush, use the drop-down menu of this command.";
        }
        return s;
    }
    if (c.mouseTool == (highlight ? mtHighlight : mtFontColor)) {
        s += "^p^p";
        s += highlight
                 ? "The Highlight mode is on. Now you can apply the chosen highlight color to text fragments by "
                   "selecting them with the mouse. The chosen highlight color would also be applied to any text that "
                   "you type under the Highlight mode.^p^pClick this command to cancel the Highlight mode, or choose "
                   "another color for the Highlight mode from the drop-down list of this command."
                 : "The Font Color mode is on. Now you can apply the chosen font color to text fragments by selecting "
                   "them with the mouse. The chosen font color would also be applied to any text that you type under "
                   "the Font Color mode.^p^pClick this command to cancel the Font Color mode, or choose another color "
                   "for the Font Color mode from the drop-down list of this command.";
        return s;
    }
    s += "^p^p";
    if (c.hasSelection)
        s += highlight ? "Click this command to apply the current highlight color to the selected text. To apply a "
                         "different color, choose it from the drop-down list of this command."
                       : "Click this command to apply the current font color to the selected text. To apply a "
                         "different color, choose it from the drop-down list of this command.";
    else
        s += highlight
                 ? "Click this command to start the Highlight mode with the current highlight color, or choose another "
                   "color from the drop-down list of this command.^p^pWhen the Highlight mode is on, you can apply "
                   "the chosen highlight color to text fragments by selecting them with the mouse. The chosen "
                   "highlight color would also be applied to any text that you type under the Highlight mode."
                 : "Click this command to start the Font Color mode with the current color, or choose another color "
                   "from the drop-down list of this command.^p^pWhen the Font Color mode is on, you can apply the "
                   "chosen font color to text fragments by selecting them with the mouse. The chosen font color would "
                   "also be applied to any text that you type under the Font Color mode.";
    return s;
}
}  // namespace

std::string CommandStateSentences(int32_t id, const TCommandContext& c) {
    bool brush = c.mouseTool == mtFormatBrush;
    if (id == kCmdFormatBrush) {
        if (brush) return "";
        if (!c.hasSelection)
            return "^p^pClick this command to start the Format Brush mode, and load the format at the current "
                   "document location onto the Format Brush.^p^pYou can also start the Format Brush mode by choosing "
                   "an item from the drop-down menu of this command.";
        return "^p^pClick this command to start the Format Brush mode, and load the format of the current document "
               "selection onto the Format Brush. If entire paragraphs are selected, the Format Brush would pick both "
               "the font & paragraph formatting of the selection. Otherwise only the font formatting of the selected "
               "text gets picked.^p^pAlternatively, choose an item from the drop-down menu of this command to apply "
               "the corresponding formatting to the document selection without starting the Format Brush mode.";
    }
    if (id == kCmdHighlight || id == kCmdFontColor) return ColourModeSentences(id, c);
    if (id == kCmdRepeatAsHeaderRow) {
        if (CommandCheckedState(kCmdRepeatAsHeaderRow, c) == 2)
            return "^p^pThe table selection contains a mix of header rows and non-header rows.";
        return "";
    }
    bool brushApplies = brush && IsFormatBrushCommand(id);
    std::string s;
    if (IsParagraphSentenceCommand(id)) {
        s = "^p^p";
        if (brushApplies)
            s += kBrushChanges;
        else
            s += c.hasSelection ? "Would be applied to the selected paragraphs." : "Would be applied to the current paragraph.";
        if (const TPropSentence* sentence = FindSentence(kParSentences, std::size(kParSentences), id)) {
            if (brushApplies) {
                if (IsParPropUndefined(c.brushParFormat, sentence->prop)) s += kExcluded;
            } else if (IsParPropUndefined(c.parFormat, sentence->prop)) {
                s += "^p^p";
                s += sentence->text;
            }
        }
        return s;
    }
    if (IsFontSentenceCommand(id)) {
        s = "^p^p";
        if (brushApplies)
            s += kBrushChanges;
        else if (c.hasSelection)
            s += "Would be applied to the current selection.";
        else if (c.editFlags & 0x80)
            s += "Would be applied to the current word because the \"Format without selection\" option is checked on "
                 "the \"Edit\" tab of the \"Tools | Options...\" dialog.";
        else
            s += "Since there is no selection in the active document, and the \"Format without selection\" option is "
                 "unchecked on the \"Edit\" tab of the \"Tools | Options...\" dialog, this command has no immediate "
                 "effect. New formatting would be automatically applied to any new text you type at the current "
                 "location in the document.";
        if (const TPropSentence* sentence = FindSentence(kCharSentences, std::size(kCharSentences), id)) {
            if (brushApplies) {
                if (c.brushCharFormat[sentence->prop] == kUndefined) s += kExcluded;
            } else if (sentence->text && c.charFormat[sentence->prop] == kUndefined) {
                s += "^p^p";
                s += sentence->text;
            }
        }
        return s;
    }
    return "";
}
