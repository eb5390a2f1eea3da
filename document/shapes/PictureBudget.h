// The process-wide budget of decoded pictures, and what picture holders ask of the document dispatcher: relief
// by unloading another copy of a picture, the last painted shape, and the flag of callers that attach their own
// freshly written file.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TShape;

// Decoded pictures of all documents beyond this many bytes exceed the budget.
constexpr int64_t kPictureMemoryLimit = 0x10000000;

// The bytes the picture holders count for their decoded pictures. invariant: never below 0.
int64_t PictureMemoryUsed();
// True while the decoded pictures hold more than kPictureMemoryLimit bytes.
bool PictureMemoryExceeded();
// For the picture holders, which count exactly what they decode and give it back; the total stays at 0 or above.
void ChangePictureMemory(int64_t delta);

// What the picture holders ask of the document dispatcher; installed when the dispatcher exists.
struct TPictureDispatcherServices {
    // Relieves picture memory for a shape just painted: true when its picture is not loaded, memory is within
    // the budget, or another loaded copy of the same picture was unloaded; false when its own must go.
    bool (*unloadTwinPicture)(TShape& shape) = nullptr;
};

// The dispatcher's answer; without a dispatcher no twin is known: true when the shape's picture is not loaded
// or memory is within the budget, else false.
bool UnloadTwinPicture(TShape& shape);

// The shape whose picture was painted last (nil when none, or when it was freed since).
TShape* LastPaintedShape();
void SetLastPaintedShape(TShape* shape);
// Called by a shape that goes, so that no one is left pointing at it.
void ForgetPaintedShape(const TShape* shape);

// The dispatcher's flag 0x1000: set around TDocGraphic::AttachFile by callers that have just written the file
// for the picture themselves, so that the file itself becomes the backing file. Prefer TAttachOwnFileScope.
bool AttachingOwnFile();

// Sets the flag (own = true) or clears it (a copy must get a file of its own) for the length of a scope.
class TAttachOwnFileScope {
public:
    explicit TAttachOwnFileScope(bool own = true);
    ~TAttachOwnFileScope();
    TAttachOwnFileScope(const TAttachOwnFileScope&) = delete;
    TAttachOwnFileScope& operator=(const TAttachOwnFileScope&) = delete;

private:
    bool old_;
};
