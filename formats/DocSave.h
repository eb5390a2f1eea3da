// The save frame: the caller's options, the output buffer and its operations every writer writes through, the
// context one save shares with its writer, and the table of writers by format id (TDoc::Save, formats/DocSave.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"

class TDoc;
class TField;
class TList;
class TMemory;
class TSafeFileStream;

// TDocSavingOptions::Flags.
enum TDocSaveFlags : uint8_t {
    dsCopy = 0x01,              // the document keeps its name and saved state
    dsSimplifiedText = 0x02,    // breaks as spaces, dashes as "-"
    dsHtml = 0x04,              // the HTML writer, whatever the format id
    dsNoParEndAfterRow = 0x08,  // no paragraph end after a closed row at the end of the range
    dsOpenLastRow = 0x10,       // a cell end at the end of the range does not close its row
    dsNoObjects = 0x20,         // no field, bookmark, note and shape marks
    dsSelectedShapes = 0x40,
};

struct TDocSavingOptions {
    uint8_t Target = 0;    // 0 the document's file (FileName), 1 Memory
    uint8_t LineEnd = 0;   // plain text: 0 CR LF, 1 CR, 2 LF, 3 LF CR
    uint8_t Flags = 0;     // TDocSaveFlags
    TDocRangeRec Range{};
    int32_t FormatId = 0;
    int32_t TextEncoding = 0;
    TMemory* Memory = nullptr;  // target 1
    std::string Name;           // the document's name for messages (safe copies, backups)
};

// The output part of the context. invariant: 0 <= FillCount <= SaveBuffer().Length().
struct TSaveBufferRec {
    uint8_t Target = 0;
    TSafeFileStream* File = nullptr;  // target 0: the replacement being written beside the document's file
    int32_t FillCount = 0;
    int32_t BytesWritten = 0;
    int32_t FormatId = 0;  // 4: each block is encrypted before it is written
};

struct TDocSaveContext {
    TDocSaveContext(TDoc& doc, const TDocSavingOptions& options);
    ~TDocSaveContext();
    TDocSaveContext(const TDocSaveContext&) = delete;
    TDocSaveContext& operator=(const TDocSaveContext&) = delete;

    TDocSavingOptions Options;
    TDoc* Doc;
    TSaveBufferRec Output;
    TList* UsedColors;  // integer items: 0xff000000 (automatic) first, then each used colour once
    int32_t UsedListCount = 0;
    bool HasFootnotes = false, HasEndnotes = false;
    bool TablesPrepared = false;
    bool HasEastAsianFonts = false;
    int32_t ParsWritten = 0;
    std::vector<uint8_t> UsedFonts;  // by registered font: 1 = used (CollectUsedResources)
};
bool IsFontUsed(const TDocSaveContext& ctx, int32_t font);

// A copy of the range (the document keeps its name and saved state) in the format into out; true when written.
// name: the document's name for messages.
bool SaveRangeToMemory(TDoc& doc, const TDocRangeRec& range, int32_t formatId, TMemory& out,
                       const std::string& name = {});

// The one global output buffer; its length is its capacity. It only grows.
TMemory& SaveBuffer();

// The output operations: to a memory target straight, to a file through SaveBuffer.
void WriteByte(TDocSaveContext& ctx, uint8_t b);
void WriteWord(TDocSaveContext& ctx, uint16_t w);
void WriteBlock(TDocSaveContext& ctx, const void* p, int32_t n);
void WriteText(TDocSaveContext& ctx, const std::string& s);
void ReserveBuffer(TDocSaveContext& ctx, int32_t n);
// Writes the waiting bytes; a write error asks Retry or Cancel, and Cancel raises EAbort.
void FlushBuffer(TDocSaveContext& ctx);
// Tests: the next count writes to a file fail as a full disk would.
void InjectSaveWriteFaults(int count);
void ShowSaveProgress(TDocSaveContext& ctx);

// Marks the used fonts and lists, numbers the lists and fills UsedColors (formats 0 to 5).
void CollectUsedResources(TDocSaveContext& ctx);
void CollectBorderColors(TDocSaveContext& ctx, int32_t borderSet);
// Adds a colour to UsedColors once.
void AddUsedColor(TDocSaveContext& ctx, int32_t color);
// A header or footer that is only its mark, without a shape anchor: writers leave it out.
bool IsEmptyHeaderFooter(TDoc& doc, TField* headerFooter);
// The code page of a registered font's character set (1252 for the symbol set).
int32_t FontCodePage(int32_t font);

// The writers, by format id: 0 RTF (also for 3, 4 and 5), 1 Word binary, 2 DOCX, 6 plain text (6 and above),
// kFormatHtml the HTML writer (the dsHtml flag). A writer returns 0 written, 2 failed or cancelled; a null
// writer fails the save with a message.
using TDocWriter = uint8_t (*)(TDocSaveContext& ctx);
TDocWriter RegisterDocWriter(int32_t id, TDocWriter writer);
TDocWriter FindDocWriter(int32_t id, uint8_t flags);
