// Applying page settings, section (column) settings or note settings by an apply-to choice: the choices a
// dialog offers, the section breaks a choice needs, and the application to the sections of the target.
//
// Each change to the text and the sections goes to the editing layer's recorded command when it is there
// (SectionEditServices.h), so the caller's operation takes all of them back at once; a document model on its
// own makes them itself. The document's post actions receive the first dirty page, the caret and the
// selection, as a command leaves them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "document/sections/SectionEditServices.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"

using namespace view_internal;

TDocPosRec SectionBreakPlace(const TDoc& doc, TDocPosRec pos) {
    const int32_t lastMain = doc.GetStoryLastPar(stMain);
    pos.ParIndex = std::clamp(pos.ParIndex, 0, lastMain);
    pos.CharIndex = std::clamp(pos.CharIndex, 0, doc.GetParLength(pos.ParIndex));
    if (pos.CharIndex >= doc.GetParLength(pos.ParIndex)) {
        if (pos.ParIndex < lastMain) {
            SetDocPos(pos.ParIndex + 1, 0, pos);
        } else {
            pos.CharIndex = std::max(doc.GetParLength(pos.ParIndex) - 1, 0);
        }
    }
    return pos;
}

namespace {

// Boundaries after an insertion of paragraph structure move with the text: the selection, the caret, the
// anchor and the caller's ranges.
void FollowInsertion(TDoc& doc, const TDocRangeRec& inserted, TCompoundFragment* follow) {
    TDocRangeRec none;
    none.StartPos = none.EndPos = inserted.StartPos;
    doc.Selection->AdjustForEdit(none, inserted);
    if (follow) follow->AdjustForEdit(none, inserted);
    TPooledFragment points;
    TDocRangeRec& caret = *points->GetRange(0);
    caret.StartPos = caret.EndPos = doc.CaretPos;
    TDocRangeRec anchor;
    anchor.StartPos = anchor.EndPos = doc.SelAnchor;
    points->Add(anchor);
    points->AdjustForEdit(none, inserted);
    SetDocPos(points->GetRange(0)->EndPos.ParIndex, points->GetRange(0)->EndPos.CharIndex, doc.CaretPos);
    SetDocPos(points->GetRange(1)->EndPos.ParIndex, points->GetRange(1)->EndPos.CharIndex, doc.SelAnchor);
}

void MarkStructureChanged(TDoc& doc) {
    doc.SetStateFlag(sfSectionIndexStale, true);
    doc.SetStateFlag(sfSectionFormatsStale, true);
    doc.ClearTableCache();
}

// A paragraph mark record of the paragraph's last character, or nil.
uint8_t* ParMarkRecord(TPar* par) {
    const int32_t n = par->GetCharCount();
    if (n == 0 || par->GetCharClass(n - 1) != kClassParEnd) return nullptr;
    const int32_t off = par->CharToStreamOffset(n - 1);
    if (off + kRecordSize > par->Content.Length()) return nullptr;
    uint8_t* rec = par->Content.Data() + off;
    return rec[0] == 0 && rec[1] == ckSpecialChar && RecordValue(rec) == kClassParEnd ? rec : nullptr;
}

void TurnMarkIntoBreak(TPar* par, uint8_t* rec, THandle section) {
    rec[1] = ckSectionBreak;
    SetRecordValue(rec, static_cast<int32_t>(section));
    par->RebuildClasses();
    par->ContentChanged();
}

// A new paragraph holding only a paragraph mark, at index in the main text.
TPar* InsertMarkPar(TDoc& doc, int32_t index, const TParFormatRec& format, TCompoundFragment* follow) {
    auto* par = new TPar(&doc);
    par->Format = format;
    par->AppendParEnd();
    doc.InsertPar(index, par, stMain);
    TDocRangeRec inserted;
    SetDocRange(index, 0, index + 1, 0, inserted);
    FollowInsertion(doc, inserted, follow);
    return par;
}

// Splits the table above the row that begins at rowPar with an empty paragraph outside the table.
void SplitTableAt(TDoc& doc, int32_t rowPar, TCompoundFragment* follow) {
    InsertMarkPar(doc, rowPar, DefaultParFormat, follow);
    MarkStructureChanged(doc);
}

// The new section takes the settings of the one it is cut from and ends with the continuous break.
TSection* NewSectionBefore(TDoc& doc, TSection* from) {
    auto* section = new TSection(&doc);
    if (from) {
        section->Assign(*from);
    } else {
        section->SetDefaults();
    }
    section->Format.BreakKind = sbContinuous;
    const int at = from ? doc.Sections.IndexOf(from) : -1;
    doc.Sections.Insert(at >= 0 ? at : 0, section);
    return section;
}

// A continuous section break at pos (a main-text position), with state flag 47 set meanwhile. The break takes
// the place of a paragraph mark where it meets one: at a paragraph start it replaces the mark of the paragraph
// before, just before a mark it replaces that mark. A cell or row end is never replaced (that would take the
// paragraph out of its table): the break then stands in an empty paragraph of its own. Returns where the new
// section's text begins.
TDocPosRec InsertSectionBreak(TDoc& doc, TDocPosRec pos, TCompoundFragment* follow) {
    TStateFlagScope inserting(doc, kFlagInsertSectionBreak, true);
    const int32_t lastMain = doc.GetStoryLastPar(stMain);
    pos = SectionBreakPlace(doc, pos);
    const int32_t p = pos.ParIndex, c = pos.CharIndex;
    TPar* par = doc.GetPar(p);
    TSection* section = NewSectionBefore(doc, doc.GetSectionOfPar(p));
    const THandle handle = section->Handle();
    TDocPosRec next{};
    if (c == 0) {
        uint8_t* prevMark = p > 0 ? ParMarkRecord(doc.GetPar(p - 1)) : nullptr;
        if (prevMark) {
            TurnMarkIntoBreak(doc.GetPar(p - 1), prevMark, handle);
            SetDocPos(p, 0, next);
        } else {
            TPar* breakPar = InsertMarkPar(doc, p, par->Format, follow);
            TurnMarkIntoBreak(breakPar, ParMarkRecord(breakPar), handle);
            SetDocPos(p + 1, 0, next);
        }
    } else if (c == par->GetCharCount() - 1 && p < lastMain && ParMarkRecord(par)) {
        TurnMarkIntoBreak(par, ParMarkRecord(par), handle);
        SetDocPos(p + 1, 0, next);
    } else {
        // Split at c. The records standing at c go with the text after it (the break takes the format of the
        // character before it), except end marks, so a field ending at c does not take in the break. The tail
        // restates the character format in effect before those records.
        const uint8_t* stream = par->Content.Data();
        const int32_t itemOff = par->CharToStreamOffset(c);
        int32_t runStart = itemOff;
        while (RecordEndsAt(stream, runStart) && IsZeroWidthKind(stream[runStart - kRecordSize + 1]))
            runStart -= kRecordSize;
        TCharFormatRec format = DefaultCharFormat;
        if (c > 0) par->GetFormatOfChar(c - 1, format);
        TMemory head, moved;
        head.AppendBuffer(stream, runStart);
        for (int32_t off = runStart; off < itemOff; off += kRecordSize)
            (stream[off + 1] == ckFieldEnd ? head : moved).AppendBuffer(stream + off, kRecordSize);
        auto* tail = new TPar(&doc);
        tail->Format = par->Format;
        for (int i = 0; i < kCharPropCount; ++i)
            if (format[i] != DefaultCharFormat[i]) tail->AppendCharProp(static_cast<uint8_t>(i), format[i]);
        tail->Content.AppendBuffer(moved.Data(), moved.Length());
        tail->Content.AppendBuffer(stream + itemOff, par->Content.Length() - itemOff);
        tail->RebuildClasses();
        tail->ContentChanged();
        par->Content.SetData(head.Data(), head.Length());
        par->RebuildClasses();
        par->AppendObjectChar(ckSectionBreak, handle);
        doc.InsertPar(p + 1, tail, stMain);
        TDocRangeRec inserted;
        SetDocRange(p, c, p + 1, 0, inserted);
        FollowInsertion(doc, inserted, follow);
        SetDocPos(p + 1, 0, next);
    }
    MarkStructureChanged(doc);
    return next;
}

bool IsSectionStart(TDoc& doc, const TDocPosRec& pos) {
    const TSection* section = doc.GetSectionOfPar(pos.ParIndex);
    return pos.CharIndex == 0 && section && section->FirstPar == pos.ParIndex;
}

// The fields a page-settings change compares; the cached metrics are not.
bool SamePageSettings(const TPageParamsRec& a, const TPageParamsRec& b) {
    return a.PageWidth == b.PageWidth && a.PageHeight == b.PageHeight && a.Orientation == b.Orientation &&
           a.LeftMargin == b.LeftMargin && a.RightMargin == b.RightMargin && a.TopMargin == b.TopMargin &&
           a.BottomMargin == b.BottomMargin && a.HeaderDistance == b.HeaderDistance &&
           a.FooterDistance == b.FooterDistance && a.MirrorMargins == b.MirrorMargins &&
           a.DifferentOddEven == b.DifferentOddEven && a.DifferentFirstPage == b.DifferentFirstPage;
}

// The page-settings change of the formatting commands: the whole record when all four margins are given, else
// the one given field limited by the page section, else the orientation switched. Returns whether any section
// changed.
bool ChangePageParamsDirect(TDoc& doc, const TPageParamsRec& given, const TDocRangeRec& range) {
    int kind;
    if (given.LeftMargin == kUndefined) {
        kind = given.RightMargin != kUndefined      ? 1
               : given.TopMargin != kUndefined      ? 2
               : given.BottomMargin != kUndefined   ? 3
               : given.HeaderDistance != kUndefined ? 4
               : given.FooterDistance != kUndefined ? 5
                                                    : 6;
    } else {
        const bool all = given.RightMargin != kUndefined && given.TopMargin != kUndefined &&
                         given.BottomMargin != kUndefined;
        kind = all ? 7 : 0;
    }
    TPageParamsRec whole = given;
    if (kind == 7) ClampPageParams(whole);
    TList* sections = doc.GetSectionsOfRange(range);
    bool changed = false;
    for (int i = 0; i < sections->Count(); ++i) {
        auto* section = static_cast<TSection*>((*sections)[i]);
        TPageParamsRec pp = section->PageParams;
        const TSection* pageSection = doc.GetPageSectionOfPar(section->FirstPar);
        const TPageParamsRec& page = pageSection ? pageSection->PageParams : pp;
        const int32_t width = page.PageWidth, height = page.PageHeight;
        switch (kind) {
            case 7: pp = whole; break;
            case 0: pp.LeftMargin = std::min(given.LeftMargin, width - page.RightMargin - kMinTextExtent); break;
            case 1: pp.RightMargin = std::min(given.RightMargin, width - page.LeftMargin - kMinTextExtent); break;
            case 2: pp.TopMargin = std::min(given.TopMargin, height - page.BottomMargin - kMinTextExtent); break;
            case 3: pp.BottomMargin = std::min(given.BottomMargin, height - page.TopMargin - kMinTextExtent); break;
            case 4: pp.HeaderDistance = std::min(given.HeaderDistance, height * 4 / 10); break;
            case 5: pp.FooterDistance = std::min(given.FooterDistance, height * 4 / 10); break;
            default: {
                pp.Orientation = pp.Orientation == 1 ? 0 : 1;
                const bool landscape = pp.Orientation == 1;
                if (landscape != (pp.PageWidth > pp.PageHeight)) std::swap(pp.PageWidth, pp.PageHeight);
                ClampPageParams(pp);
            }
        }
        if (!SamePageSettings(pp, section->PageParams)) changed = true;
        section->PageParams = pp;
    }
    ReleaseList(sections);
    if (kind == 7) {
        for (int i = 0; i < doc.Sections.Count(); ++i) {
            auto* section = static_cast<TSection*>(doc.Sections[i]);
            changed = changed || section->PageParams.MirrorMargins != whole.MirrorMargins ||
                      section->PageParams.DifferentOddEven != whole.DifferentOddEven;
            section->PageParams.MirrorMargins = whole.MirrorMargins;
            section->PageParams.DifferentOddEven = whole.DifferentOddEven;
        }
    }
    doc.UpdateSectionPixelMetrics();
    doc.UpdateMaxPageSize();
    MarkStructureChanged(doc);
    return changed;
}

// The section-break change of the section commands: the kind of the break that ends the section.
bool ChangeSectionBreakDirect(TDoc& doc, TSection* section, uint8_t kind) {
    if (!section || section->Format.BreakKind == kind) return false;
    section->Format.BreakKind = kind;
    MarkStructureChanged(doc);
    return true;
}

bool FormatSectionsDirect(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& format) {
    TList* sections = doc.GetSectionsOfRange(range);
    bool changed = false;
    for (int i = 0; i < sections->Count(); ++i) {
        auto* section = static_cast<TSection*>((*sections)[i]);
        TSectionFormatRec next = format;
        if (format.BreakKind == kKeepBreakKind) next.BreakKind = section->Format.BreakKind;
        if (std::memcmp(&next, &section->Format, sizeof next) != 0) changed = true;
        section->Format = next;
    }
    ReleaseList(sections);
    if (changed) MarkStructureChanged(doc);
    return changed;
}

// Positions at or after an edit point keep their distance from the end of the document: the edit changes the
// text before them, not after. The caret, the anchor and the caller's ranges are carried over a recorded edit
// this way.
class TPointsAfterEdit {
public:
    TPointsAfterEdit(TDoc& doc, const TDocPosRec& at, TCompoundFragment* follow)
        : doc_(doc), at_(at), follow_(follow) {
        Keep(doc.CaretPos);
        Keep(doc.SelAnchor);
        if (follow)
            for (int k = 0; k < follow->GetCount(); ++k) {
                Keep(follow->GetRange(k)->StartPos);
                Keep(follow->GetRange(k)->EndPos);
            }
    }
    void Restore() {
        size_t i = 0;
        Put(doc_.CaretPos, i);
        Put(doc_.SelAnchor, i);
        if (follow_)
            for (int k = 0; k < follow_->GetCount(); ++k) {
                Put(follow_->GetRange(k)->StartPos, i);
                Put(follow_->GetRange(k)->EndPos, i);
            }
    }

private:
    struct TFromEnd {
        bool after;
        int32_t pars, chars;
    };
    void Keep(const TDocPosRec& pos) {
        const bool after = pos.ParIndex >= 0 && pos.ParIndex < doc_.GetParCount() && CompareDocPos(pos, at_) >= 0;
        const int32_t chars = after ? doc_.GetParLength(pos.ParIndex) - pos.CharIndex : 0;
        kept_.push_back({after, doc_.GetParCount() - pos.ParIndex, chars});
    }
    void Put(TDocPosRec& pos, size_t& i) {
        const TFromEnd& k = kept_[i++];
        if (!k.after) return;
        const int32_t par = std::clamp(doc_.GetParCount() - k.pars, 0, doc_.GetParCount() - 1);
        SetDocPos(par, std::clamp(doc_.GetParLength(par) - k.chars, 0, doc_.GetParLength(par)), pos);
    }

