// TDoc::Open: opens the file (or takes a memory block), fills the read buffer, checks or detects the format, runs
// the format's reader in one context, appends the extra stories and runs the post-load steps in their fixed
// order. A file is read in blocks of 64 KB through the one global buffer; a load inside a load gets its own.
#include <windows.h>
#include <objbase.h>

#include <cstring>

#include "document/Doc.h"
#include "document/BuildBudget.h"
#include "document/DocEngine.h"
#include "document/services/DocServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/StyleList.h"
#include "editing/fields/Bookmarks.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocOpenInternal.h"
#include "formats/EncryptionHooks.h"
#include "formats/FormatDetection.h"
#include "formats/ForeignFiles.h"
#include "formats/ImportHelpers.h"
#include "formats/PostLoadFixUps.h"
#include "formats/Fmt.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/Progress.h"
#include "foundation/files/TempFiles.h"
#include "foundation/zip/Zip.h"

namespace {

// Allocated or taken over on the first call of LoadBuffer() and kept from then on. TLoadBufferSwap
// points it elsewhere for the length of a nested load, so ask LoadBuffer() for the address each
// time instead of keeping it across a load.
uint8_t* gLoadBuffer = nullptr;
int gLoadDepth = 0;  // loads in progress
bool gShowProgress = false;

TDocReader gReaders[kFormatCount] = {};
TDocReader gHtmlReader = nullptr;

// Clears only the last four bytes, 65567 to 65570, so a scan that runs off a full buffer meets a
// zero. The caller owns the block and frees it with MemFree.
uint8_t* NewLoadBuffer() {
    auto* p = static_cast<uint8_t*>(MemAlloc(kLoadBufferSize));
    std::memset(p + kLoadZeroWord, 0, kLoadBufferSize - kLoadZeroWord);
    return p;
}

// Counts on Fmt filling the first %s and leaving the second in the text, where b then replaces it.
// With no second %s, b is dropped.
std::string Fmt2(const char* fmt, const std::string& a, const std::string& b) {
    std::string s = Fmt(fmt, a);
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, b);
    return s;
}

// The service, when set, gets the question's number and may answer without a message box. Callers
// compare the result with mrYes in both cases.
int AskOptional(int number, const std::string& text) {
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (s.confirmOptional) return s.confirmOptional(number, text);
    return MsgBox(text, mkConfirmation, mbYes | mbNo);
}

// A service that was not set counts as "no".
bool ServiceFlag(bool (*flag)()) {
    return flag && flag();
}

// Sharing only reading means the open fails while another program holds the file for writing, and
// nobody can write to or delete the file while the handle is open. OpenDocumentFile and
// ReopenReadPath both depend on this.
void* OpenShared(const std::string& path, bool write) {
    return OpenFileSequential(path, write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ, FILE_SHARE_READ);
}

}  // namespace

uint8_t* LoadBuffer() {
    if (!gLoadBuffer) {
        gLoadBuffer = EngineReadBuffer();
        if (!gLoadBuffer) gLoadBuffer = NewLoadBuffer();
        // The engine's own buffer did not come from NewLoadBuffer, so its zero word is set here
        // before anyone scans it.
        std::memset(gLoadBuffer + kLoadZeroWord, 0, kLoadBufferSize - kLoadZeroWord);
    }
    return gLoadBuffer;
}

// saved_ is initialised first, being declared first. LoadBuffer() runs there, so a real buffer is
// put back later even when this is the first use. Swaps must end in reverse order, as scopes do.
TLoadBufferSwap::TLoadBufferSwap() : saved_(LoadBuffer()), own_(NewLoadBuffer()) {
    gLoadBuffer = own_;
}

TLoadBufferSwap::~TLoadBufferSwap() {
    gLoadBuffer = saved_;
    MemFree(own_);
}

bool& ShowProgressFlag() {
    return gShowProgress;
}

// Null comes back both for an id without a slot and for a slot that was empty. The returned reader
// lets a caller wrap the old one or put it back.
TDocReader RegisterDocReader(int32_t id, TDocReader reader) {
    TDocReader* slot = id == kFormatHtml ? &gHtmlReader : (id >= 0 && id < kFormatCount ? &gReaders[id] : nullptr);
    if (!slot) return nullptr;
    TDocReader old = *slot;
    *slot = reader;
    return old;
}

