// The dispatcher's entries of the formatting commands: each reads its arguments and runs the TDoc method inside
// the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/format/FormatCommands.h"
#include "editing/format/FormatCommandsInternal.h"
#include "foundation/FormatRec.h"

namespace {

// Needs both the settings and the range, since there is no fallback to the caret here; with either
// one null nothing changes, and the result is 0 in both cases.
intptr_t PageParamsRoutine(TDoc& doc, const TPageParamsArgs& args) {
    if (args.params && args.range) doc.ChangePageParams(*args.params, *args.range);
    return 0;
}

intptr_t FormatParagraphRoutine(TDoc& doc, const TFormatParagraphArgs& args) {
    // Both targets may be null: TargetCopy takes a non-empty list first, then the range, then the
    // caret's paragraph.
    if (args.format) doc.ApplyParFormat(args.ranges, args.range, *args.format);
    return 0;
}

intptr_t FontFormatRoutine(TDoc& doc, const TFontFormatArgs& args) {
    // Bit 0 of the options clears the selection after ranges were formatted; without it the
    // selection is kept.
    if (args.format) doc.ApplyCharFormat(args.ranges, args.range, *args.format, args.options);
    return 0;
}

intptr_t GrowShrinkFontRoutine(TDoc& doc, const TGrowShrinkFontArgs& args) {
    doc.GrowShrinkFont(format_internal::SelectionTarget(doc), nullptr, args.property, args.step);
    return 0;
}

intptr_t FormatBrushRoutine(TDoc& doc, const TOperationArgs&) {
    doc.ApplyFormatBrush();
    return 0;
}

intptr_t ShrinkPageCountRoutine(TDoc& doc, const TOperationArgs&) {
    // The only result in this group that carries information; the other routines return 0 even
    // when they did nothing.
    return doc.ShrinkPageCount() ? 1 : 0;
}

// The pair: the default tab width, then the tab set in the low 16 bits.
intptr_t FormatTabsRoutine(TDoc& doc, const TFormatTabsArgs& args) {
    if (args.tabs) doc.FormatTabs(args.tabs[0], args.tabs[1]);
    return 0;
}

intptr_t ResetToStyleRoutine(TDoc& doc, const TResetToStyleArgs& args) {
    doc.ResetToStyle(args.ranges, args.range, args.kind);
    return 0;
}

intptr_t NudgeParagraphRoutine(TDoc& doc, const TNudgeParagraphArgs& args) {
    // NudgeParagraphs ignores kinds above 7 and uses the step only for the indent kinds 0 and 1;
    // spacing moves by a fixed 60 twips and list kinds by one level.
    doc.NudgeParagraphs(args.ranges, args.range, args.kind, args.step);
    return 0;
}

}  // namespace

void InstallFormatCommands() {
    RegisterEditRoutine<TPageParamsArgs, PageParamsRoutine>();
    RegisterEditRoutine<TFormatParagraphArgs, FormatParagraphRoutine>();
    RegisterEditRoutine<TFontFormatArgs, FontFormatRoutine>();
    RegisterEditRoutine<TGrowShrinkFontArgs, GrowShrinkFontRoutine>();
    // This routine and the next read no arguments, so they are registered by operation code
    // instead of by an argument type.
    RegisterEditRoutine(eoFormatBrush, FormatBrushRoutine);
    RegisterEditRoutine(eoShrinkPageCount, ShrinkPageCountRoutine);
    RegisterEditRoutine<TFormatTabsArgs, FormatTabsRoutine>();
    RegisterEditRoutine<TResetToStyleArgs, ResetToStyleRoutine>();
    RegisterEditRoutine<TNudgeParagraphArgs, NudgeParagraphRoutine>();
}
