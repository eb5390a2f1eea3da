// The reveal-formatting report over the document's census of a fragment (its runs of equal character and
// paragraph properties, special characters, fields and broken links). The census is taken with the reveal
// options the report is asked for; groups and pieces are written as link objects into the report's tables.
#include "dialogs/panes/RevealReport.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <map>
#include <set>

#include "dialogs/panes/PaneMarkup.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fonts/FontManager.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/List.h"
#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/strings/CodePages.h"
#include "framework/panels/HyperBox.h"

// A named namespace: the library is compiled in batches of files, where two files' local helpers would meet.
namespace revealreport {

using namespace panemarkup;

constexpr wchar_t kBr = HyperCode::kLineBreak;
constexpr int32_t kStyleProperty = 15;  // the paragraph style among the paragraph properties
constexpr int32_t kHyperlinkFieldType = 88;

// The index is the category number that Write counts through, so the order here must follow the
// values from rvFont to rvObjects. The headings of unused styles, fields and broken links pass
// their own text to AppendCategoryHeader instead.
constexpr std::array<const wchar_t*, 5> kCategoryNames = {L"Font formatting", L"Paragraph formatting", L"Styles",
                                                          L"Language", L"Objects and special characters"};
// Indexed by the scope value. Subject clamps the scope to 0..4, so an entry added here needs that
// upper bound raised as well.
constexpr std::array<const wchar_t*, 5> kSubjects = {L"the document", L"the active header", L"the active footer",
                                                     L"the selection", L"the text at current cursor position"};

// One line of the objects category. A code of 0 or more is looked up among the census' special
// characters; -1 leaves the kind to other code, such as the tables branch or
// WriteFloatingPictures.
struct TObjectKind {
    const wchar_t* name;
    int32_t code;  // the census' special code; -1 when counted otherwise
};
// The position in this table is part of the report: it is added to rlObjectKind to make the link
// id, it forms the "obj/" tag that keeps a group open, and the three constants below name
// positions 13, 14 and 16. A kind inserted in the middle shifts all of these, so the constants
// must move with it.
constexpr std::array<TObjectKind, 21> kObjectKinds = {{
    {L"section breaks", 3}, {L"column breaks", 6}, {L"page breaks", 8}, {L"line breaks", 7},
    {L"tab characters", 9}, {L"nonbreaking spaces", 11}, {L"nonbreaking hyphens", 12}, {L"long dashes", 13},
    {L"short dashes", 14}, {L"Em spaces", 19}, {L"En spaces", 18}, {L"thin spaces", 20},
    {L"optional hyphens", 15}, {L"inline pictures", 10}, {L"floating pictures", -1},
    {L"horizontal lines", kHorizontalLineCode}, {L"tables", -1}, {L"footnote references", -1},
    {L"endnote references", -1}, {L"hyperlinks", -1}, {L"drop caps", -1},
}};
constexpr int kInlinePicturesKind = 13;
constexpr int kFloatingPicturesKind = 14;
constexpr int kTablesKind = 16;

// Names the scope in a sentence. With capital set, the first letter is raised for use at the
// start: scope 3 gives "The selection" instead of "the selection".
std::wstring Subject(int32_t scope, bool capital) {
    std::wstring s = kSubjects[static_cast<size_t>(std::clamp(scope, 0, 4))];
    if (capital) s[0] = static_cast<wchar_t>(towupper(s[0]));
    return s;
}

// The count with its noun, the number set between \f marks: 1 gives "1 fragment", 3 gives "3
// fragments".
std::wstring Pieces(size_t count) {
    return Fill(L"\f%d\f %s", {Num(static_cast<int64_t>(count)), count == 1 ? L"fragment" : L"fragments"});
}

// Compares range by range in order, so the same ranges listed in another order, or one range split
// in two, count as different.
bool SameRanges(const TCompoundFragment& a, const TCompoundFragment& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (!DocRangesEqual(*a.GetRange(i), *b.GetRange(i))) return false;
    return true;
}

// The size test has to come first: std::equal is given no end for b and would read past it if b
// were shorter.
bool SameRanges(const std::vector<TDocRangeRec>& a, const std::vector<TDocRangeRec>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), DocRangesEqual);
}

// Copies the range records out, so the list can be stored in the report without depending on the
// census' fragment.
std::vector<TDocRangeRec> RangesOf(const TCompoundFragment& f) {
    std::vector<TDocRangeRec> out;
    for (int i = 0; i < f.GetCount(); ++i) out.push_back(*f.GetRange(i));
    return out;
}

// Writes one report. It keeps references to the document, the input and the report, and text_ is
// the report's own text, so these must outlive the writer. Link targets are stored in the report's
// lists while the text grows, and a link carries the index of its target. The category bodies read
// analysed_, usedStyles_ and styleFragments_, which Analyse fills beforehand.
class TReportWriter {
public:
    TReportWriter(TDoc& doc, const TRevealInput& input, TRevealReport& report)
        : doc_(doc), in_(input), report_(report), text_(report.text) {}

    void Write();

private:
    // One bit per category: an expanded value of 5 (binary 101) opens categories 0 and 2. The
    // nested headings for fields, unused styles and broken links have bits in the same number.
    bool Expanded(int category) const { return (in_.expanded >> category) & 1; }
    // Without a tag list every group counts as closed.
    bool TagOpen(const std::wstring& tag) const {
        return in_.expandedTags &&
               std::find(in_.expandedTags->begin(), in_.expandedTags->end(), tag) != in_.expandedTags->end();
    }
    // Stores the ranges a group's links act on and returns their index, which becomes the object
    // of those links. Entries are appended and not moved, so indexes already written into the text
    // stay right.
    int32_t AddFragment(std::vector<TDocRangeRec> ranges) {
        report_.fragments.push_back(std::move(ranges));
        return static_cast<int32_t>(report_.fragments.size() - 1);
    }
    // The two lists run in parallel: rangeGroups holds, at the same index, the fragment a piece
    // belongs to, or -1 when it has none. Pushing to one without the other would attach later
    // pieces to the wrong group.
    int32_t AddRange(const TDocRangeRec& range, int32_t group = -1) {
        report_.ranges.push_back(range);
        report_.rangeGroups.push_back(group);
        return static_cast<int32_t>(report_.ranges.size() - 1);
    }
    bool Selection() const { return in_.scope == rvsSelection; }
    // Tells whether group lines are written with links. With the direct-only option on, the caret
    // scope gets plain text; the document, header, footer and selection scopes keep their links.
    bool GroupLinks() const { return !in_.directOnly || in_.scope <= rvsFooter || Selection(); }

