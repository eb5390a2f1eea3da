// TDoc::Save and the output buffer. A file target is written through a safe file beside the document's file,
// which replaces it only after a complete, flushed write: a failure or Cancel leaves the old file as it was.
#include <windows.h>

#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/EncryptionHooks.h"
#include "formats/Fmt.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/Progress.h"
#include "foundation/streams/SafeFileStream.h"
#include "layout/tables/TableWidths.h"

namespace {

// Zero-filled, so a format nobody registered gives a null writer, which Save reports as a write
// error. The HTML writer has its own slot because its id is tested apart from the array's range.
TDocWriter gWriters[kFormatCount] = {};
TDocWriter gHtmlWriter = nullptr;
// Counts down once per try in FlushBuffer, retries included: 2 makes the first try and one Retry
// fail, and the next try really writes.
int gWriteFaults = 0;

}  // namespace

// Every save to a file shares this buffer, while the fill count lives in each context, so two file
// saves must not have bytes waiting at the same time.
TMemory& SaveBuffer() {
    static TMemory* buffer = new TMemory;  // lives for the program
    return *buffer;
}

// Returns the writer that was there before, so a caller can put it back. Null means either an
// empty slot or an id out of range, where nothing is stored.
TDocWriter RegisterDocWriter(int32_t id, TDocWriter writer) {
    TDocWriter* slot = id == kFormatHtml ? &gHtmlWriter : (id >= 0 && id < kFormatCount ? &gWriters[id] : nullptr);
    if (!slot) return nullptr;
    TDocWriter old = *slot;
    *slot = writer;
    return old;
}

// The HTML flag wins over the id. Every id that is neither Word format nor in the range below
// plain text, negative ones included, gets the plain-text writer.
TDocWriter FindDocWriter(int32_t id, uint8_t flags) {
    if (flags & dsHtml) return gHtmlWriter;
    if (id == ffWord || id == ffWordXml) return gWriters[id];
    if (id >= 0 && id < ffPlainText) return gWriters[ffRtf];
    return gWriters[ffPlainText];
}

// The options are copied, but Memory still points at the caller's object, which must outlive the
// save. Target and format are repeated in Output because FlushBuffer decides by them there.
TDocSaveContext::TDocSaveContext(TDoc& doc, const TDocSavingOptions& options)
    : Options(options), Doc(&doc), UsedColors(NewList()) {
    Output.Target = options.Target;
    Output.FormatId = options.FormatId;
}

TDocSaveContext::~TDocSaveContext() {
    ReleaseList(UsedColors);
}

// UsedFonts is empty until CollectUsedResources has run, so before that every font counts as
// unused, as does one beyond the end of the vector.
bool IsFontUsed(const TDocSaveContext& ctx, int32_t font) {
    return font >= 0 && font < static_cast<int32_t>(ctx.UsedFonts.size()) && ctx.UsedFonts[font] != 0;
}

// ---------------------------------------------------------------- the output operations