    TDoc& doc_;
    TDocPosRec at_;
    TCompoundFragment* follow_;
    std::vector<TFromEnd> kept_;
};

TDocPosRec BreakSection(TDoc& doc, const TDocPosRec& pos, TCompoundFragment* follow) {
    const auto recorded = Answers<TSectionEditServices>().insertSectionBreak;
    if (!recorded) return InsertSectionBreak(doc, pos, follow);
    TPointsAfterEdit points(doc, pos, follow);
    const TDocPosRec next = recorded(doc, pos);
    points.Restore();
    MarkStructureChanged(doc);
    return next;
}

void SplitTableAbove(TDoc& doc, int32_t rowPar, TCompoundFragment* follow) {
    const auto recorded = Answers<TSectionEditServices>().splitTableAt;
    if (!recorded) return SplitTableAt(doc, rowPar, follow);
    TDocPosRec at;
    SetDocPos(rowPar, 0, at);
    TPointsAfterEdit points(doc, at, follow);
    recorded(doc, rowPar);
    points.Restore();
    MarkStructureChanged(doc);
}

bool ChangePageParamsStep(TDoc& doc, const TPageParamsRec& params, const TDocRangeRec& range) {
    const auto recorded = Answers<TSectionEditServices>().changePageParams;
    if (!recorded) return ChangePageParamsDirect(doc, params, range);
    const bool changed = recorded(doc, params, range);
    MarkStructureChanged(doc);
    return changed;
}

bool ChangeSectionBreakStep(TDoc& doc, TSection* section, uint8_t kind) {
    const auto recorded = Answers<TSectionEditServices>().changeSectionBreak;
    if (!recorded) return ChangeSectionBreakDirect(doc, section, kind);
    return section && recorded(doc, *section, kind);
}

bool FormatSectionsStep(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& format) {
    const auto recorded = Answers<TSectionEditServices>().formatSections;
    if (!recorded) return FormatSectionsDirect(doc, range, format);
    return recorded(doc, range, format);
}

}  // namespace

