// Format detection. The byte tests look at the first buffered block only; the Word binary test opens the compound
// file once (through OLE structured storage) and keeps it for the reader; the ZIP package is unpacked once for
// both package tests and their readers.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocOpenInternal.h"
#include "formats/FormatDetection.h"
#include "formats/ForeignFiles.h"
#include "formats/doc/CompoundChains.h"
#include "formats/doc/DocFib.h"
#include "formats/docx/DocxNames.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/zip/Zip.h"

namespace {

constexpr char kEncryptedSignature[] = "987D Divar";
constexpr char kOdtMimetype[] = "application/vnd.oasis.opendocument.text";
constexpr uint32_t kZipSignature = 0x04034B50;

// The input's size: the file's, or the memory block's.
int64_t InputBytes(const TDocOpenContext& ctx) {
    return ctx.Options.Source == 1 ? ctx.Options.MemoryLength : ctx.Input.InputSize;
}

// The buffered bytes from the first one on (the first block holds at least what the tests read when the input does).
int64_t Buffered(const TDocOpenContext& ctx) {
    return ctx.Input.Cur && ctx.Input.End > ctx.Input.Cur ? ctx.Input.End - ctx.Input.Cur : 0;
}

bool IsRtf(const TDocOpenContext& ctx) {
    return InputBytes(ctx) >= 6 && Buffered(ctx) >= 6 && std::memcmp(ctx.Input.Cur, "{\\rtf", 5) == 0;
}

bool IsEncrypted(const TDocOpenContext& ctx) {
    return InputBytes(ctx) >= 59 && Buffered(ctx) >= 10 && std::memcmp(ctx.Input.Cur, kEncryptedSignature, 10) == 0;
}

bool IsWrite(const TDocOpenContext& ctx) {
    const int64_t size = InputBytes(ctx);
    if (size <= 0 || size % 128 != 0) return false;
    TByteReader head(ctx.Input.Cur, static_cast<size_t>(Buffered(ctx)));
    const uint16_t magic = head.U16At(0), ident = head.U16At(4), pages = head.U16At(96);
    if (!head.Ok() || (magic != 0xBE31 && magic != 0xBE32) || ident != 0xAB00) return false;
    if (pages != 0) return true;
    // Some writers leave the page count 0: the header is then taken on the word of its page numbers, which
    // must lie inside the file in their order (text, paragraph pages, font table).
    const int64_t filePages = size / 128;
    const uint32_t fcMac = head.U32At(14), pnPara = head.U16At(18), pnFfntb = head.U16At(20);
    return head.Ok() && fcMac >= 128 && pnPara * 128u >= fcMac && pnPara < filePages && pnFfntb >= pnPara &&
           pnFfntb <= filePages;
}

}  // namespace

