// Benchmarks of the document-structure commands through the dispatcher on a document of about 1,000 Letter
// pages: a table of contents of 500 headings, with the pagination its page references need, and an alphabetical
// index of 2,000 index entries, a 50 x 10 table inserted in the middle of a paragraph on page 500 with its undo
// and redo, and the update of 5,000 fields spread over the document (every result changed, then none). One function per case; each case runs three rounds, each on a document built
// afresh, fully paginated and with its fields indexed, and reports the best round.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditingEngine.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/fields/TableOfContents.h"
#include "editing/undo/UndoHistory.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int kHeadings = 500;
constexpr int kIndexEntries = 2000;
constexpr int kRounds = 3;
constexpr uint8_t kXEFieldType = 4;
constexpr int32_t kTablePage = 499;  // page 500
constexpr int32_t kTableRows = 50, kTableColumns = 10;
constexpr int kUpdatedFields = 5000;
constexpr int kBookmarks = 40;

void ReportStructureOnce(const char* name, double ms) {
    std::printf("%-52s %10d op  %9.1f ms\n", name, 1, ms);
}

// The long document with the default styles, laid out and indexed as after opening it.
void BuildStructureDocument(TDoc& doc) {
    doc.SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    // The styles must be in place before MakeHeadings runs, as it looks up the heading styles in
    // the document's own list.
    doc.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    docbench::BuildLongDocument(doc, kThousandPageParagraphs);
}

// Called once the test content is in and before any timing, so that the first pagination and the
// indexing of the fields stay out of the figures. Content put in after it would be in neither.
void Prepare(TDoc& doc) {
    doc.PaginateToEnd();
    doc.ReindexFields();
}

// ---- a table of contents of 500 headings at the start of the document

// The first 500 chapter headings become Heading 1 and Heading 2 paragraphs, in turn.
int MakeHeadings(TDoc& doc) {
    const TStyleList& styles = doc.GetStyles();
    const int16_t levels[2] = {static_cast<int16_t>(styles.IndexOfId(bsHeading1)),
                               static_cast<int16_t>(styles.IndexOfId(bsHeading1 + 1))};
    int made = 0;
    // Paragraph 0 is never a candidate, and the loop ends early when the document runs out of
    // paragraphs; the caller therefore uses the returned count, not kHeadings.
    for (int32_t i = 1; i < doc.GetParCount() && made < kHeadings; ++i) {
        if (i % docbench::kLongDocumentHeadingEvery != 0) continue;
        // Even counts take Heading 1 and odd ones Heading 2, so 500 headings give 250 of each. The
        // style index is written straight into the paragraph, which is why this has to come before
        // Prepare.
        doc.GetPar(i)->Format.StyleIndex = levels[made % 2];
        ++made;
    }
    return made;
}

// A paragraph's text, tabs as " .. ", other special characters left out.
std::string EntryText(TDoc& doc, int32_t parIndex) {
    // An index past the end gives an empty text, so a table with fewer paragraphs than expected
    // still prints.
    if (parIndex >= doc.GetParCount()) return {};
    const TPar* par = doc.GetPar(parIndex);
    std::string text;
    for (int32_t c = 0; c < par->GetCharCount(); ++c) {
        const uint8_t cls = par->GetCharClass(c);
        // A class of 32 or more is taken as the character's own byte, 9 is the tab, and the other
        // values below 32 are dropped. A title, a tab and 12 come out as the title followed by "
        // .. 12".
        if (cls == 9) text += " .. ";
        else if (cls >= 32) text += static_cast<char>(cls);
    }
    return text;
}

void RunTocBenchmark() {
    // A start value far above a real time, so the first round always replaces it. The counts and
    // texts below are overwritten in every round and so describe the last one, not necessarily the
    // fastest.
    double best = 1e9;
    int entries = 0, pages = 0, fields = 0;
    std::string first, last;
    for (int round = 0; round < kRounds; ++round) {
        TDoc doc(true);
        BuildStructureDocument(doc);
        const int headings = MakeHeadings(doc);
        Prepare(doc);
        // The table goes in at the caret. With the caret at the very start its entries become the
        // first paragraphs, which is why EntryText reads paragraph 0 and paragraph headings - 1
        // afterwards.
        doc.MoveCaretTo(0, 0, 0, 0);
        TGenerateTOC_Options options;
        // Two levels take in both styles that MakeHeadings gives out.
        options.Levels = 2;
        options.RightAlign = 1;
        options.TabLeader = 1;
        best = std::min(best, TimeOnce([&] { RunOperation(doc, TTableOfContentsArgs{.options = &options}); }));
        entries = headings;
        pages = doc.GetPageCount();
        fields = doc.Fields.Count();
        first = EntryText(doc, 0);
        last = EntryText(doc, headings - 1);
        // The page count has to be read before the pages are cleared.
        doc.ClearPages();
    }
    ReportStructureOnce("Structure: table of contents of 500 headings", best);
    std::printf("  (%d headings listed; %d fields afterwards; %d pages laid out)\n", entries, fields, pages);
    std::printf("  (first entry \"%s\", last \"%s\")\n", first.c_str(), last.c_str());
    // Flushed after each case, so that finished figures show even when the output is buffered and
    // the next case takes long.
    std::fflush(stdout);
}