// The section-format operation of the editing layer records the old formats here before it applies them.
void TDoc::FormatSections(const TDocRangeRec& range, const TSectionFormatRec& format) {
    TDocChangeScope change(*this);
    FormatSectionsDirect(*this, range, format);
}

void TDoc::ListApplyToChoices(uint8_t kind, TStringList& choices, uint8_t& choice) {
    auto add = [&](int c) {
        if (choices.IndexOfObject(TList::FromInt(c)) < 0) choices.AddObject(ApplyToChoiceName(c), TList::FromInt(c));
    };
    const bool several = Sections.Count() > 1;
    if (HasSelection()) {
        if (EditedHeaderFooter) {
            add(atThisSection);
        } else {
            const bool inNotes = SelectionInNotes();
            auto singleRange = [&]() {
                const TDocRangeRec r = *Selection->GetRange(0);
                TDocRangeRec main;
                GetMainTextRange(main);
                const bool selectedText = !inNotes && !DocRangesEqual(r, main);
                if (!several) {
                    if (selectedText) add(atSelectedText);
                } else if (GetSectionOfPar(r.StartPos.ParIndex) == GetSectionOfPar(r.EndPos.ParIndex)) {
                    if (!inNotes) add(atSelectedText);
                    add(atThisSection);
                } else {
                    if (!inNotes) add(atSelectedSections);
                    if (selectedText) add(atSelectedText);
                }
            };
            if (kind == sfkSectionFormat || kind == sfkNoteOptions) {
                if (Selection->GetCount() > 1) {
                    if (several && !inNotes) add(atSelectedSections);
                    if (!inNotes) add(atSelectedText);
                } else {
                    singleRange();
                }
            } else if (Selection->GetCount() == 1) {
                singleRange();
            }
        }
        add(atWholeDocument);
    } else {
        if (several) add(atThisSection);
        add(atWholeDocument);
        const int32_t p = CaretPos.ParIndex, c = CaretPos.CharIndex;
        const int32_t lastMain = GetStoryLastPar(stMain);
        // From a note or a header the point forward would put a section break into that story.
        const bool inMain = p >= 0 && p <= lastMain;
        const bool beforeEnd = p < lastMain || (inMain && c < GetParLength(p) - 1);
        if (!EditedHeaderFooter && inMain && beforeEnd && !(p == 0 && c == 0)) add(atThisPointForward);
    }
    if (choices.GetCount() > 0 &&
        (choice == atFirstOffered || (choice == atWholeDocument && (HasSelection() || several))))
        choice = static_cast<uint8_t>(reinterpret_cast<intptr_t>(choices.GetObject(0)));
}