    void WriteCompare();
    void WriteUnavailable();
    void Analyse();
    void WriteCategoryHeader(int category, bool lead);
    // removeId: the second icon of each piece (direct formatting of a selection), for the group's fragment.
    void WriteExpander(const std::vector<TDocRangeRec>& pieces, const std::wstring& tag, int32_t iconId,
                       int32_t removeId = 0, int32_t group = -1);
    void WriteFormatBody(bool paragraph);
    void WriteStyleBlocks(bool paragraph, const std::vector<int>& entries);
    void WriteGroups(bool paragraph, const std::vector<int>& entries);
    std::wstring FontNote(int32_t font) const;
    int32_t GroupFont(bool paragraph, const std::vector<int>& entries) const;
    void WriteStylesBody();
    void WriteLanguageBody();
    void WriteObjectsBody();
    bool WriteFloatingPictures();
    std::wstring Describe(bool paragraph, const std::vector<int>& entries) const;
    std::wstring StyleName(int32_t id) const;

    TDoc& doc_;
    const TRevealInput& in_;
    TRevealReport& report_;
    std::wstring& text_;
    // The ranges the census was taken over. WriteFormatBody tests entries against it to find what
    // the whole scope shares.
    TCompoundFragment analysed_;
    std::vector<int32_t> usedStyles_;  // by name
    std::map<int32_t, std::vector<TDocRangeRec>> styleFragments_;  // by style: its paragraphs' analysed text
};

void TReportWriter::WriteCategoryHeader(int category, bool lead) {
    if (lead) text_ += kBr;
    text_ += L"\r";
    text_ += HyperCode::kSeparator;
    text_ += L"\r";
    AppendCategoryHeader(text_, category, kCategoryNames[static_cast<size_t>(category)], Expanded(category));
}

// The toggle of a group of more than one piece and, when its tag is open, the numbered pieces.
void TReportWriter::WriteExpander(const std::vector<TDocRangeRec>& pieces, const std::wstring& tag, int32_t iconId,
                                  int32_t removeId, int32_t group) {
    // A single piece needs no toggle, since the group's own link already covers it.
    if (pieces.size() <= 1) return;
    const bool open = TagOpen(tag);
    text_ += IconLink(open ? rlCollapseGroup : rlExpandGroup, 0, tag, open ? 20 : 19);
    if (!open) return;
    text_ += L":\r";
    // Pieces get their place in the range list while the group is open, so a closed group adds
    // none. The text numbers them from 1, while the links carry the index from AddRange: if five
    // ranges are stored already, the first piece reads #1 and points at range 5.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int32_t range = AddRange(pieces[i], group);
        text_ += L"\r      " + Link(rlPiece, range, L"#\f" + Num(static_cast<int64_t>(i + 1)) + L"\f");
        if (iconId) text_ += IconLink(iconId, range, L"", 16);
        if (removeId) text_ += IconLink(removeId, range, L"", 15);
    }
}

// Gives an empty name when the list has no style at this index.
std::wstring TReportWriter::StyleName(int32_t id) const {
    const TStyle* style = doc_.GetStyles().StyleAt(id);
    return style ? style->WideDisplayName() : std::wstring();
}

// The values of entries that share their ranges, in words.
std::wstring TReportWriter::Describe(bool paragraph, const std::vector<int>& entries) const {
    const TRevealedFormatting& c = doc_.Revealed().Collections[paragraph ? rcParagraph : rcCharacter];
    if (paragraph) {
        TParFormatRec f = UndefinedParFormat;
        for (int entry : entries) {
            const int32_t property = c.Property(entry);
            SetParProp(f, property, c.Value(entry));
            // Two paragraph properties carry a partner value in Extra, which belongs in a slot of
            // its own: 0 beside 1, and 3 beside 2. Without this the partner would stay undefined
            // and be missing from the words.
            if (property == 1) SetParProp(f, 0, c.Extra(entry));
            if (property == 2) SetParProp(f, 3, c.Extra(entry));
        }
        return Widen(DescribeFormatting(nullptr, &f, ", ", 0, DocFormatNames()));
    }
    TCharFormatRec f = UndefinedCharFormat;
    for (int entry : entries) f[c.Property(entry)] = c.Value(entry);
    return Widen(DescribeFormatting(&f, nullptr, ", ", 0, DocFormatNames()));
}

