// The editing engine's acceptance test: seeded sequences of random commands run through the dispatcher over a
// document with styles, lists, fields, notes, sections and a table, interleaved with runs of undo and redo.
// Every undo and redo must reach exactly the state the commands left at that point of the undo list, a command
// that commits nothing must change nothing, and after every step the document's structure and stated
// invariants hold. At the end everything is undone one operation at a time, which must give back the starting
// document and its layout, and redone. A failure names the seed, the step and the command, for replaying.
//
// Longer runs for soak testing: VELMORAN_RANDOM_SOAK=n runs seeds 1 to n of a longer sequence each;
// VELMORAN_RANDOM_SEED=s runs seed s alone; VELMORAN_RANDOM_STEPS=k sets the steps of each seed;
// VELMORAN_RANDOM_TRACE=1 prints each step (2: with the state after it); VELMORAN_RANDOM_LAYOUT=1 also checks,
// after every command, undo and redo, the invariants of the layout it left and compares the layout paginated on
// from there with a layout made from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PasteNotationSupport.h"
#include "RandomCommandsSupport.h"
#include "UndoTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/commands/ChangeCase.h"
#include "editing/fields/TableOfContents.h"
#include "editing/format/FormatBrush.h"
#include "editing/notes/NoteCommands.h"
#include "editing/paste/Paste.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "editing/commands/ChangeCase.h"
#include "editing/paste/Paste.h"
#include "document/paragraphs/ContentStream.h"
#include "editing/undo/UndoHistory.h"
#include "layout/boxes/Box.h"
#include "layout/LayoutDump.h"
#include "layout/LayoutInvariantSupport.h"

using undotest::Snapshot;

namespace {

constexpr uint32_t kSeeds = 5;
constexpr int kSteps = 600;
constexpr int kSoakSteps = 3000;

std::mt19937* gAnswers = nullptr;  // the user's answers, drawn from the run's own sequence
bool gOvertype = false;

int Answer(const std::string&, TMsgKind, uint16_t buttons) {
    if (!(buttons & mbYes) || !gAnswers) return mrOK;
    return (*gAnswers)() % 2 ? mrYes : mrNo;
}

bool Overtype() {
    return gOvertype;
}

int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The paste's memory sources come from the notation's stand-in reader; a drag's range travels through the
// paste, written by the stand-in writer, when the drag's turn says so, else the copied fragment stands in.
bool gSaveForDrop = false;

bool SaveNotation(TDoc& doc, const TDocRangeRec& range, int32_t, uint8_t, TMemory& out) {
    if (!gSaveForDrop) return false;
    out.AppendString(pastetest::CopyAsNotation(doc, range));
    return true;
}

// The first line where two states differ, so that a failure stays readable.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || la != lb) {
            return "line " + std::to_string(line) + "\n  expected: " + (moreA ? la : "(end)") +
                   "\n  actual:   " + (moreB ? lb : "(end)");
        }
    }
}

// The shapes of the document as a set: a shape that lives on only in an undo record (a copy whose drop was
// undone) is not part of the document, and the list's order is the stacking sort's, not the document's.
std::string ShapesAsASet(const std::string& snapshot) {
    std::istringstream in(snapshot);
    std::ostringstream out;
    std::vector<std::string> shapes;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("shape ", 0) != 0) {
            out << line << "\n";
        } else if (line.find(" removed 0") != std::string::npos) {
            shapes.push_back(line);
        }
    }
    std::sort(shapes.begin(), shapes.end());
    for (const std::string& line : shapes) out << line << "\n";
    return out.str();
}

// The undo snapshot with what it leaves out and these commands change: the document's title, the styles'
// definitions and every section's page settings.
std::string State(TDoc& doc) {
    std::ostringstream out;
    out << ShapesAsASet(Snapshot(doc));
    out << "title " << std::string(doc.DocProps.Title.begin(), doc.DocProps.Title.end()) << "\n";
    const TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& s = *styles.GetStyle(i);
        out << "style " << s.DisplayName << " base " << s.Base << " next " << s.Next << " char";
        for (int k = 0; k < kCharPropCount; ++k) out << " " << s.CharFormat[k];
        out << " par";
        for (int k = 0; k < kParPropCount; ++k) out << " " << GetParProp(s.ParFormat, k);
        out << "\n";
    }
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const TPageParamsRec& p = static_cast<const TSection*>(doc.Sections[i])->PageParams;
        out << "page " << p.TopMargin << "," << p.BottomMargin << "," << p.HeaderDistance << "," << p.FooterDistance
            << "," << int(p.MirrorMargins) << "," << int(p.DifferentOddEven) << "\n";
    }
    return out.str();
}

std::string Describe(const TDocPosRec& p) {
    return std::to_string(p.ParIndex) + ":" + std::to_string(p.CharIndex);
}

std::string Describe(const TCompoundFragment& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TDocRangeRec* r = list.GetRange(i);
        out += (i ? "," : "") + Describe(r->StartPos) + "-" + Describe(r->EndPos);
    }
    return out;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

// The bytes of every normalised paragraph and list label, by content serial. Caches of a paragraph's text (the
// document map's headings, the spelling of nearby words) trust a normalised paragraph whose serial they saw: every
// change must clear pfNormalized (ContentChanged, DropLayout), so that normalising takes a new serial. The layout's
// byte in a tab's record changes with the lines alone and is left out.
std::map<uint64_t, std::string> NormalisedContents(TDoc& doc) {
    std::map<uint64_t, std::string> contents;
    const auto add = [&](const TPar* par) {
        if (par && (par->Flags & pfNormalized))
            contents[par->ContentSerial] = undotest::ContentWithoutTabLayout(par->Content);
    };
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        add(doc.GetPar(p));
        add(doc.GetPar(p)->ListLabel);
    }
    return contents;
}

// "" when no paragraph or label changed its bytes under a serial it had before.
std::string ChangedUnderOldSerial(TDoc& doc, const std::map<uint64_t, std::string>& before) {
    for (const auto& [serial, bytes] : NormalisedContents(doc)) {
        const auto it = before.find(serial);
        if (it != before.end() && it->second != bytes)
            return "a paragraph's bytes changed and it still counts as normalised under its old serial (" +
                   Quoted(it->second) + " became " + Quoted(bytes) + ")";
    }
    return "";
}

// The caret and selection a command starts from.
std::string DescribeSelection(const TDoc& doc) {
    std::string out = " caret " + Describe(doc.CaretPos);
    if (doc.HasSelection()) out += " selection " + Describe(*doc.Selection);
    return out;
}

class RandomCommandsTest : public testing::Test {
protected:
    void TearDown() override {
        FormatBrushState().Clear();
        gAnswers = nullptr;
        gOvertype = false;
        doc.reset();
    }

    void RunSeed(uint32_t seed, int steps);

