// The program's own resources: raw blocks and the packed string tables (command hints, extended hints,
// event names, help topics). Pictures by name are in graphics/PictureResources.h.
#pragma once
#include <cstdint>
#include <string>

class TStrings;

// A resource's bytes, valid for the life of the process. A missing resource has no data.
struct TResourceBlock {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool Found() const { return data != nullptr; }
};

// Names and types as FindResourceA takes them (strings or MAKEINTRESOURCE values).
TResourceBlock LoadRawResource(const char* name, const char* type);
// Creates the file with the resource's bytes. False, and no file written or changed, when the
// resource is missing; false, and no file left, when the file cannot be created or written.
bool SaveResourceToFile(const char* name, const char* type, const std::string& fileName);

// A packed string table: N; N identifiers ascending (signed); N words (text offset << 10 | length);
// the texts. A table whose count does not fit in its block has no entries; an entry whose text lies
// outside the block's text area reads as empty.
int PackedStringCount(const TResourceBlock& table);
// The entry's text, "" when the identifier is absent.
std::string LookupPackedString(const TResourceBlock& table, int32_t id);
// Clears the list and adds every entry in table order, the identifier as the item's object.
void LoadPackedStrings(const TResourceBlock& table, TStrings& list);