// Writes the page for the current step of the comparison: the prompt for the first fragment, the
// prompt for the second, or the result. It works from the recorded ranges and the common formats,
// not from the census, so Write calls it without running Analyse.
void TReportWriter::WriteCompare() {
    if (in_.compareState == cmpFirst || in_.compareState == cmpSecond) {
        if (in_.compareState == cmpFirst) {
            text_ += L"\rPlease select the \ffirst fragment\f in the document whose formatting you would like to "
                     L"compare, then click the \fOK\f button below.";
        } else {
            // A missing first fragment is stored as an empty list, so the link still has a valid
            // index to point at.
            const int32_t first = AddFragment(in_.first ? *in_.first : std::vector<TDocRangeRec>{});
            text_ += L"\rThe " + Link(rlFragment, first, L"first selection fragment") +
                     L" has been recorded.\r\rPlease select the \fsecond fragment\f in the document whose formatting "
                     L"you would like to compare to the previously selected fragment, then click the \fOK\f button "
                     L"below.";
        }
        text_ += L"\r\rOr click the \fCancel\f button below to cancel comparing formatting.\r\r\r";
        text_ += HyperCode::kCentre;
        text_ += L"\r\f";
        // A selection made up of row ends has no text whose formatting could be recorded. In that
        // case, or with nothing selected, the button is dimmed text without a link and cannot be
        // clicked.
        const bool canRecord = doc_.HasSelection() && !doc_.SelectionOnlyRowEnds();
        text_ += canRecord ? Link(rlCompareOK, L"[    OK    ]") : Dimmed(L"[    OK    ]");
        text_ += L"       " + Link(rlCompareCancel, L"[  Cancel  ]");
        text_ += HyperCode::kCentre;
        text_ += L"\f\r\r";
        return;
    }
    // Both fragments recorded: what differs between their common formats.
    TCharFormatRec chars[2];
    TParFormatRec pars[2];
    const std::vector<TDocRangeRec>* sides[2] = {in_.first, in_.second};
    int32_t fragments[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<TDocRangeRec> ranges = sides[i] ? *sides[i] : std::vector<TDocRangeRec>{};
        ComparedFormats(doc_, ranges, chars[i], pars[i]);
        fragments[i] = AddFragment(ranges);
    }
    // Properties that ComparedFormats sets to undefined, such as the language, are undefined on
    // both sides and so cannot make the fragments differ here.
    const bool same = CharFormatsEqual(chars[0], chars[1]) && ParFormatsEqual(pars[0], pars[1]);
    if (same) {
        text_ += L"\rThe selected " + Link(rlFragment, fragments[0], L"fragment\xA0\f#1\f") + L" and " +
                 Link(rlFragment, fragments[1], L"fragment\xA0\f#2\f") + L" are identically formatted.";
    } else {
        text_ += L"\r\fFormatting differences:\f";
        for (int i = 0; i < 2; ++i) {
            // The equal properties are removed from copies. The full records are still needed as
            // the other side of the second pass and for the test for mixed formatting below.
            TCharFormatRec c = chars[i];
            TParFormatRec p = pars[i];
            RemoveEqualCharProps(c, chars[1 - i]);
            // The style is read before the equal properties are removed and then cleared from the
            // record, because it is written as a phrase of its own with the style's name. Left in,
            // it could turn up among the paragraph properties as well.
            const int32_t style = GetParProp(p, kStyleProperty);
            const bool styleDiffers = style != GetParProp(pars[1 - i], kStyleProperty);
            RemoveEqualParProps(p, pars[1 - i]);
            SetParPropUndefined(p, kStyleProperty);
            const std::wstring font = Widen(DescribeFormatting(&c, nullptr, ", ", 0, DocFormatNames()));
            const std::wstring par = Widen(DescribeFormatting(nullptr, &p, ", ", 0, DocFormatNames()));
            const std::wstring styleText = styleDiffers ? Fill(L"the \"%s\" style", {StyleName(style)}) : L"";
            // A side whose differences give no words gets neither a sentence nor an apply link.
            if (font.empty() && par.empty() && styleText.empty()) continue;
            text_ += L"\r\rThe " + Link(rlFragment, fragments[i], L"fragment \f#" + Num(i + 1) + L"\f") +
                     L" is formatted with ";
            // Tells whether a comma is due. With font words, no paragraph words and a differing
            // style, the result is the font words, one comma, and the style phrase.
            bool written = false;
            for (const auto& [id, part] : {std::pair{rlGroupFont, font}, std::pair{rlGroupParagraph, par},
                                            std::pair{rlStyleGroup, styleText}}) {
                if (part.empty()) continue;
                if (written) text_ += L", ";
                text_ += Link(id, fragments[i], part);
                written = true;
            }
            text_ += L".";
            text_ += HyperCode::kIndent2;
            // The link carries the number of the fragment the formatting comes from, and the words
            // name the one that receives it: for i = 0 the object is 1 and the text says #2, for i
            // = 1 the object is 2 and the text says #1.
            text_ += L"\r\r" + Link(rlCompareApply, i + 1,
                                    Fill(L"\fApply the above formatting to the fragment #%d.\f", {Num(2 - i)}));
            text_ += HyperCode::kIndent2;
        }
    }
    // A fragment whose parts differ has properties its common formats cannot name.
    auto mixed = [&](int i) {
        // The character style and the language are left out because ComparedFormats has set them
        // to undefined; counting them would report every fragment as mixed.
        for (int q = 0; q < kCharPropCount; ++q)
            if (q != cpCharStyle && q != cpLanguage && chars[i][q] == kUndefined) return true;
        for (int q = 0; q < kParPropCount; ++q)
            if (IsCensusParProp(q) && IsParPropUndefined(pars[i], q)) return true;
        return false;
    };
    const bool mixedFirst = mixed(0), mixedSecond = mixed(1);
    if (mixedFirst && mixedSecond) {
        text_ += L"\r\rNote that both selected fragments include differently formatted subfragments.";
    } else if (mixedFirst || mixedSecond) {
        const int i = mixedFirst ? 0 : 1;
        text_ += L"\r\rNote that the selected " + Link(rlFragment, fragments[i], L"fragment\xA0\f#" + Num(i + 1) + L"\f") +
                 L" includes differently formatted subfragments.";
    }
    text_ += HyperCode::kCentre;
    text_ += L"\r\r\r\r\f" + Link(rlCompareCancel, L"[  Close  ]") + L"\f";
    text_ += HyperCode::kCentre;
    text_ += L"\r\r";
}

void TReportWriter::WriteUnavailable() {
    text_ += HyperCode::kGrey;
    text_ += L"The formatting information is unavailable because the selected fragment in the active document "
             L"contains only \"end of row\" characters.";
}

