// The program's own resources: raw blocks and the packed string tables.
#include <windows.h>

#include "foundation/program/Resources.h"

#include <memory>

#include "foundation/streams/ByteReader.h"
#include "foundation/files/FileNames.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"

namespace {

uint32_t ReadWord(const TResourceBlock& table, uint32_t offset) {
    return TByteReader(table.data, table.size).U32At(offset);
}

// The table's bytes are checked here, once per access: the count must fit in the block before any
// identifier or word is read, and a text must lie between the words and the block's end.
uint32_t EntryCount(const TResourceBlock& table) {
    if (!table.data || table.size < 4) return 0;
    const uint32_t count = ReadWord(table, 0);
    return count <= (table.size - 4) / 8 ? count : 0;
}

int32_t IdAt(const TResourceBlock& table, uint32_t index) {
    return static_cast<int32_t>(ReadWord(table, 4 + 4 * index));
}

std::string TextAt(const TResourceBlock& table, uint32_t count, uint32_t index) {
    const uint32_t word = ReadWord(table, 4 + 4 * count + 4 * index);
    const uint32_t offset = word >> 10;
    const uint32_t length = word & 0x3FF;
    const uint32_t textsStart = 4 + 8 * count;
    if (offset < textsStart || offset > table.size || length > table.size - offset) return {};
    return std::string(reinterpret_cast<const char*>(table.data + offset), length);
}

}  // namespace

TResourceBlock LoadRawResource(const char* name, const char* type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return {};
    HGLOBAL handle = LoadResource(module, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data) return {};
    return TResourceBlock{static_cast<const uint8_t*>(data), static_cast<uint32_t>(SizeofResource(module, info))};
}

// A missing resource is reported as a failure rather than written out as an empty file, and a file
// left half written is removed: either the whole resource is on disk or nothing is.
bool SaveResourceToFile(const char* name, const char* type, const std::string& fileName) {
    const TResourceBlock block = LoadRawResource(name, type);
    if (!block.Found() || block.size > 0x7FFFFFFF) return false;
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(fileName, TFileStream::kCreate);
    } catch (...) {
        return false;
    }
    try {
        file->WriteBuffer(block.data, static_cast<int32_t>(block.size));
        file.reset();
        return true;
    } catch (...) {
        file.reset();
        DeleteFileW(WideFileName(fileName).c_str());
        return false;
    }
}

int PackedStringCount(const TResourceBlock& table) {
    return static_cast<int>(EntryCount(table));
}

std::string LookupPackedString(const TResourceBlock& table, int32_t id) {
    const uint32_t count = EntryCount(table);
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(count) - 1;
    while (low <= high) {
        const int64_t middle = (low + high) / 2;
        const int32_t found = IdAt(table, static_cast<uint32_t>(middle));
        if (found == id) return TextAt(table, count, static_cast<uint32_t>(middle));
        if (found < id) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return {};
}

void LoadPackedStrings(const TResourceBlock& table, TStrings& list) {
    const uint32_t count = EntryCount(table);
    list.BeginUpdate();
    try {
        list.Clear();
        for (uint32_t i = 0; i < count; ++i) {
            const auto id = static_cast<intptr_t>(IdAt(table, i));
            list.AddObject(TextAt(table, count, i), reinterpret_cast<void*>(id));
        }
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}
