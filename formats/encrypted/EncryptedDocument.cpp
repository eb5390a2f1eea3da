// The encrypted format's steps in the open and save frames: the password question and check on opening, the
// header, the enciphered flushes and the check block on saving.
#include "formats/encrypted/EncryptedDocument.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/EncryptionHooks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/interaction/Progress.h"

namespace {

constexpr int32_t kVerifyBlockSize = 16384;

std::string WithPath(const char* fmt, const std::string& path) {
    std::string s = fmt;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, AbbreviateProgressPath(path));
    return s;
}

bool ReadExactly(HANDLE file, uint8_t* data, DWORD n) {
    DWORD read = 0;
    return ReadFile(file, data, n, &read, nullptr) && read == n;
}

// Deciphers the 16 stored bytes and compares them with the hash of the checksum of everything deciphered before.
bool CompareCheckBlock(TEncryptionManager& m, uint8_t* stored) {
    const TCipherBlock kept = m.Checksum();
    m.DecryptBuffer(stored, kCheckBlockSize);
    const TCipherBlock expected = m.Hash(kept.data(), 16);
    return std::memcmp(stored, expected.data(), kCheckBlockSize) == 0;
}

bool CheckFile(HANDLE file, const std::string& path, const std::string& protectedPassword, bool progress) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return false;
    const int64_t dataPart = size.QuadPart - kCheckBlockSize;
    if (dataPart < kEncryptedHeaderSize) return false;  // too short to hold a header: damaged
    uint8_t check[kCheckBlockSize];
    LARGE_INTEGER at{};
    at.QuadPart = dataPart;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadExactly(file, check, kCheckBlockSize)) {
        MsgBoxErrorFmt("Error reading file \"%s\".", path);
        return false;
    }
    at.QuadPart = 0;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    TEncryptionManager& m = GetEncryptionManager();
    std::vector<uint8_t> block(kVerifyBlockSize);
    int64_t done = 0;
    // ReadBlock: the first block holds the header and starts the decryption; the others are deciphered whole.
    while (done < dataPart) {
        const DWORD want = static_cast<DWORD>(dataPart - done < kVerifyBlockSize ? dataPart - done : kVerifyBlockSize);
        if (!ReadExactly(file, block.data(), want)) {
            MsgBoxErrorFmt("Error reading file \"%s\".", path);
            return false;
        }
        if (done == 0) {
            m.BeginDecryption(block.data(), m.UnprotectString(protectedPassword));
            m.DecryptBuffer(block.data() + kEncryptedHeaderSize, static_cast<int32_t>(want) - kEncryptedHeaderSize);
        } else {
            m.DecryptBuffer(block.data(), static_cast<int32_t>(want));
        }
        done += want;
        if (progress && Answers<TProgressServices>().setProgressPosition)
            Answers<TProgressServices>().setProgressPosition(done);
    }
    return CompareCheckBlock(m, check);
}

// ---- the hooks

bool BeginDecryptionHook(TDocOpenContext& ctx) {
    return AskPassword(ctx);
}

void DecryptBlockHook(TDocOpenContext&, uint8_t* data, int32_t n) {
    GetEncryptionManager().DecryptBuffer(data, n);
}

// The header goes into the room the RTF writer left at the start of the first flush.
bool BeginEncryptionHook(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    if (doc.Password.empty() || ctx.Output.FillCount < kEncryptedHeaderSize) {
        MsgBoxErrorFmt("Error writing file \"%s\".", doc.FileName);
        return false;
    }
    TEncryptionManager& m = GetEncryptionManager();
    const bool progress = !FilesQuiet() && !FilesSilent();
    m.BeginEncryption(SaveBuffer().Data(), m.UnprotectString(doc.Password), progress);
    if (progress && Answers<TProgressServices>().beginProgress) {
        const TDocSavingOptions& o = ctx.Options;
        Answers<TProgressServices>().beginProgress(o.Range.EndPos.ParIndex - o.Range.StartPos.ParIndex + 1,
                                                   WithPath("Saving document \"%s\" ...", doc.FileName));
        if (Answers<TProgressServices>().setProgressPosition)
            Answers<TProgressServices>().setProgressPosition(ctx.ParsWritten);
    }
    return true;
}

void EncryptBlockHook(TDocSaveContext&, uint8_t* data, int32_t n) {
    GetEncryptionManager().EncryptBuffer(data, n);
}

// The checksum's hash, enciphered like the text before it.
void EndEncryptionHook(TDocSaveContext& ctx) {
    TEncryptionManager& m = GetEncryptionManager();
    const TCipherBlock checksum = m.Checksum();
    const TCipherBlock check = m.Hash(checksum.data(), 16);
    WriteBlock(ctx, check.data(), kCheckBlockSize);
    FlushBuffer(ctx);
}

}  // namespace

void InstallEncryptedFormat() {
    TEncryptionHooks hooks;
    hooks.beginDecryption = BeginDecryptionHook;
    hooks.decryptBlock = DecryptBlockHook;
    hooks.beginEncryption = BeginEncryptionHook;
    hooks.encryptBlock = EncryptBlockHook;
    hooks.endEncryption = EndEncryptionHook;
    Install<TEncryptionHooks>(hooks);
}

bool VerifyPassword(void* file, const std::string& path, const std::string& protectedPassword) {
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    const bool progress = ShowProgressFlag() && Answers<TProgressServices>().beginProgress;
    if (progress) Answers<TProgressServices>().beginProgress(size.QuadPart, "CRC check ...");
    const bool ok = CheckFile(file, path, protectedPassword, progress);
    if (progress) {
        if (ok && Answers<TProgressServices>().setProgressPosition)
            Answers<TProgressServices>().setProgressPosition(size.QuadPart);
        if (Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
    }
    return ok;
}

// A password the dispatcher remembers for the path, or the default one, is tried first and dropped silently when
// it fails; a typed one that fails leads to the question whether to try another.
bool AskPassword(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    TEncryptionManager& m = GetEncryptionManager();
    const std::string& path = ctx.Options.FileName;
    std::string password = doc.Password;
    bool given = false;
    if (password.empty()) {
        password = RememberedPassword(path);
        if (password.empty()) password = DefaultPassword();
        given = !password.empty();
    }
    bool success = false;
    for (;;) {
        if (password.empty()) {
            std::string typed;
            if (!AskOpenPassword(path, typed)) break;
            password = m.ProtectString(typed);
            given = false;
        }
        const bool progress = ShowProgressFlag();
        if (progress && Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
        bool ok;
        {
            TLoadBufferSwap swap;
            LARGE_INTEGER zero{}, position{};
            SetFilePointerEx(doc.FileHandle, zero, &position, FILE_CURRENT);
            ok = VerifyPassword(doc.FileHandle, ctx.ReadPath.empty() ? path : ctx.ReadPath, password);
            SetFilePointerEx(doc.FileHandle, position, nullptr, FILE_BEGIN);
        }
        if (progress && Answers<TProgressServices>().beginProgress)
            Answers<TProgressServices>().beginProgress(ctx.Input.InputSize,
                                                       WithPath("Loading document \"%s\" ...", path));
        if (ok) {
            success = true;
            break;
        }
        if (!given &&
            MsgBox("Incorrect password. Would you like to try opening this encrypted document with another password?",
                   mkConfirmation, mbYes | mbNo) != mrYes)
            break;
        password.clear();
    }
    if (!success) Abort();
    m.BeginDecryption(LoadBuffer(), m.UnprotectString(password));
    doc.Password = password;
    return true;
}
