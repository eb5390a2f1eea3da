// The document's state flags with their stack, the count of changes in progress, the modified mark.
//
// The flag stack holds 16-bit entries (flag id in the low byte, old value in bit 15) in a heap block that starts
// at 32 bytes and doubles when full, so nested pushes cost no allocation in the common case.
#include <cstring>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "foundation/runtime/Heap.h"

namespace {

constexpr uint16_t kOldValueBit = 0x8000;

TDoc* gChangingDoc = nullptr;
int gChangeCount = 0;

}  // namespace

TDoc* ChangingDoc() {
    return gChangingDoc;
}

int ChangeCount() {
    return gChangeCount;
}

void TDoc::PushStateFlagOn(uint8_t id) {
    if (FlagStackUsed + 2 > FlagStackCapacity) {
        const int32_t capacity = FlagStackCapacity > 0 ? FlagStackCapacity * 2 : 32;
        FlagStack = static_cast<uint16_t*>(MemRealloc(FlagStack, static_cast<size_t>(capacity)));
        FlagStackCapacity = capacity;
    }
    FlagStack[FlagStackUsed / 2] = static_cast<uint16_t>(id | (StateFlags[id] ? kOldValueBit : 0));
    FlagStackUsed += 2;
    StateFlags[id] = 1;
}

void TDoc::PushStateFlagOff(uint8_t id) {
    PushStateFlagOn(id);
    StateFlags[id] = 0;
}

// Popping more than was pushed would read before the stack; it is a caller's error that changes nothing.
void TDoc::PopStateFlag() {
    if (FlagStackUsed < 2) return;
    FlagStackUsed -= 2;
    const uint16_t entry = FlagStack[FlagStackUsed / 2];
    StateFlags[entry & 0xFF] = (entry & kOldValueBit) ? 1 : 0;
}

void TDoc::PopStateFlags(int n) {
    for (int i = 0; i < n; ++i) PopStateFlag();
}

void TDoc::BeginChange() {
    gChangingDoc = this;
    ++gChangeCount;
    NoteContentChange();  // ==== statistics: the change stamps of word frequencies
}

// ==== statistics: the layout's work is a change in progress too (an exception leaves the layout half made), but
// the text and its formats stay what they were.
void TDoc::BeginLayoutChange() {
    gChangingDoc = this;
    ++gChangeCount;
}

// An unmatched EndChange must not make the count negative: the exception handler reads "above 0".
void TDoc::EndChange() {
    if (gChangeCount > 0) --gChangeCount;
}

void TDoc::SetModified(bool modified) {
    const uint8_t value = modified ? 1 : 0;
    if (value == Modified) return;
    Modified = value;
    Tell(&TDocWatcher::ModifiedChanged, *this);
}

bool TDoc::NeedsSaving() const {
    return Modified || GetStateFlag(sfNeverSaved);
}

bool TDoc::IsTemplate() const {
    if (GetStateFlag(sfNeverSaved)) return false;
    return Answers<TDocShellServices>().isInTemplatesFolder &&
           Answers<TDocShellServices>().isInTemplatesFolder(FileName);
}

// The destructor calls this: a freed document must not stay the one an emergency save would write.
void ForgetChangingDoc(TDoc* doc) {
    if (gChangingDoc == doc) gChangingDoc = nullptr;
}