// The fragment the census covers: the scope's story, the selection, or the caret's neighbourhood.
void TReportWriter::Analyse() {
    // The scopes up to rvsFooter cover a whole story: the header or footer being edited if there
    // is one, otherwise the main text.
    if (in_.scope <= rvsFooter) {
        TDocRangeRec range;
        if (doc_.EditedHeaderFooter) {
            doc_.GetEditedHeaderFooterRange(range);
        } else {
            // The main story starts at paragraph 0, so with 12 paragraphs the range ends at
            // paragraph 11, at its full length. The lower bound keeps the index at 0 if the count
            // is 0.
            const int32_t last = std::max(doc_.StoryParCounts[stMain] - 1, 0);
            SetDocRange(0, 0, last, doc_.GetParLength(last), range);
        }
        *analysed_.GetRange(0) = range;
    } else if (in_.scope == rvsSelection && doc_.Selection) {
        analysed_.Assign(*doc_.Selection);
    } else {
        // Also reached when the scope is the selection but the document holds none. The range
        // takes one character on either side of the caret, cut to the paragraph: in a paragraph of
        // 20 characters, position 5 gives 4 to 6, position 0 gives 0 to 1, and position 20 gives
        // 19 to 20.
        const TDocPosRec& caret = doc_.CaretPos;
        const int32_t length = doc_.GetParLength(caret.ParIndex);
        analysed_.SetSingleRange(caret.ParIndex, std::max(caret.CharIndex - 1, 0), caret.ParIndex,
                                 std::min(caret.CharIndex + 1, std::max(length, 0)));
    }
    // The options are changed through a reference, so they stay set after this report. When they
    // differ from the wanted ones, the document's revealed ranges are forgotten before the census
    // runs, because they were gathered under the old options.
    uint32_t& options = RevealOptions();
    const uint32_t wanted = roAsIs | (in_.directOnly ? roStyleDifferences : 0u);
    if (options != wanted) doc_.Revealed().ForgetRanges();
    options = wanted;
    doc_.RevealFormatting(analysed_);
    // The used paragraph styles, by name, each with the analysed text of its paragraphs outside tables (read
    // from the paragraphs: with the direct-only option the census leaves the style out).
    for (int k = 0; k < analysed_.GetCount(); ++k) {
        const TDocRangeRec& r = *analysed_.GetRange(k);
        // Both ends are held inside the document, so a range reaching past the last paragraph does
        // not ask for one that is not there.
        const int32_t last = std::min(r.EndPos.ParIndex, doc_.GetParCount() - 1);
        for (int32_t par = std::max(r.StartPos.ParIndex, 0); par <= last; ++par) {
            const TPar* p = doc_.GetPar(par);
            if (p->Format.InTable > 0 || doc_.IsRowEndPar(par)) continue;
            const int32_t length = doc_.GetParLength(par);
            // The first and last paragraphs count only as far as the range covers them. A range
            // from paragraph 3, character 4 to paragraph 5, character 2 gives paragraph 3 from 4
            // to its end, the whole of paragraph 4, and paragraph 5 from 0 to 2.
            const int32_t from = par == r.StartPos.ParIndex ? r.StartPos.CharIndex : 0;
            const int32_t to = par == r.EndPos.ParIndex ? std::min(r.EndPos.CharIndex, length) : length;
            // Paragraphs without analysed text, or whose style is not in the list, are passed over
            // before the map is touched. The lookup below creates an entry, and each entry becomes
            // a used style.
            if (from >= to || !doc_.GetStyles().StyleAt(p->Format.StyleIndex)) continue;
            std::vector<TDocRangeRec>& ranges = styleFragments_[p->Format.StyleIndex];
            // A paragraph right after one of the same style continues its range, as the census' runs do.
            if (!ranges.empty() && from == 0) {
                // The last range grows only if it ends exactly at the end of the previous
                // paragraph and in the same story. Paragraphs 3 and 4 of one style make one range;
                // if 4 is empty it was skipped above, and 5 starts a new range. WriteStyleBlocks
                // compares these ranges with the census' ranges for equality, so the joining rule
                // decides what counts as entirely formatted.
                TDocPosRec& end = ranges.back().EndPos;
                if (end.ParIndex == par - 1 && end.CharIndex == doc_.GetParLength(par - 1) &&
                    doc_.GetStoryOfPar(par) == doc_.GetStoryOfPar(par - 1)) {
                    SetDocPos(par, to, end);
                    continue;
                }
            }
            TDocRangeRec range;
            SetDocRange(par, from, par, to, range);
            ranges.push_back(range);
        }
    }
    // The map yields the styles by index, and the stable sort then orders them by name, so styles
    // with equal names stay in index order.
    for (const auto& entry : styleFragments_) usedStyles_.push_back(entry.first);
    std::stable_sort(usedStyles_.begin(), usedStyles_.end(), [&](int32_t a, int32_t b) {
        return StyleName(a) < StyleName(b);
    });
}

// After the description of a font that is not installed: which font is missing.
std::wstring TReportWriter::FontNote(int32_t font) const {
    if (font == kUndefined) return L"";
    TFontManager& fonts = FontManager();
    // The index is checked before the font is looked up. A font that was matched on this system
    // needs no note.
    if (!fonts.IsRegFont(font) || fonts.RegFontOf(font).matched) return L"";
    const std::string& name = fonts.RegFontOf(font).name;
    const std::wstring warning = TextColor(static_cast<int32_t>(in_.warningColor));
    const std::wstring back = DefaultTextColor();
    if (name.empty()) return L" " + warning + L"(unavailable on this system)" + back;
    return L" " + warning + Fill(L"(the \"%s\" font is unavailable on this system)", {Widen(name)}) + back;
}

// The font of a group of character entries, undefined when none of them is the font.
int32_t TReportWriter::GroupFont(bool paragraph, const std::vector<int>& entries) const {
    // Paragraph entries use another set of property numbers, so they must not be compared with
    // cpFont.
    if (paragraph) return kUndefined;
    const TRevealedFormatting& c = doc_.Revealed().Collections[rcCharacter];
    for (int entry : entries)
        if (c.Property(entry) == cpFont) return c.Value(entry);
    return kUndefined;
}

