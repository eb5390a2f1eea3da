// Benchmarks of the field index over a long document: a full re-index, the innermost field at a position, and
// the fields of a range.
#include "Bench.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"

namespace {

// Measures the field index on one shared document, from a complete rebuild down to single lookups.
// The benchmarks run in a deliberate order: the rebuild comes first, then lookups after a change,
// then lookups with nothing changed in between. Results go to gBenchSink so that the work counts
// as used.
constexpr int32_t kPars = 10000;

// Every paragraph holds a hyperlink with a PAGE field nested in it; every tenth one also a bookmark.
void BuildFieldDoc(TDoc& doc) {
    for (int32_t i = 0; i < kPars; ++i) {
        TPar* par = i == 0 ? doc.GetPar(0) : new TPar(&doc);
        TField* link = doc.CreateField(fkField, 88, L"HYPERLINK \"x\"");
        TField* page = doc.CreateField(fkField, 33, L"PAGE");
        par->AppendText("Some words before ");
        // Start and end marks carry the handle of their field, and the inner pair must close
        // before the outer one.
        par->AppendFieldMark(ckFieldStart, link->Handle());
        par->AppendText("the link ");
        par->AppendFieldMark(ckFieldStart, page->Handle());
        par->AppendText("12");
        par->AppendFieldMark(ckFieldEnd, page->Handle());
        par->AppendFieldMark(ckFieldEnd, link->Handle());
        if (i % 10 == 0) {
            TField* mark = doc.CreateField(fkBookmark, 0, L"mark" + std::to_wstring(i));
            par->AppendFieldMark(ckFieldStart, mark->Handle());
            par->AppendText("marked");
            par->AppendFieldMark(ckFieldEnd, mark->Handle());
        }
        par->AppendText(" and some words after.");
        par->AppendParEnd();
        // Paragraph 0 is already in the document, so only the others are appended, once filled.
        if (i > 0) doc.AppendPar(par);
    }
}

void RunFieldIndexBenchmarks() {
    TDoc doc(true);
    BuildFieldDoc(doc);
    Bench("Fields: full re-index, 10,000 paragraphs (per paragraph)", kPars, [&] {
        // Marked dirty on each run, so a repeat does not find the index already current.
        doc.MarkFieldsDirty();
        doc.ReindexFields();
        gBenchSink = static_cast<uintptr_t>(doc.FieldIndex.Count());
    });
    // What typing costs the next lookup: one paragraph changed, its marks refreshed alone.
    const long typed = 1000;
    Bench("Fields: a character typed, then GetFieldAt (per character)", typed, [&] {
        for (long i = 0; i < typed; ++i) {
            TPar* par = doc.GetPar(kPars / 2);
            // No text is altered; the notice alone makes the paragraph count as changed before
            // each lookup.
            par->ContentChanged();
            TDocPosRec pos{};
            // With one position per mark, 18 characters precede the link's mark and "the link "
            // fills 19 to 27, so 28 is the PAGE field's start mark, inside both fields.
            SetDocPos(kPars / 2, 28, pos);
            gBenchSink =
                reinterpret_cast<uintptr_t>(doc.GetFieldAt(pos, nullptr, nullptr, kAnyFieldType, kAnyFieldKind));
        }
    });
    Bench("Fields: GetFieldAt, index current (per lookup)", kPars, [&] {
        for (int32_t i = 0; i < kPars; ++i) {
            TDocPosRec pos{};
            SetDocPos(i, 28, pos);
            gBenchSink =
                reinterpret_cast<uintptr_t>(doc.GetFieldAt(pos, nullptr, nullptr, kAnyFieldType, kAnyFieldKind));
        }
    });
    Bench("Fields: GetFieldsInRange of one paragraph (per lookup)", kPars, [&] {
        TPooledList list;
        for (int32_t i = 0; i < kPars; ++i) {
            TDocRangeRec range{};
            // Offsets 0 to 40 take in both nested fields, which end at 32, and in every tenth
            // paragraph the bookmark, whose marks stand at 33 and 40.
            SetDocRange(i, 0, i, 40, range);
            // The list is reused across lookups, so without clearing, the count would include
            // earlier paragraphs.
            list->Clear();
            doc.GetFieldsInRange(nullptr, &range, *list, kAnyFieldType, -1);
            gBenchSink = static_cast<uintptr_t>(list->Count());
        }
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("fields", RunFieldIndexBenchmarks);