bool IsWordBinary(TDocOpenContext& ctx) {
    if (ctx.WordTestState == 1) return true;
    if (ctx.WordTestState == 2) return false;
    ctx.WordTestState = 2;
    if (ctx.Options.Source == 1 || ctx.Options.FileName.empty()) return false;
    if (StgIsStorageFile(WideFileName(ctx.Options.FileName).c_str()) != S_OK) {
        ctx.Foreign = fkDamaged;  // counts only when the first bytes say compound file
        return false;
    }
    // A cycle or a bad sector number in any chain can hang or stop the storage layer: refused before it opens.
    if (CheckCompoundFile(ctx.Options.FileName) != cfNone) {
        ctx.Foreign = fkDamaged;
        return false;
    }
    const bool readOnly = ctx.Doc->GetStateFlag(sfReadOnly);
    const bool hadCopy = ctx.CopyMade;
    std::string path;
    if (readOnly) {
        // A read-only file may be held by another program: the compound file opens from a copy of its own.
        if (!ctx.CopyMade && !CopyFileInUse(ctx)) return false;
        path = ctx.CopyPath;
        ctx.Doc->CloseFile();
        ctx.FileOpen = false;
    } else {
        ctx.Doc->CloseFile();
        ctx.FileOpen = false;
        path = ctx.ReadPath;
    }
    ReleaseWordStorage(ctx);
    bool ok = false;
    IStorage* storage = nullptr;
    HRESULT hr = StgOpenStorage(WideFileName(path).c_str(), nullptr, 0x400022, nullptr, 0, &storage);
    if (FAILED(hr))  // not every implementation offers single-writer mode; reading is all the test needs
        hr = StgOpenStorage(WideFileName(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage);
    if (SUCCEEDED(hr) && storage) {
        ctx.Storage = storage;
        IStream* stream = nullptr;
        if (SUCCEEDED(storage->OpenStream(L"WordDocument", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) &&
            stream) {
            ctx.WordStream = stream;
            ULONG read = 0;
            if (SUCCEEDED(stream->Read(ctx.FibHead, sizeof(ctx.FibHead), &read))) {
                TByteReader fib(ctx.FibHead, std::min<size_t>(read, sizeof(ctx.FibHead)));
                const uint16_t ident = fib.U16At(0), version = fib.U16At(2);
                ok = fib.Ok() && (ident == kWord6Ident || ident == kWord95Ident || ident == kWord97Ident) &&
                     version >= 101;
            }
        }
        if (!ok) ctx.Foreign = ForeignKindOfStorage(storage);
    } else {
        ctx.Foreign = fkDamaged;
    }
    if (ok) {
        ctx.WordTestState = 1;
        return true;
    }
    ReleaseWordStorage(ctx);
    if (readOnly) {
        if (!hadCopy && ctx.CopyMade) {
            DeleteFileW(WideFileName(ctx.CopyPath).c_str());
            ctx.CopyMade = false;
        }
    }
    ReopenReadPath(ctx);
    return false;
}

bool UnpackZip(TDocOpenContext& ctx) {
    if (ctx.PackageFolder.empty() && Buffered(ctx) >= 4) {
        if (TByteReader(ctx.Input.Cur, static_cast<size_t>(Buffered(ctx))).U32At(0) != kZipSignature) return false;
        std::string folder = CreateTempSubfolder();
        if (folder.empty()) return false;
        ctx.PackageFolder = folder;
        if (ctx.Options.Source == 1) {
            ctx.Package = new TUnpackedZip(
                std::string(reinterpret_cast<const char*>(ctx.Options.Memory), ctx.Options.MemoryLength), folder);
        } else if (ctx.FileOpen) {
            LARGE_INTEGER zero{}, back{};
            SetFilePointerEx(ctx.Doc->FileHandle, zero, nullptr, FILE_BEGIN);
            ctx.Package = new TUnpackedZip(ctx.Doc->FileHandle, folder);
            back.QuadPart = ctx.Input.Consumed + (ctx.Input.End - LoadBuffer());
            SetFilePointerEx(ctx.Doc->FileHandle, back, nullptr, FILE_BEGIN);
        }
    }
    return ctx.Package != nullptr;
}

bool IsDocx(TDocOpenContext& ctx) {
    if (!UnpackZip(ctx)) return false;
    std::string types;
    if (!ctx.Package->ExtractToMemory(ctx.PackageFolder + "[Content_Types].xml", types)) return false;
    const std::string pattern = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    const std::string macros = kMacroEnabledPrefix;
    return types.find(pattern + "document.main+xml") != std::string::npos ||
           types.find(pattern + "template.main+xml") != std::string::npos ||
           types.find(macros + kDocmMainKind) != std::string::npos ||
           types.find(macros + kDotmMainKind) != std::string::npos;
}

bool IsOdt(TDocOpenContext& ctx) {
    if (!UnpackZip(ctx)) return false;
    std::string mimetype;
    if (!ctx.Package->ExtractToMemory(ctx.PackageFolder + "mimetype", mimetype)) return false;
    return mimetype == kOdtMimetype;
}

bool IsFormat(int32_t id, TDocOpenContext& ctx) {
    switch (id) {
    case ffRtf: return IsRtf(ctx);
    case ffWord: return IsWordBinary(ctx);
    case ffWordXml: return IsDocx(ctx);
    case ffOpenDocument: return IsOdt(ctx);
    case ffEncrypted: return IsEncrypted(ctx);
    case ffWrite: return IsWrite(ctx);
    default: return id >= ffPlainText;
    }
}

namespace {

// The extensions of the two package formats: such a file that is not a sound package is not text either.
bool HasPackageExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find_first_of("\\/:", dot) != std::string::npos) return false;
    const std::string ext = name.substr(dot + 1);
    for (const char* known : {"docx", "docm", "dotx", "dotm", "odt", "ott"})
        if (_stricmp(ext.c_str(), known) == 0) return true;
    return false;
}

}  // namespace

// Only text-like content is left to the plain-text reader: a file whose first bytes name a container or another
// program's format is refused, and what the tests found inside the container names it. A file named as a
// package that is none is refused as damaged: read as text and saved, it would be overwritten by its own bytes.
int32_t DetectFormat(TDocOpenContext& ctx) {
    for (int32_t id = ffWrite; id >= ffRtf; --id)
        if (IsFormat(id, ctx)) return id;
    const TForeignKind head = ForeignKindOfHead(ctx.Input.Cur, static_cast<size_t>(Buffered(ctx)));
    if (head == fkZipArchive) {
        ctx.Foreign = ForeignKindOfPackage(ctx.Package, ctx.PackageFolder);
    } else if (head == fkOtherCompoundFile) {
        if (ctx.Foreign == fkText) ctx.Foreign = fkOtherCompoundFile;  // not tested (a memory block)
    } else {
        ctx.Foreign = head;
    }
    if (ctx.Foreign == fkText && InputBytes(ctx) > 0 && HasPackageExtension(ctx.Options.FileName))
        ctx.Foreign = fkDamaged;
    return ctx.Foreign == fkText ? ffPlainText : kFormatRefused;
}