// Writes the font or paragraph category in three steps: choose the census entries to list, write
// the common line for what the whole scope shares, then write the remaining entries as groups.
// With the direct-only option there is no common line, and entries covering the whole scope stay
// in the list.
void TReportWriter::WriteFormatBody(bool paragraph) {
    const TRevealedFormatting& c = doc_.Revealed().Collections[paragraph ? rcParagraph : rcCharacter];
    // The paragraph style and the language have categories of their own and would otherwise be
    // reported twice.
    const int32_t skipped = paragraph ? kStyleProperty : static_cast<int32_t>(cpLanguage);
    std::vector<int> entries;
    for (int i = 0; i < c.Count(); ++i) {
        if (c.Property(i) == skipped) continue;
        if (!in_.directOnly && c.Ranges(i).ContainsAll(analysed_)) continue;  // in the common line
        if (Describe(paragraph, {i}).empty()) continue;  // a property the descriptions do not name
        entries.push_back(i);
    }
    if (!in_.directOnly) {
        // The common line: what the whole scope shares beyond the defaults.
        std::wstring common, note;
        if (paragraph) {
            TParFormatRec f = UndefinedParFormat;
            for (int i = 0; i < c.Count(); ++i) {
                if (c.Property(i) == skipped || !c.Ranges(i).ContainsAll(analysed_)) continue;
                SetParProp(f, c.Property(i), c.Value(i));
                // The left indent comes with its first-line indent, the line spacing with its kind.
                if (c.Property(i) == 1) SetParProp(f, 0, c.Extra(i));
                if (c.Property(i) == 2) SetParProp(f, 3, c.Extra(i));
            }
            // Values equal to the defaults say nothing about the text and are dropped, so the
            // common line can come out empty and is then left out.
            RemoveEqualParProps(f, DefaultParFormat);
            SetParPropUndefined(f, kStyleProperty);
            common = Widen(DescribeFormatting(nullptr, &f, ", ", 0, DocFormatNames()));
        } else {
            TCharFormatRec f = UndefinedCharFormat;
            for (int i = 0; i < c.Count(); ++i)
                if (c.Property(i) != skipped && c.Ranges(i).ContainsAll(analysed_)) f[c.Property(i)] = c.Value(i);
            // The font and size are put back after the defaults are removed, so the line names
            // them even where they match the document's default. If the scope has more than one
            // font or size, the value is undefined here and stays so.
            const int32_t font = f[cpFont], size = f[cpSize];
            RemoveEqualCharProps(f, doc_.DocDefaultCharFormat);
            f[cpFont] = font;
            f[cpSize] = size;
            f[cpLanguage] = kUndefined;
            common = Widen(DescribeFormatting(&f, nullptr, ", ", 0, DocFormatNames()));
            note = FontNote(font);
        }
        if (!common.empty())
            text_ += Fill(L"\r%s formatted with %s%s.", {Subject(in_.scope, true) + L" is",
                                                         Link(paragraph ? rlScopeParagraph : rlScopeFont, common), note});
    }
    // Sorting by property keeps its values together, which WriteGroups needs for its alternating
    // shading. Fonts go by name because their values are indexes, whose order would mean nothing
    // to the reader; other properties go by value.
    std::stable_sort(entries.begin(), entries.end(), [&](int a, int b) {
        if (c.Property(a) != c.Property(b)) return c.Property(a) < c.Property(b);
        if (!paragraph && c.Property(a) == cpFont) return DocFormatNames().FontName(c.Value(a)) < DocFormatNames().FontName(c.Value(b));
        return c.Value(a) < c.Value(b);
    });
    if (entries.empty()) {
        // Without the direct-only option an empty list needs no message, since what the whole
        // scope shares belongs to the common line above.
        if (in_.directOnly)
            text_ += paragraph ? Dimmed(L"\rNo direct paragraph formatting. The paragraph formatting of " +
                                        Subject(in_.scope, false) +
                                        L" completely corresponds to the paragraph formatting of the associated "
                                        L"paragraph style(s).")
                               : Dimmed(L"\rNo direct font formatting. The font formatting of " +
                                        Subject(in_.scope, false) +
                                        L" completely corresponds to the font formatting of the associated paragraph "
                                        L"style(s).");
        text_ += L"\x10\x10";
        return;
    }
    // The split by paragraph style is made for direct formatting of a selection. The other cases
    // get one introductory sentence and a flat list of groups.
    if (in_.directOnly && Selection()) {
        WriteStyleBlocks(paragraph, entries);
    } else {
        if (!in_.directOnly)
            text_ += L"\r" + Subject(in_.scope, true) + L" includes:\r";
        else if (in_.scope == rvsCaret)
            text_ += L"\rThere is the following direct formatting at current cursor position:\r\r";
        else
            text_ += L"\r" + Subject(in_.scope, true) + L" includes the following direct formatting:\r";
        WriteGroups(paragraph, entries);
    }
    text_ += L"\x10\x10";
}

// Per used style, the direct formatting of its paragraphs: what covers all of them first, with its own links and
// icons, then the groups of what covers only some.
void TReportWriter::WriteStyleBlocks(bool paragraph, const std::vector<int>& entries) {
    const TRevealedFormatting& c = doc_.Revealed().Collections[paragraph ? rcParagraph : rcCharacter];
    // Marks entries already given to a style, so that no entry is written under two styles.
    std::vector<bool> placed(entries.size(), false);
    for (int32_t id : usedStyles_) {
        const std::vector<TDocRangeRec>& paragraphs = styleFragments_[id];
        // Whole entries hold over exactly the style's analysed ranges, partial ones over something
        // else. If the style covers paragraphs 2 to 4 in full, bold from the start of 2 to the end
        // of 4 is whole, while bold that stops inside 4 is partial.
        std::vector<int> whole, partial;
        for (size_t n = 0; n < entries.size(); ++n) {
            if (placed[n]) continue;
            const TCompoundFragment& ranges = c.Ranges(entries[n]);
            // An entry goes to the style of the paragraph where its first range starts, even if
            // later ranges lie in paragraphs of other styles.
            const int32_t first = ranges.GetRange(0)->StartPos.ParIndex;
            if (first < 0 || first >= doc_.GetParCount() || doc_.GetPar(first)->Format.StyleIndex != id) continue;
            placed[n] = true;
            (SameRanges(RangesOf(ranges), paragraphs) ? whole : partial).push_back(entries[n]);
        }
        if (whole.empty() && partial.empty()) continue;
        const std::wstring name = StyleName(id);
        const int32_t fragment = AddFragment(paragraphs);
        text_ += L"\r" + Background(static_cast<int32_t>(in_.dimmedPanelColor)) + L"\rThe " +
                 Bold(Link(paragraph ? rlParBlockStyle : rlFontBlockStyle, id, name)) + L" " +
                 Link(rlStyleParagraphs, fragment, L"paragraphs");
        const std::wstring panel = Background(static_cast<int32_t>(in_.panelColor));
        if (whole.empty()) {
            text_ += L" include fragments with direct formatting:\r\r" + panel + HyperCode::kIndent1;
            WriteGroups(paragraph, partial);
            text_ += HyperCode::kIndent1;
            continue;
        }
        // The properties are filed under the same fragment index that the block's remove and
        // move-into-style icons carry, so a click can find both the ranges and the properties it
        // concerns. The values are stored raw, with their partner value, because the words in the
        // text could not be turned back into them.
        TRevealDirectGroup& direct = report_.directGroups[fragment];
        direct.paragraph = paragraph;
        for (int entry : whole) direct.properties.push_back({c.Property(entry), c.Value(entry), c.Extra(entry)});
        text_ += L" are " + TextColor(static_cast<int32_t>(in_.warningColor)) + L"entirely formatted" +
                 DefaultTextColor() + L" with the following direct formatting:\r\r" + panel +
                 HyperCode::kIndent1 + L"\r" +
                 Link(paragraph ? rlBlockParagraph : rlBlockFont, fragment, Describe(paragraph, whole)) +
                 FontNote(GroupFont(paragraph, whole)) +
                 IconLink(paragraph ? rlRemoveGroupParagraph : rlRemoveGroupFont, fragment, L"", 15) +
                 IconLink(paragraph ? rlGroupParagraphIntoStyle : rlGroupFontIntoStyle, fragment, L"", 18) +
                 HyperCode::kIndent1;
        if (partial.empty()) continue;
        text_ += L"\r\rThe " + Bold(name) + L" paragraphs are also partially formatted with the following direct "
                 L"formatting:\r" + HyperCode::kIndent1;
        WriteGroups(paragraph, partial);
        text_ += HyperCode::kIndent1;
    }
}