// ---- an index of 2,000 entries at the end of the document

// An XE field before the text of every fifth paragraph, its entry one of a few hundred words with subentries.
int MarkIndexEntries(TDoc& doc) {
    static const char* const kTerms[] = {"harbour", "lantern", "orchard", "river", "garden", "letters",
                                         "weather", "midnight", "distance", "morning", "evening", "\xC4pfel"};
    // A fixed seed gives every round the same entries, so the rounds' times can be compared.
    uint32_t x = 7;
    int made = 0;
    // The last paragraph is left without an entry. The 2,000th entry falls on paragraph 1 + 5 *
    // 1999 = 9996, so the document needs at least 9,998 paragraphs to hold them all; a shorter one
    // gives a smaller count.
    for (int32_t i = 1; i < doc.GetParCount() - 1 && made < kIndexEntries; i += 5) {
        const std::string term = kTerms[docbench::Next(x) % 12];
        // Twelve terms with numbers from 0 to 39 make at most 480 main entries, so 2,000 fields
        // repeat many of them and the index has to merge page references. About a third get a
        // subentry after a colon, as in "river 17:garden".
        std::string entry = term + " " + std::to_string(docbench::Next(x) % 40);
        if (docbench::Next(x) % 3 == 0) entry += ":" + std::string(kTerms[docbench::Next(x) % 12]);
        std::wstring instruction = L"XE \"";
        // The step through uint8_t keeps bytes above 127 positive. With a signed char, 0xC4 would
        // widen to 0xFFC4 instead of 0x00C4, the A umlaut that begins the last term.
        for (const char c : entry) instruction += static_cast<wchar_t>(static_cast<uint8_t>(c));
        instruction += L"\"";
        if (docbench::Next(x) % 10 == 0) instruction += L" \\b";
        TField* field = doc.CreateField(fkField, kXEFieldType, instruction);
        TPar* par = doc.GetPar(i);
        TMemory content;
        // Both records carry the field's handle and nothing stands between them, as an XE field
        // shows no result. The old content is copied in behind them before SetContent replaces it.
        AppendFormatRecord(content, ckFieldStart, static_cast<int32_t>(field->Handle()));
        AppendFormatRecord(content, ckFieldEnd, static_cast<int32_t>(field->Handle()));
        content.AppendBuffer(par->Content.Data(), par->Content.Length());
        par->SetContent(content.Data(), content.Length());
        ++made;
    }
    doc.MarkFieldsDirty();
    return made;
}

void RunIndexBenchmark() {
    double best = 1e9;
    int entries = 0, pages = 0, pars = 0;
    for (int round = 0; round < kRounds; ++round) {
        TDoc doc(true);
        BuildStructureDocument(doc);
        // The fields go in before Prepare, so the pagination and the field index already include
        // them when the timing starts.
        entries = MarkIndexEntries(doc);
        Prepare(doc);
        // Taken before the index is built, so that the difference afterwards is the number of
        // paragraphs it added.
        const int32_t before = doc.GetParCount();
        doc.MoveCaretTo(before - 1, 0, 0, 0);
        // The switches ask for letter headings, a tab between entry and page number, and two
        // columns.
        const std::wstring instruction = L"INDEX \\h \"A\" \\e \"\t\" \\c \"2\"";
        best = std::min(best, TimeOnce([&] { RunOperation(doc, TBuildIndexArgs{.instruction = &instruction}); }));
        pars = doc.GetParCount() - before;
        pages = doc.GetPageCount();
        doc.ClearPages();
    }
    ReportStructureOnce("Structure: index of 2,000 entries", best);
    std::printf("  (%d entries; %d paragraphs of index; %d pages laid out)\n", entries, pars, pages);
    std::fflush(stdout);
}

// The defaults stand when no paragraph was found on the page: placed stays false and the times of
// 0 were never measured.
struct TTableRound {
    double insert = 0, undo = 0, redo = 0;
    int32_t parsBefore = 0, parsAfter = 0, parsUndone = 0, pages = 0;
    bool placed = false;
};

