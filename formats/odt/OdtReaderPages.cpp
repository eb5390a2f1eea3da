// The OpenDocument reader: master pages into sections, headers and footers, and columns.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "formats/DocOpen.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReaderInternal.h"
#include "foundation/xml/Xml.h"

// Gives a section the page set-up of a named master page in styles.xml: headers and footers first,
// then page size, margins, number format and columns from the page layout it refers to.
// ReadMasterPages drives the other two methods. ReadHeaderFooter points the reader's paragraph
// state at a list of its own, lets ReadBody fill it and puts the state back. ReadColumns divides
// the width between the side margins, so it runs after those are set. Header and footer space
// comes last, as it turns the page margins read before into header and footer distances.
void TOdtReadState::ReadMasterPages(const std::wstring& name, TSection& s) {
    const int at = Doc.Sections.IndexOf(&s);
    const TSection* previous = at > 0 ? static_cast<TSection*>(Doc.Sections[at - 1]) : nullptr;
    const TXML* m = StylesRoot->FindChild("office:master-styles")->FindChildWithAttr("style:master-page", "style:name", name);
    if (!Doc.GetStateFlag(sfReadOutsideMain)) {
        ReadHeaderFooter(*m->FindChild("style:header"), hfOddHeader, s, previous);
        const bool leftHeader = ReadHeaderFooter(*m->FindChild("style:header-left"), hfEvenHeader, s, previous);
        ReadHeaderFooter(*m->FindChild("style:footer"), hfOddFooter, s, previous);
        const bool leftFooter = ReadHeaderFooter(*m->FindChild("style:footer-left"), hfEvenFooter, s, previous);
        // Decided on the document's first section alone; a later section leaves its flag as it
        // was, even when it has left pages of its own.
        if (!previous) s.PageParams.DifferentOddEven = leftHeader || leftFooter;
    }
    const TXML* layout = StylesRoot->FindChild("office:automatic-styles")
                             ->FindChildWithAttr("style:page-layout", "style:name", AttrOf(*m, "style:page-layout-name"));
    const TXML& p = *layout->FindChild("style:page-layout-properties");
    TPageParamsRec& pp = s.PageParams;
    // An attribute that is absent leaves the section's present value. The limits are in twips:
    // 1440 to 31680 is 1 to 22 inches.
    auto length = [&](const char* attr, int32_t& out, int lo, int hi) {
        std::wstring v;
        if (p.GetAttr(attr, v)) out = std::clamp(OdtLengthToTwips(v), lo, hi);
    };
    length("fo:page-width", pp.PageWidth, 1440, 31680);
    length("fo:page-height", pp.PageHeight, 1440, 31680);
    length("fo:margin-left", pp.LeftMargin, 0, 31680);
    length("fo:margin-right", pp.RightMargin, 0, 31680);
    length("fo:margin-top", pp.TopMargin, 0, 31680);
    length("fo:margin-bottom", pp.BottomMargin, 0, 31680);
    std::wstring v;
    if (p.GetAttr("style:print-orientation", v)) pp.Orientation = v != L"portrait" ? 1 : 0;
    if (p.GetAttr("style:num-format", v)) {
        s.PageNumbering.Format = static_cast<uint8_t>(OdtNumFormatCode(v));
        // Marked just where the format differs from the section before, so the first section is
        // not marked here.
        if (previous && previous->PageNumbering.Format != s.PageNumbering.Format) s.PageNumbering.Spare[0] = 1;
    }
    pp.TextWidth = pp.PageWidth - pp.LeftMargin - pp.RightMargin;
    // Needs the page width and the side margins to be final in s.
    ReadColumns(p, s);
    const TXML& header = *layout->FindChild("style:header-style")->FindChild("style:header-footer-properties");
    // The page margin as read becomes the header's distance, and the text starts below it by the
    // larger of the gap and the least height. With a top margin of 720, a gap of 283 and a least
    // height of 567, the distance is 720 and the new top margin 1287.
    if (header.GetAttr("fo:margin-bottom", v)) {
        pp.HeaderDistance = pp.TopMargin;
        pp.TopMargin = std::min(31680, pp.TopMargin + std::max(OdtLengthToTwips(v), OdtLengthToTwips(AttrOf(header, "fo:min-height"))));
    }
    const TXML& footer = *layout->FindChild("style:footer-style")->FindChild("style:header-footer-properties");
    if (footer.GetAttr("fo:margin-top", v)) {
        pp.FooterDistance = pp.BottomMargin;
        pp.BottomMargin = std::min(31680, pp.BottomMargin + std::max(OdtLengthToTwips(v), OdtLengthToTwips(AttrOf(footer, "fo:min-height"))));
    }
}

