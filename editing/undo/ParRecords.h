// Records that change paragraphs in place or move them: text replaced byte for byte, a special character
// rewritten, a block of paragraphs moved.
#pragma once
#include <cstdint>
#include <string>

#include "editing/undo/UndoRecord.h"

// Exchanges the text bytes from a character on (format records skipped) with the string's; same length.
class TFastReplaceTextOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t ParIndex = 0, CharIndex = 0;
    std::string Text;
};

// Exchanges a run of Length plain text characters (no records among them) from a character on with the string's,
// whatever its length; afterwards Text and Length describe the way back.
class TReplacePlainTextOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t ParIndex = 0, CharIndex = 0, Length = 0;
    std::string Text;
};

// Rewrites one character's record as the special character of Kind (2, 6, 7, 8) or a cell end (4), and swaps
// the class byte with Kind.
class TFastReplaceTextOperation2 : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t ParIndex = 0, CharIndex = 0;
    uint8_t Kind = 0;
};

// Moves Count paragraph slots from From to the insertion index To (in the list as it stands); afterwards From
// and To describe the move back.
class TMoveParsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t From = 0, Count = 0, To = 0;
    uint8_t StoriesChange = 0, MoveMarks = 0;
    uint8_t SourceStory = 0, TargetStory = 0;
};
