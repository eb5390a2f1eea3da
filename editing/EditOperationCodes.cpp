// The name each edit-operation code gives its operation.
#include "editing/EditOperationCodes.h"

#include "editing/EditOperationArgs.h"
#include "editing/undo/StyleRecords.h"

namespace {

// By code, from the operation table; the codes whose name depends on an argument are settled below.
#include "EditOperationTable.inc"

static_assert(sizeof kOperationNameIndex == kEditOperationCount);

}  // namespace

uint8_t EditOperationNameIndex(uint8_t code, const TOperationArgs& args) {
    if (code >= kEditOperationCount) return 0;
    switch (code) {
    case eoResetToStyle:
        return TResetToStyleArgs::Read(args).kind == 1 ? 9 : 5;
    case eoNudgeParagraph: {
        const uint8_t kind = TNudgeParagraphArgs::Read(args).kind;
        return kind == 6 || kind == 7 ? 58 : 5;
    }
    case eoChangeStyleList: {
        const TFormatStyleListInfo* info = TChangeStyleListArgs::Read(args).info;
        return info && info->NewStyles ? 8 : 7;
    }
    case eoChangeCase:
        return static_cast<uint8_t>(28 + TChangeCaseArgs::Read(args).kind);
    default:
        return kOperationNameIndex[code];
    }
}
