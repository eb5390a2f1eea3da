/*
 * Turns two word lists with their counts into the bytes of a compressed cache file and back. The
 * file is a header of five little-endian 32-bit numbers, the magic and four block sizes, followed
 * by one packed stream holding text and counts of the first list, then of the second. The reader
 * checks the unpacked size against the header before it cuts the stream into blocks. It marks the
 * lists sorted without sorting them, so the writer relies on getting them in sorted order. The
 * loader thread reads a whole file into memory and hands it to the same reader.
 */
#include "tools/spelling/WordCompletionCache.h"

#include <windows.h>

#include "foundation/runtime/Errors.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"
#include "foundation/zip/Compression.h"

namespace {

TByteReader BytesOf(const char* p, size_t n) {
    return TByteReader(reinterpret_cast<const uint8_t*>(p), n);
}

// Low byte first whatever the machine: 300 is written as 2C 01 00 00.
void AppendLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// One list from its text block (lines joined by CR LF, then a NUL) and its count block.
bool ReadCacheList(const char* text, uint32_t textLength, const char* counts, uint32_t countLength, TStringList& list) {
    // An empty list still has a text block of one NUL, so a length of 0 is refused.
    if (textLength == 0 || text[textLength - 1] != '\0') return false;
    std::vector<std::string> lines;
    const std::string body(text, textLength - 1);
    if (!body.empty()) {
        size_t at = 0;
        // With "<=" a text that ends in a line break yields a last empty line, which needs its
        // count like the others.
        while (at <= body.size()) {
            size_t end = body.find_first_of("\r\n", at);
            if (end == std::string::npos) end = body.size();
            lines.push_back(body.substr(at, end - at));
            if (end < body.size() && body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ++end;
            at = end + 1;
        }
    }
    // Checked before the list is touched, so that each line has its 4 bytes when the counts are
    // read.
    if (countLength != 4 * lines.size()) return false;
    TByteReader countReader = BytesOf(counts, countLength);
    list.SetSorted(false);
    // The count is kept in the object pointer itself. The step through int32_t preserves a
    // negative count's sign where pointers are wider.
    for (size_t i = 0; i < lines.size(); ++i)
        list.AddObject(lines[i], reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<int32_t>(countReader.U32()))));
    // Stored in the list's order: marking it sorted needs no sort.
    list.SetSorted(true);
    return true;
}

std::string CacheText(const TStringList& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += list[i];
    }
    text.push_back('\0');
    return text;
}

std::string CacheCounts(const TStringList& list) {
    std::string counts;
    for (int i = 0; i < list.Count(); ++i)
        AppendLe32(counts, static_cast<uint32_t>(reinterpret_cast<intptr_t>(list.GetObject(i))));
    return counts;
}

}  // namespace

bool ReadWordCompletionCache(const std::string& bytes, TStringList& dictionaryWords, TStringList& collectedWords) {
    dictionaryWords.Clear();
    collectedWords.Clear();
    TByteReader header = BytesOf(bytes.data(), bytes.size());
    const uint32_t magic = header.U32();
    // 64-bit variables keep the sum of the four sizes from wrapping round and matching a small
    // stream by chance.
    const uint64_t t1 = header.U32(), c1 = header.U32();
    const uint64_t t2 = header.U32(), c2 = header.U32();
    header.Seek(kWordCompletionHeaderSize);
    // A header without a packed body is no cache either.
    if (!header.Ok() || header.Remaining() == 0 || magic != kWordCompletionCacheMagic) return false;
    const auto inflated = InflateToStream(bytes.data() + kWordCompletionHeaderSize, bytes.size() - kWordCompletionHeaderSize);
    if (!inflated || static_cast<uint64_t>(inflated->Size()) != t1 + c1 + t2 + c2) return false;
    const char* p = static_cast<const char*>(inflated->Memory());
    const bool ok = ReadCacheList(p, static_cast<uint32_t>(t1), p + t1, static_cast<uint32_t>(c1), dictionaryWords) &&
                    ReadCacheList(p + t1 + c1, static_cast<uint32_t>(t2), p + t1 + c1 + t2, static_cast<uint32_t>(c2),
                                  collectedWords);
    // The first list may already be filled when the second fails, so both are emptied.
    if (!ok) {
        dictionaryWords.Clear();
        collectedWords.Clear();
    }
    return ok;
}

std::string WordCompletionCacheBytes(const TStringList& dictionaryWords, const TStringList& collectedWords) {
    const std::string t1 = CacheText(dictionaryWords), c1 = CacheCounts(dictionaryWords);
    const std::string t2 = CacheText(collectedWords), c2 = CacheCounts(collectedWords);
    std::string out;
    AppendLe32(out, kWordCompletionCacheMagic);
    // The order of the sizes must match the order of the blocks in the body, as the reader finds
    // each block by adding up those before it.
    for (const std::string* block : {&t1, &c1, &t2, &c2}) AppendLe32(out, static_cast<uint32_t>(block->size()));
    const std::string body = t1 + c1 + t2 + c2;
    // Written at every exit: a middle level packs the word lists nearly as tightly in far less time.
    constexpr int kCacheLevel = 6;
    const auto z = DeflateToStream(body.data(), body.size(), kCacheLevel);
    out.append(static_cast<const char*>(z->Memory()), static_cast<size_t>(z->Size()));
    return out;
}

bool IsWordCompletionCacheFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    char magic[4] = {};
    DWORD n = 0;
    const bool ok = GetFileSizeEx(h, &size) && size.QuadPart > static_cast<LONGLONG>(kWordCompletionHeaderSize) &&
                    ReadFile(h, magic, 4, &n, nullptr) && BytesOf(magic, n).U32At(0) == kWordCompletionCacheMagic;
    CloseHandle(h);
    return ok;
}

TLoadRadedEzavThread::TLoadRadedEzavThread(std::string path, TStringList& dictionaryWords, TStringList& collectedWords)
    : path_(std::move(path)), dictionaryWords_(dictionaryWords), collectedWords_(collectedWords) {
    // The object outlives its run, so its owner can wait for it and must delete it.
    SetFreeOnTerminate(false);
}

void TLoadRadedEzavThread::Execute() {
    // Whatever the file holds, the loader ends normally so that every waiter is released.
    try {
        TFileStream file(path_, 0x20);
        const int64_t size = file.Seek(0, 2);
        // Read takes its length as int32_t, hence the upper limit. Such a file, like an empty one,
        // leaves the lists as they were.
        if (size <= 0 || size > 0x7FFFFFFF) return;
        file.Seek(0, 0);
        std::string bytes(static_cast<size_t>(size), '\0');
        if (file.Read(bytes.data(), static_cast<int32_t>(size)) != size) return;
        ReadWordCompletionCache(bytes, dictionaryWords_, collectedWords_);
    } catch (...) {
        // An exception can come after the first list was filled, so neither is left half loaded.
        dictionaryWords_.Clear();
        collectedWords_.Clear();
    }
}