TTableRound BenchInsertTable() {
    TTableRound round;
    TDoc doc(true);
    BuildStructureDocument(doc);
    Prepare(doc);
    round.pages = doc.GetPageCount();
    TPar* target = docbench::ParWhollyOnPage(doc, kTablePage);
    round.placed = target != nullptr;
    if (!target) return round;
    // Half the character count, for example 150 of 301, puts the caret inside the text, so the
    // insertion has to split the paragraph.
    doc.MoveCaretTo(target->Index, target->GetCharCount() / 2, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
    round.parsBefore = doc.GetParCount();
    const TInsertEmptyTableArgs table{.rows = kTableRows, .columns = kTableColumns};
    round.insert = TimeOnce([&] { RunOperation(doc, table); });
    round.parsAfter = doc.GetParCount();
    // The order is fixed: the undo takes back the insertion just timed, and the redo needs that
    // undo. The paragraph count after the undo is printed beside the one before the insertion,
    // where a difference would show.
    round.undo = TimeOnce([&] { doc.Undo(true); });
    round.parsUndone = doc.GetParCount();
    round.redo = TimeOnce([&] { doc.Redo(); });
    doc.ClearPages();
    return round;
}

void RunStructureTableBenchmark() {
    TTableRound best;
    for (int i = 0; i < kRounds; ++i) {
        const TTableRound r = BenchInsertTable();
        // The first round is copied whole for its counts; later rounds only lower the times. Each
        // time has its own minimum, so the three may come from different rounds.
        if (i == 0) best = r;
        best.insert = std::min(best.insert, r.insert);
        best.undo = std::min(best.undo, r.undo);
        best.redo = std::min(best.redo, r.redo);
    }
    if (!best.placed) {
        std::printf("  (no paragraph to insert into on page 500)\n");
        return;
    }
    ReportStructureOnce("Structure: insert a 50 x 10 table on page 500", best.insert);
    std::printf("  (%d paragraphs before, %d after it, %d after its undo; %d pages)\n", best.parsBefore,
                best.parsAfter, best.parsUndone, best.pages);
    ReportStructureOnce("Structure: undo the table", best.undo);
    ReportStructureOnce("Structure: redo the table", best.redo);
    std::fflush(stdout);
}

// ---- the update of 5,000 fields over the whole document

// A bookmark over the first word of every 250th heading, then before the text of every other body paragraph a
// field whose stale result "0" the update changes: PAGE, NUMPAGES, SECTION, DATE and PAGEREF in turn.
int MakeUpdatableFields(TDoc& doc) {
    // Puts a field before the paragraph's text: start record, result, end record, then the old
    // content. Unlike the index entries, these fields can carry a result for the update to
    // replace.
    auto addField = [&](TPar* par, uint8_t kind, uint8_t type, const std::wstring& instruction, const char* result) {
        TField* field = doc.CreateField(kind, type, instruction);
        TMemory content;
        AppendFormatRecord(content, ckFieldStart, static_cast<int32_t>(field->Handle()));
        content.AppendString(result);
        AppendFormatRecord(content, ckFieldEnd, static_cast<int32_t>(field->Handle()));
        content.AppendBuffer(par->Content.Data(), par->Content.Length());
        par->SetContent(content.Data(), content.Length());
    };
    int bookmarks = 0;
    // The step is a multiple of the heading distance, so bookmarks land on heading paragraphs
    // only. The loop below skips those, so no paragraph gets both.
    for (int32_t i = 0; i < doc.GetParCount() && bookmarks < kBookmarks; i += 14 * docbench::kLongDocumentHeadingEvery) {
        addField(doc.GetPar(i), fkBookmark, 0, L"Mark" + std::to_wstring(bookmarks), "");
        ++bookmarks;
    }
    // The two arrays are matched by position; a new kind needs an entry in both, and the 5 used
    // below must follow.
    static const uint8_t kTypes[] = {33, 26, 65, 31, 37};
    static const wchar_t* const kInstructions[] = {L"PAGE", L"NUMPAGES", L"SECTION", L"DATE", L"PAGEREF Mark"};
    int made = 0;
    for (int32_t i = 1; i < doc.GetParCount() - 1 && made < kUpdatedFields; i += 2) {
        if (i % docbench::kLongDocumentHeadingEvery == 0) continue;
        const int kind = made % 5;
        std::wstring instruction = kInstructions[kind];
        // The fifth field of each group names a bookmark in turn: field 4 gets Mark0, field 9
        // Mark1, and field 204 Mark0 again, since 204 / 5 = 40 wraps around.
        if (kTypes[kind] == 37) instruction += std::to_wstring((made / 5) % kBookmarks);
        addField(doc.GetPar(i), fkField, kTypes[kind], instruction, "0");
        ++made;
    }
    doc.MarkFieldsDirty();
    return made;
}

struct TFieldUpdateRound {
    double update = 0, unchanged = 0, undo = 0, redo = 0;
    int fields = 0, changedSteps = 0, pages = 0, settling = 0;
    bool unchangedRecorded = false;
    std::string firstPage, lastPage;
};

// A null field or one without a range gives an empty text. Each wide character is cut to one byte,
// which is enough for the page numbers read here.
std::string ResultText(TDoc& doc, TField* field) {
    TDocRangeRec range;
    std::wstring text;
    if (field && doc.GetFieldRange(field, range)) doc.GetRangeTextW(range, 0, text);
    return std::string(text.begin(), text.end());
}

TFieldUpdateRound BenchUpdateFields() {
    TFieldUpdateRound round;
    TDoc doc(true);
    BuildStructureDocument(doc);
    round.fields = MakeUpdatableFields(doc);
    Prepare(doc);
    round.pages = doc.GetPageCount();
    const int32_t last = doc.GetParCount() - 1;
    TDocRangeRec all{};
    // The range runs to the end of the last paragraph. MakeUpdatableFields puts no updatable field
    // there, so its length does not change and the same range serves all later updates.
    SetDocRange(0, 0, last, doc.GetPar(last)->GetCharCount(), all);
    const TFieldTypeSet types = UpdatableFieldTypes();
    // The arguments hold only pointers, so the range and the type set must live as long as the
    // updates that use them.
    const TUpdateFieldsArgs update{.range = &all, .types = &types};
    const int undoBefore = doc.UndoHistory().Count();
    round.update = TimeOnce([&] { RunOperation(doc, update); });
    round.changedSteps = doc.UndoHistory().Count() - undoBefore;
    TField* firstPage = nullptr;
    TField* lastPage = nullptr;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        // Type 33 is PAGE in MakeUpdatableFields. First and last go by the order of doc.Fields.
        if (field->Kind != fkField || field->Type != 33) continue;
        if (!firstPage) firstPage = field;
        lastPage = field;
    }
    // Read before the undo, which would bring back the stale "0".
    round.firstPage = ResultText(doc, firstPage);
    round.lastPage = ResultText(doc, lastPage);
    round.undo = TimeOnce([&] { doc.Undo(true); });
    round.redo = TimeOnce([&] { doc.Redo(); });
    // The longer results moved text to later pages: the page numbers and counts settle in a few more updates.
    for (int settle = 0; settle < 4; ++settle) {
        const int steps = doc.UndoHistory().Count();
        RunOperation(doc, update);
        // The next update must see the page numbers as this one's results have moved them, so the
        // pages are laid out again before it.
        doc.PaginateToEnd();
        // An update that adds no undo step changed nothing, which ends the loop. After four that
        // did, it gives up, and unchangedRecorded tells whether the timed update below still found
        // something to change.
        if (doc.UndoHistory().Count() == steps) break;
        ++round.settling;
    }
    const int steps = doc.UndoHistory().Count();
    round.unchanged = TimeOnce([&] { RunOperation(doc, update); });
    round.unchangedRecorded = doc.UndoHistory().Count() != steps;
    doc.ClearPages();
    return round;
}

