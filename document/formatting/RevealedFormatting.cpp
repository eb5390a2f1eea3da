// Collecting the revealed formatting of a range list.
//
// Each paragraph part adds its paragraph properties for its range, each run of equal character formatting its
// character properties for the run's range, and each special character or object one special-object entry of
// one character. An occurrence that continues the last range of its entry (right after it in the paragraph, or
// from the start of the next paragraph of the story when the range reached its paragraph's end) extends that
// range, so that text formatted alike reads as one range.
#include "document/formatting/RevealedFormatting.h"

#include <algorithm>
#include <unordered_map>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/paragraphs/ParServices.h"
#include "document/statistics/StatisticsInternal.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"

namespace {

// Gathers the formatting, tables, fields and bookmarks found in a list of ranges into a state
// object that the document creates on first use. TDoc::RevealFormatting drives it: it clears the
// state, sends each paragraph part through a TRevealCollector, then looks up tables and fields and
// checks references against the bookmarks. The ranges are remembered last, and asking for equal
// ranges again returns at once with the earlier result until RevealedFormattingStale makes the
// state forget them.
uint32_t gRevealOptions = 0;

// Decides which codes get an entry; a character with another code still takes up a position in
// CollectRuns.
bool IsSpecialObjectCode(int32_t code) {
    return code == scSectionBreak || (code >= 6 && code <= 15) || (code >= 18 && code <= 20) ||
           code == kHorizontalLineCode;
}

// Collects one range list into a document's collections.
class TRevealCollector {
public:
    // The options are read once here, so a whole collection runs under the same settings.
    TRevealCollector(TDoc& doc, TRevealedState& state)
        : doc_(doc),
          state_(state),
          asIs_((RevealOptions() & roAsIs) != 0),
          byStyle_((RevealOptions() & roStyleDifferences) != 0) {}

    // to: -1 for the paragraph's end.
    void CollectPar(int32_t par, int32_t from, int32_t to) {
        if (doc_.IsRowEndPar(par)) {
            ExtendOverRowEnd(par);
            return;
        }
        if (doc_.IsParInMergedCell(par)) return;
        TPar* p = doc_.GetPar(par);
        // CollectRuns walks the raw stream, so the content is normalised before its length is
        // taken or its bytes are read.
        p->NormalizeContent();
        const int32_t n = p->GetCharCount();
        if (to < 0 || to > n) to = n;
        // A part without characters ends here, before its paragraph properties are added.
        if (from >= to) return;
        // Must come before the two collecting calls, since both subtract the style's formats under
        // the style option.
        LoadStyle(*p);
        CollectParProps(*p, par, from, to);
        CollectRuns(*p, par, from, to);
    }

private:
    // The table's row end continues the ranges that reached the end of the paragraph before it.
    void ExtendOverRowEnd(int32_t par) {
        if (par == 0) return;
        const int32_t prevLength = doc_.GetParLength(par - 1);
        for (int c : {rcCharacter, rcParagraph}) {
            TRevealedFormatting& collection = state_.Collections[c];
            for (int i = 0; i < collection.Count(); ++i) {
                TDocRangeRec& last = *collection.Ranges(i).ActiveRange();
                // If paragraph 4 has 12 characters and a range ends at its character 12, a row end
                // at 5 moves that end to the end of paragraph 5. Text starting paragraph 6 can
                // then continue the range.
                if (last.EndPos.ParIndex == par - 1 && last.EndPos.CharIndex == prevLength)
                    SetDocPos(par, doc_.GetParLength(par), last.EndPos);
            }
        }
    }

    void LoadStyle(const TPar& p) {
        // Only the last style is kept, which serves neighbouring paragraphs of one style.
        // styleLoaded_ is needed because styleIndex_ starts at 0, which could pass for an index
        // already loaded.
        if (!byStyle_ || (styleLoaded_ && styleIndex_ == p.Format.StyleIndex)) return;
        styleLoaded_ = true;
        styleIndex_ = p.Format.StyleIndex;
        // Reset first, so that a paragraph without a style compares against undefined values and
        // loses none of its own.
        styleChar_ = UndefinedCharFormat;
        stylePar_ = UndefinedParFormat;
        if (const TStyle* style = p.GetStyle()) style->GetEffectiveFormats(&styleChar_, &stylePar_, efListIndents);
    }