    std::unique_ptr<TDoc> doc;

private:
    // ---- random choices
    int32_t Pick(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(rng_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    int32_t PickBetween(int32_t lo, int32_t hi) { return lo + Pick(hi - lo + 1); }

    // Mostly the main text, sometimes the notes or the header. A notes story whose last note went keeps one
    // empty paragraph, and so does the header story whose last header went with its section: the window never
    // shows it, and it is no place to edit.
    TStory PickStory() {
        const int r = Pick(100);
        const TStory story = r < 84 ? stMain : r < 96 ? stFootnotes : stHeadersFooters;
        const int32_t count = doc->StoryParCounts[story];
        if (count == 0 ||
            (story == stFootnotes && count == 1 && doc->GetPar(doc->GetStoryFirstPar(story))->GetCharCount() == 1))
            return stMain;
        if (story == stHeadersFooters && !HasHeaderFooter()) return stMain;
        return story;
    }
    bool HasHeaderFooter() const {
        for (int i = 0; i < doc->Fields.Count(); ++i)
            if (static_cast<const TField*>(doc->Fields[i])->Kind == fkHeaderFooter) return true;
        return false;
    }
    int32_t PickPar(TStory story) { return PickBetween(doc->GetStoryFirstPar(story), doc->GetStoryLastPar(story)); }
    // A caret position stands before the mark at the latest; a range end may stand after it.
    TDocPosRec PickPos(int32_t par, bool rangeEnd) {
        const int32_t count = doc->GetPar(par)->GetCharCount();
        TDocPosRec pos{};
        SetDocPos(par, Pick(rangeEnd ? count + 1 : count), pos);
        return pos;
    }
    void PickRange(TStory story, TDocPosRec& start, TDocPosRec& end);
    void PickSelection(TStory story);
    // A range list of one to three ranges of the story.
    void PickRanges(TStory story, TCompoundFragment& list) {
        TDocRangeRec range{};
        PickRange(story, range.StartPos, range.EndPos);
        list.SetSingleRange(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                            range.EndPos.CharIndex);
        for (int extra = Pick(3); extra > 0; --extra) {
            PickRange(story, range.StartPos, range.EndPos);
            list.Add(range);
        }
        list.SortAndMerge();
    }
    std::string RandomText(bool breaksAllowed);
    bool BreaksAllowedAt(const TDocPosRec& pos) const {
        return doc->GetStoryOfPar(pos.ParIndex) == stMain && !doc->GetPar(pos.ParIndex)->Format.InTable;
    }
    TCharFormatRec RandomCharFormat();
    TParFormatRec RandomParFormat();
    TAutoList* PickList() {
        const int count = doc->AutoLists.Count();
        return count ? static_cast<TAutoList*>(doc->AutoLists[Pick(count)]) : nullptr;
    }
    // The selection's first range runs over cells of a table: the window deletes such a selection before it
    // types or pastes, and the text commands leave it to the window.
    bool SelectionCrossesCells() const;

    // ---- the commands, by group; each runs one or more codes through Run
    void RunRandomCommand();
    void TextCommand(int kind);
    void ParagraphCommand(int kind);
    void FieldCommand(int kind);
    void ListCommand(int kind);
    void FormatCommand(int kind);
    void StyleCommand(int kind);
    void PageCommand(int kind);
    void MoveCommand(int kind);
    void SectionCommand(int kind);
    void ShapeCommand(int kind);
    void TableCommand(int kind);
    void StructureCommand(int kind);
    void TableStructureCommand(int kind);
    void EditingCommand(int kind);
    void PasteCommand(int kind);
    void GrowCommand();
    // The window's way with a selection before typing: the selection's text goes first, as a step of its own.
    void DeleteSelectionFirst();
    // Runs the code and keeps the books: a committed operation is the newest of the undo list, and the state it
    // left is the one its undo and redo must give; a command that commits nothing changes nothing.
    void Run(uint8_t code, const TOperationArgs& args, const std::string& what);

    // ---- the checks
    bool Expect(const std::string& expected, const std::string& what) {
        if (failed_) return false;
        const std::string actual = State(*doc);
        if (actual == expected) return true;
        Fail(what + ": " + FirstDifference(expected, actual));
        return false;
    }
    void Fail(const std::string& message) {
        ADD_FAILURE() << "seed " << seed_ << " step " << step_ << ": " << message;
        failed_ = true;
    }
    std::string CommandAt(int32_t index) const {
        return index >= 0 && index < static_cast<int32_t>(commands_.size()) ? commands_[index] : "?";
    }
    // The layout paginated on from what the commands left must be the one a layout from scratch gives; "" when
    // it is. Afterwards the layout is the one from scratch.
    std::string StaleLayout() {
        doc->PaginateToEnd();
        const std::string incremental = DumpLayout(*doc);
        doc->InvalidateAllPars();
        doc->Paginate(0, 0x7FFFFFFF);
        const std::string fresh = DumpLayout(*doc);
        return incremental == fresh ? "" : FirstDifference(fresh, incremental);
    }

    // In layout mode: the invariants of the layout the command, undo or redo left, then that layout paginated on
    // against one from scratch; a step of several commands is checked after each. A broken structure is named
    // first: the layout of a broken document tells nothing of the layout's own faults.
    void CheckLayout(const std::string& what) {
        if (!layoutEachStep_ || failed_) return;
        if (const std::string broken = mixeddoc::BrokenStructure(*doc); !broken.empty())
            return Fail("after [" + what + "]: " + broken);
        if (const std::string broken = layouttest::BrokenLayoutInvariants(*doc); !broken.empty())
            return Fail("the layout after [" + what + "]: " + broken);
        if (const std::string stale = StaleLayout(); !stale.empty()) Fail("the layout after [" + what + "]: " + stale);
    }

    std::mt19937 rng_;
    uint32_t seed_ = 0;
    int step_ = 0;
    bool failed_ = false;
    int grown_ = 0;         // bookmarks the grow command made
    std::string lastWhat_;  // what the last command ran
    // states_[k] is the document when UndoIndex is k - 1; commands_[k] what the operation at index k ran.
    std::vector<std::string> states_;
    std::vector<std::string> commands_;
    TOptionsScope options_;
    int trace_ = EnvNumber("VELMORAN_RANDOM_TRACE", 0);
    bool layoutEachStep_ = EnvNumber("VELMORAN_RANDOM_LAYOUT", 0) != 0;
};

// Mostly within one paragraph, else over a few of one story; start before end. As the window's selections do, a
// range stays within one cell or takes whole rows: the repair of a table that a deletion cut through belongs to
// the table commands. In the notes and the header a range stays within one note or header and before its last
// paragraph's mark: each owns whole paragraphs, which the window keeps so by never letting a deletion take
// their ends.
void RandomCommandsTest::PickRange(TStory story, TDocPosRec& start, TDocPosRec& end) {
    const int32_t first = PickPar(story);
    const bool main = story == stMain;
    int32_t last = first;
    if (main && !Chance(65)) {
        last = std::min(doc->GetStoryLastPar(story), first + 1 + Pick(3));
    } else if (!main && Chance(35)) {
        TDocPosRec at{};
        SetDocPos(first, 0, at);
        TDocRangeRec owner{};
        const uint8_t kind = story == stHeadersFooters ? fkHeaderFooter : fkNoteBody;
        if (doc->GetFieldAt(at, &owner, nullptr, 255, kind))
            last = std::clamp(owner.EndPos.ParIndex, first, std::min(first + 1 + Pick(3), doc->GetStoryLastPar(story)));
    }
    start = PickPos(first, false);
    end = PickPos(last, main);
    if (CompareDocPos(start, end) > 0) std::swap(start, end);
    // A row-end paragraph holds no text: an empty range there stands at the next paragraph's start, as the caret
    // leaves a row end before typing.
    if (CompareDocPos(start, end) == 0 && doc->IsRowEndPar(start.ParIndex) &&
        start.ParIndex < doc->GetStoryLastPar(story)) {
        SetDocPos(start.ParIndex + 1, 0, start);
        end = start;
    }
    const bool startInTable = doc->GetPar(start.ParIndex)->Format.InTable != 0;
    const bool endInTable = doc->GetPar(end.ParIndex)->Format.InTable != 0;
    if (!startInTable && !endInTable) return;
    TDocRangeRec a{}, b{};
    if (startInTable && endInTable) {
        doc->GetCellRange(start.ParIndex, a);
        doc->GetCellRange(end.ParIndex, b);
        if (DocRangesEqual(a, b)) {
            // Within one cell the range keeps the cell's end out, as a range of the cell's text does.
            const TPar& last = *doc->GetPar(end.ParIndex);
            if (end.CharIndex >= last.GetCharCount() && last.GetCharClass(last.GetCharCount() - 1) == kClassCellEnd)
                end.CharIndex = std::max(last.GetCharCount() - 1, 0);
            if (CompareDocPos(start, end) > 0) start = end;
            return;
        }
    }
    if (startInTable) {
        doc->GetRowRange(start.ParIndex, a);
        start = a.StartPos;
    }
    if (endInTable) {
        doc->GetRowRange(end.ParIndex, b);
        end = b.EndPos;
    }
}

// Caret only, one range, or a few ranges of one story; the caret at the active end. The selection's formats
// follow, as they do when the window moves the caret.
void RandomCommandsTest::PickSelection(TStory story) {
    const int r = Pick(100);
    TDocPosRec start{}, end{};
    PickRange(story, start, end);
    doc->CaretPos = r < 40 ? start : end;
    if (r < 40) {
        doc->ClearSelection();
    } else {
        doc->Select(start.ParIndex, start.CharIndex, end.ParIndex, end.CharIndex);
        if (r >= 85) {
            for (int extra = 1 + Pick(2); extra > 0; --extra) {
                TDocRangeRec range{};
                PickRange(story, range.StartPos, range.EndPos);
                if (CompareDocPos(range.StartPos, range.EndPos) < 0) doc->Selection->Add(range);
            }
            doc->Selection->SortAndMerge();
            doc->NormalizeSelection();
        }
    }
    doc->SelectionChanged();
}

bool RandomCommandsTest::SelectionCrossesCells() const {
    if (!doc->HasSelection()) return false;
    const TDocRangeRec& r = *doc->Selection->GetRange(0);
    if (!doc->GetPar(r.StartPos.ParIndex)->Format.InTable && !doc->GetPar(r.EndPos.ParIndex)->Format.InTable)
        return false;
    TDocRangeRec a{}, b{};
    doc->GetCellRange(r.StartPos.ParIndex, a);
    doc->GetCellRange(r.EndPos.ParIndex, b);
    return !DocRangesEqual(a, b);
}

// Letters and spaces, now and then a paragraph end, a tab or punctuation; in the main text outside tables,
// rarely a page break or a section break.
std::string RandomCommandsTest::RandomText(bool breaksAllowed) {
    std::string text;
    for (int n = 1 + Pick(6); n > 0; --n) {
        const int r = Pick(100);
        if (r < 66) {
            text += static_cast<char>('a' + Pick(26));
        } else if (r < 82) {
            text += ' ';
        } else if (r < 88) {
            text += '\r';
        } else if (r < 91) {
            text += '\t';
        } else if (r < 95) {
            text += Chance(50) ? '.' : ',';
        } else if (r < 98 || !breaksAllowed) {
            text += static_cast<char>('A' + Pick(26));
        } else if (Chance(60)) {
            text += '\x0c';
        } else {
            text += std::string("\x0c\x00\x02", 3);
        }
    }
    return text;
}

TCharFormatRec RandomCommandsTest::RandomCharFormat() {
    TCharFormatRec f = UndefinedCharFormat;
    for (int n = 1 + Pick(2); n > 0; --n) {
        switch (Pick(8)) {
            case 0: f[cpBold] = Pick(2); break;
            case 1: f[cpItalic] = Pick(2); break;
            case 2: f[cpUnderline] = Pick(2); break;
            case 3: f[cpSize] = 16 + 2 * Pick(9); break;
            case 4: f[cpColor] = Chance(50) ? 0x0000FF : static_cast<int32_t>(0xFF000000u); break;
            case 5: f[Chance(50) ? cpStrike : cpDoubleStrike] = Pick(2); break;
            case 6: f[Chance(50) ? cpSmallCaps : cpAllCaps] = Pick(2); break;
            default: f[cpHighlight] = Chance(50) ? 0x00FFFF : 0; break;
        }
    }
    return f;
}

TParFormatRec RandomCommandsTest::RandomParFormat() {
    TParFormatRec f = UndefinedParFormat;
    for (int n = 1 + Pick(2); n > 0; --n) {
        switch (Pick(9)) {
            case 0: f.Alignment = static_cast<int8_t>(Pick(4)); break;
            case 1: f.SpaceBefore = static_cast<int16_t>(60 * Pick(5)); break;
            case 2: f.SpaceAfter = static_cast<int16_t>(60 * Pick(5)); break;
            case 3: f.LeftIndent = static_cast<int16_t>(360 * Pick(4)); break;
            case 4: f.FirstIndent = static_cast<int16_t>(360 * (Pick(3) - 1)); break;
            case 5: f.KeepWithNext = static_cast<int8_t>(Pick(2)); break;
            case 6: f.PageBreakBefore = static_cast<int8_t>(Pick(2)); break;
            case 7: f.OutlineLevel = static_cast<int8_t>(Chance(70) ? 9 : Pick(3)); break;
            default: f.ListLevel = static_cast<int8_t>(Pick(3)); break;
        }
    }
    return f;
}

void RandomCommandsTest::Run(uint8_t code, const TOperationArgs& args, const std::string& what) {
    if (failed_) return;
    lastWhat_ = what;
    try {
        doc->ExecuteOperation(code, args);
    } catch (const std::exception& e) {
        Fail("[" + what + "] raised " + e.what());
        return;
    }
    if (trace_) std::printf("step %d: %s\n%s", step_, what.c_str(), trace_ > 1 ? State(*doc).c_str() : "");
    if (!doc->GetStateFlag(dsfCommitted)) {
        Expect(states_[doc->UndoHistory().Index() + 1], "[" + what + "] committed nothing but changed");
    } else if (doc->UndoHistory().Index() != doc->UndoHistory().Count() - 1) {
        Fail("[" + what + "] committed an operation that is not the newest");
    } else {
        states_.resize(doc->UndoHistory().Index() + 1);
        states_.push_back(State(*doc));
        commands_.resize(doc->UndoHistory().Index());
        commands_.push_back(what);
    }
    CheckLayout(what);
}

void RandomCommandsTest::DeleteSelectionFirst() {
    TPooledFragment ranges;
    ranges->Assign(*doc->Selection);
    TDocPosRec start = ranges->GetRange(0)->StartPos, end = ranges->GetRange(0)->EndPos;
    int32_t flags = 0;
    void* const items[] = {ranges.get(), &start, &end, &flags};
    Run(eoDeleteText, MakeOperationArgs(items), "16 delete the selection" + DescribeSelection(*doc));
}

void RandomCommandsTest::TextCommand(int kind) {
    const TStory story = PickStory();
    PickSelection(story);
    if ((kind == 0 || kind == 1) && doc->HasSelection() && (SelectionCrossesCells() || Chance(40))) {
        DeleteSelectionFirst();
        if (failed_) return;
    }
    const std::string where = DescribeSelection(*doc);
    switch (kind) {
        case 0: {  // typing
            gOvertype = Chance(10);
            const std::string typed = RandomText(BreaksAllowedAt(doc->CaretPos) && !doc->HasSelection());
            TMemory text;
            text.AppendString(typed);
            int32_t flags = 0;
            void* const items[] = {&text, &flags};
            Run(eoTypeText, MakeOperationArgs(items),
                "13 type " + Quoted(typed) + (gOvertype ? " overtype" : "") + where);
            gOvertype = false;
            return;
        }
        case 1: {  // a prepared fragment with its own formats and paragraph formats
            // The fragment's paragraph formats are those of the paragraph it goes into (the selection's start, the
            // end of the first of several ranges, or the caret, off a row end), in a table or out of it as that is:
            // a caller's fragment fits its place.
            int32_t into = doc->CaretPos.ParIndex;
            if (doc->HasSelection()) {
                const TDocRangeRec& first = *doc->Selection->GetRange(0);
                into = doc->Selection->GetCount() > 1 ? first.EndPos.ParIndex : first.StartPos.ParIndex;
            } else if (doc->IsRowEndPar(into) && into + 1 < doc->GetParCount()) {
                ++into;
            }
            TParFormatRec base = doc->GetPar(std::min(into, doc->GetParCount() - 1))->Format;
            if (doc->HasSelection() && base.InTable) {
                // Whole rows selected go with their table: what comes in stands outside it.
                const TDocRangeRec& first = *doc->Selection->GetRange(0);
                TDocRangeRec row{};
                doc->GetRowRange(first.StartPos.ParIndex, row);
                if (CompareDocPos(first.EndPos, row.EndPos) >= 0) base.InTable = 0;
            }
            TMemory fragment;
            int32_t breaks = 0;
            std::string shape;
            for (int n = 1 + Pick(4); n > 0; --n) {
                const int r = Pick(10);
                if (r < 5) {
                    const std::string word(1 + Pick(4), static_cast<char>('k' + Pick(10)));
                    fragment.AppendString(word);
                    shape += word;
                } else if (r < 7) {
                    const int prop = Chance(50) ? cpBold : cpItalic;
                    const int32_t value = Pick(2);
                    AppendFormatRecord(fragment, static_cast<uint8_t>(prop), value);
                    shape += "<" + std::to_string(prop) + "=" + std::to_string(value) + ">";
                } else if (r < 8) {
                    AppendFormatRecord(fragment, 23, 9);
                    shape += "{9}";
                } else {
                    AppendFormatRecord(fragment, 23, 2);
                    ++breaks;
                    if (Chance(50)) {
                        TParFormatRec format = base;
                        format.SpaceBefore = static_cast<int16_t>(60 * Pick(4));
                        format.Alignment = static_cast<int8_t>(Pick(3));
                        AppendParFormatBlock(fragment, format);
                        shape += "{par+format}";
                    } else {
                        fragment.AppendByte(kFragmentParEnd);
                        shape += "{par}";
                    }
                }
            }
            // A fragment that says it carries its formatting keeps the format of the text after it itself: only
            // one without format records of its own does without the records the insertion would append.
            const bool ownFormats = shape.find('<') != std::string::npos;
            const int32_t flagChoices[] = {0, ownFormats ? 0 : ifFormatted, ifSelectInserted};
            int32_t flags = flagChoices[Pick(3)];
            void* const items[] = {&fragment, &breaks, &flags};
            Run(eoInsertText, MakeOperationArgs(items),
                "12 insert " + shape + " flags " + std::to_string(flags) + where);
            return;
        }
        case 2: {  // deleting a range or a list of ranges
            TDocPosRec start{}, end{};
            PickRange(story, start, end);
            TPooledFragment list;
            const bool useList = Chance(20);
            if (useList) PickRanges(story, *list);
            const int32_t flagChoices[] = {0, 0, dfSmartSpacing, dfFinalParRules, dfListFormatAtStart};
            int32_t flags = flagChoices[Pick(5)];
            void* const items[] = {useList ? list.get() : nullptr, &start, &end, &flags};
            Run(eoDeleteText, MakeOperationArgs(items),
                "16 delete " + (useList ? Describe(*list) : Describe(start) + "-" + Describe(end)) + " flags " +
                    std::to_string(flags) + where);
            return;
        }
        default: {  // replacing a range by text
            TDocPosRec start{}, end{};
            PickRange(story, start, end);
            const std::string typed = RandomText(BreaksAllowedAt(start));
            TMemory text;
            text.AppendString(typed);
            int32_t flags = Chance(20) ? ifKeepFinalMark : 0;
            void* const items[] = {&start, &end, &text, &flags};
            Run(eoReplaceRange, MakeOperationArgs(items),
                "17 replace " + Describe(start) + "-" + Describe(end) + " by " + Quoted(typed) + " flags " +
                    std::to_string(flags) + where);
            return;
        }
    }
}

void RandomCommandsTest::ParagraphCommand(int kind) {
    const TStory story = PickStory();
    if (kind == 3) {  // moving the selected paragraphs
        PickSelection(story);
        int32_t direction = Chance(50) ? -1 : 1;
        void* const items[] = {&direction};
        Run(eoMoveParagraphs, MakeOperationArgs(items),
            "22 move " + std::to_string(direction) + DescribeSelection(*doc));
        return;
    }
    int32_t first = PickPar(story);
    int32_t last = std::min(doc->GetStoryLastPar(story), first + Pick(kind == 2 ? 7 : 4));
    uint8_t descending = static_cast<uint8_t>(Pick(2));
    void* const items[] = {&first, &last, &descending};
    static const uint8_t kCodes[] = {eoJoinParagraphs, eoSplitParagraphs, eoSortParagraphs};
    Run(kCodes[kind], MakeOperationArgs(items),
        std::to_string(kCodes[kind]) + " paragraphs " + std::to_string(first) + "-" + std::to_string(last) +
            (kind == 2 ? " descending " + std::to_string(descending) : ""));
}

void RandomCommandsTest::FieldCommand(int kind) {
    switch (kind) {
        case 0: {  // a bookmark by name
            const TStringList& bookmarks = doc->GetBookmarkList();
            std::string name = bookmarks.Count() && Chance(80) ? bookmarks[Pick(bookmarks.Count())] : "missing";
            void* const items[] = {&name};
            Run(eoDeleteBookmark, MakeOperationArgs(items), "29 delete bookmark " + name);
            return;
        }
        case 1: {  // some of the fields, bookmarks and locked ranges
            TList fields;
            std::string which;
            for (int i = 0; i < doc->Fields.Count(); ++i) {
                auto* field = static_cast<TField*>(doc->Fields[i]);
                const bool removable =
                    field->Kind == fkField || field->Kind == fkBookmark || field->Kind == fkLockedRange;
                if (removable && Chance(40)) {
                    fields.Add(field);
                    which += " " + std::to_string(field->Handle());
                }
            }
            void* const items[] = {&fields};
            Run(eoRemoveFields, MakeOperationArgs(items), "42 remove fields" + which);
            return;
        }
        case 2: {  // locking the selection, or unlocking locked ranges
            PickSelection(PickStory());
            TList locked;
            const bool unlock = Chance(40);
            if (unlock) {
                const TList& all = doc->GetLockedFields();
                for (int i = 0; i < all.Count(); ++i)
                    if (Chance(70)) locked.Add(all[i]);
            }
            void* const items[] = {unlock ? &locked : nullptr};
            Run(eoLockSelection, MakeOperationArgs(items),
                std::string("81 ") + (unlock ? "unlock " + std::to_string(locked.Count()) : "lock") +
                    DescribeSelection(*doc));
            return;
        }
        case 3:  // overtype over a multiple selection: a hidden bookmark at each range, the ranges' text gone
            PickSelection(PickStory());
            Run(eoSelectionToBookmarks, TOperationArgs{}, "83 selection to bookmarks" + DescribeSelection(*doc));
            return;
        case 4: {  // fast-navigation marks over the selection or at the caret
            PickSelection(PickStory());
            int32_t slot = Pick(3);
            void* const items[] = {&slot};
            doc->UndoHistory().SetNameOverride(67);
            Run(eoFastNavMarks, MakeOperationArgs(items), "84 fast navigation marks" + DescribeSelection(*doc));
            return;
        }
        case 5: {  // a bookmark over each selected range
            PickSelection(PickStory());
            std::string name = Chance(50) ? "Mark" : "Other";
            void* const items[] = {&name};
            Run(eoInsertBookmark, MakeOperationArgs(items), "28 insert bookmark " + name + DescribeSelection(*doc));
            return;
        }
        case 6: {  // the selection becomes a hyperlink, or the one at the caret goes
            PickSelection(PickStory());
            if (Chance(50)) {
                std::wstring instruction = L"HYPERLINK \\l \"Mark\"";
                std::wstring text = L"link";
                void* const items[] = {&instruction, Chance(50) ? &text : nullptr};
                Run(eoSetHyperlink, MakeOperationArgs(items), "35 set hyperlink" + DescribeSelection(*doc));
            } else {
                Run(eoRemoveHyperlink, TOperationArgs{}, "33 remove hyperlink" + DescribeSelection(*doc));
            }
            return;
        }
        case 7: {  // an index entry at each selected range
            PickSelection(PickStory());
            std::wstring instruction = L"XE \"entry\"";
            void* const items[] = {&instruction};
            Run(eoMarkIndexEntry, MakeOperationArgs(items), "30 mark index entry" + DescribeSelection(*doc));
            return;
        }
        default: {  // a field inserted at the caret and updated with it
            // Not in a header or footer: there the user inserts fields only while editing it, when the undo list
            // saves the story's field texts around each step; outside that mode, which this test does not enter,
            // laying out a page rewrites the new field's result behind the undo list's back.
            const TStory story = PickStory();
            PickSelection(story == stHeadersFooters ? stMain : story);
            static const uint8_t kTypes[] = {15, 27, 33, 65, 69};
            uint8_t type = kTypes[Pick(5)];
            // The title changes only through its own recorded command: a change behind the undo list's back would
            // give a TITLE result that no undo can take back.
            const std::wstring title = Chance(50) ? L"10" : L"Title text";
            if (title != doc->DocProps.Title) {
                TDocProps props = doc->DocProps;
                props.Title = title;
                void* const propItems[] = {&props};
                Run(eoDocProperties, MakeOperationArgs(propItems),
                    "79 title " + std::string(title.begin(), title.end()));
                if (failed_) return;
            }
            TField* made = nullptr;
            void* const items[] = {&type, nullptr, &made};
            Run(eoInsertFieldCode, MakeOperationArgs(items),
                "40 insert field " + std::to_string(type) + DescribeSelection(*doc));
            return;
        }
    }
}

void RandomCommandsTest::ListCommand(int kind) {
    PickSelection(PickStory());
    const std::string where = DescribeSelection(*doc);
    TAutoList* list = PickList();
    const std::string listName = list ? " list " + std::to_string(list->Handle()) : " no list";
    void* const listItems[] = {list};
    switch (kind) {
        case 0: Run(eoApplyList, MakeOperationArgs(listItems), "51 apply" + listName + where); return;
        case 1: Run(eoRemoveList, TOperationArgs{}, "52 remove list" + where); return;
        case 2: Run(eoDeleteList, MakeOperationArgs(listItems), "53 delete" + listName + where); return;
        case 3: Run(eoApplyListCopy, MakeOperationArgs(listItems), "54 apply a copy of" + listName + where); return;
        case 4:
            Run(eoListNumbersToText, MakeOperationArgs(listItems), "55 numbers to text of" + listName + where);
            return;
        case 5: {
            uint8_t grow = static_cast<uint8_t>(Pick(2)), changed = 0;
            void* const items[] = {&grow, &changed};
            Run(eoFormatListLevel, MakeOperationArgs(items),
                "57 label size " + std::string(grow ? "grow" : "shrink") + where);
            return;
        }
        default: {
            if (!list) return;
            TAutoList definition;
            definition.Assign(*list);
            const int level = Pick(definition.UsedLevelCount());
            definition.Levels[level].ParFormat.LeftIndent = static_cast<int16_t>(360 * (1 + Pick(5)));
            if (Chance(50)) definition.Levels[level].StartNumber = 1 + Pick(5);
            if (Chance(30)) definition.Levels[level].CharFormat[cpBold] = Pick(2);
            void* const items[] = {list, &definition};
            Run(eoChangeList, MakeOperationArgs(items),
                "58 change level " + std::to_string(level) + " of" + listName + where);
            return;
        }
    }
}

// Codes 1, 2, 7 and 8 over a range, a range list or the caret; 3 and 4 on the selection.
void RandomCommandsTest::FormatCommand(int kind) {
    const TStory story = PickStory();
    PickSelection(story);
    const std::string where = DescribeSelection(*doc);
    TDocRangeRec range{};
    PickRange(story, range.StartPos, range.EndPos);
    TPooledFragment list;
    PickRanges(story, *list);
    const int target = Pick(10);  // 0-5 the range, 6-8 the list, 9 neither (the caret)
    TCompoundFragment* listArg = target >= 6 && target <= 8 ? list.get() : nullptr;
    TDocRangeRec* rangeArg = target <= 5 ? &range : nullptr;
    const std::string targetName = listArg    ? " list " + Describe(*list)
                                   : rangeArg ? " range " + Describe(range.StartPos) + "-" + Describe(range.EndPos)
                                              : " at the caret";
    switch (kind) {
        case 0: {
            TParFormatRec format = RandomParFormat();
            std::string props;
            for (int k = 0; k < kParPropCount; ++k)
                if (!IsParPropUndefined(format, k))
                    props += " " + std::to_string(k) + "=" + std::to_string(GetParProp(format, k));
            void* const items[] = {listArg, rangeArg, &format};
            Run(eoFormatParagraph, MakeOperationArgs(items), "1 paragraph format" + props + targetName + where);
            return;
        }
        case 1: {
            TCharFormatRec format = RandomCharFormat();
            uint8_t options = static_cast<uint8_t>(Pick(2));
            std::string props;
            for (int k = 0; k < kCharPropCount; ++k)
                if (format[k] != kUndefined) props += " " + std::to_string(k) + "=" + std::to_string(format[k]);
            void* const items[] = {listArg, rangeArg, &format, &options};
            Run(eoFontFormat, MakeOperationArgs(items), "2 character format" + props + targetName + where);
            return;
        }
        case 2: {  // a size, spacing or offset step
            static const int32_t kSteps[][2] = {{1, 2},   {1, -2},   {1, 2000}, {1, -2000},
                                                {19, 20}, {19, -20}, {20, 2},   {20, -2}};
            const auto& s = kSteps[Pick(8)];
            int32_t prop = s[0], step = s[1];
            void* const items[] = {&prop, &step};
            Run(eoGrowShrinkFont, MakeOperationArgs(items),
                "3 step property " + std::to_string(prop) + " by " + std::to_string(step) + where);
            return;
        }
        case 3: {  // the format brush with a picked format
            TFormatBrushState& brush = FormatBrushState();
            brush.Clear();
            brush.CharFormat = RandomCharFormat();
            if (Chance(40)) brush.ParFormat = RandomParFormat();
            if (Chance(20)) brush.StyleName = Chance(50) ? "Quote" : "Heading 1";
            Run(eoFormatBrush, TOperationArgs{},
                "4 format brush" + (brush.StyleName.empty() ? "" : " style " + brush.StyleName) + where);
            brush.Clear();
            return;
        }
        case 4: {
            uint8_t which = static_cast<uint8_t>(Pick(2));
            void* const items[] = {listArg, rangeArg, &which};
            Run(eoResetToStyle, MakeOperationArgs(items),
                std::string("7 reset to the style's ") + (which ? "character" : "paragraph") + " format" + targetName +
                    where);
            return;
        }
        default: {
            uint8_t nudge = static_cast<uint8_t>(Pick(8));
            int32_t step = nudge <= 1 ? 360 * (Chance(50) ? 1 : -1) : 1;
            void* const items[] = {listArg, rangeArg, &nudge, &step};
            Run(eoNudgeParagraph, MakeOperationArgs(items),
                "8 nudge kind " + std::to_string(nudge) + " step " + std::to_string(step) + targetName + where);
            return;
        }
    }
}

// Codes 23, 24, 46, 47 and 49: case changes over a range or the selection, the default language, a symbol,
// page numbering and the hyphenation options.
void RandomCommandsTest::EditingCommand(int kind) {
    const TStory story = PickStory();
    PickSelection(story);
    const std::string where = DescribeSelection(*doc);
    switch (kind) {
        case 0: {
            TDocRangeRec range{};
            PickRange(story, range.StartPos, range.EndPos);
            TPooledFragment list;
            PickRanges(story, *list);
            const bool useList = Chance(30);
            uint8_t caseKind = static_cast<uint8_t>(1 + Pick(6));  // not the layout conversion
            int32_t param = caseKind == ckCharset ? (Chance(50) ? -1251 : 0x409) : 0;
            int32_t flags = Chance(50) ? ccRestoreSelection : 0;
            void* const items[] = {useList ? list.get() : nullptr, useList ? nullptr : &range, &caseKind, &param,
                                   &flags};
            Run(eoChangeCase, MakeOperationArgs(items),
                "23 change case kind " + std::to_string(caseKind) +
                    (useList ? " list " + Describe(*list)
                             : " range " + Describe(range.StartPos) + "-" + Describe(range.EndPos)) +
                    where);
            return;
        }
        case 1: {
            int32_t language = Chance(50) ? 0x407 : 0x409;
            void* const items[] = {&language};
            Run(eoChangeDefaultLanguage, MakeOperationArgs(items), "24 default language " + std::to_string(language));
            return;
        }
        case 2: {
            int32_t ch = Chance(50) ? 0x416 : 0xA9;
            const char* font = Chance(50) ? "Courier New" : nullptr;
            uint8_t keyboard = 0;
            void* const items[] = {&ch, &font, &keyboard};
            Run(eoInsertSymbol, MakeOperationArgs(items), "46 insert symbol " + std::to_string(ch) + where);
            return;
        }
        case 3: {
            TPageNumberingRec block{};
            block.Format = static_cast<uint8_t>(Pick(5));
            block.Start = Chance(50) ? -1 : 1 + Pick(9);
            void* const items[] = {&block};
            Run(eoPageNumbers, MakeOperationArgs(items),
                "47 page numbers " + std::to_string(block.Format) + "," + std::to_string(block.Start) + where);
            return;
        }
        default: {
            THyphenationOptions options = doc->Hyphenation;
            options.AutoHyphenate = static_cast<uint8_t>(Pick(2));
            options.Zone = 180 * Pick(4);
            void* const items[] = {&options};
            Run(eoHyphenationOptions, MakeOperationArgs(items),
                "49 hyphenation options " + std::to_string(options.AutoHyphenate) + "," + std::to_string(options.Zone));
            return;
        }
    }
}

// Code 14 from memory: a made-up source (words in formats, a tab, a style of its own or one the document has,
// its last paragraph open or closed) or a copy of a range of the document, at the selection or the caret, in
// either of the two text modes, with smart spacing on or off. A whole source goes in through the insertion of
// documents.
void RandomCommandsTest::PasteCommand(int kind) {
    std::string source;
    std::string what;
    if (kind == 0) {
        static const char* const kWords[] = {"alpha", "beta", "gamma", "delta ", "epsilon.", "(zeta)"};
        source = Chance(50) ? "Quote\n" : "Pasted Quote\n";
        const int pars = 1 + Pick(3);
        for (int p = 0; p < pars; ++p) {
            if (Chance(30)) source += "!";
            for (int w = 1 + Pick(4); w > 0; --w) {
                if (Chance(25)) source += "<2=" + std::to_string(Pick(2)) + ">";
                if (Chance(15)) source += "<1=" + std::to_string(16 + 4 * Pick(5)) + ">";
                if (Chance(10)) source += "{9}";
                source += kWords[Pick(6)];
                if (w > 1) source += " ";
            }
            if (p + 1 < pars || Chance(50)) source += "{2}\n";
        }
        what = "made-up source";
    } else {
        const TStory from = PickStory();
        TDocRangeRec range{};
        PickRange(from, range.StartPos, range.EndPos);
        source = pastetest::CopyAsNotation(*doc, range);
        what = "copy of " + Describe(range.StartPos) + "-" + Describe(range.EndPos);
    }
    PickSelection(PickStory());
    TMemory content;
    content.AppendString(source);
    TPasteData data;
    data.SourceKind = psMemory;
    data.Content = &content;
    data.Command = Chance(70) ? pmPaste : pmPasteAsEnvironment;
    data.Options = static_cast<uint8_t>((Chance(20) ? poAtCaret : 0) | (Chance(30) ? poNotWholeWords : 0));
    if (Chance(50))
        Options().optionFlags |= ofSmartCutPaste;
    else
        Options().optionFlags &= ~static_cast<uint32_t>(ofSmartCutPaste);
    std::string shown = source;
    for (char& ch : shown)
        if (ch == '\n') ch = '|';
    void* const items[] = {&data};
    Run(eoPaste, MakeOperationArgs(items),
        "14 paste " + what + " [" + shown + "] mode " + std::to_string(data.Command) + " options " +
            std::to_string(data.Options) + ((Options().optionFlags & ofSmartCutPaste) ? " smart" : "") +
            DescribeSelection(*doc));
}

// Codes 9 to 11 on the selection.
void RandomCommandsTest::StyleCommand(int kind) {
    PickSelection(PickStory());
    const std::string where = DescribeSelection(*doc);
    const int count = doc->GetStyles().Count();
    switch (kind) {
        case 0: {
            int32_t style = Pick(count);
            uint8_t formats = static_cast<uint8_t>(Pick(2));
            void* const items[] = {&style, &formats};
            Run(eoApplyStyle, MakeOperationArgs(items),
                "9 apply style " + std::to_string(style) + (formats ? " with its formats" : "") + where);
            return;
        }
        case 1: {  // a style redefined or deleted, list definitions changed, a style applied after
            auto* info = new TFormatStyleListInfo;
            std::string what = "10 style list:";
            if (Chance(80)) {
                info->NewStyles = new TStyleList(doc.get());
                info->NewStyles->AssignStyles(doc->GetStyles());
                if (count > 1 && Chance(25)) {
                    const int gone = 1 + Pick(count - 1);
                    info->NewStyles->DeleteStyle(gone);
                    info->DeletedStyles.AddInt(gone);
                    what += " delete " + std::to_string(gone);
                } else {
                    const int changed = Pick(count);
                    TStyle& style = *info->NewStyles->GetStyle(changed);
                    if (Chance(50)) {
                        style.CharFormat[cpBold] = style.CharFormat[cpBold] == 1 ? 0 : 1;
                    } else {
                        style.ParFormat.SpaceBefore = static_cast<int16_t>(60 * Pick(5));
                    }
                    info->ChangedStyles.AddInt(changed);
                    what += " change " + std::to_string(changed);
                }
            }
            if (Chance(25) && doc->AutoLists.Count() > 0) {
                info->NewListDefs = new TList;
                const int changed = Pick(doc->AutoLists.Count());
                for (int i = 0; i < doc->AutoLists.Count(); ++i) {
                    auto* definition = new TAutoList;
                    definition->Assign(*static_cast<TAutoList*>(doc->AutoLists[i]));
                    if (i == changed)
                        definition->Levels[0].ParFormat.LeftIndent = static_cast<int16_t>(360 * (1 + Pick(4)));
                    info->NewListDefs->Add(definition);
                }
                what += " list " + std::to_string(changed);
            }
            const int styles = info->NewStyles ? info->NewStyles->Count() : count;
            info->StyleToApply = Chance(50) ? Pick(styles) : -1;
            info->KeepDirectFormatting = static_cast<uint8_t>(Pick(2));
            info->UpdateFromSelection = info->StyleToApply >= 0 && Chance(20) ? 1 : 0;
            what += " apply " + std::to_string(info->StyleToApply) + " keep " +
                    std::to_string(info->KeepDirectFormatting) + " update " + std::to_string(info->UpdateFromSelection);
            void* const items[] = {info};
            Run(eoChangeStyleList, MakeOperationArgs(items), what + where);
            return;
        }
        default: {
            int32_t style = Chance(30) ? -1 : Pick(count);
            void* const items[] = {&style};
            Run(eoUpdateStyle, MakeOperationArgs(items),
                "11 update style " + std::to_string(style) + " from the selection" + where);
            return;
        }
    }
}

// Codes 0, 5 and 6.
void RandomCommandsTest::PageCommand(int kind) {
    PickSelection(stMain);
    const std::string where = DescribeSelection(*doc);
    switch (kind) {
        case 0: {
            TPageParamsRec params;
            std::memset(&params, 0, sizeof params);
            params.LeftMargin = params.RightMargin = params.TopMargin = params.BottomMargin = kUndefined;
            params.HeaderDistance = params.FooterDistance = kUndefined;
            const int field = Pick(7);
            int32_t* fields[] = {&params.LeftMargin,   &params.RightMargin,    &params.TopMargin,
                                 &params.BottomMargin, &params.HeaderDistance, &params.FooterDistance};
            if (field < 6) *fields[field] = 360 + 180 * Pick(5);  // else no field: the orientation switches
            TDocRangeRec range{};
            PickRange(stMain, range.StartPos, range.EndPos);
            void* const items[] = {&params, &range};
            Run(eoPageParams, MakeOperationArgs(items),
                "0 page settings field " + std::to_string(field) + " range " + Describe(range.StartPos) + "-" +
                    Describe(range.EndPos));
            return;
        }
        case 1: Run(eoShrinkPageCount, TOperationArgs{}, "5 shrink the page count"); return;
        default: {
            static const int32_t kWidths[] = {kUndefined, 360, 720, 1080};
            int32_t pair[2] = {kWidths[Pick(4)], Chance(50) ? 0x8000 : 0};
            void* const items[] = {pair};
            Run(eoFormatTabs, MakeOperationArgs(items),
                "6 tabs width " + std::to_string(pair[0]) + " set " + std::to_string(pair[1]) + where);
            return;
        }
    }
}

// The table commands of the main text: a table inserted at the caret, the text after a table made part of it,
// and, at a paragraph of one of the tables, the table made text, its rows or columns spread evenly, or a row
// given a new height.
void RandomCommandsTest::TableCommand(int kind) {
    if (kind == 0) {
        doc->Selection->Clear();
        doc->CaretPos = PickPos(PickPar(stMain), false);
        int32_t rows = PickBetween(1, 3), columns = PickBetween(1, 4), noBreak = 0;
        // Rows of fixed boundaries: the boundaries of a row of relative width are the layout's, which rescales
        // them when the page width changes, and the states checked while undoing everything are not laid out.
        TTableRowImage image{};
        image.CellCount = columns;
        for (int32_t c = 0; c < columns; ++c) image.Cells[c].RightX = 1200 * (c + 1);
        const std::vector<TTableRowImage> templates(1, image);
        void* const items[] = {&rows, &columns, &noBreak, const_cast<std::vector<TTableRowImage>*>(&templates)};
        Run(eoInsertEmptyTable, MakeOperationArgs(items),
            "61 insert a " + std::to_string(rows) + " x " + std::to_string(columns) + " table at " +
                Describe(doc->CaretPos));
        return;
    }
    static const int32_t kSeparators[] = {2, 9, 44, 32};
    int32_t separator = kSeparators[Pick(4)];
    std::vector<int32_t> tablePars;
    for (int32_t p = doc->GetStoryFirstPar(stMain); p <= doc->GetStoryLastPar(stMain); ++p)
        if (doc->GetPar(p)->Format.InTable && !doc->IsRowEndPar(p)) tablePars.push_back(p);
    if (tablePars.empty()) return TableCommand(0);
    const int32_t par = tablePars[static_cast<size_t>(Pick(static_cast<int32_t>(tablePars.size())))];
    if (kind == 1) {
        // The text right after a table: its rows continue that table with its fixed boundaries (see above).
        TDocRangeRec table{};
        doc->GetTableRange(par, table);
        const int32_t first = table.EndPos.ParIndex + 1;
        if (first > doc->GetStoryLastPar(stMain)) return;
        const int32_t last = std::min(doc->GetStoryLastPar(stMain), first + Pick(3));
        const TDocPosRec end = PickPos(last, true);
        doc->Selection->SetSingleRange(first, 0, end.ParIndex, end.CharIndex);
        doc->CaretPos = end;
        int32_t columns = PickBetween(1, 3), rows = PickBetween(1, 4);
        void* const items[] = {&columns, &rows, &separator};
        Run(eoTextToTable, MakeOperationArgs(items),
            "78 text to a table of " + std::to_string(columns) + " columns, " + std::to_string(rows) +
                " rows, separator " + std::to_string(separator) + DescribeSelection(*doc));
        return;
    }
    doc->Selection->Clear();
    SetDocPos(par, 0, doc->CaretPos);
    const std::string where = " at " + Describe(doc->CaretPos);
    switch (kind) {
        case 2: {
            void* const items[] = {&separator};
            Run(eoTableToText, MakeOperationArgs(items),
                "77 table to text, separator " + std::to_string(separator) + where);
            return;
        }
        case 3: Run(eoDistributeColumns, TOperationArgs{}, "69 distribute columns" + where); return;
        case 4: Run(eoDistributeRows, TOperationArgs{}, "68 distribute rows" + where); return;
        default: {
            TTableRow* row = doc->GetTableRow(par);
            if (!row) return;
            TFormatRowsRec rec;
            rec.Rows.push_back(row);
            rec.Images.push_back(row->GetImage());
            rec.Images[0].Height = (Chance(30) ? -1 : 1) * 60 * Pick(20);
            if (row->GetCellCount() > 0 && row->Cells[0].RightX != kUndefinedCellValue && Chance(50))
                rec.Images[0].Cells[0].RightX += 60 * (Pick(5) - 2);
            rec.TablePar = par;
            void* const items[] = {&rec};
            Run(eoFormatRows, MakeOperationArgs(items),
                "63 format a row: height " + std::to_string(rec.Images[0].Height) + where);
            return;
        }
    }
}

// The structural table commands at a cell of a table of the main text, the caret in it or the cells from it to
// one or two on in its row selected: Tab, merging, splitting cells into columns and rows, splitting the table,
// deleting cells, rows or the table, inserting rows, columns and cells.
void RandomCommandsTest::TableStructureCommand(int kind) {
    std::vector<int32_t> cells;
    for (int32_t p = doc->GetStoryFirstPar(stMain); p <= doc->GetStoryLastPar(stMain); ++p) {
        if (!doc->GetPar(p)->Format.InTable || doc->IsRowEndPar(p)) continue;
        TDocRangeRec cell{};
        doc->GetCellRange(p, cell);
        if (cell.StartPos.ParIndex == p) cells.push_back(p);
    }
    if (cells.empty()) return TableCommand(0);
    const int32_t par = cells[static_cast<size_t>(Pick(static_cast<int32_t>(cells.size())))];
    TDocRangeRec first{}, last{};
    doc->GetCellRange(par, first);
    doc->GetCellRangeFrom(par, Pick(3), last);
    if (doc->IsRowEndPar(last.StartPos.ParIndex)) last = first;
    if (Chance(40)) {
        doc->ClearSelection();
        SetDocPos(par, 0, doc->CaretPos);
    } else {
        doc->Selection->SetSingleRange(par, 0, last.EndPos.ParIndex, last.EndPos.CharIndex);
        doc->CaretPos = last.EndPos;
    }
    doc->SelectionChanged();
    const std::string where = DescribeSelection(*doc);
    switch (kind) {
        case 0: {
            int32_t at = par;
            void* const items[] = {&at};
            Run(eoNextCell, MakeOperationArgs(items), "62 next cell" + where);
            return;
        }
        case 1: Run(eoMergeCells, TOperationArgs{}, "64 merge cells" + where); return;
        case 2:
            Options().splitCellColumns = PickBetween(1, 3);
            Options().splitCellRows = PickBetween(1, 2);
            Run(eoSplitCells, TOperationArgs{},
                "65 split cells " + std::to_string(Options().splitCellColumns) + " x " +
                    std::to_string(Options().splitCellRows) + where);
            return;
        case 3: Run(eoSplitTable, TOperationArgs{}, "66 split the table" + where); return;
        case 4: {
            uint8_t what = static_cast<uint8_t>(Chance(5) ? 3 : Pick(3));
            void* const items[] = {&what};
            Run(eoDeleteTableParts, MakeOperationArgs(items), "67 delete table parts " + std::to_string(what) + where);
            return;
        }
        case 5: {
            static const uint8_t kCodes[] = {eoInsertRowsAbove, eoInsertRowsBelow, eoInsertColumnsLeft,
                                             eoInsertColumnsRight};
            const uint8_t code = kCodes[Pick(4)];
            Run(code, TOperationArgs{}, "7" + std::to_string(code - 70) + " insert rows or columns" + where);
            return;
        }
        default: {
            uint8_t down = static_cast<uint8_t>(Pick(2));
            void* const items[] = {&down};
            Run(eoInsertCells, MakeOperationArgs(items), "75 insert cells, down " + std::to_string(down) + where);
            return;
        }
    }
}

// Code 18: the source a range, or the selection's ranges; the target a caret position of the main text.
void RandomCommandsTest::MoveCommand(int) {
    PickSelection(stMain);
    TDocPosRec start{}, end{};
    PickRange(stMain, start, end);
    const bool fromSelection = doc->HasSelection() && Chance(50);
    TDocPosRec target = PickPos(PickPar(stMain), false);
    const int32_t flagChoices[] = {0, ddMove, ddMove | ddSelectInserted, ddSelectInserted};
    int32_t flags = flagChoices[Pick(4)];
    gSaveForDrop = Chance(50);  // else the copied fragment stands in
    TPooledFragment source;
    if (fromSelection) source->Assign(*doc->Selection);
    void* const items[] = {fromSelection ? source.get() : nullptr, &start, &end, &target, &flags};
    Run(eoDragDrop, MakeOperationArgs(items),
        "18 drag " + (fromSelection ? Describe(*source) : Describe(start) + "-" + Describe(end)) + " to " +
            Describe(target) + " flags " + std::to_string(flags) + DescribeSelection(*doc));
}

// Codes 27, 43, 44, 45, 50, 59, 60 and 82: section settings and breaks, joining sections, Same as Previous on a
// header, field properties, notes inserted and converted, note separators.
void RandomCommandsTest::SectionCommand(int kind) {
    const auto section = [&](int i) { return static_cast<TSection*>(doc->Sections[i]); };
    switch (kind) {
        case 0: {
            TSectionFormatRec request = section(Pick(doc->Sections.Count()))->Format;
            request.BreakKind = Chance(50) ? kKeepBreakKind : static_cast<uint8_t>(Pick(4));
            request.ColumnCount = Chance(50) ? kUndefined : 1 + Pick(3);
            request.EqualWidths = Chance(40) ? kUndefined : Chance(50) ? -1 : Pick(2);
            request.LineBetween = Chance(50) ? kUndefined : Pick(2);
            TDocRangeRec range{};
            PickRange(stMain, range.StartPos, range.EndPos);
            void* const items[] = {&range, &request};
            Run(eoFormatSections, MakeOperationArgs(items),
                "27 sections " + Describe(range.StartPos) + "-" + Describe(range.EndPos) + " break " +
                    std::to_string(request.BreakKind) + " columns " + std::to_string(request.ColumnCount) + " equal " +
                    std::to_string(request.EqualWidths));
            return;
        }
        case 1: {
            doc->RebuildSectionIndex();
            int32_t par = section(Pick(doc->Sections.Count()))->LastPar;
            uint8_t breakKind = static_cast<uint8_t>(Pick(4));
            void* const items[] = {&par, &breakKind};
            Run(eoChangeSectionBreak, MakeOperationArgs(items),
                "43 break of paragraph " + std::to_string(par) + " kind " + std::to_string(breakKind));
            return;
        }
        case 2: {
            if (doc->Sections.Count() < 2) return;
            const int i = Pick(doc->Sections.Count() - 1);
            const bool laterTakes = Chance(80);
            TSection* target = section(laterTakes ? i + 1 : i);
            TSection* source = section(laterTakes ? i : i + 1);
            void* const items[] = {target, source};
            Run(eoAssignSectionFormat, MakeOperationArgs(items),
                "45 join sections " + std::to_string(i) + " and " + std::to_string(i + 1) +
                    (laterTakes ? " (the later takes the earlier's format)" : ""));
            return;
        }
        case 3: {
            uint8_t value = static_cast<uint8_t>(Pick(4));
            void* const items[] = {&value};
            Run(eoNoteSeparator, MakeOperationArgs(items), "82 separators " + std::to_string(value));
            return;
        }
        case 4: {
            PickSelection(stMain);
            if (SelectionCrossesCells()) return;
            TInsertNote_Options options;
            options.NoteKind = static_cast<uint8_t>(1 + Pick(2));
            // Custom marks only: the number mark of an automatically numbered note shows the number layout
            // gives it, rewritten as the text flows and not by any command, so its text between two states
            // depends on how far the layout has flowed.
            const int mark = 1 + Pick(3);
            if (mark == 1) options.CustomMark = L"*";
            if (mark == 2) options.CustomMark = L"#\x2020";
            if (mark == 3) {
                options.CustomMark = L"\x00B7";
                options.SymbolFont = L"Symbol";
            }
            void* const items[] = {&options};
            Run(eoInsertNote, MakeOperationArgs(items),
                "59 note kind " + std::to_string(options.NoteKind) + " mark " + std::to_string(mark) +
                    DescribeSelection(*doc));
            return;
        }
        case 5: {
            TList notes;
            for (int i = 0; i < doc->Fields.Count(); ++i) {
                auto* field = static_cast<TField*>(doc->Fields[i]);
                if (field->Kind == fkNoteBody && Chance(50)) notes.Add(field);
            }
            void* const items[] = {&notes};
            Run(eoConvertNotes, MakeOperationArgs(items), "60 convert " + std::to_string(notes.Count()) + " notes");
            return;
        }
        case 6: {
            // The step stands for in-place editing without entering it as the window does; the layout of an
            // edited header is its own, so the layout mode, which compares with a layout from scratch, leaves it out.
            if (layoutEachStep_) return;
            std::vector<TField*> headers;
            for (int i = 0; i < doc->Fields.Count(); ++i) {
                auto* field = static_cast<TField*>(doc->Fields[i]);
                TDocRangeRec range{};
                if (field->Kind == fkHeaderFooter && doc->GetFieldRange(field, range)) headers.push_back(field);
            }
            if (headers.empty()) return;
            doc->EditedHeaderFooter = headers[static_cast<size_t>(Pick(static_cast<int32_t>(headers.size())))];
            doc->EditedHeaderFooterPage = Pick(4);
            Run(eoSameAsPrevious, TOperationArgs{},
                "44 same as previous on page " + std::to_string(doc->EditedHeaderFooterPage));
            // Editing in place ends with the step, as leaving it does: the page's edited box goes too.
            if (TPage* page = doc->GetPage(doc->EditedHeaderFooterPage)) page->ClearEditedHeaderFooterBox();
            doc->EditedHeaderFooter = nullptr;
            return;
        }
        default: {
            TList fields;
            std::vector<std::wstring> texts;
            for (int i = 0; i < doc->Fields.Count(); ++i) {
                auto* field = static_cast<TField*>(doc->Fields[i]);
                // Main-text fields: those of headers and footers show results pagination writes page by page.
                TDocRangeRec range{};
                if (field->Kind != fkField || field->Type == ftHyperlink || !doc->GetFieldRange(field, range) ||
                    doc->GetStoryOfPar(range.StartPos.ParIndex) != stMain || !Chance(50))
                    continue;
                fields.Add(field);
                texts.push_back(Chance(50) ? L"" : L"\\* roman");
            }
            uint8_t type = Chance(50) ? ftPageNumber : ftCurrentDate;
            void* const items[] = {&fields, &type, &texts};
            Run(eoFieldProperties, MakeOperationArgs(items),
                "50 field properties of " + std::to_string(fields.Count()) + " fields, type " + std::to_string(type));
            return;
        }
    }
}

// Deletions outweigh insertions in the mix; while the main text is short a step inserts, through code 12, a
// fragment of several paragraphs that brings what the document may have lost: list items, a heading, a new
// bookmark, a new table row between plain paragraphs. The new row and bookmark travel into the document with the
// fragment and out of it on undo.
void RandomCommandsTest::GrowCommand() {
    int32_t par = PickPar(stMain);
    while (par > 0 && doc->GetPar(par)->Format.InTable) --par;
    if (doc->GetPar(par)->Format.InTable) return;
    doc->ClearSelection();
    SetDocPos(par, 0, doc->CaretPos);
    doc->SelectionChanged();
    TMemory fragment;
    int32_t breaks = 0;
    std::string shape;
    const auto endPar = [&](const TParFormatRec& format, uint8_t endKind, int32_t endValue) {
        AppendFormatRecord(fragment, endKind, endValue);
        AppendParFormatBlock(fragment, format);
        ++breaks;
    };
    TParFormatRec plain = DefaultParFormat;
    for (int n = 2 + Pick(4); n > 0; --n) {
        TParFormatRec format = plain;
        const int r = Pick(10);
        if (r < 3 && doc->AutoLists.Count() > 0) {
            const TAutoList* list = PickList();
            format.AutoList = static_cast<int32_t>(list->Handle());
            format.ListLevel = static_cast<int8_t>(list->Simple ? 0 : Pick(2));
            format.LeftIndent = static_cast<int16_t>(720 * (format.ListLevel + 1));
            format.FirstIndent = -360;
            shape += "{item}";
        } else if (r < 4) {
            format.StyleIndex = 1;
            format.OutlineLevel = 0;
            shape += "{heading}";
        }
        fragment.AppendString("new words");
        if (Chance(30)) {
            auto* bookmark = new TField;
            bookmark->Kind = fkBookmark;
            bookmark->Instruction = L"grown" + std::to_wstring(++grown_);
            AppendFormatRecord(fragment, ckFieldStart, static_cast<int32_t>(bookmark->Handle()));
            fragment.AppendString(" marked");
            AppendFormatRecord(fragment, ckFieldEnd, static_cast<int32_t>(bookmark->Handle()));
            shape += "{bookmark}";
        }
        endPar(format, ckSpecialChar, 2);
        shape += "{par}";
    }
    if (Chance(50)) {
        auto* row = new TTableRow;
        row->SetCellCount(2);
        row->Cells[0].RightX = 1440;
        row->Cells[1].RightX = 2880;
        TParFormatRec inTable = plain;
        inTable.InTable = 1;
        fragment.AppendString("c1");
        endPar(inTable, ckCellEnd, 0);
        fragment.AppendString("c2");
        endPar(inTable, ckCellEnd, 0);
        endPar(inTable, ckRowEnd, static_cast<int32_t>(row->Handle()));
        fragment.AppendString("after the row");
        endPar(plain, ckSpecialChar, 2);
        shape += "{row}";
    }
    int32_t flags = 0;
    void* const items[] = {&fragment, &breaks, &flags};
    Run(eoInsertText, MakeOperationArgs(items), "12 grow " + shape + " at " + Describe(doc->CaretPos));
}

// Restacking one or two floating shapes, or moving one's anchor to a main-text paragraph outside the table.
void RandomCommandsTest::ShapeCommand(int kind) {
    std::vector<TShape*> floating;
    for (int i = 0; i < doc->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(doc->Shapes[i]);
        if (!(shape->Flags & shfRemoved) && shape->Props->LayoutKind != lkInline) floating.push_back(shape);
    }
    if (floating.empty()) return;
    TList shapes;
    std::string which;
    for (int n = kind == 0 && Chance(30) ? 2 : 1; n > 0; --n) {
        TShape* shape = floating[static_cast<size_t>(Pick(static_cast<int>(floating.size())))];
        if (shapes.Contains(shape)) continue;
        shapes.Add(shape);
        which += " " + std::to_string(shape->Handle());
    }
    uint8_t code = kind == 0 ? sfkStacking : sfkMoveAnchor;
    if (kind == 0) {
        uint8_t direction = static_cast<uint8_t>(Pick(4));
        void* const items[] = {&shapes, &code, &direction};
        Run(eoFormatShapes, MakeOperationArgs(items), "85 stacking " + std::to_string(direction) + which);
        return;
    }
    const int32_t par = PickPar(stMain);
    if (doc->GetPar(par)->Format.InTable) return;
    TShapeAnchorMove move;
    move.AnchorPar = par;
    move.AnchorChar = PickPos(par, false).CharIndex;
    void* const items[] = {&shapes, &code, &move};
    Run(eoFormatShapes, MakeOperationArgs(items), "85 anchor of" + which + " to " + std::to_string(par) + ":" +
                                                   std::to_string(move.AnchorChar));
}

// The mix, by weight.
// A table of contents or an index at the selection.
void RandomCommandsTest::StructureCommand(int kind) {
    PickSelection(stMain);
    const std::string where = DescribeSelection(*doc);
    switch (kind) {
        case 0: {
            TGenerateTOC_Options options;
            options.Levels = 1 + Pick(3);
            options.PageNum = static_cast<uint8_t>(Chance(70));
            options.RightAlign = static_cast<uint8_t>(Chance(50));
            options.TabLeader = static_cast<uint8_t>(Chance(20) ? 255 : Pick(4));
            options.ShowTitle = static_cast<uint8_t>(Chance(30));
            options.TitleW = L"Contents";
            options.Update = static_cast<uint8_t>(Chance(30));
            void* const items[] = {&options};
            Run(eoTableOfContents, MakeOperationArgs(items),
                "37 table of contents levels " + std::to_string(options.Levels) + " update " +
                    std::to_string(options.Update) + where);
            return;
        }
        default: {
            static const wchar_t* const kInstructions[] = {L"INDEX", L"INDEX \\h", L"INDEX \\r \\e \"\t\"",
                                                           L"INDEX \\c \"2\" \\h \\e \"\t\""};
            const int which = Pick(4);
            std::wstring instruction = kInstructions[which];
            void* const items[] = {&instruction};
            Run(eoBuildIndex, MakeOperationArgs(items), "80 index " + std::to_string(which) + where);
            return;
        }
    }
}

void RandomCommandsTest::RunRandomCommand() {
    if (doc->StoryParCounts[stMain] < 16 && Chance(20)) return GrowCommand();
    struct TChoice {
        int weight;
        void (RandomCommandsTest::*run)(int);
        int kind;
    };
    using T = RandomCommandsTest;
    static const TChoice kMix[] = {
        {20, &T::TextCommand, 0},     {7, &T::TextCommand, 1},      {13, &T::TextCommand, 2},
        {7, &T::TextCommand, 3},      {3, &T::ParagraphCommand, 0}, {3, &T::ParagraphCommand, 1},
        {3, &T::ParagraphCommand, 2}, {4, &T::ParagraphCommand, 3}, {2, &T::FieldCommand, 0},
        {2, &T::FieldCommand, 1},     {3, &T::FieldCommand, 2},     {2, &T::FieldCommand, 3},
        {2, &T::FieldCommand, 4},     {2, &T::FieldCommand, 5},     {2, &T::FieldCommand, 6},
        {1, &T::FieldCommand, 7},     {2, &T::FieldCommand, 8},     {4, &T::ListCommand, 0},      {3, &T::ListCommand, 1},
        {1, &T::ListCommand, 2},      {2, &T::ListCommand, 3},      {1, &T::ListCommand, 4},
        {2, &T::ListCommand, 5},      {2, &T::ListCommand, 6},      {7, &T::FormatCommand, 0},
        {8, &T::FormatCommand, 1},    {2, &T::FormatCommand, 2},    {2, &T::FormatCommand, 3},
        {2, &T::FormatCommand, 4},    {2, &T::FormatCommand, 5},    {3, &T::StyleCommand, 0},
        {2, &T::StyleCommand, 1},     {1, &T::StyleCommand, 2},     {1, &T::PageCommand, 0},
        {1, &T::PageCommand, 1},      {1, &T::PageCommand, 2},      {4, &T::MoveCommand, 0},
        {1, &T::SectionCommand, 0},   {1, &T::SectionCommand, 1},   {1, &T::SectionCommand, 2},
        {1, &T::SectionCommand, 3},   {1, &T::SectionCommand, 4},   {1, &T::SectionCommand, 5},
        {1, &T::SectionCommand, 6},   {1, &T::SectionCommand, 7},
        {2, &T::ShapeCommand, 0},     {1, &T::ShapeCommand, 1},
        {2, &T::TableCommand, 0},     {2, &T::TableCommand, 1},     {1, &T::TableCommand, 2},
        {1, &T::TableCommand, 3},     {1, &T::TableCommand, 4},     {2, &T::TableCommand, 5},
        {1, &T::StructureCommand, 0}, {1, &T::StructureCommand, 1},
        {1, &T::TableStructureCommand, 0}, {1, &T::TableStructureCommand, 1}, {1, &T::TableStructureCommand, 2},
        {1, &T::TableStructureCommand, 3}, {1, &T::TableStructureCommand, 4}, {1, &T::TableStructureCommand, 5},
        {1, &T::TableStructureCommand, 6},
        {3, &T::EditingCommand, 0},   {1, &T::EditingCommand, 1},   {1, &T::EditingCommand, 2},
        {1, &T::EditingCommand, 3},   {1, &T::EditingCommand, 4},
        {3, &T::PasteCommand, 0},     {3, &T::PasteCommand, 1},
    };
    int total = 0;
    for (const TChoice& c : kMix) total += c.weight;
    int r = Pick(total);
    for (const TChoice& c : kMix) {
        if (r < c.weight) return (this->*c.run)(c.kind);
        r -= c.weight;
    }
}

void RandomCommandsTest::RunSeed(uint32_t seed, int steps) {
    seed_ = seed;
    step_ = -1;
    failed_ = false;
    rng_.seed(seed);
    // Each seed starts from the same options, whatever the seed before it left.
    Options().optionFlags &= ~static_cast<uint32_t>(ofSmartCutPaste);
    gSaveForDrop = false;
    std::mt19937 answers(seed ^ 0x5A5A5A5Au);
    gAnswers = &answers;
    doc = std::make_unique<TDoc>(true);
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    mixeddoc::BuildMixedDocument(*doc);
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    doc->PaginateToEnd();
    const std::string firstLayout = DumpLayout(*doc);
    states_.assign(1, State(*doc));
    commands_.clear();
    if (const std::string broken = mixeddoc::BrokenStructure(*doc); !broken.empty()) Fail("the fixture: " + broken);

    for (step_ = 0; step_ < steps && !failed_; ++step_) {
        const std::map<uint64_t, std::string> contents = NormalisedContents(*doc);
        const int r = Pick(100);
        std::string what;
        if (r < 12 && doc->UndoHistory().CanUndo()) {
            for (int n = 1 + Pick(3); n > 0 && doc->UndoHistory().CanUndo() && !failed_; --n) {
                what = "undo of [" + CommandAt(doc->UndoHistory().Index()) + "]";
                doc->Undo(true);
                if (trace_) std::printf("step %d: %s\n", step_, what.c_str());
                Expect(states_[doc->UndoHistory().Index() + 1], what);
                CheckLayout(what);
            }
        } else if (r < 20 && doc->UndoHistory().CanRedo()) {
            for (int n = 1 + Pick(3); n > 0 && doc->UndoHistory().CanRedo() && !failed_; --n) {
                what = "redo of [" + CommandAt(doc->UndoHistory().Index() + 1) + "]";
                doc->Redo();
                if (trace_) std::printf("step %d: %s\n", step_, what.c_str());
                Expect(states_[doc->UndoHistory().Index() + 1], what);
                CheckLayout(what);
            }
        } else {
            lastWhat_ = "nothing";
            RunRandomCommand();
            what = lastWhat_;
        }
        if (failed_) return;
        std::string broken = mixeddoc::BrokenStructure(*doc);
        if (broken.empty()) broken = layouttest::BrokenLayoutInvariants(*doc);
        if (const char* history = doc->UndoHistory().BrokenInvariant(); broken.empty() && history) broken = history;
        if (broken.empty()) broken = ChangedUnderOldSerial(*doc, contents);
        if (!broken.empty()) return Fail("after [" + what + "]: " + broken);
    }

    // Everything redone, then undone one operation at a time, each state checked; the layout of the start; then
    // redo all and undo all in one call each.
    step_ = steps;
    doc->RedoAll();
    if (!Expect(states_.back(), "redo all")) return;
    while (doc->UndoHistory().CanUndo()) {
        const std::string what = "undo of [" + CommandAt(doc->UndoHistory().Index()) + "] while undoing everything";
        doc->Undo(true);
        if (!Expect(states_[doc->UndoHistory().Index() + 1], what)) return;
    }
    doc->PaginateToEnd();
    if (const std::string layout = DumpLayout(*doc); layout != firstLayout)
        return Fail("the layout after undoing everything: " + FirstDifference(firstLayout, layout));
    doc->RedoAll();
    if (!Expect(states_.back(), "redo all after undoing everything")) return;
    doc->UndoAll();
    if (!Expect(states_.front(), "undo all")) return;
    doc->RedoAll();
    Expect(states_.back(), "redo all after undo all");
}

TEST_F(RandomCommandsTest, UndoAndRedoPassThroughEveryStateOfRandomCommands) {
    TSeamScope<TAskUserServices> ask({Answer});
    TTextCommandServices text = Answers<TTextCommandServices>();
    text.overtypeMode = Overtype;
    TSeamScope<TTextCommandServices> typing(text);
    TPasteServices paste = Answers<TPasteServices>();
    paste.openMemory = pastetest::ReadNotation;
    paste.saveMemory = SaveNotation;
    TSeamScope<TPasteServices> memory(paste);
    Options().groupUndo = true;

    const int soak = EnvNumber("VELMORAN_RANDOM_SOAK", 0);
    const int only = EnvNumber("VELMORAN_RANDOM_SEED", 0);
    const int steps = EnvNumber("VELMORAN_RANDOM_STEPS", soak > 0 ? kSoakSteps : kSteps);
    const uint32_t first = only > 0 ? static_cast<uint32_t>(only) : 1;
    const uint32_t last = only > 0 ? first : soak > 0 ? static_cast<uint32_t>(soak) : kSeeds;
    for (uint32_t seed = first; seed <= last && !HasFailure(); ++seed) RunSeed(seed, steps);
}

}  // namespace
