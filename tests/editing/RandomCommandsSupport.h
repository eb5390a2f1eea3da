// For the random command test: a small document with something of everything the editing commands meet
// (styles, character formats, a bookmark, a page-number field, an address hyperlink, a locked range, a numbered
// and a bulleted list, two footnotes, a section break with a header, and a table of two rows, on small pages so
// that the text runs over several), and the structure every edit must leave intact.
#pragma once
#include <map>
#include <string>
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

namespace mixeddoc {

// 4320 twips square with 720 margins: a text area of 2880 twips, about ten lines of 12-point text.
inline void SetSmallPage(TSection& section) {
    TPageParamsRec& pp = section.PageParams;
    pp.PageWidth = pp.PageHeight = 4320;
    pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
    pp.HeaderDistance = pp.FooterDistance = 360;
    pp.TextWidth = 4320 - 2 * 720;
}

class TMixedDocumentBuilder {
public:
    explicit TMixedDocumentBuilder(TDoc& doc) : doc_(doc) {}

    void Build() {
        SetSmallPage(*static_cast<TSection*>(doc_.Sections[0]));
        AddStyles();
        TAutoList* numbered = NumberedList();
        TAutoList* bullets = BulletList();

        TField* bookmark = NewField(fkBookmark, 0, L"fox");
        TParFormatRec heading = DefaultParFormat;
        heading.StyleIndex = 1;
        heading.OutlineLevel = 0;
        Add("The <2=1>quick<2=0> brown [" + H(bookmark) + "fox]" + H(bookmark) + " jumps over the lazy dog{2}", stMain,
            heading);
        TField* page = NewField(fkField, ftPageNumber, L"PAGE");
        Add("Page [" + H(page) + "vii]" + H(page) + " of the <3=1>story<3=0> here{2}");
        TField* link = NewField(fkField, ftHyperlink, L"www.example.com");
        Add("Visit [" + H(link) + "www.example.com]" + H(link) + " today{2}");
        Add("Pictures " + Floating(1) + "float" + Floating(0) + " here{2}");
        AddListItem("First item{2}", numbered, 0);
        AddListItem("Second <2=1>item<2=0>{2}", numbered, 1);
        AddListItem("Third item{2}", numbered, 0);
        AddFootnote("A note", " in the middle{2}", " First note");
        TField* locked = NewField(fkLockedRange, 0, L"");
        Add("Locked [" + H(locked) + "text that]" + H(locked) + " stays{2}");
        TSection* first = AddSectionBreak("End of part one");
        AddHeader(*first, "Header of part one");
        AddRow({"a1", "b1"});
        AddRow({"a2", "b<2=1>2"});
        AddListItem("Bullet one{2}", bullets, 0);
        AddListItem("Bullet <3=1>two{2}", bullets, 0);
        AddFootnote("Second", " note and the end of a paragraph long enough to wrap over several lines{2}",
                    " Second note text");
        TParFormatRec quote = DefaultParFormat;
        quote.StyleIndex = 2;
        Add("<3=1>Quoted words<3=0>{2}", stMain, quote);
        Add("{2}");
        Add("Last " + Floating(2) + "words{2}");
        doc_.SetStateFlag(sfSectionIndexStale, true);
    }

private:
    TPar* Add(const std::string& notation, TStory story = stMain, const TParFormatRec& format = DefaultParFormat) {
        return doctest::AddParagraph(doc_, firstUsed_, notation, story, format);
    }
    std::string H(const TField* f) const { return std::to_string(f->Handle()); }

    TField* NewField(uint8_t kind, uint8_t type, const std::wstring& instruction) {
        auto* field = new TField;
        field->Kind = kind;
        field->Type = type;
        field->Instruction = instruction;
        doc_.Fields.Add(field);
        return field;
    }

    // A floating shape of the z-order number; its anchor's marks in the notation.
    std::string Floating(int32_t z) {
        auto* shape = new TShape(&doc_);
        shape->Props->LayoutKind = lkSquare;
        shape->Props->ZOrder = z;
        shape->Props->FloatRect = TRect{0, 0, 720, 720};
        doc_.AddShape(shape);
        TField* anchor = NewField(fkObjectAnchor, 0, L"");
        LinkAnchorField(anchor, shape);
        return "[" + H(anchor) + "]" + H(anchor);
    }