    void CollectParProps(const TPar& p, int32_t par, int32_t from, int32_t to) {
        TParFormatRec f = p.Format;
        if (byStyle_) RemoveEqualParProps(f, stylePar_);
        // The left indent is recorded with the first-line indent as its extra, and below it the
        // line spacing with its multiple. Under the style option the extra can be undefined: with
        // left 720 against the style's 360 and both first-line indents 0, RemoveEqualParProps
        // drops only the first-line one.
        if (!IsParPropUndefined(f, 1)) Add(rcParagraph, 1, GetParProp(f, 1), GetParProp(f, 0), par, from, to);
        if (!IsParPropUndefined(f, 2)) Add(rcParagraph, 2, GetParProp(f, 2), GetParProp(f, 3), par, from, to);
        for (int q = 4; q < kParPropCount; ++q)
            if (IsCensusParProp(q) && !IsParPropUndefined(f, q))
                Add(rcParagraph, q, GetParProp(f, q), 0, par, from, to);
    }

    // The stream is followed from its start, so the format at from is the format of the text there.
    void CollectRuns(const TPar& p, int32_t par, int32_t from, int32_t to) {
        TCharFormatRec format = doc_.DocDefaultCharFormat;
        const uint8_t* s = p.Content.Data();
        const int32_t length = p.Content.Length();
        // c counts characters while off counts bytes; a record moves off by kRecordSize but moves
        // c by one at most.
        int32_t c = 0, runStart = from;
        for (int32_t off = 0; off < length && c < to;) {
            if (s[off] != 0) {
                // Text takes one byte per character here, so the same count advances both
                // positions. A run may carry c past to, which ends the loop; the final flush
                // therefore uses to as its end.
                const int32_t run = TextRunLength(s + off, length - off);
                c += run;
                off += run;
                continue;
            }
            // A record cut off by the end of the stream is not read.
            if (off + kRecordSize > length) break;
            const uint8_t kind = s[off + 1];
            const int32_t value = RecordValue(s + off);
            off += kRecordSize;
            if (IsCharPropKind(kind)) {
                // The run is flushed before the property changes, as it still has the old format.
                // With from at 5, a record at character 3 only updates format; one at 8 flushes 5
                // to 8. A second record at 8 finds c equal to runStart and flushes nothing.
                if (c > runStart) {
                    FlushRun(format, par, runStart, c);
                    runStart = c;
                }
                format[kind] = value;
                continue;
            }
            // Records that are neither formatting nor a character take no position, so c must not
            // move for them.
            if (!IsCharacterKind(kind)) continue;
            // Characters before from are counted but not reported; the loop condition keeps out
            // those at or after to.
            if (c >= from) {
                int32_t code = kind == ckSpecialChar ? (value & 0xFF) : 0;
                if (kind == ckSectionBreak) code = scSectionBreak;
                if (kind == ckAnchoredObject)
                    code = IsHorizontalLineObject(ObjectOf<TObject>(static_cast<THandle>(value)))
                               ? kHorizontalLineCode
                               : kClassAnchoredObject;
                if (IsSpecialObjectCode(code)) Add(rcSpecial, code, code, 0, par, c, c + 1);
            }
            ++c;
        }
        if (to > runStart) FlushRun(format, par, runStart, to);
    }

    void FlushRun(const TCharFormatRec& runFormat, int32_t par, int32_t start, int32_t end) {
        // Without a selection, and unless roAsIs is set, the document's current character format
        // is reported instead of the one read from the stream.
        TCharFormatRec f = asIs_ || doc_.HasSelection() ? runFormat : doc_.CurCharFormat;
        if (byStyle_) RemoveEqualCharProps(f, styleChar_);
        for (int q = 0; q < kCharPropCount; ++q) {
            // The character style is left out of the entries, as are properties that are mixed or
            // were removed as equal to the style's.
            if (q == cpCharStyle || f[q] == kUndefined) continue;
            Add(rcCharacter, q, q == cpFont ? GroupFont(f[q]) : f[q], 0, par, start, end);
        }
    }

