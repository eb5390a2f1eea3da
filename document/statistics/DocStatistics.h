// Counts of a document or of its selection (the statistics record and its message), the busy tests of the
// document window, and what they ask of the windows, layout and the file formats.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
struct TDocPosRec;

// The statistics record: 13 counters in this order.
struct TStatisticsRec {
    int32_t Pages;
    int32_t Words;
    int32_t Sentences;
    int32_t CharsWithoutSpaces;
    int32_t CharsWithSpaces;
    int32_t Paragraphs;
    int32_t Lines;
    int32_t Footnotes;
    int32_t Endnotes;
    int32_t Pictures;
    int32_t Tables;
    int32_t FileSize;  // the remembered (loaded) size of the document's file
    int32_t FormatId;
};
static_assert(sizeof(TStatisticsRec) == 13 * 4);

// State flags the statistics read.
constexpr uint8_t kFlagNewDocument = 72;     // a new document (with sfNeverSaved: never saved)
constexpr uint8_t kFlagWordsAndChars = 126;  // count words and characters only
constexpr uint8_t kFlagWordCountOnly = 127;  // no pagination, no pages; words simply counted

// The document window's state-word bits that make it busy, or block editing.
constexpr uint32_t kBusyWindowStates = 0x1E0A0D42;
constexpr uint32_t kEditBlockingWindowStates = 0x1E020D02;

constexpr int32_t kStatisticsSoundEvent = 2160;

// What the statistics ask of the document window, layout, the main window and the file formats. Until
// installed: no window (never busy), no page known (no page counted), no sound, the format names of the file
// formats' table and the code page's number as the encoding's name, and the statistics box without a caption.
struct TStatisticsServices {
    std::string (*formatName)(int32_t formatId) = nullptr;
    std::string (*encodingName)(int32_t encoding) = nullptr;
    // The path of the Derodi Zori's file.
    std::string (*vavireBankFileName)() = nullptr;
    // The statistics box (kind 4) with its caption.
    void (*showStatisticsBox)(const std::string& caption, const std::string& text) = nullptr;
};

// The name of a file format (TDoc::FormatId); empty for an id without one.
std::string FileFormatName(int32_t formatId);
// The caption and the text of the statistics message for counts the document collected.
std::string StatisticsCaption(TDoc& doc);
std::string StatisticsMessage(TDoc& doc, const TStatisticsRec& stats);
