// A field mark standing inside a range that is about to be deleted and that must outlive the deletion.
#pragma once
#include <cstdint>
#include <vector>

#include "document/DocPos.h"

class TField;

struct TPendingFieldMark {
    TField* field;
    bool isEnd;
    int32_t parIndex;   // where the mark stood before the deletion
    int32_t charIndex;
};

// One open deletion bracket: the marks it lifted, in document order, and the range start they were taken from.
struct TFieldMarkBracket {
    std::vector<TPendingFieldMark> marks;
    TDocPosRec start{};
};