// True when a header or footer was read into the slot.
bool TOdtReadState::ReadHeaderFooter(const TXML& e, int slot, TSection& s, const TSection* previous) {
    s.HeadersFooters[slot] = nullptr;
    // A reference to the pointer, so that a list made further down is kept in Ctx for the headers
    // and footers that follow.
    TList*& story = Ctx.ExtraStories[2];
    if (e.IsEmpty()) {
        // An empty one, so the previous section's is not inherited. A section between without a master page of
        // its own (a text:section) shows the one before it, so the search goes back to the one in force.
        bool inherited = false;
        for (int i = previous ? Doc.Sections.IndexOf(const_cast<TSection*>(previous)) : -1; i >= 0 && !inherited; --i)
            inherited = static_cast<const TSection*>(Doc.Sections[i])->HeadersFooters[slot] != nullptr;
        if (inherited) {
            auto* field = new TField;
            field->Kind = fkHeaderFooter;
            Doc.Fields.Add(field);
            auto* par = new TPar(&Doc);
            // The smallest story there can be: one paragraph holding just its end, between the two
            // field marks.
            par->AppendFieldMark(ckFieldStart, field->Handle());
            par->AppendParEnd();
            par->AppendFieldMark(ckFieldEnd, field->Handle());
            if (!story) story = new TList;
            story->Add(par);
            s.HeadersFooters[slot] = field;
        }
        // False although a field may be in the slot: an empty header does not count as one that
        // was read.
        return false;
    }
    // ReadBody works on the reader's current paragraph, list and mode, so these four are kept and
    // put back at the end; otherwise the main text would go on inside the header. Mode 3 also
    // makes FindStyle look for the prefixed automatic styles of styles.xml.
    const bool inParagraph = InParagraph;
    InParagraph = false;
    TPar* savedPar = Ctx.CurPar;
    TList* savedPars = StoryPars;
    const int savedMode = StoryMode;
    StoryMode = 3;
    auto* pars = new TList;
    StoryPars = pars;
    NewPar();
    auto* field = new TField;
    field->Kind = fkHeaderFooter;
    Ctx.CurPar->AppendFieldMark(ckFieldStart, field->Handle());
    ReadBody(const_cast<TXML&>(e));
    // A last paragraph without characters is dropped if another stands before it. A sole one stays
    // and gets a paragraph end, so that the closing field mark has a paragraph to go into.
    if (pars->Count() > 0 && static_cast<TPar*>(pars->Last())->GetCharCount() == 0 && pars->Count() > 1) {
        TPar* last = static_cast<TPar*>(pars->Last());
        pars->DeleteLast();
        delete last;
    } else if (pars->Count() > 0 && static_cast<TPar*>(pars->Last())->GetCharCount() == 0) {
        static_cast<TPar*>(pars->Last())->AppendParEnd();
    }
    const bool read = pars->Count() > 0;
    if (read) {
        static_cast<TPar*>(pars->Last())->AppendFieldMark(ckFieldEnd, field->Handle());
        Doc.Fields.Add(field);
        s.HeadersFooters[slot] = field;
        if (!story) story = new TList;
        // The paragraphs pass to the shared story list; the temporary list is deleted below
        // without them.
        story->AddList(*pars);
    } else {
        delete field;
    }
    delete pars;
    StoryPars = savedPars;
    Ctx.CurPar = savedPar;
    StoryMode = savedMode;
    InParagraph = inParagraph;
    return read;
}

void TOdtReadState::ReadColumns(const TXML& props, TSection& s) {
    const TXML& cols = *props.FindChild("style:columns");
    std::wstring v;
    // Without a column count the section's column format stays untouched.
    if (!cols.GetAttr("fo:column-count", v)) return;
    int count = 1;
    try {
        size_t used = 0;
        const long n = std::stol(v, &used);
        // The whole value must be a number: "2x" gives one column, as do "0" and a number too
        // large for long.
        count = used == v.size() ? static_cast<int>(std::clamp<long>(n, 1, kMaxColumns)) : 1;
    } catch (...) {
        count = 1;
    }
    TSectionFormatRec& f = s.Format;
    f.ColumnCount = count;
    f.Spacing = std::clamp(OdtLengthToTwips(AttrOf(cols, "fo:column-gap")), 0, 31680);
    f.EqualWidths = 0;
    int32_t rel[kMaxColumns] = {}, spacing[kMaxColumns], widths[kMaxColumns];
    for (int i = 0; i < kMaxColumns; ++i) spacing[i] = f.Spacing;
    int i = 0;
    for (int k = 0; k < cols.Count() && i < kMaxColumns; ++k) {
        const TXML& c = *cols.Child(k);
        if (c.Name() == "style:column-sep") {
            f.LineBetween = AttrOf(c, "style:style") != L"none";
            continue;
        }
        if (c.Name() != "style:column") continue;
        const std::wstring r = AttrOf(c, "style:rel-width");
        // A relative width is a number and a star: "4819*" gives 4819. Anything else between gives
        // 0.
        if (r.size() > 1) {
            try {
                size_t used = 0;
                rel[i] = std::clamp(std::stoi(r.substr(0, r.size() - 1), &used), 0, 1000000);
                if (used != r.size() - 1) rel[i] = 0;
            } catch (...) {
                rel[i] = 0;
            }
        }
        if (c.GetAttr("fo:end-indent", v)) spacing[i] = std::clamp(OdtLengthToTwips(v), 0, 31680);
        // A gap is kept with the column on its left, so this column's start indent is added to the
        // gap before it: an end indent of 120 followed by a start indent of 120 makes 240.
        if (i > 0 && c.GetAttr("fo:start-indent", v)) spacing[i - 1] = std::clamp(spacing[i - 1] + OdtLengthToTwips(v), 0, 31680);
        ++i;
    }
    const int32_t text = s.PageParams.PageWidth - s.PageParams.LeftMargin - s.PageParams.RightMargin;
    OdtColumnWidths(rel, spacing, count, text, widths);
    for (int k = 0; k < count; ++k) {
        f.Columns[k].Width = widths[k];
        f.Columns[k].Spacing = spacing[k];
    }
}
