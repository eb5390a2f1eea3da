// The word-completion cache of a spellchecker (".cache" beside its description): the dictionary words the user
// typed and the words collected from documents, each with a count, read at idle priority by a loader thread
// that every user of the lists waits for.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/program/Thread.h"

class TStringList;

constexpr uint32_t kWordCompletionCacheMagic = 0xBFE54B04;
constexpr size_t kWordCompletionHeaderSize = 20;

// Fills both lists (kept sorted, counts as objects) from a cache file's bytes. The header is untrusted: a stream
// that inflates to other than T1 + C1 + T2 + C2 bytes, a count block that is not 4 bytes per line, or a text
// block without its NUL leaves both lists empty and answers false.
bool ReadWordCompletionCache(const std::string& bytes, TStringList& dictionaryWords, TStringList& collectedWords);
// The cache file's bytes for the two lists.
std::string WordCompletionCacheBytes(const TStringList& dictionaryWords, const TStringList& collectedWords);
// True for a file worth loading: longer than the header and starting with the magic.
bool IsWordCompletionCacheFile(const std::string& path);

// Reads the cache into the lists on a thread of idle priority; the lists are the loader's until it finished.
class TLoadRadedEzavThread : public TThread {
public:
    TLoadRadedEzavThread(std::string path, TStringList& dictionaryWords, TStringList& collectedWords);

protected:
    void Execute() override;

private:
    std::string path_;
    TStringList& dictionaryWords_;
    TStringList& collectedWords_;
};