TDocReader FindDocReader(int32_t id) {
    if (id == kFormatHtml) return gHtmlReader;
    // FillBuffer has decrypted the bytes by the time a reader sees them, so encrypted documents
    // need no reader of their own.
    if (id == ffEncrypted) return gReaders[ffRtf];
    if (id >= 0 && id < ffPlainText) return gReaders[id];
    return gReaders[ffPlainText];
}

// ---------------------------------------------------------------- the context

TDocOpenContext::TDocOpenContext(TDoc& doc, TDocOpeningOptions& options)
    : Doc(&doc), Options(options), CharFormat(DefaultCharFormat), ParFormat(DefaultParFormat) {}

// Runs on every way out of TDoc::Open, also after FailCleanup or a finished load. Each step
// therefore works on pointers and flags that are reset once their object is gone, and finds
// nothing to do the second time.
TDocOpenContext::~TDocOpenContext() {
    ReleaseWordStorage(*this);
    RemoveLoadLeftovers(*this);
    for (TList*& extra : ExtraStories) {
        // AppendExtraStories deletes a list and clears its pointer after handing the paragraphs to
        // the document. A list still here owns its paragraphs.
        if (!extra) continue;
        extra->FreeObjects();  // paragraphs no story took
        delete extra;
        extra = nullptr;
    }
    if (OwnedObjects) {
        OwnedObjects->FreeObjects();
        ReleaseList(OwnedObjects);
    }
    if (OpenObjects) ReleaseList(OpenObjects);
    if (FieldsToRemove) ReleaseList(FieldsToRemove);
    delete TabScratch;
    delete ImportedStyles;
}

void ReleaseWordStorage(TDocOpenContext& ctx) {
    if (ctx.WordStream) ctx.WordStream->Release();
    if (ctx.Storage) ctx.Storage->Release();
    ctx.WordStream = nullptr;
    ctx.Storage = nullptr;
}

void RemoveLoadLeftovers(TDocOpenContext& ctx) {
    if (ctx.CopyMade) {
        // The handle must go before the copy does: it was opened without delete sharing, so
        // DeleteFileW would fail while it is open.
        if (ctx.FileOpen && ctx.ReadPath == ctx.CopyPath) {
            ctx.Doc->CloseFile();
            ctx.FileOpen = false;
        }
        DeleteFileW(WideFileName(ctx.CopyPath).c_str());
        ctx.CopyMade = false;
    }
    delete ctx.Package;
    ctx.Package = nullptr;
    DeleteFolderTree(ctx.PackageFolder);
    ctx.PackageFolder.clear();
}

// The old handle is closed first because, opened for writing, it would itself cause a sharing
// violation for the new one. The new handle stands at offset 0, so the caller must seek to where
// the buffer ends. On failure FileOpen is false, which keeps FailCleanup from closing a second
// time.
bool ReopenReadPath(TDocOpenContext& ctx) {
    ctx.Doc->CloseFile();
    void* h = OpenShared(ctx.ReadPath, true);
    if (h == InvalidFileHandle()) h = OpenShared(ctx.ReadPath, false);
    if (h == InvalidFileHandle()) {
        ctx.FileOpen = false;
        return false;
    }
    ctx.Doc->FileHandle = h;
    ctx.FileOpen = true;
    return true;
}

// ---------------------------------------------------------------- opening the file

bool CopyFileInUse(TDocOpenContext& ctx) {
    for (;;) {
        std::string copy = GetTempFileNameOfType(tftTemporary);
        // TRUE makes CopyFileW refuse an existing target, so nothing is overwritten. Each retry
        // takes a new temporary name.
        if (CopyFileW(WideFileName(ctx.Options.FileName).c_str(), WideFileName(copy).c_str(), TRUE)) {
            // CopyFileW carries the attributes over. A read-only attribute would stop the copy
            // from being opened for writing and from being deleted afterwards.
            SetFileAttributesW(WideFileName(copy).c_str(), FILE_ATTRIBUTE_ARCHIVE);
            ctx.CopyPath = copy;
            ctx.CopyMade = true;
            return true;
        }
        if (MsgBox(Fmt("Error making a copy of file \"%s\".", ctx.Options.FileName), mkError, mbRetry | mbCancel) !=
            mrRetry)
            return false;
    }
}

