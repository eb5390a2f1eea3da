// Samples through the layout engine. The paragraph is rebuilt and the document paginated from scratch for each
// sample: a sample document holds one short paragraph, so that costs less than keeping its layout consistent
// piece by piece.
#include "dialogs/format/PaletteSample.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "graphics/Bitmap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// The view shows no formatting marks while a sample is painted: a sample is text, not an edited paragraph.
class TNoMarksScope {
public:
    TNoMarksScope() : saved_(Options().viewFlags) { Options().viewFlags &= ~static_cast<uint32_t>(vfFormattingMarks); }
    ~TNoMarksScope() { Options().viewFlags = saved_; }
    TNoMarksScope(const TNoMarksScope&) = delete;
    TNoMarksScope& operator=(const TNoMarksScope&) = delete;

private:
    uint32_t saved_;
};

class TSavedDcScope {
public:
    explicit TSavedDcScope(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~TSavedDcScope() { RestoreDC(dc_, saved_); }
    TSavedDcScope(const TSavedDcScope&) = delete;
    TSavedDcScope& operator=(const TSavedDcScope&) = delete;

private:
    HDC dc_;
    int saved_;
};

TPar* SamplePar(TDoc& doc) {
    return doc.GetParCount() > 0 ? doc.GetPar(0) : nullptr;
}

TLine* FirstSampleLine(TDoc& doc) {
    TPar* par = SamplePar(doc);
    TLine* line = par && par->GetLineCount() > 0 ? par->GetLine(0) : nullptr;
    return line && line->Box ? line : nullptr;
}

// What every sample is painted with: transparently, with half-tone stretching, without formatting marks or
// dimming, the context's state given back afterwards.
class TSamplePaintScope {
public:
    TSamplePaintScope(TDoc& doc, HDC dc) : saved_(dc) {
        SetHalftoneStretchMode(dc);
        SetBkMode(dc, TRANSPARENT);
        doc.SetStateFlag(sfNoInactiveLayer, true);
    }

private:
    TSavedDcScope saved_;
    TNoMarksScope noMarks_;
};

void FrameInset(HDC dc, const TRect& r, int32_t inset, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT frame{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
}

}  // namespace

TLine* LayOutSample(TDoc& doc, const std::string& text, const TCharFormatRec& chars, const TParFormatRec& pars) {
    return LayOutSampleRuns(doc, {{text, &chars}}, pars);
}

TLine* LayOutSampleRuns(TDoc& doc, std::initializer_list<TSampleRun> runs, const TParFormatRec& pars) {
    TPar* par = SamplePar(doc);
    if (!par) return nullptr;
    // The stream: before each run the properties where its format differs from what is in effect, the text,
    // the paragraph mark.
    TPar built(nullptr);
    TCharFormatRec current = DefaultCharFormat;
    for (const TSampleRun& run : runs) {
        for (int p = 0; p < kCharPropCount; ++p) {
            const int32_t wanted = run.chars && (*run.chars)[p] != kUndefined ? (*run.chars)[p] : DefaultCharFormat[p];
            if (wanted == current[p]) continue;
            built.AppendCharProp(static_cast<uint8_t>(p), wanted);
            current[p] = wanted;
        }
        for (wchar_t unit : Utf8ToWide(run.text)) {
            if (unit == 0xA0)
                built.AppendSpecialChar(scNoBreakSpace);
            else if (unit >= 32)
                built.AppendUnicodeChar(static_cast<uint16_t>(unit));
        }
    }
    built.AppendParEnd();
    par->SetContent(built.Content.Data(), built.Content.Length());
    par->Format = pars;
    par->ContentChanged();
    if (doc.AutoLists.Count() > 0) doc.RenumberLists();  // the label is made by the numbering, not the layout
    RelayOutSample(doc);
    return FirstSampleLine(doc);
}

TLine* SampleLine(TDoc& doc) {
    return FirstSampleLine(doc);
}

int32_t SampleHeight(TDoc& doc) {
    TPar* par = SamplePar(doc);
    TLine* first = FirstSampleLine(doc);
    if (!first) return 0;
    TLine* last = par->GetLine(par->GetLineCount() - 1);
    if (!last || last->Box != first->Box) last = first;  // lines past the first page are not measured
    return doc.TwipsToPixelsY(last->Top) + last->GetPixelHeight() - doc.TwipsToPixelsY(first->Top);
}

int32_t SampleTextX(TDoc& doc) {
    TLine* line = FirstSampleLine(doc);
    if (!line) return 0;
    line->CalcDisplayWidths();
    int32_t x = doc.ScaleByZoomY(line->GetCharX(0));
    // A list label stands left of the text: the text's own position is what is measured.
    const TPar* par = line->Par;
    if (line->HasListLabel() && par->ListLabel && par->ListLabel->GetLineCount() > 0) {
        TLine* label = par->ListLabel->GetLine(0);
        label->CalcDisplayWidths();
        x -= doc.ScaleByZoomY(label->GetCharX(label->CharCount));
    }
    return std::max(0, x);
}

void PaintSampleLine(TDoc& doc, HDC__* dc, int32_t left, const TRect& rect, const TRect& clip) {
    TLine* line = FirstSampleLine(doc);
    if (!line) return;
    PaintSampleLineAt(doc, dc, left, rect.top + (rect.bottom - rect.top - line->GetPixelHeight()) / 2, clip);
}

void PaintSampleLineAt(TDoc& doc, HDC__* dc, int32_t left, int32_t top, const TRect& clip) {
    TLine* line = FirstSampleLine(doc);
    if (!dc || !line) return;
    TSamplePaintScope scope(doc, dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    // The painter puts the text area at its box's inset; the caller's left is where that area should be.
    line->Paint(dc, left - line->Box->ViewInsets.left, top);
}

void RelayOutSample(TDoc& doc) {
    doc.InvalidateAllPars();
    doc.ClearPages();
    doc.Paginate(0, 0);
}

void PaintSamplePage(TDoc& doc, HDC__* dc, int32_t x, int32_t y) {
    TPage* page = doc.GetPageCount() > 0 ? doc.GetPage(0) : nullptr;
    if (!dc || !page) return;
    TSamplePaintScope scope(doc, dc);
    page->Paint(dc, x, y, nullptr);
}

void ClearSample(TDoc& doc) {
    TPar* par = SamplePar(doc);
    if (!par || par->GetCharCount() <= 1) return;
    TPar empty(nullptr);
    empty.AppendParEnd();
    par->SetContent(empty.Content.Data(), empty.Content.Length());
    par->Format = DefaultParFormat;
    par->ContentChanged();
    RelayOutSample(doc);
}

TSampleListLoan::TSampleListLoan(TDoc& sample, TParFormatRec& pars) : sample_(sample) {
    static_assert(kLevels == kListLevelCount);
    if (pars.AutoList == 0 || pars.AutoList == kUndefined) return;
    const TAutoList* list = ObjectOf<TAutoList>(static_cast<THandle>(pars.AutoList));
    if (!list) {
        pars.AutoList = 0;  // a list that is gone shows no label
        return;
    }
    copy_ = new TAutoList;
    copy_->Assign(*list);
    sample_.AutoLists.Add(copy_);
    pars.AutoList = static_cast<int32_t>(copy_->Handle());
    for (int i = 0; i < kLevels; ++i) {
        TShape* bullet = copy_->Levels[i].PictureBullet;
        if (!bullet) continue;
        bullets_[i] = bullet;
        bulletOwners_[i] = bullet->Doc;
        bullet->Doc = &sample_;
    }
}

TSampleListLoan::~TSampleListLoan() {
    if (!copy_) return;
    // The paragraph leaves the list while the copy still stands among the lists, so the numbering drops its label.
    if (TPar* par = SamplePar(sample_)) {
        par->Format.AutoList = 0;
        par->Format.ListLevel = DefaultParFormat.ListLevel;
        par->ContentChanged();
    }
    sample_.RenumberLists();
    sample_.AutoLists.Remove(copy_);
    delete copy_;
    for (int i = 0; i < kLevels; ++i)
        if (bullets_[i]) bullets_[i]->Doc = bulletOwners_[i];
    RelayOutSample(sample_);
}

void FrameSample(HDC__* dc, const TRect& rect, bool matchesBrush, bool selected, int32_t selectedInset) {
    const TColorScheme& scheme = CurrentInterfaceScheme();
    FrameInset(dc, rect, 1, scheme.GetColor(seRulerBackground));
    if (matchesBrush) {
        for (int32_t inset = 2; inset >= 0; --inset) FrameInset(dc, rect, inset, RGB(255, 0, 0));
        return;
    }
    if (selected)
        FrameInset(dc, rect, selectedInset, RGB(0, 0, 255));
    else
        FrameInset(dc, rect, 0, scheme.GetColor(sePageBackground));
}

void FillSampleBackground(HDC__* dc, const TRect& rect) {
    HBRUSH brush = CreateSolidBrush(CurrentInterfaceScheme().GetColor(sePageBackground));
    const RECT area{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}
