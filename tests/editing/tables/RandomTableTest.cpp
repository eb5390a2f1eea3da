// The table commands' acceptance test: seeded sequences of random table operations (rows, columns and cells
// inserted with either shift, deleted with either shift, merges, splits of random columns x rows, distribution,
// table splits, Tab past the end, text to table and back, typing into cells) through the dispatcher over a
// document of two tables, interleaved with undo and redo. After every step every row holds 1 to 63 cells and as
// many cell marks, its boundaries ascend, every covered cell has a merge start above, and the document's
// structure holds; every undo and redo reaches exactly the state recorded for that point. At the end undo all
// gives the start byte for byte (content streams, formats, fields, row images) and redo all the end.
//
// Longer runs: VELMORAN_RANDOM_SOAK=n runs seeds 1 to n of a longer sequence each; VELMORAN_RANDOM_SEED=s runs
// seed s alone; VELMORAN_RANDOM_STEPS=k sets the steps of each seed; VELMORAN_RANDOM_TRACE=1 prints each step
// (2: with the tables after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/RandomCommandsSupport.h"
#include "editing/UndoTestSupport.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableStructure.h"
#include "editing/tables/TableStructureSupport.h"
#include "editing/tables/TableTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

namespace {

// With no environment settings the test runs seeds 1 to 3 for 500 steps each.
constexpr uint32_t kSeeds = 3;
constexpr int kSteps = 500;
constexpr int kSoakSteps = 4000;

// An unset or empty variable gives the fallback. Text that is no number gives 0 from atoi, not the
// fallback.
int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Answers every question with OK at once, so a command that asks does not wait for a user.
int Quiet(const std::string&, TMsgKind, uint16_t) {
    return mrOK;
}

// Checks the editor against its own record. RunSeed builds a document and, step by step, undoes,
// redoes or calls RandomCommand, which picks a selection and hands one command to Run. Run stores
// the document's full state after each committed command, and undo and redo must lead back to
// these stored states. The record lines up with the undo list: the current state is
// states_[Index() + 1], where an index of -1 means that nothing is left to undo.
class RandomTableTest : public testing::Test {
protected:
    // doc is declared before options_, so member destruction alone would free the document after
    // options_. The reset frees it first.
    void TearDown() override {
        doc.reset();
    }
    void RunSeed(uint32_t seed, int steps);

