// The formatting commands' tests: a document that keeps undo, each code run through the dispatcher and then
// undone and redone, with the whole state compared (the undo snapshot, all page settings and the rows' cells).
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

namespace formattest {

// What the undo snapshot leaves out of page settings and table cells.
inline std::string PageAndCellImage(TDoc& doc) {
    std::ostringstream out;
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const TPageParamsRec& p = static_cast<const TSection*>(doc.Sections[i])->PageParams;
        out << "page " << p.TopMargin << "," << p.BottomMargin << "," << p.HeaderDistance << "," << p.FooterDistance
            << "," << int(p.MirrorMargins) << "," << int(p.DifferentOddEven) << "\n";
    }
    for (int i = 0; i < doc.TableRows.Count(); ++i) {
        const auto* row = static_cast<const TTableRow*>(doc.TableRows[i]);
        out << "row " << row->Alignment << "," << row->LeftOffset << "," << int(row->CannotSplit);
        for (const TTableCell& cell : row->Cells)
            out << " " << cell.BackColor << "/" << cell.Insets[0] << "/" << cell.Borders[0].Width;
        out << "\n";
    }
    return out.str();
}

class FormatFixture : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
    }
    std::string State() { return undotest::Snapshot(*doc) + PageAndCellImage(*doc); }
    // Runs the code; when it recorded a step, undo and redo must pass exactly between the states before and
    // after. Returns whether a step was recorded.
    bool RunChecked(uint8_t code, const TOperationArgs& args) {
        const std::string before = State();
        const int32_t steps = doc->UndoHistory().Count();
        doc->ExecuteOperation(code, args);
        const std::string after = State();
        if (doc->UndoHistory().Count() == steps) {
            EXPECT_EQ(before, after) << "a command that records nothing changes nothing";
            return false;
        }
        doc->Undo(true);
        EXPECT_EQ(before, State()) << "undo";
        doc->Redo();
        EXPECT_EQ(after, State()) << "redo";
        return true;
    }
    template <int N>
    bool Run(uint8_t code, void* const (&items)[N]) {
        return RunChecked(code, MakeOperationArgs(items));
    }
    static TCharFormatRec Only(int prop, int32_t value) {
        TCharFormatRec f = UndefinedCharFormat;
        f[prop] = value;
        return f;
    }
    int32_t ValueAt(int32_t par, int32_t chr, int prop) {
        TCharFormatRec f;
        doc->GetCharFormatInPar(par, chr, f);
        return f[prop];
    }
    static TDocRangeRec Range(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
        TDocRangeRec range;
        SetDocRange(startPar, startChar, endPar, endChar, range);
        return range;
    }
    void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
        doc->Selection->SetSingleRange(startPar, startChar, endPar, endChar);
        SetDocPos(endPar, endChar, doc->CaretPos);
        doc->SelectionChanged();
    }
    void Caret(int32_t par, int32_t chr) {
        doc->Selection->Clear();
        SetDocPos(par, chr, doc->CaretPos);
        doc->SelectionChanged();
    }

private:
    TOptionsScope options_;
};

}  // namespace formattest
