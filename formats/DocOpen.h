// The open frame: the caller's options, the read buffer every reader scans, the context one load shares with
// its reader and post-load steps, and the table of readers by format id (TDoc::Open, formats/DocOpen.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FormatRec.h"

class TAutoList;
class TDoc;
class TList;
class TPar;
class TStyleList;
class TTabTable;
class TUnpackedZip;
struct IStorage;
struct IStream;

struct TDocOpeningOptions {
    uint8_t Source = 0;          // 0 a file, 1 a memory block
    int32_t FormatId = 0;        // 7 or more: detect; out: the id read, or -1 when refused
    std::string FileName;        // the file read (for a memory source only used in messages)
    const uint8_t* Memory = nullptr;  // source 1: the bytes read
    int32_t MemoryLength = 0;
    int32_t ParCount = 0;        // out: complete main-story paragraphs read
};

// The options that read RTF bytes held in memory (a resource, a stored value, a sample made in code).
TDocOpeningOptions RtfInMemory(const void* data, size_t size);

// The global read buffer: a fill keeps at most kLoadTailMax unread bytes at its start and appends up to
// kLoadBlockSize bytes; the 32-bit word at kLoadZeroWord is always 0.
constexpr int32_t kLoadBufferSize = 65571;
constexpr int32_t kLoadBlockSize = 65536;
constexpr int32_t kLoadTailMax = 35;
constexpr int32_t kLoadZeroWord = 65567;
// A reader refills while fewer than this many bytes remain before End.
constexpr int32_t kLoadRefillBelow = 32;

// The input part of the context. invariant: LoadBuffer() <= Cur <= End (file source); AtEnd: nothing beyond End.
struct TLoadBufferRec {
    const uint8_t* Cur = nullptr;
    const uint8_t* End = nullptr;
    int32_t Consumed = 0;   // input bytes before the buffer's first byte
    int32_t InputSize = 0;  // the file's size
    bool AtEnd = false;
    bool Probing = false;   // the first fill, for detection: nothing is decrypted
};

struct TDocOpenContext {
    TDocOpenContext(TDoc& doc, TDocOpeningOptions& options);
    // Releases what the tests and the frame left: storage, package, its folder, the copy, the lists.
    ~TDocOpenContext();
    TDocOpenContext(const TDocOpenContext&) = delete;
    TDocOpenContext& operator=(const TDocOpenContext&) = delete;

    TDoc* Doc;
    TDocOpeningOptions& Options;
    TLoadBufferRec Input;
    std::string ReadPath;
    std::string CopyPath;
    bool CopyMade = false;
    uint8_t WordTestState = 0;  // 0 not tested, 1 Word binary, 2 not
    uint8_t FibHead[1536] = {};
    IStorage* Storage = nullptr;  // kept for the Word binary reader
    IStream* WordStream = nullptr;
    TUnpackedZip* Package = nullptr;  // owned
    std::string PackageFolder;        // with a trailing backslash; deleted at the end
    TDoc* TemplateDoc = nullptr;
    TList* ExtraStories[3] = {nullptr, nullptr, nullptr};  // of TPar: stories 1 to 3, nil when none
    TPar* CurPar = nullptr;
    TList* OpenObjects = nullptr;     // of TField
    TList* FieldsToRemove = nullptr;  // of TField
    TList* OwnedObjects = nullptr;    // of TObject, freed with their items when the reader returns
    TStyleList* ImportedStyles = nullptr;
    TTabTable* TabScratch = nullptr;
    TCharFormatRec CharFormat{};
    TParFormatRec ParFormat{};
    int32_t SafeCopyFormat = kUndefined;
    int32_t CaretPar = 0, CaretChar = 0;
    bool StyleFormatsComplete = true;
    bool ListLinksRead = false;
    uint8_t PendingTabKind = 0, PendingTabLeader = 0;
    bool Result = false;
    int32_t WordParCount = -1;  // the Word binary reader's stored main-story count; -1 none
    // Picture bullets a reader met: the level of the list shows picture Index of "_PictureBullets".
    struct TPictureBulletRef {
        TAutoList* List;
        int Level;
        int32_t Index;
    };
    std::vector<TPictureBulletRef> PictureBulletRefs;
    std::string SafeCopyName;   // the document name a safe copy records (read by the reader)
    bool FileOpen = false;      // the document's FileHandle is this load's open file
    uint8_t Foreign = 0;        // TForeignKind: what a file detection refused is (0 text)
};

// The current read buffer (the global one, or a nested load's own).
uint8_t* LoadBuffer();
// A load inside a load: a fresh buffer of its own for the length of the scope.
class TLoadBufferSwap {
public:
    TLoadBufferSwap();
    ~TLoadBufferSwap();
    TLoadBufferSwap(const TLoadBufferSwap&) = delete;
    TLoadBufferSwap& operator=(const TLoadBufferSwap&) = delete;

private:
    uint8_t* saved_;
    uint8_t* own_;
};

// Refills the buffer from the document's file, keeping the unread tail; a read error is reported and aborts.
void FillBuffer(TDocOpenContext& ctx);
// Opens the options' file as the document's FileHandle (asking about copies, retries); false: given up.
bool OpenDocumentFile(TDocOpenContext& ctx);
bool CopyFileInUse(TDocOpenContext& ctx);

// The readers, by format id: 0 RTF (also for 4, after decryption), 1 Word binary, 2 DOCX, 3 OpenDocument,
// 5 Windows Write, 6 plain text (every other id), 0xF000 clipboard HTML. A null reader fails the load.
using TDocReader = bool (*)(TDocOpenContext& ctx);
// Returns the reader it replaces.
TDocReader RegisterDocReader(int32_t id, TDocReader reader);
TDocReader FindDocReader(int32_t id);

// The global show-progress flag (readers drive the status bar's progress while it is set); restored around a load.
bool& ShowProgressFlag();
