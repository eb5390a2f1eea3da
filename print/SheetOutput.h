// The output of a print job: pages placed in the slots of sheet sides, in one of the job's modes (plain,
// duplex printer, booklet, manual two-sided), with copies and collation, sent to a sink that is the printer
// or, in tests, a recorder.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/runtime/FunctionRef.h"

// What the output asks of the printer. A false answer from StartJob, StartPage or EndPage ends the job:
// the output aborts it (AbortJob) and sends nothing more.
class TPrintSink {
public:
    virtual ~TPrintSink() = default;
    virtual bool StartJob() = 0;  // StartDoc
    virtual void EndJob() = 0;    // EndDoc
    virtual void AbortJob() = 0;  // AbortDoc
    // Before the first page of a sheet side: the sheet that page needs (orientation, paper).
    virtual void PrepareSheet(int32_t /*page*/) {}
    // Before StartDoc: the sheet of the job's first page. Some spoolers (Wine's PostScript driver) take the
    // paper and orientation of the whole job from the device as it stands when the job opens.
    virtual void PrepareJob(int32_t /*page*/) {}
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Page `page` into slot `slot` (0 to pagesPerSide - 1, row by row) of the open sheet side.
    virtual void PaintPage(int32_t page, int32_t slot) = 0;
    // The side's cut lines (booklet sides with more than two pages, when asked).
    virtual void DrawCutLines() {}
};

struct TPrintPlan {
    std::vector<int32_t> pageList;  // page indexes in print order
    int32_t pagesPerSide = 1;
    int32_t columns = 1;            // of the sheet grid
    int32_t copies = 1;
    int32_t copiesTyped = 1;        // what the prompts count sheets with
    bool collate = true;
    bool twoSided = false;
    bool booklet = false;
    int32_t bookletSize = 2147483647;
    bool cutLines = false;          // the option; drawn only where the mode marks a side
    bool duplexPrinter = false;     // the printer's two-sided answers
    uint8_t stacking = 0;
};

enum class TPrintOutcome : uint8_t {
    printed,           // also after a cancelled second prompt: the first pass is out
    promptCancelled,   // before anything was printed
    landscapeBooklet,  // nothing printed
    failed,            // the printer refused: the job was aborted
};

// The slot counter, open page and open job of one output.
class TSheetOutput {
public:
    TSheetOutput(TPrintSink& sink, const std::vector<int32_t>& pageList, int32_t pagesPerSide);
    ~TSheetOutput();  // ends an open job

    bool StartJob();
    void EndJob();  // finishes an open side first
    bool PrintSlot(int32_t entry);
    bool PrintPageInSlot(int32_t page);
    bool BlankPage();
    bool EndSheet();
    void SkipSlot() { ++slotCounter_; }
    void SetCutLinesDue(bool due) { cutLinesDue_ = due; }
    bool Failed() const { return failed_; }
    int32_t SlotCounter() const { return slotCounter_; }
    bool cutLines = false;

private:
    bool Fail();
    TPrintSink& sink_;
    const std::vector<int32_t>& pageList_;
    int32_t pagesPerSide_;
    int32_t slotCounter_ = 0;
    bool pageOpen_ = false, jobOpen_ = false, cutLinesDue_ = false, failed_ = false;
};

// Asked before each manual two-sided pass (0, 1) with the sheets to put in the tray; false cancels.
using TPassPrompt = FunctionRef<bool(int32_t pass, int32_t sheets)>;

// Sends the plan's pages in the mode it asks for.
TPrintOutcome RunPrintOutput(TPrintSink& sink, const TPrintPlan& plan, TPassPrompt askPass);