    int32_t GroupFont(int32_t font) {
        // FaceGroupFont scans the lower font indices one by one, so its answer is remembered for
        // each font. Using the group's first font gives text of one face a single entry, whatever
        // character set its font was registered for.
        const auto [it, added] = groupFonts_.try_emplace(font, 0);
        if (added) it->second = FaceGroupFont(font);
        return it->second;
    }

    // The entry of the value (and, for the two paired paragraph properties, of the pair; with the style option,
    // last met under the same style); a continuation extends its last range, anything else adds a range.
    void Add(int c, int32_t property, int32_t value, int32_t extra, int32_t par, int32_t start, int32_t end) {
        TRevealedFormatting& collection = state_.Collections[c];
        const bool paired = c == rcParagraph && (property == 1 || property == 2);
        // The language is matched across styles even with the style option on; other character and
        // paragraph properties get separate entries for separate styles.
        const bool sameStyle = byStyle_ && (c == rcParagraph || (c == rcCharacter && property != cpLanguage));
        const int16_t style = doc_.GetPar(par)->Format.StyleIndex;
        int entry = -1;
        for (int i = 0; i < collection.Count() && entry < 0; ++i) {
            if (collection.Property(i) != property || collection.Value(i) != value) continue;
            if (paired && collection.Extra(i) != extra) continue;
            // An entry does not store its style; it is read from the paragraph where the entry's
            // last range ends.
            if (sameStyle &&
                doc_.GetPar(collection.Ranges(i).ActiveRange()->EndPos.ParIndex)->Format.StyleIndex != style)
                continue;
            entry = i;
        }
        if (entry < 0) {
            collection.Add(property, value, paired ? extra : 0, par, start, end);
            return;
        }
        TCompoundFragment& ranges = collection.Ranges(entry);
        TDocRangeRec range;
        SetDocRange(par, start, par, end, range);
        // Properties are followed separately: if bold changes at 8 but the size does not, the
        // size's range 5 to 8 is extended by 8 to 12 and becomes 5 to 12. Special objects are
        // never joined, so two neighbours with one code remain two ranges.
        if (c != rcSpecial && Continues(*ranges.ActiveRange(), par, start))
            ranges.ActiveRange()->EndPos = range.EndPos;
        else
            ranges.Add(range);
    }

    // Right where the range ends in its paragraph, or at the start of the story's next paragraph (past a row
    // end) when the range reached its paragraph's end.
    bool Continues(const TDocRangeRec& last, int32_t par, int32_t start) const {
        const int32_t lastPar = last.EndPos.ParIndex;
        if (lastPar == par) return start == last.EndPos.CharIndex;
        if (start != 0 || last.EndPos.CharIndex != doc_.GetParLength(lastPar)) return false;
        // From paragraph 4 this accepts 5, or 6 when 5 is a row end that the range was not
        // extended over.
        const bool next = par == lastPar + 1 || (par == lastPar + 2 && doc_.IsRowEndPar(lastPar + 1));
        if (!next || doc_.GetStoryOfPar(par) != doc_.GetStoryOfPar(lastPar)) return false;
        // Add may find a language entry from another style, so this test is what starts a new
        // range there under the style option.
        return !byStyle_ || doc_.GetPar(par)->Format.StyleIndex == doc_.GetPar(lastPar)->Format.StyleIndex;
    }