// One line per group of entries (entries holding over the same ranges are one group with the direct-only
// option), with its pieces when open.
void TReportWriter::WriteGroups(bool paragraph, const std::vector<int>& entries) {
    const TRevealedFormatting& c = doc_.Revealed().Collections[paragraph ? rcParagraph : rcCharacter];
    const int32_t groupId = paragraph ? rlGroupParagraph : rlGroupFont;
    const wchar_t* tagKind = paragraph ? L"par/" : L"font/";
    // Direct formatting that holds over the same ranges is one group, whose icons act on all of it.
    std::vector<std::vector<int>> groups;
    // The first entry stands for the ranges of its group, so comparing with it is enough. Bold and
    // a colour that both hold over the same two ranges become one line with "2 fragments"; if the
    // colour covers one of them only, there are two lines. Without the direct-only option no match
    // is sought, and each entry is a group of its own.
    for (int i : entries) {
        auto same = groups.end();
        if (in_.directOnly)
            same = std::find_if(groups.begin(), groups.end(), [&](const std::vector<int>& g) {
                return SameRanges(c.Ranges(g.front()), c.Ranges(i));
            });
        if (same != groups.end())
            same->push_back(i);
        else
            groups.push_back({i});
    }
    int32_t lastProperty = -1;
    bool dimmed = false;
    for (size_t n = 0; n < groups.size(); ++n) {
        const int i = groups[n].front();
        if (n > 0) text_ += kBr;
        // The background changes when the property does, so several sizes in a row share one band
        // and the next property gets the other shade. The first group keeps the current
        // background. This relies on the entries arriving sorted by property.
        if (!in_.directOnly && c.Property(i) != lastProperty && n > 0) {
            dimmed = !dimmed;
            text_ += L"\r\r" + Background(static_cast<int32_t>(dimmed ? in_.dimmedPanelColor : in_.panelColor));
        }
        lastProperty = c.Property(i);
        const std::wstring description = Describe(paragraph, groups[n]);
        const std::wstring note = FontNote(GroupFont(paragraph, groups[n]));
        const std::vector<TDocRangeRec> pieces = RangesOf(c.Ranges(i));
        // Plain lines store no fragment, since nothing in them can be clicked.
        if (!GroupLinks()) {
            text_ += L"\r" + description + note + L".";
            continue;
        }
        const int32_t fragment = AddFragment(pieces);
        // The tag is built from the words and not from the fragment index, which depends on what
        // was written earlier in the report. An open group is therefore found again after a
        // rebuild as long as its description is the same.
        const std::wstring tag = tagKind + description + L"/";
        text_ += L"\r" + TaggedLink(rlFragment, fragment, tag, Pieces(pieces.size())) + L" formatted with " +
                 Link(groupId, fragment, description) + note;
        const bool icons = in_.directOnly && Selection();
        if (icons) {
            // Keeps the properties of the whole group for its icons. The pieces written below pass
            // the same fragment index as their group, so a piece's remove icon can reach these
            // properties too.
            TRevealDirectGroup& direct = report_.directGroups[fragment];
            direct.paragraph = paragraph;
            for (int entry : groups[n]) direct.properties.push_back({c.Property(entry), c.Value(entry), c.Extra(entry)});
            text_ += IconLink(paragraph ? rlRemoveGroupParagraph : rlRemoveGroupFont, fragment, L"", 15);
            text_ += IconLink(paragraph ? rlGroupParagraphIntoStyle : rlGroupFontIntoStyle, fragment, L"", 18);
        }
        WriteExpander(pieces, tag, paragraph ? rlPieceParagraph : rlPieceFont,
                      icons ? (paragraph ? rlRemovePieceParagraph : rlRemovePieceFont) : 0, fragment);
    }
}

void TReportWriter::WriteStylesBody() {
    // A story or a selection gets a list of its used styles with their fragments; at the caret
    // there is one sentence naming a single style.
    if (in_.scope <= rvsFooter || Selection()) {
        text_ += L"\r" + Subject(in_.scope, true) + L" includes:\r";
        for (int32_t id : usedStyles_) {
            const std::vector<TDocRangeRec>& pieces = styleFragments_[id];
            const int32_t fragment = AddFragment(pieces);
            const std::wstring tag = L"style/" + Num(id);
            text_ += L"\r" + TaggedLink(rlFragment, fragment, tag, Pieces(pieces.size())) + L" formatted with the " +
                     Link(rlStyleGroup, fragment, Bold(StyleName(id))) + L" style";
            WriteExpander(pieces, tag, rlStylePiece);
        }
    } else {
        const TStyle* style = nullptr;
        // The caret's paragraph index is checked before the format is read. If it is out of range,
        // or the format names no known style, the sentence falls back to style 0.
        if (doc_.CaretPos.ParIndex >= 0 && doc_.CaretPos.ParIndex < doc_.GetParCount()) {
            TParFormatRec f;
            TDocRangeRec caret;
            SetCollapsedDocRange(doc_.CaretPos.ParIndex, doc_.CaretPos.CharIndex, caret);
            doc_.GetCommonParFormat(nullptr, caret, f);
            style = doc_.GetStyles().StyleAt(f.StyleIndex);
        }
        const int32_t id = style ? style->Index() : 0;
        text_ += L"\rThe text at the current cursor position is formatted with the \f" +
                 Link(rlCaretStyle, id, StyleName(id)) + L"\f style.";
    }
    // Styles no paragraph uses, less the bases of the used ones.
    const TStyleList& styles = doc_.GetStyles();
    // Follows the base styles of each used style. If style A is based on B and B on C, using A
    // keeps all three. The walk stops at a style without a base, or at a base already kept, which
    // also ends it if the bases form a circle.
    std::set<int32_t> kept(usedStyles_.begin(), usedStyles_.end());
    for (int32_t id : usedStyles_)
        for (const TStyle* s = styles.StyleAt(id); s && s->Base >= 0 && !kept.count(s->Base) ; s = styles.StyleAt(s->Base))
            kept.insert(s->Base);
    std::vector<int32_t> unused;
    for (int i = 0; i < styles.Count(); ++i)
        if (!kept.count(i)) unused.push_back(i);
    if (unused.empty()) return;
    std::sort(unused.begin(), unused.end(), [&](int32_t a, int32_t b) { return StyleName(a) < StyleName(b); });
    // Stored before the heading's state is tested, so the list is in the report even while the
    // heading is closed.
    report_.unusedStyles = unused;
    text_ += L"\r\r   ";
    AppendCategoryHeader(text_, rvUnusedStyles, L"Unused styles", Expanded(rvUnusedStyles));
    if (!Expanded(rvUnusedStyles)) return;
    text_ += L"\r";
    text_ += HyperCode::kIndent2;
    for (int32_t id : unused) {
        text_ += L"\r" + Bold(Link(rlUnusedStyle, id, StyleName(id)));
        // Style 0 is listed without a delete icon.
        if (id > 0) text_ += L" " + Link(rlDeleteStyle, id, std::wstring(1, HyperCode::kIcon) + L"17" + HyperCode::kIcon);
    }
    // The link is left out when style 0 is the sole entry, since that one is not offered for
    // deletion. A list of {0} gets no link, while {4} and {0, 4} do. The list is sorted by name,
    // so testing its first element for 0 is meaningful only because the size was tested first.
    if (unused.size() > 1 || unused[0] != 0) text_ += L"\r\r" + Link(rlDeleteUnusedStyles, L"Delete all unused styles");
    text_ += HyperCode::kIndent2;
}

