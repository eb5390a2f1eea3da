// The dispatcher's entries of the formatting commands: each reads its arguments and runs the TDoc method inside
// the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "document/PageParams.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/format/FormatCommands.h"
#include "editing/format/FormatCommandsInternal.h"
#include "foundation/FormatRec.h"

namespace {

intptr_t PageParamsRoutine(TDoc& doc, const TOperationArgs& args) {
    const auto* params = args.Ref<const TPageParamsRec>(0);
    const auto* range = args.Ref<const TDocRangeRec>(1);
    if (params && range) doc.ChangePageParams(*params, *range);
    return 0;
}

intptr_t FormatParagraphRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* format = args.Ref<const TParFormatRec>(2))
        doc.ApplyParFormat(args.Ref<const TCompoundFragment>(0), args.Ref<const TDocRangeRec>(1), *format);
    return 0;
}

intptr_t FontFormatRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* format = args.Ref<const TCharFormatRec>(2))
        doc.ApplyCharFormat(args.Ref<const TCompoundFragment>(0), args.Ref<const TDocRangeRec>(1), *format,
                            args.Byte(3));
    return 0;
}

intptr_t GrowShrinkFontRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.GrowShrinkFont(format_internal::SelectionTarget(doc), nullptr, args.Int(0), args.Int(1));
    return 0;
}

intptr_t FormatBrushRoutine(TDoc& doc, const TOperationArgs&) {
    doc.ApplyFormatBrush();
    return 0;
}

intptr_t ShrinkPageCountRoutine(TDoc& doc, const TOperationArgs&) {
    return doc.ShrinkPageCount() ? 1 : 0;
}

// The pair: the default tab width, then the tab set in the low 16 bits.
intptr_t FormatTabsRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* pair = args.Ref<const int32_t>(0)) doc.FormatTabs(pair[0], pair[1]);
    return 0;
}

intptr_t ResetToStyleRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ResetToStyle(args.Ref<const TCompoundFragment>(0), args.Ref<const TDocRangeRec>(1), args.Byte(2));
    return 0;
}

intptr_t NudgeParagraphRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.NudgeParagraphs(args.Ref<const TCompoundFragment>(0), args.Ref<const TDocRangeRec>(1), args.Byte(2),
                        args.Int(3));
    return 0;
}

}  // namespace

void InstallFormatCommands() {
    RegisterEditRoutine(eoPageParams, PageParamsRoutine);
    RegisterEditRoutine(eoFormatParagraph, FormatParagraphRoutine);
    RegisterEditRoutine(eoFontFormat, FontFormatRoutine);
    RegisterEditRoutine(eoGrowShrinkFont, GrowShrinkFontRoutine);
    RegisterEditRoutine(eoFormatBrush, FormatBrushRoutine);
    RegisterEditRoutine(eoShrinkPageCount, ShrinkPageCountRoutine);
    RegisterEditRoutine(eoFormatTabs, FormatTabsRoutine);
    RegisterEditRoutine(eoResetToStyle, ResetToStyleRoutine);
    RegisterEditRoutine(eoNudgeParagraph, NudgeParagraphRoutine);
}
