// The program's own resources: raw blocks and the packed string tables.
#include <windows.h>

#include "foundation/program/Resources.h"

#include <cctype>
#include <cstring>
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

// Wine finds a named entry by a binary search over upper-cased names compared code by code, where "_" follows
// the letters. The linker, when it merges the resources of several resource scripts (as in the test
// executables), sorts the names ignoring case, where "_" comes before them: a type such as "_MENU" then stands
// first, and depending on how many types there are the search misses it or another type (the command hints).
// The module's resource directory is then read entry by entry.
bool SameResourceName(const IMAGE_RESOURCE_DIRECTORY_ENTRY& entry, const uint8_t* root, const char* name) {
    if (IS_INTRESOURCE(name)) return !entry.NameIsString && entry.Id == reinterpret_cast<uintptr_t>(name);
    if (!entry.NameIsString) return false;
    const auto* string = reinterpret_cast<const IMAGE_RESOURCE_DIR_STRING_U*>(root + entry.NameOffset);
    const size_t length = std::strlen(name);
    if (string->Length != length) return false;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = string->NameString[i];
        if (c > 0x7F || std::toupper(static_cast<unsigned char>(c)) != std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

const IMAGE_RESOURCE_DIRECTORY_ENTRY* FindEntry(const uint8_t* root, const IMAGE_RESOURCE_DIRECTORY* dir,
                                                const char* name) {
    const auto* entries = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(dir + 1);
    const int count = dir->NumberOfNamedEntries + dir->NumberOfIdEntries;
    for (int i = 0; i < count; ++i)
        if (SameResourceName(entries[i], root, name)) return &entries[i];
    return nullptr;
}

// The first language of the resource, as FindResourceA gives for a program with one language.
TResourceBlock WalkForResource(HMODULE module, const char* name, const char* type) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
    if (!directory.VirtualAddress) return {};
    const uint8_t* root = base + directory.VirtualAddress;
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* typeEntry =
        FindEntry(root, reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(root), type);
    if (!typeEntry || !typeEntry->DataIsDirectory) return {};
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* nameEntry =
        FindEntry(root, reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(root + typeEntry->OffsetToDirectory), name);
    if (!nameEntry || !nameEntry->DataIsDirectory) return {};
    const auto* languages = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(root + nameEntry->OffsetToDirectory);
    if (languages->NumberOfNamedEntries + languages->NumberOfIdEntries == 0) return {};
    const auto* language = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(languages + 1);
    if (language->DataIsDirectory) return {};
    const auto* data = reinterpret_cast<const IMAGE_RESOURCE_DATA_ENTRY*>(root + language->OffsetToData);
    return TResourceBlock{base + data->OffsetToData, data->Size};
}

}  // namespace

TResourceBlock LoadRawResource(const char* name, const char* type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return WalkForResource(module, name, type);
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
