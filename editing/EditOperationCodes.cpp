// The name each edit-operation code gives its operation.
#include "editing/EditOperationCodes.h"

#include "editing/OperationArgs.h"
#include "editing/undo/StyleRecords.h"

namespace {

// By code; the codes whose name depends on an argument are settled below.
const uint8_t kNameIndex[kEditOperationCount] = {
    1,  5,  9,  9,  10, 4,  6,  5,  5,  7,   // 0-9
    7,  27, 15, 15, 13, 13, 20, 15, 13, 24,  // 10-19
    25, 26, 59, 28, 40, 41, 41, 42, 43, 43,  // 20-29
    64, 64, 0,  44, 45, 44, 44, 46, 48, 47,  // 30-39
    47, 49, 48, 50, 52, 42, 16, 53, 54, 57,  // 40-49
    49, 58, 58, 58, 58, 58, 36, 58, 58, 60,  // 50-59
    60, 62, 62, 62, 62, 62, 62, 62, 62, 62,  // 60-69
    62, 62, 62, 62, 62, 62, 41, 62, 62, 63,  // 70-79
    64, 65, 42, 0,  0,  36, 68,              // 80-86
};

}  // namespace

uint8_t EditOperationNameIndex(uint8_t code, const TOperationArgs& args) {
    if (code >= kEditOperationCount) return 0;
    switch (code) {
    case eoResetToStyle:
        return args.Byte(2) == 1 ? 9 : 5;
    case eoNudgeParagraph:
        return args.Byte(2) == 6 || args.Byte(2) == 7 ? 58 : 5;
    case eoChangeStyleList: {
        const auto* info = args.Ref<const TFormatStyleListInfo>(0);
        return info && info->NewStyles ? 8 : 7;
    }
    case eoChangeCase:
        return static_cast<uint8_t>(28 + args.Byte(2));
    default:
        return kNameIndex[code];
    }
}