// Each pass tries read and write access first, then a way around the error it got, and last asks
// whether to start over. The document's earlier handle is closed only once a new one is in hand,
// so giving up leaves it untouched. ReadPath names the file really read, which is the copy when
// one was made.
bool OpenDocumentFile(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const std::string& name = ctx.Options.FileName;
    for (;;) {
        void* h = OpenShared(name, true);
        if (h != InvalidFileHandle()) {
            if (ServiceFlag(Answers<TDocFileServices>().openReadOnly)) {
                // The writing handle has to be closed before the read-only open, which would
                // otherwise clash with it. If the file is lost to another program in between, the
                // loop starts again and handles that error.
                CloseHandle(h);
                h = OpenShared(name, false);
                if (h == InvalidFileHandle()) continue;
                doc.SetStateFlag(sfReadOnly, true);
            }
            doc.CloseFile();
            doc.FileHandle = h;
            ctx.FileOpen = true;
            ctx.ReadPath = name;
            return true;
        }
        // Taken straight after the failed open, before another system call can replace it.
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            // No question is put when the document or a service asks for silence, nor during
            // shutdown. The copy is then made as if the answer were yes.
            const bool noAsk = doc.GetStateFlag(sfCopyWithoutAsking) ||
                               ServiceFlag(Answers<TDocFileServices>().copyWithoutAsking) ||
                               ServiceFlag(Answers<TDocFileServices>().shuttingDown);
            if (!noAsk && AskOptional(0, Fmt("File \"%s\" is used by another program. Make a copy?", name)) != mrYes)
                return false;
            if (!CopyFileInUse(ctx)) return false;
            h = OpenShared(ctx.CopyPath, true);
            if (h == InvalidFileHandle()) h = OpenShared(ctx.CopyPath, false);
            if (h != InvalidFileHandle()) {
                doc.CloseFile();
                doc.FileHandle = h;
                ctx.FileOpen = true;
                ctx.ReadPath = ctx.CopyPath;
                doc.SetStateFlag(sfOpenedFromCopy, true);
                return true;
            }
        } else if (error == ERROR_ACCESS_DENIED || error == ERROR_NETWORK_ACCESS_DENIED) {
            // Reading may still be allowed where writing is not, as for a file with the read-only
            // attribute. The document is then marked read-only.
            h = OpenShared(name, false);
            if (h != InvalidFileHandle()) {
                doc.CloseFile();
                doc.FileHandle = h;
                ctx.FileOpen = true;
                ctx.ReadPath = name;
                doc.SetStateFlag(sfReadOnly, true);
                return true;
            }
        }
        if (MsgBox(Fmt("Cannot open file \"%s\".", name), mkError, mbRetry | mbCancel) != mrRetry) return false;
    }
}

// ---------------------------------------------------------------- the buffer