    TDoc& doc_;
    TRevealedState& state_;
    bool asIs_, byStyle_;
    bool styleLoaded_ = false;
    int32_t styleIndex_ = 0;
    TCharFormatRec styleChar_{};
    TParFormatRec stylePar_{};
    std::unordered_map<int32_t, int32_t> groupFonts_;  // font -> the first font of its face group
};

// The names of the bookmarks standing in the document (a bookmark's name is its field's text), lower case.
std::vector<std::wstring> BookmarkNames(const TDoc& doc) {
    // Covers the whole document rather than the revealed ranges, because a reference may point
    // anywhere.
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(),
                                       [&](const par_internal::TFieldMark& m) {
                                           const par_internal::TFieldInfo info = par_internal::FieldInfoOf(m.handle);
                                           // Counting start marks only gives a bookmark's name
                                           // once, not again at its end mark.
                                           if (m.start && info.field && info.kind == fkBookmark)
                                               names.push_back(LocaleLowerCaseW(info.field->Instruction));
                                           return true;
                                       });
    }
    return names;
}

// The bookmark a page reference, note reference or hyperlink (without an address) points to; empty for any
// other field.
std::wstring ReferencedBookmark(const TField& field) {
    switch (field.Type) {
        case ftPageRef: return ParseRefFieldInstr(field.Instruction).Bookmark;
        // This parser works on code-page text, so the instruction is converted for it and the
        // bookmark converted back.
        case ftNoteRef: return CodePageToWide(ParseNoteRefInstr(WideToCodePage(field.Instruction, 0)).Bookmark, 0);
        case ftHyperlink: {
            const THyperlinkInstr link = ParseHyperlinkInstr(field.Instruction);
            // A link with an address leads elsewhere, so its bookmark is not looked for in this
            // document.
            return link.Address.empty() ? link.Bookmark : std::wstring();
        }
        default: return {};
    }
}

}  // namespace

uint32_t& RevealOptions() {
    return gRevealOptions;
}

// Gives the lowest index in the font's face group: if 2, 5 and 7 share a group, 7 yields 2. A font
// with no lower match yields itself, and kUndefined is returned before it could be used as an
// index.
int32_t FaceGroupFont(int32_t font) {
    if (font == kUndefined) return font;
    for (int32_t i = 0; i < font; ++i)
        if (FontsOfSameFaceGroup(i, font)) return i;
    return font;
}

TRevealedFormatting::~TRevealedFormatting() {
    Clear();
}

int TRevealedFormatting::Find(int32_t property, int32_t value) const {
    for (int i = 0; i < Count(); ++i)
        if (Property(i) == property && Value(i) == value) return i;
    return -1;
}

int TRevealedFormatting::Find(int32_t property, int32_t value, int32_t extra) const {
    for (int i = 0; i < Count(); ++i)
        if (Property(i) == property && Value(i) == value && Extra(i) == extra) return i;
    return -1;
}

// The four vectors run in parallel, one element per entry, so they must grow together. The
// collection owns the acquired fragment until Clear releases it.
int TRevealedFormatting::Add(int32_t property, int32_t value, int32_t extra, int32_t par, int32_t start, int32_t end) {
    TCompoundFragment* ranges = AcquireFragment();
    ranges->SetSingleRange(par, start, par, end);
    properties_.push_back(property);
    values_.push_back(value);
    extras_.push_back(extra);
    ranges_.push_back(ranges);
    return Count() - 1;
}

void TRevealedFormatting::Clear() {
    // Released before the vector is emptied, since it holds the pointers to the fragments.
    for (TCompoundFragment* ranges : ranges_) ReleaseFragment(ranges);
    properties_.clear();
    values_.clear();
    extras_.clear();
    ranges_.clear();
}

TRevealedState::TRevealedState() : Tables(AcquireFragment()) {}

TRevealedState::~TRevealedState() {
    ReleaseFragment(CollectedRanges);
    ReleaseFragment(Tables);
}

void TRevealedState::ForgetRanges() {
    ReleaseFragment(CollectedRanges);
    // Null marks the collections as out of date; they keep their contents until the next
    // RevealFormatting clears them.
    CollectedRanges = nullptr;
}