bool TDoc::ApplySectionFormat(uint8_t choice, const TDocRangeRec* range, uint8_t kind, const void* format,
                              int32_t noteFlags, const TCharFormatRec* noteFormats) {
    if (!format || kind > sfkNoteOptions) return false;
    TDocChangeScope change(*this);
    // The caller holds the undo operation open (named by the kind: 1, 42 or 60).
    TPooledFragment selection;
    selection->Assign(*Selection);
    bool changed = false;
    if (!range && choice == atSelectedText) {
        for (int k = 0; k < selection->GetCount(); ++k) {
            TDocRangeRec& r = *selection->GetRange(k);
            TDocRangeRec row;
            if (InTable(GetPar(r.StartPos.ParIndex))) {
                GetRowRange(r.StartPos.ParIndex, row);
                r.StartPos = row.StartPos;
            }
            if (InTable(GetPar(r.EndPos.ParIndex))) {
                GetRowRange(r.EndPos.ParIndex, row);
                SetDocPos(row.EndPos.ParIndex, GetParLength(row.EndPos.ParIndex), r.EndPos);
            }
        }
        NormalizeRanges(*selection);
        ClearSelection(slKeepFormats);
    }
    TDocRangeRec target{};
    if (range) {
        target = *range;
    } else {
        switch (choice) {
            case atWholeDocument: GetMainTextRange(target); break;
            case atThisPointForward: {
                // A caret outside the main text has no point forward: a break there would land in a note or
                // a header.
                if (CaretPos.ParIndex < 0 || CaretPos.ParIndex > GetStoryLastPar(stMain)) return false;
                TDocPosRec start = CaretPos;
                start.CharIndex = std::clamp(start.CharIndex, 0, GetParLength(start.ParIndex));
                if (InTable(GetPar(start.ParIndex))) {
                    TDocRangeRec row, table;
                    GetRowRange(start.ParIndex, row);
                    GetTableRange(start.ParIndex, table);
                    SetDocPos(row.StartPos.ParIndex, 0, start);
                    if (row.StartPos.ParIndex > table.StartPos.ParIndex) {
                        SplitTableAbove(*this, start.ParIndex, nullptr);
                        SetDocPos(start.ParIndex + 1, 0, start);
                        changed = true;
                    }
                }
                if (!IsSectionStart(*this, start)) {
                    start = BreakSection(*this, start, nullptr);
                    changed = true;
                }
                TDocRangeRec main;
                GetMainTextRange(main);
                target.StartPos = start;
                target.EndPos = main.EndPos;
                break;
            }
            case atSelectedText: {
                selection->GetSpan(target);
                TPooledFragment follow;
                *follow->GetRange(0) = target;
                const int32_t sp = target.StartPos.ParIndex, ep = target.EndPos.ParIndex;
                if (ep + 1 <= GetStoryLastPar(stMain) && InTable(GetPar(ep)) && InTable(GetPar(ep + 1))) {
                    SplitTableAbove(*this, ep + 1, follow.get());
                    changed = true;
                }
                if (InTable(GetPar(sp))) {
                    TDocRangeRec table;
                    GetTableRange(sp, table);
                    if (table.StartPos.ParIndex < sp) {
                        SplitTableAbove(*this, sp, follow.get());
                        SetDocPos(sp + 1, 0, follow->GetRange(0)->StartPos);  // the range stays with its row
                        changed = true;
                    }
                }
                // The break at the end goes in first: the end stays before it, and the start does not move.
                target = *follow->GetRange(0);
                const TDocPosRec end = target.EndPos;
                const TSection* endSection = GetSectionOfPar(end.ParIndex);
                const bool endsSection = end.CharIndex >= GetParLength(end.ParIndex) - 1 && endSection &&
                                         endSection->LastPar == end.ParIndex;
                if (!endsSection) {
                    BreakSection(*this, end, nullptr);
                    changed = true;
                }
                if (!IsSectionStart(*this, target.StartPos)) {
                    *follow->GetRange(0) = target;
                    const TDocPosRec next = BreakSection(*this, target.StartPos, follow.get());
                    target.EndPos = follow->GetRange(0)->EndPos;
                    target.StartPos = next;
                    changed = true;
                }
                break;
            }
            case atThisSection: {
                const TSection* section = GetSectionOfPar(CaretPos.ParIndex);
                const int32_t first = section ? section->FirstPar : 0;
                SetDocRange(first, 0, first, 0, target);
                break;
            }
            case atSelectedSections: selection->GetSpan(target); break;
            default: return false;
        }
    }
    SetStateFlag(sfCharFormatPinned, false);
    if (kind == sfkSectionFormat) {
        changed = FormatSectionsStep(*this, target, *static_cast<const TSectionFormatRec*>(format)) || changed;
    } else if (kind == sfkNoteOptions) {
        if (Answers<TDocViewServices>().formatNotes) {
            TPooledFragment targets;
            *targets->GetRange(0) = target;
            Answers<TDocViewServices>().formatNotes(*this, *targets, format, noteFlags, noteFormats);
            changed = true;
        }
    } else {
        const auto& params = *static_cast<const TPageParamsRec*>(format);
        bool differs = false;
        TList* sections = GetSectionsOfRange(target);
        for (int i = 0; i < sections->Count() && !differs; ++i)
            differs = !SamePageSettings(static_cast<TSection*>((*sections)[i])->PageParams, params);
        TSection* first = sections->Count() > 0 ? static_cast<TSection*>((*sections)[0]) : nullptr;
        TSection* last = sections->Count() > 0 ? static_cast<TSection*>(sections->Last()) : nullptr;
        ReleaseList(sections);
        changed = ChangePageParamsStep(*this, params, target) || changed;
        if (differs) {
            const int at = first ? Sections.IndexOf(first) : -1;
            if (at > 0) {
                auto* before = static_cast<TSection*>(Sections[at - 1]);
                if (before->Format.BreakKind == sbContinuous)
                    changed = ChangeSectionBreakStep(*this, before, sbNewPage) || changed;
            }
            if (last && last->LastPar < GetStoryLastPar(stMain) && last->Format.BreakKind == sbContinuous)
                changed = ChangeSectionBreakStep(*this, last, sbNewPage) || changed;
        }
    }
    if (changed) {
        TPostActions& post = *PostActions[0];
        post.FirstDirtyPage = 0;
        post.CaretPos = CaretPos;
        post.CaretPos.LineIndex = 0;
        post.Selection->Assign(*Selection);
    }
    return changed;
}