void TReportWriter::WriteLanguageBody() {
    const TRevealedFormatting& c = doc_.Revealed().Collections[rcCharacter];
    std::vector<int> entries;
    for (int i = 0; i < c.Count(); ++i)
        if (c.Property(i) == cpLanguage) entries.push_back(i);
    // Spaces become nonbreaking ones, so a language name of several words is not split across
    // lines. The same text serves for sorting and in the group's tag.
    auto name = [&](int entry) {
        std::wstring text = Widen(GetLocaleLanguageName(static_cast<LCID32>(c.Value(entry))));
        std::replace(text.begin(), text.end(), L' ', L'\xA0');
        return text;
    };
    // A single language entry is written as one sentence about the whole scope, with no groups.
    if (entries.size() == 1) {
        text_ += L"\r" + Subject(in_.scope, true) + L" is marked as belonging to the " +
                 Link(rlScopeLanguage, name(entries[0])) + L" language.";
        return;
    }
    if (entries.empty()) return;
    std::sort(entries.begin(), entries.end(), [&](int a, int b) { return name(a) < name(b); });
    text_ += L"\r" + Subject(in_.scope, true) + L" includes:\r";
    for (int entry : entries) {
        const std::vector<TDocRangeRec> pieces = RangesOf(c.Ranges(entry));
        const int32_t fragment = AddFragment(pieces);
        const std::wstring tag = L"lang/" + name(entry);
        text_ += L"\r" + TaggedLink(rlFragment, fragment, tag, Pieces(pieces.size())) + L" associated with the " +
                 Link(rlGroupLanguage, fragment, name(entry)) + L" language";
        WriteExpander(pieces, tag, rlPieceLanguage);
    }
}

// The pictures anchored in the analysed text that float beside it, each a link of its own when the group is open.
bool TReportWriter::WriteFloatingPictures() {
    // The list holds untyped pointers, so each is cast back to TObject and then tested for being a
    // shape. Horizontal lines are left out because they have their own line among the object
    // kinds.
    TList anchored;
    doc_.CollectAnchoredShapes(analysed_, anchored);
    for (int i = 0; i < anchored.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(anchored[i]));
        if (shape && !shape->IsHorizontalLine()) report_.shapes.push_back(shape);
    }
    const size_t count = report_.shapes.size();
    // The return value tells the caller whether a line was written, which decides if the "no
    // objects" message appears.
    if (count == 0) return false;
    text_ += L"\r   " + Link(rlFloatingPictures, Fill(L"%s: \f%d\f", {kObjectKinds[kFloatingPicturesKind].name,
                                                                      Num(static_cast<int64_t>(count))}));
    if (count == 1) return true;
    const std::wstring tag = L"shapes";
    const bool open = TagOpen(tag);
    text_ += IconLink(open ? rlCollapseGroup : rlExpandGroup, 0, tag, open ? 20 : 19);
    if (!open) return true;
    text_ += L":\r";
    // These links carry the index into the report's shape list, not a range index as the text
    // pieces do.
    for (size_t i = 0; i < count; ++i)
        text_ += L"\r      " + Link(rlFloatingPicture, static_cast<int32_t>(i), L"#\f" + Num(static_cast<int64_t>(i + 1)) + L"\f");
    text_ += kBr;
    return true;
}