void TRevealedState::Clear() {
    for (TRevealedFormatting& collection : Collections) collection.Clear();
    Tables->Clear();
    Fields.Clear();
    Bookmarks.Clear();
    BrokenRefs.Clear();
}

void TRevealedStateDeleter::operator()(TRevealedState* state) const {
    delete state;
}

TRevealedState& TDoc::Revealed() {
    if (!RevealState) RevealState.reset(new TRevealedState);
    return *RevealState;
}

void RevealedFormattingStale(TDoc& doc) {
    // A document whose formatting was never revealed has nothing to forget, so no state is created
    // for it.
    if (doc.RevealState) doc.RevealState->ForgetRanges();
}

void TDoc::RevealFormatting(const TCompoundFragment& ranges) {
    TRevealedState& state = Revealed();
    if (state.CollectedRanges && state.CollectedRanges->Equals(ranges)) return;
    state.Clear();
    {
        TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
        TRevealCollector collector(*this, state);
        for (int k = 0; k < ranges.GetCount(); ++k) {
            const TDocRangeRec& r = *ranges.GetRange(k);
            const int32_t last = std::min(r.EndPos.ParIndex, GetParCount() - 1);
            // Paragraph indices are limited to the document. The first paragraph starts at the
            // range's start and the last ends at its end; those between are taken whole, with -1
            // as their end.
            for (int32_t i = std::max(r.StartPos.ParIndex, 0); i <= last; ++i)
                collector.CollectPar(i, i == r.StartPos.ParIndex ? r.StartPos.CharIndex : 0,
                                     i == r.EndPos.ParIndex ? r.EndPos.CharIndex : -1);
        }
    }
    std::vector<view_internal::TFieldSpan> fields, bookmarks;
    std::vector<TDocRangeRec> tables;
    for (int k = 0; k < ranges.GetCount(); ++k) {
        const TDocRangeRec& r = *ranges.GetRange(k);
        const int32_t last = std::min(r.EndPos.ParIndex, GetParCount() - 1);
        for (int32_t i = std::max(r.StartPos.ParIndex, 0); i <= last; ++i) {
            if (!view_internal::InTable(GetPar(i))) continue;
            TDocRangeRec table;
            GetTableRange(i, table);
            // Several ranges may touch the same table, which is still listed once.
            if (std::none_of(tables.begin(), tables.end(),
                             [&](const TDocRangeRec& t) { return DocRangesEqual(t, table); }))
                tables.push_back(table);
            // Skips to the table's end, so its remaining paragraphs do not look it up again; max
            // keeps the loop from going backwards.
            i = std::max(i, table.EndPos.ParIndex);
        }
        view_internal::FieldsInRange(*this, r, fkField, fields);
        view_internal::FieldsInRange(*this, r, fkBookmark, bookmarks);
    }
    std::vector<std::wstring> names;
    bool namesRead = false;
    for (const view_internal::TFieldSpan& f : fields) {
        state.Fields.Add(f.field);
        const std::wstring target = ReferencedBookmark(*f.field);
        if (target.empty()) continue;
        // Reading the names walks every paragraph, so it waits for the first field that refers to
        // a bookmark and happens once at most.
        if (!namesRead) names = BookmarkNames(*this);
        namesRead = true;
        // Both sides are lower case, so a reference that differs from its bookmark only in case is
        // not broken.
        if (std::find(names.begin(), names.end(), LocaleLowerCaseW(target)) == names.end())
            state.BrokenRefs.Add(f.field);
    }
    for (const view_internal::TFieldSpan& b : bookmarks) state.Bookmarks.Add(b.field);
    for (size_t t = 0; t < tables.size(); ++t) {
        // The first table is written over range 0 of the cleared fragment; adding it instead would
        // leave that range in front of the tables.
        if (t == 0)
            *state.Tables->GetRange(0) = tables[0];
        else
            state.Tables->Add(tables[t]);
    }
    ReleaseFragment(state.CollectedRanges);
    // A clone is kept because ranges belongs to the caller and may change before the next
    // comparison.
    state.CollectedRanges = CloneFragment(ranges);
}