    // Normal (0), Heading 1 (1, followed by Normal) and Quote (2, italic, based on Normal).
    void AddStyles() {
        TStyleList& styles = doc_.GetStyles();
        const auto add = [&](const char* name, int32_t base, int32_t next, int32_t builtIn) -> TStyle& {
            auto* style = new TStyle(&styles);
            style->Name = style->DisplayName = name;
            style->Base = base;
            style->BuiltInId = builtIn;
            const int index = styles.AddStyle(style);
            style->Next = next < 0 ? index : next;
            return *style;
        };
        add("Normal", -1, 0, bsNormal).CharFormat[cpSize] = 24;
        TStyle& heading = add("Heading 1", 0, 0, bsHeading1);
        heading.CharFormat[cpBold] = 1;
        heading.CharFormat[cpSize] = 32;
        heading.ParFormat.OutlineLevel = 0;
        heading.ParFormat.SpaceBefore = 240;
        add("Quote", 0, -1, bsNoBuiltIn).CharFormat[cpItalic] = 1;
    }

    // Nine levels: "1." at level 0, "a" at level 1, decimal below; each level indented further.
    TAutoList* NumberedList() {
        auto* list = new TAutoList;
        for (int level = 0; level < kListLevelCount; ++level) {
            TListLevel& l = list->Levels[level];
            l.NumberFormat = level == 1 ? 4 : 0;
            l.LevelText = std::wstring(1, static_cast<wchar_t>(level)) + (level == 1 ? L"" : L".");
            l.ParFormat.FirstIndent = -360;
            l.ParFormat.LeftIndent = static_cast<int16_t>(720 * (level + 1));
        }
        doc_.AutoLists.Add(list);
        return list;
    }
    TAutoList* BulletList() {
        auto* list = new TAutoList;
        list->Simple = 1;
        list->Levels[0].NumberFormat = 23;
        list->Levels[0].LevelText = L"\x2022";
        list->Levels[0].ParFormat.FirstIndent = -360;
        list->Levels[0].ParFormat.LeftIndent = 360;
        doc_.AutoLists.Add(list);
        return list;
    }
    void AddListItem(const std::string& notation, TAutoList* list, int8_t level) {
        TParFormatRec format = DefaultParFormat;
        format.AutoList = static_cast<int32_t>(list->Handle());
        format.ListLevel = level;
        format.FirstIndent = list->Levels[level].ParFormat.FirstIndent;
        format.LeftIndent = list->Levels[level].ParFormat.LeftIndent;
        Add(notation, stMain, format);
    }

    // The reference after the text, then the rest of the paragraph; the note's one paragraph in its story. A
    // note's mark, like a header's, ends after its last paragraph mark.
    void AddFootnote(const std::string& before, const std::string& after, const std::string& note) {
        TField* ref = NewField(fkNoteReference, 0, L"");
        TField* body = NewField(fkNoteBody, 0, L"");
        ref->Partner = body;
        body->Partner = ref;
        ref->NoteNumber = ++notes_;
        Add(before + "[" + H(ref) + "{16}]" + H(ref) + after);
        Add("[" + H(body) + "{16}" + note + "{2}]" + H(body), stFootnotes);
    }

    // A new section of a new page ends after the text; the document's own section stays the last.
    TSection* AddSectionBreak(const std::string& text) {
        auto* section = new TSection(&doc_);
        section->SetDefaults();
        SetSmallPage(*section);
        section->Format.BreakKind = sbNewPage;
        doc_.Sections.Insert(doc_.Sections.Count() - 1, section);
        Add(text + "{sect:" + std::to_string(section->Handle()) + "}");
        return section;
    }
    void AddHeader(TSection& section, const std::string& text) {
        TField* field = NewField(fkHeaderFooter, 0, L"");
        Add("[" + H(field) + text + "{2}]" + H(field), stHeadersFooters);
        section.HeadersFooters[hfOddHeader] = field;
    }

