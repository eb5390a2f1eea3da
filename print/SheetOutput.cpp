// Print output: slots fill sheet sides row by row; a side is ended when its last slot is filled or the job
// ends. The modes differ only in the order of slots and in where jobs start and end. A printer that refuses
// a job or a page ends the output there, with the job aborted rather than half sent.
#include "print/SheetOutput.h"

#include <algorithm>

#include "print/BookletOrder.h"
#include "print/TwoSidedPrinting.h"

TSheetOutput::TSheetOutput(TPrintSink& sink, const std::vector<int32_t>& pageList, int32_t pagesPerSide)
    : sink_(sink), pageList_(pageList), pagesPerSide_(std::max(1, pagesPerSide)) {}

TSheetOutput::~TSheetOutput() {
    EndJob();
}

bool TSheetOutput::Fail() {
    if (jobOpen_) sink_.AbortJob();
    jobOpen_ = pageOpen_ = false;
    failed_ = true;
    return false;
}

bool TSheetOutput::StartJob() {
    if (failed_) return false;
    if (!pageList_.empty()) sink_.PrepareJob(pageList_.front());
    if (!sink_.StartJob()) return Fail();
    jobOpen_ = true;
    return true;
}

void TSheetOutput::EndJob() {
    if (!jobOpen_) return;
    if (pageOpen_ && !EndSheet()) return;
    sink_.EndJob();
    jobOpen_ = false;
}

bool TSheetOutput::EndSheet() {
    if (failed_) return false;
    if (cutLines && cutLinesDue_ && pagesPerSide_ > 2) sink_.DrawCutLines();
    cutLinesDue_ = false;
    pageOpen_ = false;
    return sink_.EndPage() || Fail();
}

bool TSheetOutput::PrintPageInSlot(int32_t page) {
    if (failed_) return false;
    if (!pageOpen_) {
        sink_.PrepareSheet(page);
        if (!sink_.StartPage()) return Fail();
        pageOpen_ = true;
    }
    sink_.PaintPage(page, slotCounter_ % pagesPerSide_);
    ++slotCounter_;
    return slotCounter_ % pagesPerSide_ != 0 || EndSheet();
}

bool TSheetOutput::PrintSlot(int32_t entry) {
    if (failed_) return false;
    if (entry >= 0 && entry < static_cast<int32_t>(pageList_.size()))
        return PrintPageInSlot(pageList_[static_cast<size_t>(entry)]);
    ++slotCounter_;  // an empty slot; a side of empty slots only emits no page
    return slotCounter_ % pagesPerSide_ != 0 || !pageOpen_ || EndSheet();
}

bool TSheetOutput::BlankPage() {
    if (failed_) return false;
    if (!sink_.StartPage()) return Fail();
    return sink_.EndPage() || Fail();
}

