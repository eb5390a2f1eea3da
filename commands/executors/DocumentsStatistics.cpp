// The word count of the documents selected in the document bar: their counts summed, pages only of documents in
// print layout, the file sizes and the formats they are in.
#include "commands/procedures/FileProcedures.h"

#include <algorithm>
#include <cstdio>

#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "document/DocPos.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

constexpr int kFormats = 7;
const char* const kFormatNames[kFormats] = {"Rich Text Format",   "MS Word DOC",   "MS Word DOCX", "OpenDocument ODF",
                                            "Encrypted Document", "Windows Write", "Plain Text"};

// What the document adds to the size: nothing for one without a file yet (or whose file is gone), the Derodi
// Zori's file for it, the size a document holding its file open reported, else its file on disk.
int64_t SizeOf(TDoc& doc, const TStatisticsRec& stats) {
    if (doc.GetStateFlag(sfDerodiZori)) {
        const auto name = Answers<TStatisticsServices>().vavireBankFileName;
        return name ? std::max<int64_t>(GetFileSizeByName(name()), 0) : 0;
    }
    if (doc.GetStateFlag(sfNeverSaved) || doc.GetStateFlag(kFlagNewDocument) || doc.FileName.empty()) return 0;
    if (doc.GetStateFlag(sfHoldsFile)) return stats.FileSize;
    if (!FileExists(doc.FileName)) return 0;
    return std::max<int64_t>(GetFileSizeByName(doc.FileName), 0);
}

std::string Spaced(int64_t n) {
    return FormatNumberSpaced(static_cast<double>(n));
}

}  // namespace

std::string DocumentsStatisticsText(const std::vector<TDoc*>& docs) {
    int64_t words = 0, sentences = 0, without = 0, with = 0, paragraphs = 0, lines = 0, pages = 0, size = 0;
    int32_t footnotes = 0, endnotes = 0, tables = 0, pictures = 0;
    bool pagesCounted = false;
    int perFormat[kFormats] = {};
    for (TDoc* doc : docs) {
        // The whole document counts: its selection is set aside meanwhile.
        TPooledFragment kept;
        kept->Assign(*doc->Selection);
        doc->Selection->Clear();
        TStatisticsRec stats{};
        try {
            doc->CollectStatistics(false, stats);
        } catch (...) {
            doc->Selection->Assign(*kept);
            throw;
        }
        doc->Selection->Assign(*kept);
        words += stats.Words;
        sentences += stats.Sentences;
        without += stats.CharsWithoutSpaces;
        with += stats.CharsWithSpaces;
        paragraphs += stats.Paragraphs;
        lines += stats.Lines;
        footnotes += stats.Footnotes;
        endnotes += stats.Endnotes;
        tables += stats.Tables;
        pictures += stats.Pictures;
        if (doc->ViewMode == vmPageLayout) {
            pages += stats.Pages;
            pagesCounted = true;
        }
        if (doc->FormatId >= 0 && doc->FormatId < kFormats) ++perFormat[doc->FormatId];
        size += SizeOf(*doc, stats);
    }
    std::string format;
    int kinds = 0;
    for (int f = 0; f < kFormats; ++f) kinds += perFormat[f] > 0 ? 1 : 0;
    for (int f = 0; f < kFormats; ++f) {
        if (perFormat[f] == 0) continue;
        if (kinds == 1) {
            format = kFormatNames[f];
            break;
        }
        format += (format.empty() ? "" : ", ") + std::string(kFormatNames[f]) + " (" + std::to_string(perFormat[f]) + ")";
    }
    std::string text = pagesCounted ? "Pages: " + Spaced(pages) + "\r" : std::string();
    char counts[160];
    std::snprintf(counts, sizeof counts, "Footnotes: %d\rEndnotes: %d\rTables: %d\rPictures: %d\r\r\r", footnotes,
                  endnotes, tables, pictures);
    text += "Words: " + Spaced(words) + "\rSentences: " + Spaced(sentences) + "\rChar. (without spaces): " +
            Spaced(without) + "\rChar. (with spaces): " + Spaced(with) + "\rParagraphs: " + Spaced(paragraphs) +
            "\rLines: " + Spaced(lines) + "\r" + counts + "File size: " + Spaced(std::max<int64_t>(size, 0)) +
            " bytes\rFormat: " + format;
    return text;
}

void ShowDocumentsStatistics(const std::vector<TDoc*>& docs) {
    const std::string text = DocumentsStatisticsText(docs);
    PlayEventSound(kStatisticsSoundEvent);
    if (Answers<TStatisticsServices>().showStatisticsBox)
        Answers<TStatisticsServices>().showStatisticsBox("Selected Documents Statistics", text);
}
