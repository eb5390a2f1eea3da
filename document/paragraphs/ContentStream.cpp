// Content-stream primitives shared by paragraphs, layout and the editing code.
#include "document/paragraphs/ContentStream.h"

#include "foundation/Constants.h"

// Turns character records into class bytes, counts the characters of a raw stream, and finds
// breaks from class bytes alone, without walking the stream.
uint8_t ClassOfRecord(uint8_t kind, int32_t value) {
    switch (kind) {
        case ckSpecialChar: return static_cast<uint8_t>(value);
        case ckUnicodeChar: return kClassUnicode;
        case ckSectionBreak: return kClassSectionBreak;
        case ckCellEnd: return kClassCellEnd;
        case ckRowEnd: return kClassRowEnd;
        // Zero-width kinds would land here too, so the kind must satisfy IsCharacterKind
        // beforehand.
        default: return kClassAnchoredObject;
    }
}

// Two text bytes, a property record and a cell end (16 bytes) give 3.
int32_t CountStreamChars(const uint8_t* p, int32_t n) {
    int32_t count = 0, off = 0;
    while (off < n) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            count += run;
            off += run;
        } else {
            // A record cut short by n is not counted, and the full step still ends the loop.
            if (off + kRecordSize <= n && IsCharacterKind(p[off + 1])) ++count;
            off += kRecordSize;
        }
    }
    return count;
}

bool ContainsBreakChars(const uint8_t* classes, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = classes[i];
        if (c == scColumnBreak || c == scLineBreak || c == scPageBreak) return true;
    }
    return false;
}

// Line breaks do not count here; an empty range gives false.
bool ContainsPageOrSectionBreak(const uint8_t* classes, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = classes[i];
        if (c == scPageBreak || c == scColumnBreak || c == scSectionBreak) return true;
    }
    return false;
}
