// Every number in "Hyphenation.dat" is untrusted: an index or a block that does not add up leaves the language
// without data (the user's words still answer), never a read past what the file holds.
#include "tools/hyphenation/HyphManager.h"

#include <algorithm>
#include <cstring>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/runtime/Errors.h"
#include "foundation/settings/Settings.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/TextCodecs.h"
#include "foundation/zip/Compression.h"
#include "tools/LanguageManager.h"

namespace {

// Finds where a word may be broken: the user's own word decides first, then an exception word of
// the language, then its patterns. The manager reads the index at the end of the data file once
// and keeps the file open; GetLangData inflates a language's block when first asked for it and
// keeps the result in LangData. User words are read from and written to a settings store whose
// root is switched for the access and then put back. SetHyphManagerStore has to run before the
// first HyphManager call, which hands the store function to the manager it makes.
constexpr char kUserWordsKey[] = "\\Software\\Velmoran Word Processor\\Hyphenation\\";
constexpr int32_t kLastStoredLanguage = 146;
constexpr int kReadChunk = 16384;
constexpr int kMsgNotInstalled = 26;
constexpr int kMsgUnsupported = 27;

std::unique_ptr<THyphManager> gManager;

void Report(const std::string& text, bool error, int id) {
    if (Answers<THyphMessageServices>().queue) Answers<THyphMessageServices>().queue(text, error, id);
}

std::string Filled(std::string text, const std::string& argument) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}
TSettingsStorage& (*gLoadStore)() = nullptr;

std::string LowerWord(std::string_view word) {
    static uint8_t table[256];
    static const bool byBytes = LocaleLowerCaseByteTable(table);
    if (!byBytes) return LocaleLowerCase(word);
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
    return lower;
}

std::string WithoutHyphens(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '-') out += c;
    return out;
}

// The lines of a text ended by CR, LF or CR LF; empty lines are dropped.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs one past the last character, so a last line without an ending is taken too. In "ab",
    // CR, LF, "cd" the CR at 2 adds "ab", the LF at 3 finds start already at 3 and adds nothing,
    // and the end at 6 adds "cd".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

bool ReadText(TByteReader& block, std::string& text) {
    const auto length = static_cast<int32_t>(block.U32());
    if (!block.Ok() || length < 0) return false;
    const uint8_t* p = block.Bytes(static_cast<size_t>(length));
    if (!p) return false;
    text.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
    return true;
}

// The bytes a word's break mask takes in the block. An empty word and one longer than 24
// characters both take four. A wrong length here would make LoadBlock read all later masks from
// the wrong place.
int MaskWidth(size_t length) {
    if (length >= 1 && length <= 8) return 1;
    if (length >= 9 && length <= 16) return 2;
    if (length >= 17 && length <= 24) return 3;
    return 4;
}