    // A row of cells 1440 twips wide holding the texts; every paragraph in the table.
    void AddRow(const std::vector<std::string>& texts) {
        auto* row = new TTableRow;
        doc_.TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(texts.size()));
        for (size_t c = 0; c < texts.size(); ++c) row->Cells[c].RightX = static_cast<int32_t>(1440 * (c + 1));
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        for (const std::string& text : texts) Add(text + "{cell}", stMain, inTable);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    }

    TDoc& doc_;
    bool firstUsed_ = false;
    int notes_ = 0;
};

inline void BuildMixedDocument(TDoc& doc) {
    TMixedDocumentBuilder(doc).Build();
}

// What is wrong with the document's structure, one fault, or "" when it holds:
// - tables: a run of table paragraphs is cells (each ending with its cell end) closed by a row-end paragraph of
//   that one character, whose row object is the document's, once, with as many cells; cell and row ends stand
//   nowhere else; no story ends in a table;
// - fields: each field of the list has one start and one end mark, start first, and every mark's field is in
//   the list; a note reference and its note mark are partners; every paragraph of a note story is a note's, every
//   paragraph of the header story a header's or footer's;
// - sections: the section list is the sections of the breaks in text order, then the document's last section.
inline std::string BrokenStructure(const TDoc& doc) {
    std::map<THandle, int> starts, ends, rowUses;
    std::map<THandle, std::pair<int32_t, int32_t>> startAt;
    std::vector<const TSection*> breaks;
    for (int story = stMain; story <= stHeadersFooters; ++story) {
        if (doc.StoryParCounts[story] == 0) continue;
        const int32_t first = doc.GetStoryFirstPar(static_cast<TStory>(story));
        const int32_t last = doc.GetStoryLastPar(static_cast<TStory>(story));
        bool inRow = false;
        int cells = 0;
        for (int32_t i = first; i <= last; ++i) {
            const TPar& par = *doc.GetPar(i);
            const std::string at = "paragraph " + std::to_string(i) + ": ";
            const int32_t count = par.GetCharCount();
            const uint8_t lastClass = count > 0 ? par.GetCharClass(count - 1) : 0;
            for (int32_t c = 0; c + 1 < count; ++c) {
                const uint8_t k = par.GetCharClass(c);
                if (k == 4 || k == 5) return at + "a cell or row end before the last character";
            }
            const uint8_t* p = par.Content.Data();
            const int32_t n = par.Content.Length();
            THandle row = kNoHandle;
            for (int32_t off = 0, chr = 0; off < n;) {
                if (p[off] != 0) {
                    const int32_t run = TextRunLength(p + off, n - off);
                    off += run;
                    chr += run;
                    continue;
                }
                const uint8_t kind = p[off + 1];
                const auto handle = static_cast<THandle>(RecordValue(p + off));
                if (kind == ckFieldStart) {
                    ++starts[handle];
                    startAt[handle] = {i, chr};
                } else if (kind == ckFieldEnd) {
                    ++ends[handle];
                    const auto start = startAt.find(handle);
                    if (start == startAt.end()) return at + "a field's end mark before its start mark";
                } else if (kind == ckRowEnd) {
                    row = handle;
                } else if (kind == ckSectionBreak) {
                    if (story != stMain) return at + "a section break outside the main text";
                    breaks.push_back(ObjectOf<TSection>(handle));
                }
                if (!IsCharPropKind(kind) && kind != ckFieldStart && kind != ckFieldEnd) ++chr;
                off += kRecordSize;
            }
            if (lastClass == 5) {
                if (!par.Format.InTable) return at + "a row end outside a table";
                if (count != 1) return at + "a row-end paragraph with more than its row end";
                const auto* object = ObjectOf<TTableRow>(row);
                if (!object || !doc.TableRows.Contains(const_cast<TTableRow*>(object)))
                    return at + "a row end whose row is not the document's";
                if (++rowUses[row] > 1) return at + "a row object ending two rows";
                if (cells != object->GetCellCount())
                    return at + "a row of " + std::to_string(cells) + " cells whose object has " +
                           std::to_string(object->GetCellCount());
                inRow = false;
                cells = 0;
                continue;
            }
            if (lastClass == 4) {
                if (!par.Format.InTable) return at + "a cell end outside a table";
                inRow = true;
                ++cells;
                continue;
            }
            if (par.Format.InTable) {
                inRow = true;  // a cell's paragraph before its last
            } else if (inRow) {
                return at + "a table row left open before a paragraph outside tables";
            }
        }
        if (inRow) return "story " + std::to_string(story) + ": a table row open at the story's end";
        if (doc.GetPar(last)->Format.InTable) return "story " + std::to_string(story) + ": ends in a table";
    }
    // Every paragraph of the note stories belongs to a note: one that no note runs into starts with a note mark.
    // A story whose last note went keeps one empty paragraph. The header story is made of its anchors the same way:
    // a paragraph outside them is shown on no page.
    for (int story = stFootnotes; story <= stHeadersFooters; ++story) {
        if (doc.StoryParCounts[story] == 0) continue;
        const uint8_t anchorKind = story == stHeadersFooters ? fkHeaderFooter : fkNoteBody;
        const std::string owner = story == stHeadersFooters ? "header" : "note";
        if (doc.StoryParCounts[story] == 1 &&
            doc.GetPar(doc.GetStoryFirstPar(static_cast<TStory>(story)))->GetCharCount() == 1)
            continue;
        bool owned = false;
        for (int32_t i = doc.GetStoryFirstPar(static_cast<TStory>(story));
             i <= doc.GetStoryLastPar(static_cast<TStory>(story)); ++i) {
            const TPar& par = *doc.GetPar(i);
            const uint8_t* p = par.Content.Data();
            const int32_t n = par.Content.Length();
            bool beforeText = true;
            for (int32_t off = 0; off < n;) {
                if (p[off] != 0) {
                    if (beforeText && !owned) return "paragraph " + std::to_string(i) + ": a paragraph of no " + owner;
                    beforeText = false;
                    off += TextRunLength(p + off, n - off);
                    continue;
                }
                const uint8_t kind = p[off + 1];
                const auto* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
                if ((kind == ckFieldStart || kind == ckFieldEnd) && field && field->Kind == anchorKind) {
                    if (kind == ckFieldStart && !beforeText)
                        return "paragraph " + std::to_string(i) + ": a " + owner + " starting inside a paragraph";
                    owned = kind == ckFieldStart;
                } else if (!IsCharPropKind(kind) && kind != ckFieldStart && kind != ckFieldEnd) {
                    if (beforeText && !owned) return "paragraph " + std::to_string(i) + ": a paragraph of no " + owner;
                    beforeText = false;
                }
                off += kRecordSize;
            }
        }
    }
    if (rowUses.size() != static_cast<size_t>(doc.TableRows.Count())) return "a row object that ends no row";
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        const THandle h = field->Handle();
        const std::string which = "field " + std::to_string(h) + " (kind " + std::to_string(field->Kind) + "): ";
        if (starts[h] != 1 || ends[h] != 1)
            return which + std::to_string(starts[h]) + " start and " + std::to_string(ends[h]) + " end marks";
        if (field->Kind == fkNoteReference || field->Kind == fkNoteBody) {
            const TField* partner = field->Partner;
            if (!partner || partner->Partner != field || !doc.Fields.Contains(const_cast<TField*>(partner)))
                return which + "a note mark without its partner";
        }
    }
    for (const auto& [h, count] : starts) {
        const auto* field = ObjectOf<TField>(h);
        if (!field || !doc.Fields.Contains(const_cast<TField*>(field)))
            return "a mark of field " + std::to_string(h) + ", which is not the document's";
    }
    if (doc.Sections.Count() != static_cast<int>(breaks.size()) + 1)
        return std::to_string(breaks.size()) + " section breaks and " + std::to_string(doc.Sections.Count()) +
               " sections";
    for (size_t i = 0; i < breaks.size(); ++i)
        if (doc.Sections[static_cast<int>(i)] != breaks[i])
            return "section " + std::to_string(i) + " of the list is not the section of break " + std::to_string(i);
    return {};
}

}  // namespace mixeddoc
