// The long prose document with structure for the RTF benchmarks and round-trip tests: every tenth paragraph a
// numbered list item (two lists, two levels), and every fortieth paragraph followed by a table of three rows of
// three cells.
#pragma once
#include <string>

#include "DocumentBuilder.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"

namespace docbench {

// Fills a document with prose that also carries list items and tables. The prose is built in a
// scratch document first, then copied paragraph by paragraph into the target so that tables can go
// in between. Both lists must exist before the copying starts, because list paragraphs store a
// list's handle, and the numbering is worked out once at the end.
inline TAutoList* AddNumberedList(TDoc& doc, int32_t numberFormat) {
    auto* list = new TAutoList;
    for (int level = 0; level < kListLevelCount; ++level) {
        TListLevel& l = list->Levels[level];
        l.NumberFormat = numberFormat;
        // The first character is the level index itself as a character code, not a digit: level 0
        // gives a null character and a dot, and the count constructor keeps that null.
        l.LevelText = std::wstring(1, static_cast<wchar_t>(level)) + L".";
        l.ParFormat.FirstIndent = -360;
        l.ParFormat.LeftIndent = static_cast<int16_t>(720 * (level + 1));
    }
    doc.AutoLists.Add(list);
    return list;
}

inline void AppendTable(TDoc& doc, int rows, int index) {
    for (int r = 0; r < rows; ++r) {
        auto* row = new TTableRow;
        row->SetCellCount(3);
        for (int c = 0; c < 3; ++c) row->Cells[c].RightX = 3000 * (c + 1);
        row->DefaultInsets[0] = row->DefaultInsets[2] = 108;
        doc.TableRows.Add(row);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new TPar(&doc);
            cell->Format = DefaultTableParFormat;
            if (r == 0) cell->AppendCharProp(cpBold, 1);
            cell->AppendText(c == 1 ? "Harbour lantern " + std::to_string(index) : "Cell " + std::to_string(r * 3 + c));
            if (r == 0) cell->AppendCharProp(cpBold, 0);
            cell->AppendCellEnd();
            doc.AppendPar(cell);
        }
        auto* end = new TPar(&doc);
        end->Format = DefaultTableParFormat;
        end->AppendObjectChar(ckRowEnd, row->Handle());
        doc.AppendPar(end);
    }
}

inline void BuildStructuredDocument(TDoc& doc, int paragraphs = kLongDocumentParagraphs) {
    TDoc prose(true);
    BuildLongDocument(prose, paragraphs);
    TAutoList* numbers = AddNumberedList(doc, 0);
    TAutoList* letters = AddNumberedList(doc, 4);
    for (int32_t i = 0; i < prose.GetParCount(); ++i) {
        TPar* source = prose.GetPar(i);
        // The target must already hold paragraph 0: it is filled in place, and only later
        // paragraphs are new and appended.
        TPar* par = i == 0 ? doc.GetPar(0) : new TPar(&doc);
        par->Format = source->Format;
        par->SetContent(source->Content.Data(), source->Content.Length());
        if (i % 10 == 5) {
            // Paragraph 5 goes to letters at level 0, 15 to numbers at level 1 (left indent 1440),
            // 25 to letters at level 0 and 35 to numbers at level 0; then the pattern repeats.
            TAutoList* list = (i / 10) % 2 ? numbers : letters;
            par->Format.AutoList = static_cast<int32_t>(list->Handle());
            par->Format.ListLevel = static_cast<int8_t>((i / 10) % 4 == 1 ? 1 : 0);
            par->Format.FirstIndent = -360;
            par->Format.LeftIndent = static_cast<int16_t>(720 * (par->Format.ListLevel + 1));
        }
        if (i > 0) doc.AppendPar(par);
        // The index counts prose paragraphs, not the target's, so the 12 paragraphs each table
        // adds do not shift the spacing.
        if (i % 40 == 39) AppendTable(doc, 3, i);
    }
    doc.RenumberLists();
}

}  // namespace docbench
