// Documents built in code for the undo tests, and a snapshot of everything the undo records change, compared
// whole: paragraphs (normalised content streams, class bytes, formats), story counts, fields, list definitions,
// sections and the document-wide values.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

namespace undotest {

// A tab's record carries the stop kind and leader its last layout resolved, in its value's second byte: a cache
// of the layout, rewritten whenever the line is built again, not a part of the state.
constexpr int32_t kTabLayoutByte = 3;

inline bool IsTabRecord(const uint8_t* record) {
    return record[0] == 0 && record[1] == ckSpecialChar && record[2] == scTab;
}

// The content stream's bytes with the layout's byte of every tab record cleared.
inline std::string ContentWithoutTabLayout(const TMemory& content) {
    std::string bytes(reinterpret_cast<const char*>(content.Data()), static_cast<size_t>(content.Length()));
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    const auto n = static_cast<int32_t>(bytes.size());
    for (int32_t off = 0; off < n; off += p[off] == 0 ? kRecordSize : 1)
        if (off + kRecordSize <= n && IsTabRecord(p + off)) p[off + kTabLayoutByte] = 0;
    return bytes;
}

// The normalised stream in the notation, each run of property records between two items in property order:
// the normaliser keeps one record per property in a run but not their order, which carries no meaning.
inline std::string CanonicalDump(const TPar& par) {
    TPar copy(nullptr);
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    TMemory out;
    std::vector<std::pair<uint8_t, int32_t>> run;
    auto flush = [&] {
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [kind, value] : run) AppendFormatRecord(out, kind, value);
        run.clear();
    };
    for (int32_t off = 0; off < n;) {
        if (p[off] == 0 && IsCharPropKind(p[off + 1])) {
            run.emplace_back(p[off + 1], RecordValue(p + off));
            off += kRecordSize;
            continue;
        }
        flush();
        const int32_t size = p[off] == 0 ? kRecordSize : 1;
        out.AppendBuffer(p + off, size);
        if (size == kRecordSize && IsTabRecord(p + off)) out.Data()[out.Length() - kRecordSize + kTabLayoutByte] = 0;
        off += size;
    }
    flush();
    copy.Content.Assign(out);
    return doctest::Dump(copy);
}

// A readable image of the state; two snapshots are equal when the states are.
inline std::string Snapshot(TDoc& doc) {
    std::ostringstream out;
    out << "stories " << doc.StoryParCounts[0] << "," << doc.StoryParCounts[1] << "," << doc.StoryParCounts[2] << ","
        << doc.StoryParCounts[3] << "\n";
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->NormalizeContent();
        out << "par " << i << " index " << par->Index << " [" << CanonicalDump(*par) << "] classes ["
            << doctest::Classes(*par) << "] format";
        for (int k = 0; k < kParPropCount; ++k) out << " " << GetParProp(par->Format, k);
        out << "\n";
    }
    std::vector<TField*> fields;
    for (int i = 0; i < doc.Fields.Count(); ++i) fields.push_back(static_cast<TField*>(doc.Fields[i]));
    std::sort(fields.begin(), fields.end(), [](TField* a, TField* b) { return a->Handle() < b->Handle(); });
    for (TField* f : fields) {
        std::string instruction(f->Instruction.begin(), f->Instruction.end());
        out << "field " << f->Handle() << " kind " << int(f->Kind) << " type " << int(f->Type) << " endnote "
            << int(f->Endnote) << " [" << instruction << "]\n";
    }
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        const auto* list = static_cast<const TAutoList*>(doc.AutoLists[i]);
        out << "list " << list->Handle() << " simple " << int(list->Simple);
        for (const TListLevel& level : list->Levels) {
            out << " (" << level.StartNumber << " " << level.NumberFormat << " " << int(level.Justification) << " "
                << int(level.Follow);
            for (int k = 0; k < kCharPropCount; ++k) out << " " << level.CharFormat[k];
            for (int k = 0; k < kParPropCount; ++k) out << " " << GetParProp(level.ParFormat, k);
            out << ")";
        }
        out << "\n";
    }
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const auto* s = static_cast<const TSection*>(doc.Sections[i]);
        out << "section " << s->Handle() << " break " << int(s->Format.BreakKind) << " columns "
            << s->Format.ColumnCount << " margins " << s->PageParams.LeftMargin << "," << s->PageParams.RightMargin
            << " numbering " << int(s->PageNumbering.Format) << "," << s->PageNumbering.Start << " notes "
            << s->FootnoteOptions.Position << "," << s->FootnoteOptions.StartNumber << ","
            << s->EndnoteOptions.Position << "," << s->EndnoteOptions.NumberFormat << " page "
            << s->PageParams.PageWidth << "x" << s->PageParams.PageHeight << "," << s->PageParams.Orientation << " hf";
        for (const TField* f : s->HeadersFooters) out << " " << HandleOf(f);
        out << "\n";
    }
    for (int i = 0; i < doc.Shapes.Count(); ++i) {
        const auto* shape = static_cast<const TShape*>(doc.Shapes[i]);
        out << "shape " << shape->Handle() << " z " << shape->Props->ZOrder << " layout " << shape->Props->LayoutKind
            << " removed " << int(shape->Flags & shfRemoved) << "\n";
    }
    // The row list is a set: a row whose deletion is undone comes back at its end.
    std::vector<const TTableRow*> rows;
    for (int i = 0; i < doc.TableRows.Count(); ++i) rows.push_back(static_cast<const TTableRow*>(doc.TableRows[i]));
    std::sort(rows.begin(), rows.end(),
              [](const TTableRow* a, const TTableRow* b) { return a->Handle() < b->Handle(); });
    for (const TTableRow* row : rows) {
        out << "row " << row->Handle() << " height " << row->Height << " relative " << row->RelativeWidth << " cells";
        for (const TTableCell& cell : row->Cells) out << " " << cell.RightX << "/" << int(cell.VertAlign);
        out << "\n";
    }
    if (doc.Styles) {
        out << "styles";
        for (int i = 0; i < doc.Styles->Count(); ++i) out << " " << doc.Styles->DisplayNameOf(i);
        out << "\n";
    }
    out << "rows " << doc.TableRows.Count() << " default tab " << doc.DefaultTab << " language "
        << doc.DocDefaultCharFormat[cpLanguage] << " hyph "
        << int(doc.Hyphenation.AutoHyphenate) << "," << doc.Hyphenation.Zone << " separators "
        << int(doc.NoteSeparators) << " note formats " << doc.FootnoteRefFormat[cpBold] << ","
        << doc.EndnoteRefFormat[cpBold] << "\n";
    return out.str();
}