void FlushBuffer(TDocSaveContext& ctx) {
    TSaveBufferRec& out = ctx.Output;
    if (out.FillCount <= 0 || out.Target != 0) return;
    uint8_t* data = SaveBuffer().Data();
    if (out.FormatId == ffEncrypted) {
        const TEncryptionHooks& hooks = Answers<TEncryptionHooks>();
        // Never write an encrypted document's text in the clear.
        if (!hooks.encryptBlock) {
            MsgBoxErrorFmt("Error writing file \"%s\".", ctx.Doc->FileName);
            Abort();
        }
        // No bytes written yet marks the first block: encryption is begun once and the first 42
        // bytes stay as they are. With 100 bytes waiting, 58 are encrypted from offset 42; later
        // blocks are encrypted whole.
        if (out.BytesWritten == 0) {
            if (hooks.beginEncryption && !hooks.beginEncryption(ctx)) Abort();
            if (out.FillCount > 42) hooks.encryptBlock(ctx, data + 42, out.FillCount - 42);
        } else {
            hooks.encryptBlock(ctx, data, out.FillCount);
        }
    }
    // Encryption is done before this loop, so Retry writes the same prepared bytes and does not
    // encrypt them twice.
    for (;;) {
        bool ok = false;
        try {
            if (gWriteFaults > 0)
                --gWriteFaults;
            else
                ok = out.File && out.File->Write(data, out.FillCount) == out.FillCount;
        } catch (const EAbort&) {
            // An abort from the stream becomes a failed try, so the user still gets the Retry
            // question. A short write counts as failed too.
            ok = false;
        }
        if (ok) break;
        if (MsgBox(Fmt("Error writing file \"%s\".", ctx.Doc->FileName), mkError, mbRetry | mbCancel) != mrRetry)
            Abort();
    }
    // Reached only after a full write; Cancel leaves both counts as they were.
    out.BytesWritten += out.FillCount;
    out.FillCount = 0;
}

void InjectSaveWriteFaults(int count) {
    gWriteFaults = count;
}

// Makes room for n more bytes by flushing first and growing only if n alone exceeds the buffer.
// With 65536 bytes of room and 65000 waiting, n = 1000 flushes and keeps the size; n = 70001
// flushes and grows to 70002, the next even number. Growth thus happens with nothing waiting.
void ReserveBuffer(TDocSaveContext& ctx, int32_t n) {
    TMemory& buffer = SaveBuffer();
    if (buffer.Length() < ctx.Output.FillCount + n) FlushBuffer(ctx);
    if (buffer.Length() < n) buffer.SetSize((n + 1) & ~1);
}

void WriteBlock(TDocSaveContext& ctx, const void* p, int32_t n) {
    if (n <= 0) return;
    // A memory target bypasses the buffer, so FillCount and BytesWritten stay 0 here and
    // FlushBuffer has nothing to do.
    if (ctx.Output.Target == 1) {
        ctx.Options.Memory->AppendBuffer(p, n);
        return;
    }
    if (SaveBuffer().Length() < ctx.Output.FillCount + n) ReserveBuffer(ctx, n);
    std::memcpy(SaveBuffer().Data() + ctx.Output.FillCount, p, n);
    ctx.Output.FillCount += n;
}

void WriteByte(TDocSaveContext& ctx, uint8_t b) {
    WriteBlock(ctx, &b, 1);
}

void WriteWord(TDocSaveContext& ctx, uint16_t w) {
    // Low byte first on any machine: 0x1234 is written as 0x34, 0x12.
    const uint8_t bytes[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
    WriteBlock(ctx, bytes, 2);
}

// Writes the bytes alone, with no length or closing zero; zeros inside the string are kept.
void WriteText(TDocSaveContext& ctx, const std::string& s) {
    WriteBlock(ctx, s.data(), static_cast<int32_t>(s.size()));
}

void ShowSaveProgress(TDocSaveContext& ctx) {
    // Reports at paragraphs 0, 256, 512 and so on, so the writer must keep ParsWritten up to date.
    if ((ctx.ParsWritten & 0xFF) != 0 || ctx.Output.Target != 0 || FilesQuiet() || FilesSilent()) return;
    if (Answers<TProgressServices>().setProgressPosition)
        Answers<TProgressServices>().setProgressPosition(ctx.ParsWritten);
}

// ---------------------------------------------------------------- TDoc::Save

namespace {

// Tells the writer whether the saved range holds notes. The document's counts answer for the whole
// main text; a partial range needs a walk over the note references.
void ComputeNoteFlags(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    if (ctx.Options.Flags & dsSelectedShapes) return;
    ctx.HasFootnotes = doc.StoryParCounts[stFootnotes] > 0;
    ctx.HasEndnotes = doc.StoryParCounts[stEndnotes] > 0;
    if (!ctx.HasFootnotes && !ctx.HasEndnotes) return;
    TDocRangeRec main{};
    doc.GetMainTextRange(main);
    const TDocRangeRec& r = ctx.Options.Range;
    // Compares the first 8 bytes of each position, so this relies on the layout of TDocPosRec.
    if (std::memcmp(&r.StartPos, &main.StartPos, 8) == 0 && std::memcmp(&r.EndPos, &main.EndPos, 8) == 0) return;
    // The notes counted above may belong to text outside the range, so both flags start again from
    // false.
    ctx.HasFootnotes = ctx.HasEndnotes = false;
    doc.ReindexFields();
    auto before = [](const TDocPosRec& a, const TDocPosRec& b) {
        return a.ParIndex < b.ParIndex || (a.ParIndex == b.ParIndex && a.CharIndex < b.CharIndex);
    };
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind != fkNoteReference) continue;
        // The range is half open: a reference exactly at the start counts, one exactly at the end
        // does not. A reference without a partner is taken as a footnote below.
        if (before(f->Range.StartPos, r.StartPos) || !before(f->Range.StartPos, r.EndPos)) continue;
        if (f->Partner && f->Partner->Endnote)
            ctx.HasEndnotes = true;
        else
            ctx.HasFootnotes = true;
    }
}

