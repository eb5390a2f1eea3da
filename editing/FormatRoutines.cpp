// The dispatcher's entries of the formatting commands: each reads its arguments and runs the TDoc method inside
// the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/FormatCommands.h"
#include "editing/OperationArgs.h"
#include "foundation/FormatRec.h"

namespace {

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

}  // namespace

void InstallFormatCommands() {
    RegisterEditRoutine(eoFormatParagraph, FormatParagraphRoutine);
    RegisterEditRoutine(eoFontFormat, FontFormatRoutine);
}