    std::unique_ptr<TDoc> doc;

private:
    // Gives 0 to n - 1, and 0 without drawing a number when n is not positive. The remainder of
    // the mt19937 output is the same with every standard library, which uniform_int_distribution
    // does not promise. Adding, removing or reordering draws changes the sequence that a seed
    // stands for.
    int32_t Pick(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(rng_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::string State() { return undotest::Snapshot(*doc) + tabletest::RowImages(*doc); }
    // ADD_FAILURE does not end the test, so failed_ is what makes Run, Expect and the loops stop.
    // Step -1 in a message means the start document, and a step equal to the step count means the
    // closing undo and redo of everything.
    void Fail(const std::string& message) {
        ADD_FAILURE() << "seed " << seed_ << " step " << step_ << ": " << message;
        failed_ = true;
    }
    // After a failure nothing more is compared, so the first mismatch is not buried under those
    // that follow from it.
    bool Expect(const std::string& expected, const std::string& what) {
        if (failed_) return false;
        const std::string actual = State();
        if (actual == expected) return true;
        std::string a, b;
        size_t i = 0;
        while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
        const size_t from = expected.rfind('\n', i) == std::string::npos ? 0 : expected.rfind('\n', i) + 1;
        Fail(what + ": expected [" + expected.substr(from, expected.find('\n', i) - from) + "] got [" +
             actual.substr(from, actual.find('\n', i) - from) + "]");
        return false;
    }

    void Add(const std::string& notation, bool inTable = false) {
        TParFormatRec format = DefaultParFormat;
        format.InTable = inTable ? 1 : 0;
        doctest::AddParagraph(*doc, firstUsed_, notation, stMain, format);
    }
    // Writes one paragraph per cell and then the row end, which names the row by its handle. texts
    // and rights need the same length, since a row must have as many cell marks as cells. The
    // rights are positions, not widths: 1440, 2880, 4320 make three cells of 1440 each.
    void AddRow(const std::vector<std::string>& texts, const std::vector<int32_t>& rights) {
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(rights.size()));
        for (size_t c = 0; c < rights.size(); ++c) row->Cells[c].RightX = rights[c];
        for (const std::string& t : texts) Add(t + "{cell}", true);
        Add("{row:" + std::to_string(row->Handle()) + "}", true);
    }
    // The first table has three equal rows; in the second the inner boundary differs between the
    // rows (2000 and 1000) under the same right edge, so column commands meet uneven rows from the
    // start. The semicolon in "two;three" gives text to table something to split at.
    void BuildDocument() {
        Add("Intro{2}");
        AddRow({"a1", "b1", "c1"}, {1440, 2880, 4320});
        AddRow({"a2", "b2", "c2"}, {1440, 2880, 4320});
        AddRow({"a3", "b3", "c3"}, {1440, 2880, 4320});
        Add("Between one{2}");
        Add("two;three{2}");
        AddRow({"x", "y"}, {2000, 4000});
        AddRow({"z", "w"}, {1000, 4000});
        Add("End{2}");
    }

    // ---- selections
    std::vector<int32_t> TableStarts() const {
        std::vector<int32_t> starts;
        // A table starts at a table paragraph that opens the document or follows a paragraph
        // outside tables. In the start document these are paragraphs 1 and 15.
        for (int32_t p = 0; p < doc->GetParCount(); ++p)
            if (doc->GetPar(p)->Format.InTable && (p == 0 || !doc->GetPar(p - 1)->Format.InTable)) starts.push_back(p);
        return starts;
    }
    void Finish(int32_t caretPar, int32_t caretChar) {
        SetDocPos(caretPar, caretChar, doc->CaretPos);
        doc->SelectionChanged();
        doc->CurParFormat = doc->GetPar(caretPar)->Format;
    }
    // The caret in a cell, a block of whole cells (one range per row), whole rows, or text in one cell.
    bool PickTableSelection() {
        const std::vector<int32_t> starts = TableStarts();
        if (starts.empty()) return false;
        const std::vector<TRowPars> rows =
            tables::RowSpans(*doc, starts[static_cast<size_t>(Pick(static_cast<int32_t>(starts.size())))]);
        if (rows.empty()) return false;
        const int32_t r1 = Pick(static_cast<int32_t>(rows.size()));
        const std::vector<tables::TCellSpan> cells = tables::CellSpans(*doc, rows[static_cast<size_t>(r1)]);
        if (cells.empty()) return false;
        // Of 100 draws 40 give a caret, 15 the text of one cell, 30 a block of cells and 15 whole
        // rows.
        const int kind = Pick(100);
        if (kind < 40) {
            const bool rowEnd = Chance(5);
            const int32_t p = rowEnd ? rows[static_cast<size_t>(r1)].RowEnd
                                     : cells[static_cast<size_t>(Pick(static_cast<int32_t>(cells.size())))].First;
            doc->ClearSelection();
            doc->Selection->SetSingleRange(p, 0, p, 0);
            Finish(p, 0);
            return true;
        }
        if (kind < 55) {
            const tables::TCellSpan& c = cells[static_cast<size_t>(Pick(static_cast<int32_t>(cells.size())))];
            const int32_t n = doc->GetPar(c.Last)->GetCharCount();
            // The count includes the cell mark, so n - 1 ends the range before it. An empty cell
            // has n = 1 and would give an empty range, which the next line clears, leaving a
            // caret.
            doc->Selection->SetSingleRange(c.First, 0, c.Last, std::max(0, n - 1));
            if (doc->Selection->GetRange(0)->EndPos.CharIndex == 0 && c.First == c.Last) doc->Selection->Clear();
            Finish(c.First, 0);
            return true;
        }
        // Reaches at most two rows below r1 and is held to the table's last row.
        const int32_t r2 = std::min(static_cast<int32_t>(rows.size()) - 1, r1 + Pick(3));
        doc->Selection->SetCount(0);
        const int32_t c1 = Pick(static_cast<int32_t>(cells.size()));
        // A block is one to three cells wide. For whole rows 63, the most cells a row may hold,
        // always reaches the last cell once it is clamped below.
        const int32_t width = kind < 85 ? Pick(3) : 63;
        for (int32_t r = r1; r <= r2; ++r) {
            const std::vector<tables::TCellSpan> in = tables::CellSpans(*doc, rows[static_cast<size_t>(r)]);
            if (in.empty()) continue;
            // Rows can differ in cell count, so the column chosen in row r1 is clamped in each
            // row. With c1 = 2 and width 1, a row of two cells gives from = 1 and to = 1.
            const int32_t from = std::min(c1, static_cast<int32_t>(in.size()) - 1);
            const int32_t to = std::min(from + width, static_cast<int32_t>(in.size()) - 1);
            const tables::TCellSpan& a = in[static_cast<size_t>(kind < 85 ? from : 0)];
            const tables::TCellSpan& b = in[static_cast<size_t>(to)];
            TDocRangeRec range;
            // Here the range runs to the full character count and so includes the last cell's
            // mark, unlike the text selection above.
            SetDocRange(a.First, 0, b.Last, doc->GetPar(b.Last)->GetCharCount(), range);
            doc->Selection->Add(range);
        }
        if (doc->Selection->GetCount() == 0) {
            doc->Selection->Clear();
            return false;
        }
        doc->Selection->SortAndMerge();
        const TDocRangeRec last = *doc->Selection->ActiveRange();
        Finish(last.EndPos.ParIndex, last.EndPos.CharIndex);
        return true;
    }

    // ---- running
    void Run(uint8_t code, std::vector<void*> items, const std::string& what) {
        // Runs one command and brings the record up to date. A command that commits adds a state;
        // one that does not must leave the document as it was.
        if (failed_) return;
        // Built before the command runs, because the command may move the caret and change the
        // selection.
        const std::string where =
            what + (doc->HasSelection() ? " sel " + std::to_string(doc->Selection->GetRange(0)->StartPos.ParIndex) +
                                              "-" + std::to_string(doc->Selection->ActiveRange()->EndPos.ParIndex)
                                        : " caret " + std::to_string(doc->CaretPos.ParIndex));
        if (trace_) std::printf("seed %u step %d: %s\n", seed_, step_, where.c_str());
        try {
            // The second member is the highest index, not the count: four items pass 3, none pass
            // -1.
            doc->ExecuteOperation(code, TOperationArgs{items.data(), static_cast<int32_t>(items.size()) - 1});
        } catch (const std::exception& e) {
            return Fail("[" + where + "] raised " + e.what());
        }
        if (trace_ > 1)
            for (int32_t start : TableStarts()) std::printf("  %s\n", tabletest::DescribeTable(*doc, start).c_str());
        const TUndoHistory& history = doc->UndoHistory();
        if (!doc->GetStateFlag(dsfCommitted)) {
            Expect(states_[static_cast<size_t>(history.Index() + 1)], "[" + where + "] committed nothing but changed");
        } else if (history.Index() != history.Count() - 1) {
            Fail("[" + where + "] committed an operation that is not the newest");
        } else {
            // Index() already counts the new command here. Cutting both lists first drops what had
            // been undone and can no longer be redone. After five commands and two undos, a new
            // command has index 3: states_ goes from 6 entries to 4 and then 5, commands_ from 5
            // to 3 and then 4.
            states_.resize(static_cast<size_t>(history.Index() + 1));
            states_.push_back(State());
            commands_.resize(static_cast<size_t>(history.Index()));
            commands_.push_back(where);
        }
        if (failed_) return;
        std::string broken = tabletest::BrokenTables(*doc);
        if (broken.empty()) broken = mixeddoc::BrokenStructure(*doc);
        if (!broken.empty()) Fail("after [" + where + "]: " + broken);
    }

    void RandomCommand() {
        // The limits below rise, so the gap between two of them is the command's share in percent:
        // 10 for next cell, 9 for merge, 22 for typing. In a large document 40 falls between 35
        // and 44, the deletion branch.
        int r = Pick(100);
        // A document grown large is cut back by deletions, so the runs stay quick.
        if (doc->GetParCount() > 260 && r < 80) r = 40;
        if (r < 4) {  // a new table, or text into one, where there is plain text
            std::vector<int32_t> plain;
            // The last paragraph is left out, so these two commands never start from it.
            for (int32_t p = 0; p + 1 < doc->GetParCount(); ++p)
                if (!doc->GetPar(p)->Format.InTable) plain.push_back(p);
            if (plain.empty()) return;
            const int32_t p = plain[static_cast<size_t>(Pick(static_cast<int32_t>(plain.size())))];
            doc->ClearSelection();
            doc->Selection->SetSingleRange(p, 0, p, 0);
            Finish(p, 0);
            if (Chance(50)) {
                int32_t rows = 1 + Pick(3), columns = 1 + Pick(4), noBreak = 0;
                Run(eoInsertEmptyTable, {&rows, &columns, &noBreak, nullptr}, "61 insert table");
            } else {
                // The arguments are positional, and here columns come before rows, the reverse of
                // inserting an empty table.
                int32_t columns = 1 + Pick(3), rows = 10, separator = Chance(50) ? ';' : 2;
                // Replaces the caret set above with the paragraph's text, without its mark. An
                // empty paragraph keeps a range from 0 to 0.
                doc->Selection->SetSingleRange(p, 0, p, std::max(0, doc->GetPar(p)->GetCharCount() - 1));
                Run(eoTextToTable, {&columns, &rows, &separator}, "78 text to table");
            }
            return;
        }
        // Everything below needs a place in a table. When none is found the step passes without a
        // command.
        if (!PickTableSelection()) return;
        if (r < 14) {
            int32_t par = doc->CaretPos.ParIndex;
            Run(eoNextCell, {&par}, "62 next cell");
        } else if (r < 23) {
            Run(eoMergeCells, {}, "64 merge");
        } else if (r < 32) {
            // The split command gets no arguments; its size goes in through the global options.
            Options().splitCellColumns = 1 + Pick(4);
            Options().splitCellRows = 1 + Pick(3);
            Run(eoSplitCells, {},
                "65 split " + std::to_string(Options().splitCellColumns) + "x" +
                    std::to_string(Options().splitCellRows));
        } else if (r < 35) {
            Run(eoSplitTable, {}, "66 split table");
        } else if (r < 44) {
            // Kind 3 comes up in 5 of 100 draws; the rest are spread over 0 to 2.
            uint8_t kind = static_cast<uint8_t>(Pick(100) < 5 ? 3 : Pick(3));
            Run(eoDeleteTableParts, {&kind}, "67 delete kind " + std::to_string(kind));
        } else if (r < 50) {
            const std::vector<TRowPars> rows = tables::RowSpans(*doc, doc->CaretPos.ParIndex);
            if (rows.empty()) return;
            TDoc::TTableInsertMarker& marker = doc->TableInsertMarker;
            marker.TablePar = rows.front().First;
            if (Chance(50)) {
                marker.Kind = 1;
                // One more place than there are rows, for inserting below the last one. With three
                // rows, at = 3 gives no next row and takes the last as source, while at = 1 uses
                // the second row for both.
                const int32_t at = Pick(static_cast<int32_t>(rows.size()) + 1);
                marker.NextRow = at < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(at)].Row : nullptr;
                marker.SourceRow = rows[static_cast<size_t>(std::min(at, static_cast<int32_t>(rows.size()) - 1))].Row;
                Run(eoInsertAtTableMarker, {}, "70 row at " + std::to_string(at));
            } else {
                marker.Kind = 2;
                // The caller owns the returned list, so the unique_ptr frees it.
                std::unique_ptr<TList> edges(doc->GetTableColumnEdges(marker.TablePar, nullptr, true));
                marker.X = edges->Count() ? edges->IntAt(Pick(edges->Count())) : 0;
                Run(eoInsertAtTableMarker, {}, "70 column at " + std::to_string(marker.X));
            }
        } else if (r < 56) {
            Run(Chance(50) ? eoInsertRowsAbove : eoInsertRowsBelow, {}, "71/72 rows");
        } else if (r < 63) {
            Run(Chance(50) ? eoInsertColumnsLeft : eoInsertColumnsRight, {}, "73/74 columns");
        } else if (r < 71) {
            uint8_t down = static_cast<uint8_t>(Pick(2));
            Run(eoInsertCells, {&down}, "75 cells down " + std::to_string(down));
        } else if (r < 75) {
            Run(Chance(50) ? eoDistributeRows : eoDistributeColumns, {}, "68/69 distribute");
        } else if (r < 78) {
            int32_t separator = Chance(50) ? 9 : 2;
            Run(eoTableToText, {&separator}, "77 table to text");
        } else {
            // Text typed into a cell (the caret's, without a selection).
            if (doc->HasSelection() || doc->IsRowEndPar(doc->CaretPos.ParIndex)) return;
            TMemory text;
            std::string s;
            // One to four characters, each with a 15 percent chance of being a paragraph break, so
            // cells come to hold several paragraphs.
            for (int n = 1 + Pick(4); n > 0; --n) s += Chance(15) ? '\r' : static_cast<char>('a' + Pick(26));
            text.AppendBuffer(s.data(), static_cast<int32_t>(s.size()));
            int32_t flags = 0;
            Run(eoTypeText, {&text, &flags}, "13 type");
        }
    }