void RunFieldUpdateBenchmark() {
    TFieldUpdateRound best;
    for (int i = 0; i < kRounds; ++i) {
        const TFieldUpdateRound r = BenchUpdateFields();
        // As with the table, counts and texts come from the first round and only the four times
        // are lowered.
        if (i == 0) best = r;
        best.update = std::min(best.update, r.update);
        best.unchanged = std::min(best.unchanged, r.unchanged);
        best.undo = std::min(best.undo, r.undo);
        best.redo = std::min(best.redo, r.redo);
    }
    ReportStructureOnce("Structure: update 5,000 fields, every result changed", best.update);
    std::printf("  (%d fields; %d undo step; %d pages; PAGE results \"%s\" to \"%s\")\n", best.fields,
                best.changedSteps, best.pages, best.firstPage.c_str(), best.lastPage.c_str());
    ReportStructureOnce("Structure: undo the update of 5,000 fields", best.undo);
    ReportStructureOnce("Structure: redo the update of 5,000 fields", best.redo);
    ReportStructureOnce("Structure: update 5,000 fields, no result changed", best.unchanged);
    std::printf("  (after %d more updates that settled the page numbers; %s)\n", best.settling,
                best.unchangedRecorded ? "it still recorded a change" : "nothing recorded");
    std::fflush(stdout);
}

void RunStructureBenchmarks() {
    InitEditingEngine();
    // It needs a name: an unnamed temporary would be destroyed at the end of this line, not after
    // the last case.
    const TQuietBenchView quietView;
    RunTocBenchmark();
    RunIndexBenchmark();
    RunStructureTableBenchmark();
    RunFieldUpdateBenchmark();
}

}  // namespace

VELMORAN_BENCH_GROUP("structure", RunStructureBenchmarks);