// Moves the unread tail to the start and appends the next block; for a memory source, or with nothing left,
// nothing happens.
void FillBuffer(TDocOpenContext& ctx) {
    // Example with 100000 bytes: the first fill reads 65536. If the reader stops 20 bytes before
    // End, Consumed becomes 65516, the 20 bytes move to the start, and 34484 - 20 = 34464 bytes
    // are read behind them. End is then at 34484, and 65516 + 20 + 34464 = 100000 sets AtEnd. The
    // file pointer must stand at Consumed + (End - start) before each call.
    TLoadBufferRec& in = ctx.Input;
    if (ctx.Options.Source == 1 || !ctx.FileOpen) {
        in.AtEnd = true;
        return;
    }
    uint8_t* start = LoadBuffer();
    // From here on Consumed is the file offset of Cur, which is about to become the buffer's first
    // byte. It has to be updated before Cur is reset.
    in.Consumed += static_cast<int32_t>(in.Cur - start);
    int32_t tail = in.End > in.Cur ? static_cast<int32_t>(in.End - in.Cur) : 0;
    if (tail > kLoadTailMax) tail = kLoadTailMax;  // a reader that let more pile up loses no bytes it never asked for
    if (tail > 0) std::memmove(start, in.Cur, tail);
    const int32_t remaining = in.InputSize - in.Consumed;
    // remaining includes the tail already in memory, hence the subtraction. A reader that refills
    // with fewer than 32 bytes left brings a tail of 31 at most, and 31 + 65536 = 65567 ends
    // exactly where the zero word starts.
    int32_t want = remaining > kLoadBlockSize + 32 ? kLoadBlockSize : remaining - tail;
    if (want < 0) want = 0;
    in.Cur = start;
    DWORD read = 0;
    if (want > 0 && !ReadFile(ctx.Doc->FileHandle, start + tail, static_cast<DWORD>(want), &read, nullptr)) {
        MsgBoxErrorFmt("Error reading file \"%s\".", ctx.ReadPath);
        Abort();
    }
    in.End = start + tail + read;
    // A terminator after the data, as the zero word gives one after a full buffer.
    const int32_t after = kLoadBufferSize - static_cast<int32_t>(in.End - start);
    // The terminator is cut short at the buffer's end. With End at offset 65567 all four bytes
    // fit, and they are the zero word itself.
    std::memset(start + tail + read, 0, after < 4 ? after : 4);
    // A read of 0 bytes also counts as the end, so a file that is shorter than its recorded size
    // cannot keep a reader refilling for ever.
    in.AtEnd = in.Consumed + tail + static_cast<int32_t>(read) >= in.InputSize || read == 0;
    if (ctx.Options.FormatId == ffEncrypted && !in.Probing) {
        const TEncryptionHooks& hooks = Answers<TEncryptionHooks>();
        // The first block starts the decryption and leaves its first 42 bytes as they were read. A
        // first block of 42 bytes or fewer has nothing to decrypt.
        if (in.Consumed == 0) {
            if (!hooks.beginDecryption || !hooks.beginDecryption(ctx)) Abort();
            if (hooks.decryptBlock && tail + static_cast<int32_t>(read) > 42)
                hooks.decryptBlock(ctx, start + 42, tail + static_cast<int32_t>(read) - 42);
        } else if (hooks.decryptBlock && read > 0) {
            // Only the new bytes are passed on. The tail was decrypted with the block before, and
            // a second pass would spoil it.
            hooks.decryptBlock(ctx, start + tail, static_cast<int32_t>(read));
        }
    }
    if (gShowProgress && Answers<TProgressServices>().setProgressPosition)
        Answers<TProgressServices>().setProgressPosition(in.Consumed);
}

// ---------------------------------------------------------------- TDoc::Open

