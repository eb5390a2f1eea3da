// The print command on one document: preparation, the print dialog's answers, the page list, the sheet
// layout, the output, and the clean-up that puts the document and the window back however the job ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "print/PageRanges.h"
#include "print/SheetLayout.h"

class TDoc;
class TPrintSink;
struct HDC__;

// The general options' flag "Update fields on print": the main text's fields are brought up to date first.
constexpr uint8_t kUpdateFieldsOnPrint = 0x20;

// What the print dialog (or PrintTo) answered.
struct TPrintRequest {
    HDC__* dc = nullptr;  // the printer's context; the job deletes it
    std::wstring printer;
    int32_t copies = 1;
    int32_t copiesTyped = 1;        // what the two-sided prompts count sheets with
    bool collate = true;
    std::string pages;    // the typed pages; empty: every page but attached envelopes
    bool selection = false;  // the selection, from a copy of it
    TPageFilter filter = TPageFilter::all;
    bool reverse = false;
    bool twoSided = false;
    bool booklet = false;
    int32_t bookletSize = 2147483647;
    int32_t layoutIndex = 0;
    bool cutLines = false;
    int32_t paperIndex = 0;         // 0: the document's page size, else 1 + an entry of the paper-size table
    std::vector<uint8_t> devMode;   // the printer's device mode, when known
};

// Stand-ins for the system in tests; the program installs none.
struct TPrintTestHooks {
    // The dialog's answers; false: cancelled.
    bool (*runDialog)(TDoc& doc, TPrintRequest& request) = nullptr;
    // The output instead of the printer's context (the test keeps it).
    TPrintSink* (*sinkFor)(TDoc& doc, const TPrintRequest& request) = nullptr;
    // The printer's minimum margins on a sheet instead of the printer context's printable area.
    TTwipsMargins (*minMargins)(const TSheetSize& sheet) = nullptr;
};

// What the job asks of the program above it.
struct TPrintJobServices {
    // The envelope command on the document's selected envelope pages (it prints the envelopes selected).
    void (*printSelectedEnvelopes)(TDoc& doc) = nullptr;
    // The command "Hide/Show white space": pages print with their white space, so a job that finds it hidden
    // shows it for the job and hides it again afterwards.
    void (*hideShowWhiteSpace)() = nullptr;
};

// After a job that printed (also when a two-sided prompt was cancelled), a document ending in envelopes asks
// whether to print them too.
void PrintDocument(TDoc& doc);

// The texts the job shows.
extern const char kCannotInitPrinter[];
extern const char kPageRangeInvalid[];
extern const char kPrintingFailed[];
extern const char kLandscapeBooklet[];
// The optional questions when margins lie outside the printable area: one page a side on the document's paper
// (naming the section), and every other layout.
constexpr uint8_t kMarginsOfSectionQuestionId = 24;
constexpr uint8_t kMarginsTooSmallQuestionId = 25;
// The optional question after the pages when the document has envelopes attached.
constexpr uint8_t kPrintAttachedEnvelopesQuestionId = 18;
