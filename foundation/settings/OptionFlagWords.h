// The stored flag words of the options record as they stand now, with the engine fields that mirror some of
// their bits written in.
#pragma once
#include <cstdint>

struct TOptions;

// View "Flags": 0x01 hidePictures.
uint32_t CurrentViewFlags(const TOptions& o);
// Edit "Flags": 0x02 groupUndo, 0x04 undoAfterSave, 0x10000 hideSelInstances.
uint32_t CurrentEditFlags(const TOptions& o);
// Internal "Flags": 0x40000 indexEntrySort.
uint32_t CurrentInternalFlags(const TOptions& o);
// Spellcheck "Flags2": 0x80 and 0x100 from spellViewFlags.
uint16_t CurrentSpellFlags(const TOptions& o);