namespace {

// Slots of one unit of a manual pass: a page-list entry, or one sheet side of pagesPerSide entries.
bool PrintUnit(TSheetOutput& out, const std::vector<int32_t>& slotsOfUnits, int32_t per, int32_t unit, bool cut) {
    if (unit == kBlankUnit) return out.BlankPage();
    for (int32_t i = 0; i < per; ++i) {
        const size_t at = static_cast<size_t>(unit) * static_cast<size_t>(per) + static_cast<size_t>(i);
        if (!out.PrintSlot(at < slotsOfUnits.size() ? slotsOfUnits[at] : kEmptySlot)) return false;
        if (cut) out.SetCutLinesDue(true);
    }
    return true;
}

// The two passes of manual two-sided printing over `units` units.
TPrintOutcome TwoPasses(TSheetOutput& out, const std::vector<int32_t>& slots, int32_t per, int32_t units,
                        const TPrintPlan& plan, bool collated, bool bookletCuts, TPassPrompt askPass) {
    const auto passes = TwoSidedPasses(units, plan.stacking, plan.copies, collated);
    const int32_t sheets = TwoSidedSheetCount(units) * std::max(1, plan.copiesTyped);
    if (!askPass(0, sheets)) return TPrintOutcome::promptCancelled;
    if (!out.StartJob()) return TPrintOutcome::failed;
    for (int32_t unit : passes[0])
        if (!PrintUnit(out, slots, per, unit, false)) return TPrintOutcome::failed;
    out.EndJob();
    if (out.Failed()) return TPrintOutcome::failed;
    if (!askPass(1, sheets)) return TPrintOutcome::printed;
    if (!out.StartJob()) return TPrintOutcome::failed;
    for (int32_t unit : passes[1])
        if (!PrintUnit(out, slots, per, unit, bookletCuts)) return TPrintOutcome::failed;
    out.EndJob();
    return out.Failed() ? TPrintOutcome::failed : TPrintOutcome::printed;
}

std::vector<int32_t> Identity(int32_t n) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

TPrintOutcome Booklet(TSheetOutput& out, const TPrintPlan& plan, TPassPrompt askPass) {
    const int32_t n = static_cast<int32_t>(plan.pageList.size()), p = plan.pagesPerSide;
    if (plan.columns % 2 != 0) return TPrintOutcome::landscapeBooklet;
    const std::vector<int32_t> sides = BookletSlotOrder(n, p, plan.columns, plan.bookletSize);
    if (plan.duplexPrinter) {
        if (!out.StartJob()) return TPrintOutcome::failed;
        for (int32_t c = 0; c < plan.copies; ++c)
            for (size_t j = 0; j < sides.size(); ++j) {
                if (!out.PrintSlot(sides[j])) return TPrintOutcome::failed;
                out.SetCutLinesDue(static_cast<int32_t>(j) / p % 2 == 0);
            }
        out.EndJob();
    } else if (n == 1) {
        // The single page takes the right-hand half, the front cover's place.
        if (!out.StartJob()) return TPrintOutcome::failed;
        for (int32_t c = 0; c < plan.copies; ++c) {
            out.SkipSlot();
            if (!out.PrintSlot(0)) return TPrintOutcome::failed;
        }
        out.EndJob();
    } else {
        return TwoPasses(out, sides, p, static_cast<int32_t>(sides.size()) / p, plan, true, true, askPass);
    }
    return out.Failed() ? TPrintOutcome::failed : TPrintOutcome::printed;
}

}  // namespace

TPrintOutcome RunPrintOutput(TPrintSink& sink, const TPrintPlan& plan, TPassPrompt askPass) {
    TSheetOutput out(sink, plan.pageList, plan.pagesPerSide);
    out.cutLines = plan.cutLines;
    const int32_t n = static_cast<int32_t>(plan.pageList.size()), p = std::max(1, plan.pagesPerSide);
    const int32_t copies = std::max(1, plan.copies);
    if (plan.twoSided && plan.booklet) {
        TPrintPlan copy = plan;
        copy.copies = copies;
        return Booklet(out, copy, askPass);
    }
    const bool manual = plan.twoSided && !plan.duplexPrinter;
    const bool single = p == 1 ? n == 1 : n <= p;  // one unit of work: no prompts
    if (!manual || single) {
        if (!out.StartJob()) return TPrintOutcome::failed;
        if (plan.collate || (manual && single)) {
            for (int32_t c = 0; c < copies; ++c) {
                for (int32_t i = 0; i < n; ++i)
                    if (!out.PrintSlot(i)) return TPrintOutcome::failed;
                // Each collated copy is a job of its own on a duplex printer, so copies never share a sheet.
                if (plan.duplexPrinter && c + 1 < copies) {
                    out.EndJob();
                    if (!out.StartJob()) return TPrintOutcome::failed;
                }
            }
        } else {
            for (int32_t i = 0; i < n; ++i)
                for (int32_t c = 0; c < copies; ++c)
                    if (!out.PrintSlot(i)) return TPrintOutcome::failed;
        }
        out.EndJob();
        return out.Failed() ? TPrintOutcome::failed : TPrintOutcome::printed;
    }
    TPrintPlan copy = plan;
    copy.copies = copies;
    if (p == 1) return TwoPasses(out, Identity(n), 1, n, copy, plan.collate, false, askPass);
    return TwoPasses(out, Identity(n), p, (n + p - 1) / p, copy, true, false, askPass);
}