    std::mt19937 rng_;
    uint32_t seed_ = 0;
    int step_ = 0;
    bool failed_ = false;
    bool firstUsed_ = false;
    // states_[k] is the document after k commands, states_[0] the start. commands_[k] names the
    // command that leads from states_[k] to states_[k + 1], so states_ is always one longer
    // between steps.
    std::vector<std::string> states_, commands_;
    TOptionsScope options_;
    int trace_ = EnvNumber("VELMORAN_RANDOM_TRACE", 0);
};

// Each seed starts with a new document, a new record and a reseeded generator, so its draws do not
// depend on the seeds run before it.
void RandomTableTest::RunSeed(uint32_t seed, int steps) {
    seed_ = seed;
    step_ = -1;
    failed_ = false;
    firstUsed_ = false;
    rng_.seed(seed);
    doc = std::make_unique<TDoc>(true);
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    BuildDocument();
    // Taken only after the document is built, so the first state is the one that undoing
    // everything must reach.
    states_.assign(1, State());
    commands_.clear();
    if (const std::string broken = tabletest::BrokenTables(*doc); !broken.empty())
        return Fail("the fixture: " + broken);
    const TUndoHistory& history = doc->UndoHistory();
    for (step_ = 0; step_ < steps && !failed_; ++step_) {
        const int r = Pick(100);
        // 8 percent of the steps undo and 6 percent redo. A draw that finds nothing to undo or
        // redo falls through to the next branch, so the first step always runs a command.
        if (r < 8 && history.CanUndo()) {
            for (int n = 1 + Pick(3); n > 0 && history.CanUndo() && !failed_; --n) {
                // The name is read before the undo, since Undo moves the index. At index 4 this
                // names commands_[4]; afterwards the index is 3 and the document must equal
                // states_[4].
                const std::string what = "undo of [" + commands_[static_cast<size_t>(history.Index())] + "]";
                if (trace_) std::printf("seed %u step %d: %s\n", seed_, step_, what.c_str());
                doc->Undo(true);
                Expect(states_[static_cast<size_t>(history.Index() + 1)], what);
            }
        } else if (r < 14 && history.CanRedo()) {
            for (int n = 1 + Pick(3); n > 0 && history.CanRedo() && !failed_; --n) {
                // The command to redo is the one after the current index, again read before the
                // index moves.
                const std::string what = "redo of [" + commands_[static_cast<size_t>(history.Index() + 1)] + "]";
                if (trace_) std::printf("seed %u step %d: %s\n", seed_, step_, what.c_str());
                doc->Redo();
                Expect(states_[static_cast<size_t>(history.Index() + 1)], what);
            }
        } else {
            RandomCommand();
        }
        if (failed_) return;
        // Run has checked the tables after a command already; here undo and redo are covered as
        // well.
        if (const std::string broken = tabletest::BrokenTables(*doc); !broken.empty())
            return Fail("after an undo or redo: " + broken);
        if (const char* broken = history.BrokenInvariant()) return Fail(std::string("after a step: ") + broken);
    }
    step_ = steps;
    // The loop can end with commands still undone, so the newest state is restored before
    // everything is undone. The last pass shows that a full undo leaves the redo side intact.
    doc->RedoAll();
    if (!Expect(states_.back(), "redo all")) return;
    doc->UndoAll();
    if (!Expect(states_.front(), "undo all")) return;
    doc->RedoAll();
    Expect(states_.back(), "redo all after undo all");
}

TEST_F(RandomTableTest, RandomTableOperationsKeepTablesSoundAndUndoExactly) {
    // Must outlive all the seeds, since any command may ask a question.
    TSeamScope<TAskUserServices> ask({Quiet});
    const int soak = EnvNumber("VELMORAN_RANDOM_SOAK", 0);
    const int only = EnvNumber("VELMORAN_RANDOM_SEED", 0);
    const int steps = EnvNumber("VELMORAN_RANDOM_STEPS", soak > 0 ? kSoakSteps : kSteps);
    const uint32_t first = only > 0 ? static_cast<uint32_t>(only) : 1;
    // A single seed wins over a soak count, but the count still sets the default length: seed 7
    // with a soak of 100 runs seed 7 alone for 4000 steps. The loop stops after the first seed
    // that fails.
    const uint32_t last = only > 0 ? first : soak > 0 ? static_cast<uint32_t>(soak) : kSeeds;
    for (uint32_t seed = first; seed <= last && !HasFailure(); ++seed) RunSeed(seed, steps);
}

}  // namespace