// Inflates size compressed bytes at offset; empty when the data is cut short, corrupt or too large.
bool InflateBlock(TFileStream& file, int64_t offset, int32_t size, std::string& out) {
    out.clear();
    try {
        if (offset < 4 || size <= 0 || file.Seek(offset, TStream::soBeginning) != offset) return false;
        TZDecompressionStream inflater(file);
        inflater.SetReadLimit(size);
        char chunk[kReadChunk];
        for (;;) {
            const int32_t n = inflater.Read(chunk, kReadChunk);
            if (n < 0) return false;
            if (n == 0) break;
            // Tested before the append, so a small block that inflates enormously is given up
            // before out passes the limit.
            if (static_cast<int64_t>(out.size()) + n > kMaxHyphBlockSize) return false;
            out.append(chunk, static_cast<size_t>(n));
        }
        // Running out of output is not enough: the stream must also say that it finished. After a
        // false return out may hold a part of the block, so callers go by the result.
        return inflater.Finished();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TLangHyphData::TLangHyphData(int32_t language, TFileStream* data, int64_t offset, int32_t size,
                             TSettingsStorage* store)
    : Language(language), HasData(size > 0) {
    if (HasData) {
        std::string block;
        HasData = data && InflateBlock(*data, offset, size, block) && LoadBlock(block);
    }
    if (!store) return;
    const std::string root = store->Root();
    store->SetRoot(kUserWordsKey);
    const std::string stored = store->ReadChunkedString(std::to_string(language), "");
    store->SetRoot(root);
    std::vector<std::string> patterns;
    for (const std::string& line : SplitLines(DecodeLineBreaks(stored))) patterns.push_back(line);
    SetUserPatterns(patterns);
}

bool TLangHyphData::LoadBlock(const std::string& block) {
    // Both are emptied first and filled after the last mask has been read, so a block that fails
    // halfway leaves neither patterns nor exceptions. The block holds the two texts, each behind
    // its length, four reserved bytes, then one mask per exception line in the order of the text.
    Patterns = THyphPatterns();
    Exceptions.clear();
    TByteReader reader(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    std::string patterns, exceptions;
    bool sound = ReadText(reader, patterns) && ReadText(reader, exceptions);
    reader.Skip(4);  // reserved
    sound = sound && reader.Ok();
    std::vector<std::pair<std::string, uint32_t>> words;
    if (sound) {
        std::string previous;
        for (const std::string& line : SplitLines(exceptions)) {
            std::string word;
            const auto first = static_cast<uint8_t>(line[0]);
            // The first character counts what is kept of the word before: after "table" the line
            // "4et" keeps four characters and gives "tablet". The count is held between 0 and the
            // previous word's length. A line starting with 'Z' or above is a whole word.
            if (first < 'Z') {
                const size_t kept = std::min(previous.size(), static_cast<size_t>(std::max(0, first - '0')));
                word = previous.substr(0, kept) + line.substr(1);
            } else {
                word = line;
            }
            const int width = MaskWidth(word.size());
            const uint8_t* bytes = reader.Bytes(static_cast<size_t>(width));
            if (!bytes) {
                sound = false;
                break;
            }
            uint32_t mask = 0;
            // The lowest byte comes first in the block: bytes 04 01 become 0x0104, bits 2 and 8,
            // breaks after the second and the eighth character.
            for (int k = width - 1; k >= 0; --k) mask = (mask << 8) | bytes[k];
            words.emplace_back(word, mask);
            previous = word;
        }
    }
    if (!sound) return false;
    for (const std::string& line : SplitLines(patterns)) Patterns.Add(line);
    // HyphenateWord's binary search needs this byte order. The sort waits until here because each
    // line is rebuilt from the one before it; being stable, it lets the first of two equal words
    // answer.
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Exceptions = std::move(words);
    return true;
}

// Sorts by the lower-case word without hyphens, the key HyphenateWord searches with, and fills
// both lists in that order so that their items stay paired. Of two entries for one word the one
// given first answers. UserListChanged is left alone: a caller whose change is to be saved has to
// set it.
void TLangHyphData::SetUserPatterns(const std::vector<std::string>& patterns) {
    std::vector<std::pair<std::string, std::string>> pairs;  // lower-case word, pattern
    for (const std::string& p : patterns)
        if (!p.empty()) pairs.emplace_back(LowerWord(WithoutHyphens(p)), p);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    UserWords.clear();
    UserPatterns.clear();
    for (const auto& [word, pattern] : pairs) {
        UserWords.push_back(WithoutHyphens(pattern));
        UserPatterns.push_back(pattern);
    }
}

// The first source that knows the word decides alone. A user entry without hyphens, or an
// exception with an empty mask, therefore means no breaks at all and keeps the patterns from being
// asked.
void TLangHyphData::HyphenateWord(std::string_view word, std::vector<int32_t>& positions) const {
    positions.clear();
    const std::string lower = LowerWord(word);
    if (!UserWords.empty()) {
        auto less = [](const std::string& item, const std::string& key) { return LowerWord(item) < key; };
        const auto it = std::lower_bound(UserWords.begin(), UserWords.end(), lower, less);
        if (it != UserWords.end() && LowerWord(*it) == lower) {
            HyphenPositions(UserPatterns[static_cast<size_t>(it - UserWords.begin())], positions);
            return;
        }
    }
    if (!HasData) return;
    const auto it = std::lower_bound(Exceptions.begin(), Exceptions.end(), lower,
                                     [](const auto& item, const std::string& key) { return item.first < key; });
    if (it != Exceptions.end() && it->first == lower) {
        // Bit k is a break after k characters, so mask 0x14 gives 2 and 4; counting upwards keeps
        // the positions increasing.
        for (int32_t k = 0; k < 32; ++k)
            if (it->second & (1u << k)) positions.push_back(k);
        return;
    }
    HyphenPositions(Patterns.Apply(lower, (Language & 0x3FF) == kHyphEnglish), positions);
}

void TLangHyphData::WriteUserWords(TSettingsStorage& store) const {
    const std::string root = store.Root();
    store.SetRoot(kUserWordsKey);
    std::string joined;
    for (const std::string& p : UserPatterns) {
        if (!joined.empty()) joined += "\r\n";
        joined += p;
    }
    store.WriteChunkedString(std::to_string(Language), EncodeLineBreaks(joined));
    store.SetRoot(root);
}

THyphManager::THyphManager(const std::string& fileName, TSettingsStorage& (*loadStore)(), bool reportMissing)
    : loadStore_(loadStore) {
    if (fileName.empty()) return;
    if (!FileExists(fileName)) {
        if (reportMissing) Report("", false, kMsgNotInstalled);
        return;
    }
    try {
        dataFile_ = std::make_unique<TFileStream>(fileName, 0x20);
        uint8_t magic[4] = {};
        const int64_t fileSize = dataFile_->Seek(0, TStream::soEnd);
        dataFile_->Seek(0, TStream::soBeginning);
        if (fileSize < 8 || dataFile_->Read(magic, 4) != 4 || TByteReader(magic, 4).U32() != kHyphDataMagic) {
            dataFile_.reset();
            Report(Filled("The current hyphenation module (\"%s\") is of a wrong version, or is corrupted. Please use "
                          "the setup of Velmoran to re-install the hyphenation module.",
                          fileName), false, -1);
            return;
        }
        int32_t n = 0;
        dataFile_->Seek(fileSize - 4, TStream::soBeginning);
        // The last four bytes give the index's size, 12 bytes per language, and the index lies
        // just before them. In a file of 1000 bytes with n = 24 it starts at 972 and holds two
        // entries. The limit of fileSize - 8 keeps it clear of the magic number.
        if (dataFile_->Read(&n, 4) != 4 || n < 0 || n % 12 != 0 || n > fileSize - 8) {
            dataFile_.reset();
            return;
        }
        std::vector<int32_t> raw(static_cast<size_t>(n / 4));
        dataFile_->Seek(fileSize - 4 - n, TStream::soBeginning);
        if (n > 0 && dataFile_->Read(raw.data(), n) != n) {
            dataFile_.reset();
            return;
        }
        for (size_t k = 0; k + 2 < raw.size(); k += 3) {
            // Offset and size are added in 64 bits below, since two large 32-bit values from the
            // file could overflow and pass the test.
            TIndexEntry entry{raw[k], raw[k + 1], raw[k + 2]};
            // A block outside the blocks' area is a language without data.
            if (entry.offset < 4 || entry.size < 0 || static_cast<int64_t>(entry.offset) + entry.size > fileSize - 4 - n)
                entry.size = 0;
            index_.push_back(entry);
        }
        // Set last, when the whole index is read. ReportUnsupported stays silent without it, so a
        // file that cannot be used does not bring a further message for each language.
        DataOpen = true;
    } catch (const EAbort&) {
        dataFile_.reset();
        Report(Filled("Cannot open file \"%s\".", fileName), true, -1);
    }
}

THyphManager::~THyphManager() = default;

TSettingsStorage* THyphManager::LoadStore() {
    if (!loadStore_) return nullptr;
    TSettingsStorage& store = loadStore_();
    return &store;
}

void THyphManager::ReportUnsupported(int32_t language) {
    // Text without a language (primary id 0) is no language to report.
    if (!DataOpen || quiet_ || (language & 0x3FF) == 0) return;
    Report(Filled("Sorry but the hyphenation module currently doesn't support the \"%s\" language.",
                  LangManager().GetLanguageName(language)),
           false, kMsgUnsupported);
}

// The low ten bits select the language, so 0x0409 and 0x0809 share one entry, number 9. A language
// the index lacks gets an entry as well, which is why it is loaded and reported once. The entries
// are held by pointer, so a returned reference stays valid while LangData grows.
TLangHyphData& THyphManager::GetLangData(int32_t id) {
    const int32_t language = id & 0x3FF;
    for (auto it = LangData.rbegin(); it != LangData.rend(); ++it)
        if ((*it)->Language == language) return **it;
    int64_t offset = 0;
    int32_t size = 0;
    for (const TIndexEntry& entry : index_) {
        if (entry.language == language) {
            offset = entry.offset;
            size = entry.size;
            break;
        }
    }
    LangData.push_back(std::make_unique<TLangHyphData>(language, dataFile_.get(), offset, size, LoadStore()));
    // Goes by the size in the index, not by HasData: a block that is listed but fails to load is
    // not reported as an unsupported language.
    if (size <= 0) ReportUnsupported(language);
    return *LangData.back();
}

void THyphManager::SaveSettings(TSettingsStorage& store, bool everyStored) {
    if (everyStored) {
        // Languages loaded only to be copied are not reported.
        const bool quiet = quiet_;
        quiet_ = true;
        if (TSettingsStorage* load = LoadStore()) {
            const std::string root = load->Root();
            for (int32_t n = 0; n <= kLastStoredLanguage; ++n) {
                load->SetRoot(kUserWordsKey);
                const bool stored = load->KeyExists(std::to_string(n));
                load->SetRoot(root);
                if (stored) GetLangData(n);
            }
        }
        quiet_ = quiet;
    }
    for (auto it = LangData.rbegin(); it != LangData.rend(); ++it) {
        if ((*it)->UserListChanged || everyStored) (*it)->WriteUserWords(store);
    }
}

// reportMissing counts in the call that makes the manager; later calls return the same one and
// ignore it.
THyphManager& HyphManager(bool reportMissing) {
    if (!gManager) {
        gManager = std::make_unique<THyphManager>(ProgramFolder() + "Hyphenation.dat", gLoadStore, reportMissing);
    }
    return *gManager;
}

bool HyphManagerCreated() {
    return gManager != nullptr;
}

void SetHyphManagerStore(TSettingsStorage& (*loadStore)()) {
    gLoadStore = loadStore;
}

// References got from HyphManager or GetLangData are dead after this, and changed user words are
// dropped unless SaveSettings ran before.
void FreeHyphManager() {
    gManager.reset();
}

// A false return leaves positions as they were. True with no positions means the word has no
// break, which is also the answer for a word missing from a language that has user words alone.
bool HyphenateWithManager(int32_t language, std::string_view word, std::vector<int32_t>& positions) {
    const TLangHyphData& data = HyphManager().GetLangData(language);
    if (!data.HasData && data.UserWords.empty()) return false;
    data.HyphenateWord(word, positions);
    return true;
}
