// The flag words with their mirrored bits.
//
// The engine reads and switches a few options as fields of their own (group undo, instance highlighting, the
// spelling marks, ...); while the program runs those fields hold the truth and the bits of the stored words
// may lag behind. Whoever reads a whole word (the settings writer, the command states) takes it from here.
#include "foundation/settings/OptionFlagWords.h"

#include "foundation/settings/Options.h"

namespace {

uint32_t WithBit(uint32_t word, uint32_t bit, bool on) {
    return on ? word | bit : word & ~bit;
}

}  // namespace

uint32_t CurrentViewFlags(const TOptions& o) {
    return WithBit(o.viewFlags, 0x01, o.hidePictures);
}

uint32_t CurrentEditFlags(const TOptions& o) {
    uint32_t word = WithBit(o.optionFlags, 0x02, o.groupUndo);
    word = WithBit(word, 0x04, o.undoAfterSave);
    return WithBit(word, 0x10000, o.hideSelInstances);
}

uint32_t CurrentInternalFlags(const TOptions& o) {
    return WithBit(o.internal.flags, 0x40000, o.indexEntrySort);
}

uint16_t CurrentSpellFlags(const TOptions& o) {
    uint32_t word = WithBit(o.misc.spellFlags, 0x80, (o.spellViewFlags & svCheckWhileTyping) != 0);
    return static_cast<uint16_t>(WithBit(word, 0x100, (o.spellViewFlags & svShowMarks) != 0));
}