// The first section's text width, for rows without cell boundaries.
void PrepareTables(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const bool wanted = !(ctx.Options.Flags & dsSelectedShapes) && doc.TableRows.Count() > 0 &&
                        ((ctx.Options.Flags & dsHtml) || ctx.Options.FormatId < ffPlainText);
    if (!wanted) return;
    // Leaves TablesPrepared false, as only text from within a cell is saved. The index is checked
    // against the paragraph count before GetPar uses it.
    const TDocRangeRec& r = ctx.Options.Range;
    if (r.StartPos.ParIndex == r.EndPos.ParIndex && r.StartPos.ParIndex < doc.GetParCount() &&
        doc.GetPar(r.StartPos.ParIndex)->Format.InTable)
        return;  // the range lies inside one cell
    ctx.TablesPrepared = true;
    if (doc.Sections.Count() == 0) return;
    const auto* section = static_cast<const TSection*>(doc.Sections[0]);
    // A page 12240 wide with margins of 1800 on both sides gives 8640.
    const int32_t width = section->PageParams.PageWidth - section->PageParams.LeftMargin -
                          section->PageParams.RightMargin;
    TPooledList rows;
    for (int i = 0; i < doc.TableRows.Count(); ++i) {
        auto* row = static_cast<TTableRow*>(doc.TableRows[i]);
        // One undefined boundary is enough; the break keeps a row from being added twice.
        for (const TTableCell& cell : row->Cells)
            if (cell.RightX == kUndefinedCellValue) {
                rows->Add(row);
                break;
            }
    }
    if (rows->Count() > 0) DistributeTableCellWidths(*rows, width, false);
}