void TReportWriter::WriteObjectsBody() {
    const TRevealedState& state = doc_.Revealed();
    const TRevealedFormatting& specials = state.Collections[rcSpecial];
    bool listed = false;
    // Writes one counted line and its expander. The ranges are filed under the link id, so the
    // line's link finds them without a fragment index; the 0 passed to WriteExpander leaves the
    // pieces without icons. Setting listed suppresses the "no objects" message.
    auto line = [&](int32_t id, const wchar_t* name, const std::vector<TDocRangeRec>& pieces, const std::wstring& tag) {
        text_ += L"\r   " + Link(id, Fill(L"%s: \f%d\f", {name, Num(static_cast<int64_t>(pieces.size()))}));
        report_.codeRanges[id] = pieces;
        WriteExpander(pieces, tag, 0);
        listed = true;
    };
    for (size_t k = 0; k < kObjectKinds.size(); ++k) {
        const TObjectKind& kind = kObjectKinds[k];
        std::vector<TDocRangeRec> pieces;
        if (kind.code >= 0) {
            const int entry = specials.Find(kind.code, kind.code);
            if (entry >= 0) pieces = RangesOf(specials.Ranges(entry));
        } else if (static_cast<int>(k) == kTablesKind && state.Tables) {
            // Blank records, equal to a freshly made range, are dropped so that they do not raise
            // the table count.
            for (const TDocRangeRec& r : RangesOf(*state.Tables))
                if (!DocRangesEqual(r, TDocRangeRec{})) pieces.push_back(r);
        }
        if (!pieces.empty())
            line(rlObjectKind + static_cast<int32_t>(k), kind.name, pieces, L"obj/" + Num(static_cast<int64_t>(k)));
        // Placed after the inline pictures so that both picture lines stand together. The call
        // must stay on the left of ||: with listed first, it would be skipped as soon as an
        // earlier kind had been written.
        if (static_cast<int>(k) == kInlinePicturesKind) listed = WriteFloatingPictures() || listed;
    }
    // Hyperlinks, then the other code fields by display name.
    std::vector<TDocRangeRec> links;
    // The key puts the fields in order of display name, and the type in it keeps two field types
    // with the same name on separate lines.
    std::map<std::pair<std::wstring, int32_t>, std::vector<TDocRangeRec>> fields;
    for (int i = 0; i < state.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(state.Fields[i]);
        TDocRangeRec range;
        // A field for which no range can be found is not counted, since its link would have
        // nothing to select.
        if (!doc_.GetFieldRange(field, range)) continue;
        if (field->Type == kHyperlinkFieldType)
            links.push_back(range);
        else
            fields[{Widen(GetFieldDisplayName(*field)), field->Type}].push_back(range);
    }
    if (!links.empty()) line(rlFieldType + kHyperlinkFieldType, L"hyperlinks", links, L"hlinks");
    if (!fields.empty()) {
        if (listed) text_ += kBr;
        text_ += L"\r   ";
        AppendCategoryHeader(text_, rvFields, L"Fields", Expanded(rvFields));
        if (Expanded(rvFields)) {
            text_ += L"\r";
            text_ += HyperCode::kIndent2;
            for (const auto& [key, pieces] : fields) {
                // Filled while the heading is open, because a closed heading shows no field links
                // that would need the ranges.
                report_.codeRanges[rlFieldType + key.second] = pieces;
                text_ += L"\r" + Link(rlFieldType + key.second,
                                      Fill(L"%s: \f%d\f", {key.first, Num(static_cast<int64_t>(pieces.size()))}));
                WriteExpander(pieces, L"fld/" + Num(key.second), 0);
            }
            text_ += HyperCode::kIndent2;
        }
        listed = true;
    }
    if (!listed) {
        text_ += Dimmed(L"\r" + Subject(in_.scope, true) + L" contains no objects or special characters.");
        return;
    }
    if (state.BrokenRefs.Count() == 0) return;
    text_ += L"\r\r   " + TextColor(static_cast<int32_t>(in_.warningColor));
    AppendCategoryHeader(text_, rvBrokenLinks, L"Broken bookmark links", Expanded(rvBrokenLinks));
    if (!Expanded(rvBrokenLinks)) return;
    text_ += L"\r";
    text_ += HyperCode::kIndent1;
    for (int i = 0; i < state.BrokenRefs.Count(); ++i) {
        TDocRangeRec range;
        if (!doc_.GetFieldRange(static_cast<const TField*>(state.BrokenRefs[i]), range)) continue;
        text_ += L"\r      " + Link(rlPiece, AddRange(range), L"#\f" + Num(i + 1) + L"\f");
    }
    text_ += HyperCode::kIndent2;
}

// The order matters. A running comparison replaces the whole report and needs no census; the
// row-end test comes before any analysis; and Analyse must run before the category bodies, which
// read its results.
void TReportWriter::Write() {
    if (in_.compareState != cmpNone) {
        WriteCompare();
        return;
    }
    // At a row end there is no text to describe. A report on the whole document does not depend on
    // where the caret is, so it skips this test.
    if (!in_.wholeDocument && doc_.IsAtRowEnd()) {
        WriteUnavailable();
        return;
    }
    Analyse();
    text_ += L"\r" + Link(rlDirectOnly, CheckBox(in_.directOnly)) +
             L"Report only direct formatting (i.e. the formatting that doesn't match the formatting of the "
             L"corresponding paragraph styles)";
    // The headings are written for all five categories, so a closed one can still be opened; the
    // body follows only when its bit is set.
    for (int category = rvFont; category <= rvObjects; ++category) {
        WriteCategoryHeader(category, true);
        if (!Expanded(category)) continue;
        text_ += kBr;
        switch (category) {
        case rvFont: WriteFormatBody(false); break;
        case rvParagraph: WriteFormatBody(true); break;
        case rvStyles: WriteStylesBody(); break;
        case rvLanguage: WriteLanguageBody(); break;
        case rvObjects: WriteObjectsBody(); break;
        }
    }
    text_ += L"\r\r";
}

}  // namespace revealreport

// Chooses the scope value that the report's wording and Analyse depend on. The whole-document flag
// wins over a selection; without it the answer is the selection if there is one, else the caret.
int32_t RevealScopeKind(TDoc& doc, bool wholeDocument) {
    if (wholeDocument) {
        if (!doc.EditedHeaderFooter) return rvsDocument;
        // The story being edited is looked for by identity among the footer slots of each section.
        // If it is in none of them, it is taken to be a header.
        for (int i = 0; i < doc.Sections.Count(); ++i) {
            const auto* section = static_cast<const TSection*>(doc.Sections[i]);
            for (int slot : {hfEvenFooter, hfOddFooter, hfFirstFooter})
                if (section->HeadersFooters[slot] == doc.EditedHeaderFooter) return rvsFooter;
        }
        return rvsHeader;
    }
    return doc.HasSelection() ? rvsSelection : rvsCaret;
}

// The writer lives for this one statement, so its references to the local report are gone before
// the report is returned.
TRevealReport BuildRevealReport(TDoc& doc, const TRevealInput& input) {
    TRevealReport report;
    revealreport::TReportWriter(doc, input, report).Write();
    return report;
}

// Gathers the ranges into one fragment and reads the formats common to them. A property whose
// value differs between the parts comes back undefined, which WriteCompare uses to tell that a
// fragment is mixed.
void ComparedFormats(TDoc& doc, const std::vector<TDocRangeRec>& ranges, TCharFormatRec& chars, TParFormatRec& pars) {
    TCompoundFragment fragment;
    for (size_t r = 0; r < ranges.size(); ++r) {
        // A new fragment already has one range, so the first is written over it and the others are
        // added. Adding the first as well would leave a blank range at the front. With an empty
        // list the formats are read from that initial range.
        if (r == 0)
            *fragment.GetRange(0) = ranges[0];
        else
            fragment.Add(ranges[r]);
    }
    doc.GetCommonCharFormat(&fragment, *fragment.GetRange(0), chars);
    doc.GetCommonParFormat(&fragment, *fragment.GetRange(0), pars);
    // These properties take no part in the comparison. Setting them to undefined for both
    // fragments keeps them out of the equality test and out of the described differences.
    for (int property : {cpCharStyle, cpLanguage}) chars[property] = kUndefined;
    for (int property : {ppAutoList, ppListLevel, ppInTable, ppCollapsed}) SetParPropUndefined(pars, property);
}
