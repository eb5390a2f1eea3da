// The table command tests' fixture: tables built row by row, commands run through the dispatcher, and the check
// that undo gives back the document and every row image exactly, and redo the state after the command.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/tables/TableRow.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"

namespace tabletest {

// Every row's image, by handle, as the words that differ from a blank image; the stamps the layout writes when
// it spreads widths (distributed width, applied relative width, the distributed and dirty marks) left out.
inline std::string RowImages(const TDoc& doc) {
    std::vector<const TTableRow*> rows;
    for (int i = 0; i < doc.TableRows.Count(); ++i) rows.push_back(static_cast<const TTableRow*>(doc.TableRows[i]));
    std::sort(rows.begin(), rows.end(),
              [](const TTableRow* a, const TTableRow* b) { return a->Handle() < b->Handle(); });
    const TTableRowImage blank;
    const auto* unset = reinterpret_cast<const int32_t*>(&blank);
    std::string out;
    for (const TTableRow* row : rows) {
        TTableRowImage image = row->GetImage();
        image.WidthsDirty = image.Distributed = 0;
        image.DistributedWidth = image.AppliedRelativeWidth = 0;
        const auto* words = reinterpret_cast<const int32_t*>(&image);
        out += "image " + std::to_string(row->Handle());
        for (int w = 0; w < kTableRowImageWords; ++w)
            if (words[w] != unset[w]) out += " " + std::to_string(w) + "=" + std::to_string(words[w]);
        out += "\n";
    }
    return out;
}

class TableFixture : public undotest::UndoFixture {
protected:
    // Documents with undo: a headless one keeps none.
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
    }
    std::string State() { return undotest::Snapshot(*doc) + RowImages(*doc); }
    int UndoCount() const { return doc->UndoHistory().Count(); }

    // Runs the code through the dispatcher; when it left an undo step, undo must restore the state before it and
    // redo the state after it. Whether a step was left.
    bool RunChecked(uint8_t code, std::vector<void*> items = {}) {
        const std::string before = State();
        const int steps = UndoCount();
        doc->ExecuteOperation(code, TOperationArgs{items.data(), static_cast<int32_t>(items.size()) - 1});
        if (UndoCount() == steps) {
            EXPECT_EQ(before, State()) << "a command that left no step changed the document";
            return false;
        }
        const std::string after = State();
        doc->Undo(false);
        EXPECT_EQ(before, State()) << "undo";
        doc->Redo();
        EXPECT_EQ(after, State()) << "redo";
        return true;
    }
    void Caret(int32_t par, int32_t ch = 0) {
        SetDocPos(par, ch, doc->CaretPos);
        doc->Selection->SetSingleRange(par, ch, par, ch);
    }
    void Select(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
        SetDocPos(ep, ec, doc->CaretPos);
        doc->Selection->SetSingleRange(sp, sc, ep, ec);
    }
    TTableRow* RowAt(int32_t par) const { return doc->GetTableRow(par); }
};

}  // namespace tabletest