// The held file goes while the replacement is written and comes back (share read) afterwards.
class THeldFileRelease {
public:
    // held_ must be set before CloseFile runs in the body, since it records whether there was a
    // handle to bring back.
    explicit THeldFileRelease(TDoc& doc) : doc_(doc), held_(doc.FileHandle != nullptr) { doc.CloseFile(); }
    ~THeldFileRelease() {
        if (!held_) return;
        void* h = OpenFileSequential(doc_.FileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
        // Falls back to reading only, for a file that cannot be opened for writing. If that fails
        // too, the document goes on with a null handle.
        if (h == InvalidFileHandle()) h = OpenFileSequential(doc_.FileName, GENERIC_READ, FILE_SHARE_READ);
        doc_.FileHandle = h == InvalidFileHandle() ? nullptr : h;
    }
    THeldFileRelease(const THeldFileRelease&) = delete;
    THeldFileRelease& operator=(const THeldFileRelease&) = delete;

private:
    TDoc& doc_;
    bool held_;
};

// Updates the document's own state after a successful save to its file. Failed, memory and HTML
// saves change nothing, and a saved selection only enters the recent files.
void CountUp(TDocSaveContext& ctx, uint8_t result) {
    TDoc& doc = *ctx.Doc;
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (result != 0 || ctx.Options.Target != 0 || (ctx.Options.Flags & dsHtml)) return;
    auto addRecent = [&] {
        if (s.addRecentFile) s.addRecentFile(doc.FileName);
    };
    if (doc.GetStateFlag(sfSavingSelection)) {
        addRecent();
        return;
    }
    const bool derodi = doc.GetStateFlag(sfDerodiZori);
    // A copy normally ends here with the document still modified. The exception is a document with
    // sfDerodiZori set that is writing neither a safe copy nor a backup.
    if ((ctx.Options.Flags & dsCopy) &&
        !(derodi && !doc.GetStateFlag(sfWritingSafeCopy) && !doc.GetStateFlag(sfWritingBackup)))
        return;
    bool saved = true;
    const std::string clips = s.clipLibraryFolder ? s.clipLibraryFolder() : std::string();
    // rfind from position 0 is a prefix test, so files in subfolders of the clip folder match too.
    const bool inClips = !clips.empty() && ExtractFilePath(doc.FileName).rfind(clips, 0) == 0;
    // A file in the clip folder skips this block: it keeps its format id and never-saved flag and
    // stays out of the recent files, yet is still marked unmodified below.
    if (!inClips) {
        if (derodi) {
            saved = doc.GetStateFlag(sfDerodiOwnFile);
            if (!saved) addRecent();
        } else {
            doc.SetStateFlag(sfNeverSaved, false);
            doc.SetStateFlag(sfFromSafeCopy, false);
            doc.FormatId = ctx.Options.FormatId;
            doc.SetStateFlag(sfFieldsAwaitLayout, true);
            addRecent();
        }
    }
    if (saved) {
        doc.SetModified(false);
        // The saved marker is set after the clearing, so it lands in the history that remains.
        if (!Options().undoAfterSave) doc.ClearUndo();
        doc.UndoHistory().SetMarker(umSaved);
    }
}

}  // namespace

// Nothing here empties out first: a memory target is appended to, and bytes written before a
// failure stay in it.
bool SaveRangeToMemory(TDoc& doc, const TDocRangeRec& range, int32_t formatId, TMemory& out,
                       const std::string& name) {
    TDocSavingOptions save;
    save.Target = 1;
    save.FormatId = formatId;
    save.Memory = &out;
    save.Flags = dsCopy;
    save.Name = name;
    save.Range = range;
    return doc.Save(save) == 0;
}