namespace {

// Restores what a load changes globally, on every way out.
class TLoadScope {
public:
    explicit TLoadScope(TDoc& doc, bool ownBuffer) : doc_(doc), savedProgress_(gShowProgress) {
        // Allocated before the depth is raised: if this throws, the destructor does not run, and
        // the depth must not have changed.
        if (ownBuffer) swap_ = new TLoadBufferSwap;
        ++gLoadDepth;
        doc.SetStateFlag(sfBookmarksCurrent, true);
    }
    ~TLoadScope() {
        --gLoadDepth;
        delete swap_;
        gShowProgress = savedProgress_;
        doc_.SetStateFlag(sfBookmarksCurrent, false);
    }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

private:
    TDoc& doc_;
    bool savedProgress_;
    TLoadBufferSwap* swap_ = nullptr;
};

// The progress bar (or status text) of one load.
class TLoadProgress {
public:
    void Begin(const std::string& path, int32_t size) {
        if (FilesQuiet()) return;
        const std::string text = Fmt("Loading document \"%s\" ...", AbbreviateProgressPath(path));
        if (Answers<TProgressServices>().beginProgress) {
            Answers<TProgressServices>().beginProgress(size, text);
            gShowProgress = true;
            shown_ = true;
        } else {
            FilesStatusText(text);
            status_ = true;
        }
    }
    // Loading a template may have used or closed the progress bar, so it is begun again with this
    // file's size and name. shown_ is set only when beginProgress exists, so that service needs no
    // test here.
    void Restart(const std::string& path, int32_t size) {
        if (!shown_) return;
        if (Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
        Answers<TProgressServices>().beginProgress(size,
                                                   Fmt("Loading document \"%s\" ...", AbbreviateProgressPath(path)));
    }
    void ToEnd(int32_t size) {
        if (shown_ && Answers<TProgressServices>().setProgressPosition)
            Answers<TProgressServices>().setProgressPosition(size);
    }
    // Clears both flags, so the destructor may call it again without ending anybody else's
    // progress.
    void End() {
        if (shown_ && Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
        if (status_ && !ServiceFlag(Answers<TDocFileServices>().keepStatus)) FilesStatusText("");
        shown_ = status_ = false;
    }
    ~TLoadProgress() { End(); }
    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
    bool status_ = false;
};

// Step 4: the format check, or detection.
int32_t SettleFormat(TDocOpenContext& ctx) {
    int32_t id = ctx.Options.FormatId;
    if (id >= kFormatDetect && id != kFormatHtml) return DetectFormat(ctx);
    if (IsFormat(id, ctx)) return id;
    // What the test found inside the file names it only when detection refuses it.
    const uint8_t found = ctx.Foreign;
    // Reset so that refusing here, by sfFixedFormat or by the user's answer, brings no second
    // message from Open about a foreign file. The value returns just before detection, whose
    // refusal may use it.
    ctx.Foreign = fkText;
    if (ctx.Doc->GetStateFlag(sfFixedFormat)) return kFormatRefused;
    if (ctx.Options.Source == 0) {
        const std::string text = Fmt2(
            "File \"%s\" is not a valid file in format \"%s\". Attempt to detect real format of the file?",
            ctx.Options.FileName, FormatName(id));
        if (MsgBox(text, mkConfirmation, mbYes | mbNo) != mrYes) return kFormatRefused;
    }
    ctx.Foreign = found;
    return DetectFormat(ctx);
}

// Step 8: the default template of Windows Write and plain text lends its styles, first section and zoom.
void ApplyDefaultTemplate(TDocOpenContext& ctx, TLoadProgress& progress) {
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (!s.defaultTemplateDoc) return;  // no default templates yet
    // A file in the templates folder gets no template. Otherwise opening a default template could
    // ask for that same template again.
    if (Answers<TDocShellServices>().isInTemplatesFolder &&
        Answers<TDocShellServices>().isInTemplatesFolder(ctx.Options.FileName))
        return;
    TDoc* tpl = nullptr;
    {
        // The first block of this file is already in the buffer. The swap keeps it intact if the
        // service loads the template now.
        TLoadBufferSwap swap;
        tpl = s.defaultTemplateDoc(ctx.Options.FormatId);
    }
    progress.Restart(ctx.Options.FileName, ctx.Input.InputSize);
    if (!tpl) return;
    ctx.Doc->GetStyles().AssignStyles(tpl->GetStyles());
    if (tpl->Sections.Count() > 0 && ctx.Doc->Sections.Count() > 0)
        static_cast<TSection*>(ctx.Doc->Sections[0])->Assign(*static_cast<TSection*>(tpl->Sections[0]));
    ctx.Doc->ZoomMode = tpl->ZoomMode;
    ctx.Doc->ZoomX = tpl->ZoomX;
    // Kept until the reader has returned; Open then deletes it unless the template is open as a
    // document.
    ctx.TemplateDoc = tpl;
}

// The file size, refused from 2 GB on (the input position is 32-bit).
bool ReadInputSize(TDocOpenContext& ctx) {
    LARGE_INTEGER size{};
    // An unknown size counts as 0, and the file then reads as empty. The largest size accepted is
    // 2147483646 bytes.
    if (!GetFileSizeEx(ctx.Doc->FileHandle, &size)) size.QuadPart = 0;
    if (size.QuadPart >= 0x7FFFFFFFLL) {
        MsgBoxErrorFmt("File \"%s\" is too large to open.", ctx.Options.FileName);
        return false;
    }
    ctx.Input.InputSize = static_cast<int32_t>(size.QuadPart);
    return true;
}

// The storage and the file handle are let go first, because either could keep the temporary copy
// from being deleted. May run more than once in a load.
void FailCleanup(TDocOpenContext& ctx) {
    ReleaseWordStorage(ctx);
    if (ctx.FileOpen) ctx.Doc->CloseFile();
    ctx.FileOpen = false;
    RemoveLoadLeftovers(ctx);
}

}  // namespace

void FinishLoad(TDocOpenContext& ctx);  // DocOpenFinish.cpp

bool TDoc::Open(TDocOpeningOptions& options) {
    const bool fromFile = options.Source == 0;
    // Only a file load inside another load needs a buffer of its own, since a memory source is
    // scanned where it lies. Declared before ctx and progress, the scope ends after them, so their
    // cleanup still runs under this load's state.
    TLoadScope scope(*this, fromFile && gLoadDepth > 0);
    TDocOpenContext ctx(*this, options);
    TLoadProgress progress;
    try {
        // A reader needs a paragraph to append to, so an empty document gets one. Otherwise
        // reading goes on in the last paragraph present.
        if (Pars.Count() == 0) AppendPar(new TPar(this));
        ctx.CurPar = GetPar(Pars.Count() - 1);
        if (fromFile) {
            if (!OpenDocumentFile(ctx)) return false;
            if (!ReadInputSize(ctx)) {
                FailCleanup(ctx);
                return false;
            }
            progress.Begin(options.FileName, ctx.Input.InputSize);
            // Cur equal to End at the buffer's start tells FillBuffer that nothing was consumed
            // and no tail is waiting.
            ctx.Input.Cur = ctx.Input.End = LoadBuffer();
            ctx.Input.Consumed = 0;
            ctx.Input.AtEnd = false;
            // The format test must see the bytes as they are in the file, so this fill does not
            // decrypt, even if the caller named the encrypted format.
            ctx.Input.Probing = true;
            FillBuffer(ctx);
            ctx.Input.Probing = false;
            options.FormatId = SettleFormat(ctx);
        } else {
            ctx.Input.Cur = options.Memory;
            // A negative length gives an empty block with End equal to Cur. A reader never gets
            // more than this: AtEnd is already set and FillBuffer leaves a memory source alone.
            ctx.Input.End = options.Memory ? options.Memory + (options.MemoryLength > 0 ? options.MemoryLength : 0)
                                           : nullptr;
            ctx.Input.InputSize = options.MemoryLength;
            ctx.Input.AtEnd = true;
            // A named format is not tested for a memory source. Only ids that ask for detection
            // are settled here, and clipboard HTML keeps its id.
            if (options.FormatId >= kFormatDetect && options.FormatId != kFormatHtml)
                options.FormatId = DetectFormat(ctx);
        }
        if (options.FormatId == kFormatRefused) {
            FailCleanup(ctx);
            // Text that was refused needs no message of its own. Other foreign kinds are named to
            // the user, for files only.
            if (fromFile && ctx.Foreign != fkText)
                MsgBoxError(ForeignFileMessage(static_cast<TForeignKind>(ctx.Foreign), options.FileName));
            return false;
        }
        FormatId = options.FormatId;
        // The test took the file for Word binary, but it will be read as something else. The
        // storage is released and the file opened again for ordinary block reads.
        if (fromFile && ctx.WordTestState == 1 && options.FormatId != ffWord) {
            ReleaseWordStorage(ctx);
            if (GetStateFlag(sfReadOnly) && ctx.CopyMade) {
                DeleteFileW(WideFileName(ctx.CopyPath).c_str());
                ctx.CopyMade = false;
            }
            if (!ReopenReadPath(ctx)) {
                FailCleanup(ctx);
                return false;
            }
            LARGE_INTEGER to{};
            // The reopened handle stands at 0 while the buffer already holds the first block. For
            // a file of 70000 bytes this gives 0 + 65536, so the next fill goes on at byte 65536
            // instead of reading the start twice.
            to.QuadPart = ctx.Input.Consumed + (ctx.Input.End - LoadBuffer());
            SetFilePointerEx(FileHandle, to, nullptr, FILE_BEGIN);
        }
        // The probing fill left undecrypted bytes in the buffer. The file is read again from
        // offset 0, and with Consumed at 0 FillBuffer starts the decryption.
        if (fromFile && options.FormatId == ffEncrypted) {
            ctx.Input.Consumed = 0;
            ctx.Input.Cur = ctx.Input.End = LoadBuffer();
            SetFilePointer(FileHandle, 0, nullptr, FILE_BEGIN);
            try {
                if (!Answers<TEncryptionHooks>().beginDecryption) {
                    MsgBoxErrorFmt("Error opening document \"%s\".", options.FileName);
                    Abort();
                }
                FillBuffer(ctx);
            } catch (const EAbort&) {
                FailCleanup(ctx);
                return false;
            }
        }
        if (fromFile && (options.FormatId == ffWrite || options.FormatId >= ffPlainText))
            ApplyDefaultTemplate(ctx, progress);

        // Working lists for the reader. OpenObjects and OwnedObjects end as soon as it returns,
        // while FieldsToRemove lives on until RemoveMarkedFields in FinishLoad.
        ctx.OpenObjects = NewList();
        ctx.FieldsToRemove = NewList();
        ctx.OwnedObjects = NewList();
        ctx.ImportedStyles = new TStyleList(this);
        ctx.TabScratch = new TTabTable;
        TDocReader reader = FindDocReader(options.FormatId);
        bool tooLarge = false;
        try {
            TDecimalPointScope point;
            TBuildBudgetScope budget;
            // The inner catch lies inside the budget's scope, so that after an abort Exceeded()
            // can still be asked before the budget is gone. Aborts are taken as a failed read;
            // other exceptions pass through, and the destructors clean up.
            try {
                ctx.Result = reader && reader(ctx);
            } catch (const EAbort&) {
                ctx.Result = false;
            }
            tooLarge = budget.Exceeded();
        } catch (const EAbort&) {
            ctx.Result = false;
        }
        // A few bytes can stand for millions of paragraphs: past the budget the load stops as a file too large.
        if (tooLarge) {
            ctx.Result = false;
            if (fromFile && !GetStateFlag(sfErrorReported)) {
                MsgBoxErrorFmt("File \"%s\" is too large to open.", options.FileName);
                // Marks the failure as reported, so that the general "Error opening document"
                // message below does not follow this one. A reader that shows its own message can
                // set the same flag.
                SetStateFlag(sfErrorReported, true);
            }
        }
        delete ctx.TabScratch;
        ctx.TabScratch = nullptr;
        // FreeObjects frees the items and ReleaseList then lets go of the list. The pointer is
        // cleared so the context's destructor does not free them again.
        ctx.OwnedObjects->FreeObjects();
        ReleaseList(ctx.OwnedObjects);
        ctx.OwnedObjects = nullptr;
        ReleaseList(ctx.OpenObjects);
        ctx.OpenObjects = nullptr;
        if (ctx.TemplateDoc) {
            const TDocFileServices& s = Answers<TDocFileServices>();
            // The service may have handed out a template that is also open as a document. That one
            // is not this load's to delete.
            if (!(s.isOpenDocument && s.isOpenDocument(ctx.TemplateDoc))) delete ctx.TemplateDoc;
            ctx.TemplateDoc = nullptr;
        }
        if (ctx.Result) {
            FinishLoad(ctx);
            progress.ToEnd(ctx.Input.InputSize);
        } else {
            // A failed memory load shows no message here and leaves that to the caller. The flag
            // is cleared in both cases, so the next failure is reported again.
            if (fromFile) {
                FailCleanup(ctx);
                if (!GetStateFlag(sfErrorReported)) MsgBoxErrorFmt("Error opening document \"%s\".", options.FileName);
            }
            SetStateFlag(sfErrorReported, false);
        }
    } catch (const EAbort&) {
        FailCleanup(ctx);
        return false;
    }
    return ctx.Result;
}

// The bytes are not copied: they must stay valid until Open returns. The size must fit a signed
// 32-bit integer.
TDocOpeningOptions RtfInMemory(const void* data, size_t size) {
    TDocOpeningOptions open;
    open.Source = 1;
    open.FormatId = ffRtf;
    open.Memory = static_cast<const uint8_t*>(data);
    open.MemoryLength = static_cast<int32_t>(size);
    return open;
}