// A record that changes nothing, counts its instances and can be told to fail.
class TProbeRecord : public TSubOperation {
public:
    explicit TProbeRecord(TDoc* doc, int* alive = nullptr) : TSubOperation(doc), alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~TProbeRecord() override {
        if (alive_) --*alive_;
    }
    void Undo() override {
        if (failUndo) throw std::runtime_error("undo failed");
    }
    void Redo() override {
        if (failRedo) throw std::runtime_error("redo failed");
    }
    bool failUndo = false, failRedo = false;

private:
    int* alive_;
};

// A headless document filled paragraph by paragraph in the notation of DocTestSupport.h.
class UndoFixture : public testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<TDoc>(true);
        firstUsed_ = false;
    }
    void TearDown() override { doc.reset(); }

    TPar* Add(const std::string& notation, TStory story = stMain, const TParFormatRec& format = DefaultParFormat) {
        return doctest::AddParagraph(*doc, firstUsed_, notation, story, format);
    }
    TField* NewField(uint8_t kind = fkField, uint8_t type = 0) {
        auto* field = new TField;
        field->Kind = kind;
        field->Type = type;
        doc->Fields.Add(field);
        return field;
    }
    std::string H(const TField* f) const { return std::to_string(f->Handle()); }
    // "[A" and "]A" in a notation become the start and end marks of the field.
    std::string WithMarks(std::string text, const TField* field) const {
        for (const char* key : {"[A", "]A"})
            for (size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, 2, std::string(1, key[0]) + H(field));
        return text;
    }
    std::string Text(int32_t par) const { return doctest::Dump(*doc->GetPar(par)); }

    // Runs the records as one committed operation.
    TOperation* Perform(const std::vector<TSubOperation*>& records, uint8_t flags = 0, uint8_t group = 0) {
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        for (TSubOperation* record : records) record->Execute();
        doc->EndOperation();
        op->Flags = flags;
        op->Group = group;
        doc->CommitOperation(op);
        return op;
    }

    // Runs the body as one committed operation and checks that undo and redo give back both states exactly.
    void RunUndoable(const std::function<void()>& body, uint8_t nameIndex = 0) {
        const std::string before = Snapshot(*doc);
        auto* op = new TOperation(doc.get(), nameIndex);
        doc->BeginOperation(op);
        body();
        doc->EndOperation();
        doc->CommitOperation(op);
        const std::string after = Snapshot(*doc);
        doc->Undo(false);
        EXPECT_EQ(before, Snapshot(*doc)) << "undo";
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc)) << "redo";
    }
    // A table row whose cells hold the texts, with these right edges; every paragraph in the table.
    TTableRow* AddRow(const std::vector<std::string>& texts, const std::vector<int32_t>& rightXs) {
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(rightXs.size()));
        for (size_t c = 0; c < rightXs.size(); ++c) row->Cells[c].RightX = rightXs[c];
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        for (const std::string& text : texts) Add(text + "{cell}", stMain, inTable);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
        return row;
    }

    std::unique_ptr<TDoc> doc;

private:
    bool firstUsed_ = false;
};

// One empty paragraph, and grouped undo on during the test; the options come back after it.
class UndoListFixture : public UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("{2}");
        Options().groupUndo = true;
    }
    // One committed operation of a record that changes nothing.
    void Command() { Perform({new TProbeRecord(doc.get())}); }

private:
    TOptionsScope options_;
};

}  // namespace undotest