// Returns 0 when written and 2 when failed or cancelled. The order matters: release the held file,
// write the replacement, flush, end encryption, commit, reopen, and only then update the
// document's state.
uint8_t TDoc::Save(const TDocSavingOptions& options) {
    TDocSaveContext ctx(*this, options);
    const bool savedProgress = ShowProgressFlag();
    ShowProgressFlag() = true;
    ComputeNoteFlags(ctx);
    TStateFlagScope saving(*this, sfSaving, true);
    DocProps.Auto.LastSavedBy = Options().userName;
    const bool toFile = options.Target == 0;
    const bool showStatus = toFile && !FilesQuiet() && !FilesSilent();
    std::unique_ptr<THeldFileRelease> held;
    std::unique_ptr<TSafeFileStream> file;
    // Starts as failed, so any path that leaves before the writer succeeds reports failure.
    uint8_t result = 2;
    try {
        if (toFile) {
            if (!GetStateFlag(sfWritingSafeCopy) && !(options.Flags & dsCopy)) DocProps.Auto.Revised = Now();
            if (showStatus && Answers<TProgressServices>().beginProgress) {
                const char* fmt = GetStateFlag(sfWritingBackup)     ? "Creating backup for \"%s\" ..."
                                  : GetStateFlag(sfWritingSafeCopy) ? "Creating a Safe Copy for \"%s\" ..."
                                                                    : "Saving document \"%s\" ...";
                const std::string& name =
                    GetStateFlag(sfWritingBackup) || GetStateFlag(sfWritingSafeCopy) ? options.Name : FileName;
                // Both ends count: paragraphs 4 to 9 give 6.
                Answers<TProgressServices>().beginProgress(options.Range.EndPos.ParIndex - options.Range.StartPos.ParIndex + 1,
                                                 Fmt(fmt, AbbreviateProgressPath(name)));
            }
            if (SaveBuffer().Length() < 65536) SaveBuffer().SetSize(65536);
            held = std::make_unique<THeldFileRelease>(*this);
            // For the Word formats Output.File stays null, so any bytes their writers left waiting
            // in the buffer would fail at the flush.
            if (options.FormatId != ffWord && options.FormatId != ffWordXml) {
                // A file that cannot be made is reported, not failed silently; the old file is untouched.
                while (!file) {
                    try {
                        file = std::make_unique<TSafeFileStream>(FileName);
                    } catch (const EAbort&) {
                        if (MsgBox(Fmt("Cannot create file \"%s\".", FileName), mkError, mbRetry | mbCancel) !=
                            mrRetry)
                            throw;
                    }
                }
                ctx.Output.File = file.get();
            }
        } else if (!options.Memory) {
            return 2;
        }
        PrepareTables(ctx);
        TDocWriter writer = FindDocWriter(options.FormatId, options.Flags);
        if (!writer) {
            MsgBoxErrorFmt("Error writing file \"%s\".", toFile ? FileName : options.Name);
        } else {
            // Runs before the writer, which can then ask IsFontUsed and read UsedColors.
            if (!(options.Flags & dsHtml) && options.FormatId < ffPlainText) CollectUsedResources(ctx);
            try {
                TDecimalPointScope point;
                result = writer(ctx);
                // The writer usually leaves a last part in the buffer: 70000 single bytes through
                // a 65536-byte buffer leave 4464, which must reach the file before Commit.
                if (result == 0 && toFile) FlushBuffer(ctx);
                if (result == 0 && toFile && options.FormatId == ffEncrypted) {
                    if (!Answers<TEncryptionHooks>().endEncryption) Abort();
                    Answers<TEncryptionHooks>().endEncryption(ctx);
                }
            } catch (const EAbort&) {
                // Caught here rather than by the outer handler, so that the unfinished file is
                // dropped before the held one is reopened.
                result = 2;
            }
        }
        if (file) {
            if (result == 0) {
                try {
                    file->Commit();
                } catch (const EAbort&) {
                    MsgBoxErrorFmt("Error writing file \"%s\".", FileName);
                    // A failed commit must count as a failed save, or CountUp would mark the
                    // document unmodified.
                    result = 2;
                }
            }
            file.reset();  // an uncommitted write is deleted, the old file stays
        }
    } catch (const EAbort&) {
        result = 2;
    }
    ctx.Output.FillCount = 0;
    // After the commit, so that the handle is opened on the new file and not on the one being
    // replaced.
    held.reset();
    if (toFile && result == 0) LoadedFileSize = ctx.Output.BytesWritten;
    CountUp(ctx, result);
    if (showStatus && Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
    if (result == 0 && Answers<TDocFileServices>().clipLibraryFolder) {
        const std::string clips = Answers<TDocFileServices>().clipLibraryFolder();
        if (!clips.empty() && ExtractFilePath(FileName).rfind(clips, 0) == 0) Tell(&TDocWatcher::ClipLibraryChanged);
    }
    // Sent after failed saves as well.
    Tell(&TDocWatcher::InterfaceStale, false);
    ShowProgressFlag() = savedProgress;
    return result;
}
