// The Spotlight Settings dialog. The dialog works on its own copies of the flags and the height; the preview
// borrows the process-wide option for the moment it paints, so the sample is dimmed exactly as a document
// window would be with these settings.
#include "dialogs/insert/SpotlightForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "formats/DocOpen.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Picture.h"
#include "layout/boxes/Box.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/SpotlightDim.h"
#include "layout/view/DocView.h"
#include "layout/view/Spotlight.h"

namespace spotlightform {

constexpr UINT_PTR kBlinkTimer = 1;
// Pixels kept free on each side of the sample page, so the page is 14 pixels narrower than the
// bitmap.
constexpr int32_t kPreviewEdge = 7;
constexpr uint32_t kFormattingMarks = 0x40;  // the view option the preview paints without
const char* const kFirstUseMessage =
    "Before using it for the first time, please choose your desired settings for the Spotlight mode.";

// The previous state; false without the service.
bool Hold(bool hold) {
    const auto services = Answers<TSpotlightDialogServices>().holdSpotlight;
    return services ? services(hold) : false;
}

void RelayoutAll() {
    if (const auto relayout = Answers<TSpotlightDialogServices>().relayoutAllDocs) relayout();
}

// The sample: a previous paragraph, an empty one, a current paragraph of three lines (the middle one ending in
// the simulated cursor), an empty one and a next paragraph.
std::string SampleRtf(int32_t pageWidth, const std::string& cursor) {
    // BuildPreview relies on the order here: previous is paragraph 0, current is paragraph 2 and
    // next is paragraph 4, with the empty ones between. The page has no margins and is twice as
    // high as wide.
    const std::string previous = "This is the previous paragraph.";
    const std::string current = "This is the current paragraph.";
    const std::string next = "This is the next paragraph.";
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw" + std::to_string(pageWidth) +
                      "\\paperh" + std::to_string(pageWidth * 2) +
                      "\\margl0\\margr0\\margt0\\margb0\\pard\\plain\\fs22 ";
    rtf += previous + previous + previous + "\\par\\par ";
    rtf += current + "\\line This is the current paragraph line." + (cursor == "|" ? "|" : "") + "\\line " + current;
    rtf += "\\par\\par " + next + next + next + "}";
    return rtf;
}

// The process-wide spotlight values and the formatting-marks view bit, replaced for one paint.
class TBorrowedSpotlight {
public:
    // The old values are saved in the initializer list, before the body overwrites them.
    // spotlightCurrentLine is derived from the flags, so it is replaced together with them and
    // stays their counterpart: true exactly when sfsParagraph is clear.
    TBorrowedSpotlight(uint32_t flags, int32_t height)
        : flags_(Options().spotlightFlags), height_(Options().spotlightMinBand),
          line_(Options().spotlightCurrentLine), view_(Options().viewFlags) {
        Options().spotlightFlags = flags;
        Options().spotlightMinBand = height;
        Options().spotlightCurrentLine = (flags & sfsParagraph) == 0;
        Options().viewFlags &= ~kFormattingMarks;
    }
    // Puts back all four values when the scope ends, so other windows don't paint with the
    // dialog's trial settings.
    ~TBorrowedSpotlight() {
        Options().spotlightFlags = flags_;
        Options().spotlightMinBand = height_;
        Options().spotlightCurrentLine = line_;
        Options().viewFlags = view_;
    }
    // A copy would write the saved values back a second time, at a moment of its own.
    TBorrowedSpotlight(const TBorrowedSpotlight&) = delete;
    TBorrowedSpotlight& operator=(const TBorrowedSpotlight&) = delete;

private:
    uint32_t flags_;
    int32_t height_;
    bool line_;
    uint32_t view_;
};

}  // namespace spotlightform

using namespace spotlightform;

int32_t DefaultSpotlightHeight() {
    return ScaleForLargeFont(72);
}

uint32_t SpotlightBlinkPeriod(uint32_t caretBlinkTime) {
    // INFINITE means the user's caret does not blink, and the 0 returned tells Open to start no
    // timer. A caret time of 0, which GetCaretBlinkTime gives on failure, becomes 500 ms; 530
    // stays 530.
    if (caretBlinkTime == INFINITE) return 0;
    return caretBlinkTime == 0 ? 500 : caretBlinkTime;
}

const TClassInfo& TSpotlightForm::StaticClass() {
    using F = TSpotlightForm;
    static const TClassInfo info(
        "TSpotlightForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::SpotLbl>("SpotLbl"), PublishField<&F::LineBtn>("LineBtn"),
         PublishField<&F::ParBtn>("ParBtn"), PublishField<&F::BlurBox>("BlurBox"), PublishField<&F::DimBox>("DimBox"),
         PublishField<&F::DimBox2>("DimBox2"), PublishField<&F::CenterBox>("CenterBox"),
         PublishField<&F::HBox>("HBox"), PublishField<&F::HEdit>("HEdit"), PublishField<&F::HLbl>("HLbl"),
         PublishField<&F::CursorBox>("CursorBox"), PublishField<&F::PreviewLbl>("PreviewLbl"),
         PublishField<&F::PreviewImg>("PreviewImg")});
    return info;
}

TSpotlightForm::TSpotlightForm(TComponent* owner) : TFormatDlgForm(owner) {}

TSpotlightForm::~TSpotlightForm() = default;

void TSpotlightForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // One handler serves all the controls and tells them apart by sender. ControlChange ignores
    // calls while changes_ is false, and Open turns it on only after the first UpdateControls.
    auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TControl* box : std::initializer_list<TControl*>{LineBtn, ParBtn, BlurBox, DimBox, CenterBox,
                                                                       HBox, CursorBox})
        box->OnClick = change;
    DimBox2->OnChange = change;
    // The edit's value follows its text as it is typed.
    HEdit->SetNotifyChanges(true);
    HEdit->OnValChange = change;
    OnActivate = [this](TObject*) { FormActivate(); };
    DimBox2->SetItemIndex(2);  // "strong"
    HEdit->SetMin(16);
    // The outer max keeps the upper limit from falling below the minimum of 16, even if the screen
    // height comes back as 0.
    HEdit->SetMax(std::max(16, GetSystemMetrics(SM_CYSCREEN)));
    HEdit->SetValue(DefaultSpotlightHeight());
}

void TSpotlightForm::Open(uint32_t flags, int32_t height) {
    Flags = flags;
    Height = height;
    // The controls are filled from Flags and Height before change handling goes on, so the opening
    // values are not taken for the user's edits.
    UpdateControls();
    changes_ = true;
    const uint32_t period = SpotlightBlinkPeriod(GetCaretBlinkTime());
    if (period > 0) {
        SetTimer(kBlinkTimer, period);
        blinking_ = true;
    }
}

void TSpotlightForm::Dispatch(TMessage& message) {
    // The blink tick is used up here; timer messages with another id go on to the base class.
    if (message.msg == WM_TIMER && message.wParam == kBlinkTimer) {
        Blink();
        return;
    }
    // The timer is stopped while the window still exists, before the base class handles its
    // destruction. blinking_ makes sure that only a timer Open started is stopped.
    if (message.msg == WM_DESTROY && blinking_) {
        KillTimer(kBlinkTimer);
        blinking_ = false;
    }
    TFormatDlgForm::Dispatch(message);
}

void TSpotlightForm::Blink() {
    SimulatedCursor = SimulatedCursor.empty() ? "|" : "";
    // The cursor is a character in the sample's text, so showing or hiding it means building the
    // whole preview again. With sfsHideCursor set the state still flips, but that work is spared.
    if (!(Flags & sfsHideCursor)) BuildPreview();
}

void TSpotlightForm::UpdateControls() {
    // The guard works on changes_, the flag ControlChange tests first. Without it, the setters
    // below could call back into ControlChange and alter Flags while the controls are only half
    // updated.
    TReadyGuard quiet(changes_);
    ParBtn->SetChecked((Flags & sfsParagraph) != 0);
    LineBtn->SetChecked((Flags & sfsParagraph) == 0);
    BlurBox->SetChecked((Flags & sfsBlur) != 0);
    const bool dimming = (Flags & sfsDimLevels) != 0;
    DimBox->SetChecked(dimming);
    // The heaviest level present wins: heavy gives item 3, strong 2, moderate 1 and light 0, the
    // reverse of kLevels in ControlChange. With dimming off the list keeps its item, so ticking
    // DimBox again restores the earlier level.
    if (dimming)
        DimBox2->SetItemIndex((Flags & sfsDimHeavy)      ? 3
                              : (Flags & sfsDimStrong)   ? 2
                              : (Flags & sfsDimModerate) ? 1
                                                         : 0);
    DimBox2->SetEnabled(dimming);
    CenterBox->SetChecked((Flags & sfsCentre) != 0);
    HBox->SetChecked(Height > 0);
    HEdit->SetEnabled(Height > 0);
    // An invalid text is left for the user to finish rather than overwritten. With Height at 0 the
    // edit also keeps its number, which ticking HBox takes up again.
    if (Height > 0 && HEdit->IsValid()) HEdit->SetValue(Height);
    CursorBox->SetChecked((Flags & sfsHideCursor) != 0);
    if (Flags & sfsHideCursor) SimulatedCursor.clear();
    BuildPreview();
}

// Carries one control's new state into Flags or Height, then lets UpdateControls set the dependent
// controls and rebuild the preview. Flags and Height are what the dialog returns; the controls
// only mirror them.
void TSpotlightForm::ControlChange(TObject* sender) {
    if (!changes_) return;
    auto setBit = [this](uint32_t bit, bool on) { Flags = on ? Flags | bit : Flags & ~bit; };
    if (sender == LineBtn || sender == ParBtn) {
        setBit(sfsParagraph, ParBtn->Checked());
    } else if (sender == BlurBox) {
        setBit(sfsBlur, BlurBox->Checked());
    } else if (sender == DimBox || sender == DimBox2) {
        // All level bits go first, so that going from strong to light leaves only sfsDimLight set.
        // Unticking DimBox leaves none.
        Flags &= ~static_cast<uint32_t>(sfsDimLevels);
        if (DimBox->Checked()) {
            constexpr uint32_t kLevels[] = {sfsDimLight, sfsDimModerate, sfsDimStrong, sfsDimHeavy};
            // The clamp turns -1, a list with no selection, into item 0, the light level, and
            // keeps the index inside the table.
            Flags |= kLevels[std::clamp(DimBox2->GetItemIndex(), 0, 3)];
        }
    } else if (sender == CenterBox) {
        setBit(sfsCentre, CenterBox->Checked());
    } else if (sender == HBox) {
        // A Height of 0 stands for no minimum height. Ticking the box takes the number in the
        // edit, or the default when its text is invalid.
        Height = !HBox->Checked() ? 0 : HEdit->IsValid() ? HEdit->Value() : DefaultSpotlightHeight();
    } else if (sender == HEdit) {
        // While the text is invalid, Height keeps its last good value and the preview stays as it
        // is. ValidateInputs deals with a text still invalid on OK.
        if (!HEdit->IsValid()) return;
        Height = HEdit->Value();
    } else if (sender == CursorBox) {
        setBit(sfsHideCursor, CursorBox->Checked());
        // Shows the cursor at once instead of at the next tick. When the system caret does not
        // blink there is no timer, and nothing else would bring it back.
        if (!CursorBox->Checked() && SimulatedCursor.empty()) SimulatedCursor = "|";
    }
    UpdateControls();
}

void TSpotlightForm::FormActivate() {
    if (activated_) return;
    // Set before the message box, because closing the box can activate the form again and the
    // message must come only once.
    activated_ = true;
    if (!(Flags & sfsFirstUse)) return;
    Flags &= ~static_cast<uint32_t>(sfsFirstUse);
    MsgBox(kFirstUseMessage, mkInformation, mbOK);
}

bool TSpotlightForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    // The height matters only while HBox is ticked, so an invalid text in the disabled edit does
    // not block OK.
    if (!HBox->Checked() || HEdit->IsValid()) return true;
    HEdit->CheckValue();  // tells the user the range
    HEdit->SetFocus();
    return false;
}

// Opens a small RTF document in memory, paints its first page into a bitmap, dims the pixels
// outside the spotlit lines and hands the bitmap to the image. It runs after each accepted change
// and on blink ticks with a visible cursor.
void TSpotlightForm::BuildPreview() {
    if (!PreviewImg) return;
    const int32_t width = PreviewImg->Width(), height = PreviewImg->Height();
    // The page needs a width above zero once both edges are taken off, so 14 pixels or fewer show
    // nothing.
    if (width <= 2 * kPreviewEdge || height <= 0) return;
    // Document windows paint without the spotlight while the dialog is open; the sample is the exception.
    const bool held = Hold(false);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);  // the dimming works on the pixels
    bitmap->SetSize(width, height);
    HDC dc = bitmap->GetCanvas()->RequireHandle();
    const TColorScheme& scheme = CurrentInterfaceScheme();
    const RECT all{0, 0, width, height};
    // The background is painted before the sample is opened, so if opening fails the preview is an
    // empty framed page.
    HBRUSH back = CreateSolidBrush(scheme.GetColor(sePageBackground));
    FillRect(dc, &all, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetStretchBltMode(dc, HALFTONE);
    {
        TDoc scratch(true);
        // The page is made exactly as wide as the free room: a 300-pixel image gives 286 pixels,
        // converted to twips. Painted at 100 percent zoom, it fills the space between the edges.
        const std::string rtf = SampleRtf(PixelsToTwips(width - 2 * kPreviewEdge), SimulatedCursor);
        TDocOpeningOptions open = RtfInMemory(rtf.data(), rtf.size());
        // The caret goes into paragraph 2, so at least three paragraphs must have been read.
        if (scratch.Open(open) && scratch.GetParCount() > 2) {
            scratch.SetStateFlag(sfCaretFollowsView, false);
            scratch.SetStateFlag(sfKeepClientSize, true);
            scratch.ZoomMode = 0;
            scratch.SetZoom(100);
            scratch.ArrangePages();
            if (scratch.GetPageCount() == 0) scratch.Paginate(0, 0);
            // Position 65 is in the middle line: the first line takes 30 characters and a break,
            // the second the next 35. The min keeps the caret inside a shorter paragraph. The
            // caret must be placed before the spotlight range is asked for, as the range is meant
            // to surround it.
            scratch.MoveCaretTo(2, std::min(65, scratch.GetParLength(2) - 1), kLineToLookUp, cpfClearSelection);
            // Borrowed only once the sample is laid out, and held through the range, the painting
            // and the dimming. Being declared after scratch, it is destroyed first, so the options
            // are restored before the document goes.
            TBorrowedSpotlight borrowed(Flags, Height);
            scratch.Spotlight = 1;
            GetSpotlightRange(scratch, scratch.SpotlightRange);
            TPage* page = scratch.GetPage(0);
            if (page) page->Paint(dc, kPreviewEdge, kPreviewEdge, nullptr);
            PreviewCursor = SimulatedCursor;
            const TDocRangeRec& lit = scratch.SpotlightRange;
            SpotlitLines = 0;
            // The band starts inside out, top at the image height and bottom at 0, so the first
            // line found sets both through min and max. If no line is found, bottom stays below
            // top in value and the dimming is skipped.
            PreviewBand = TRect{kPreviewEdge, height, width - kPreviewEdge, 0};
            for (int32_t p = lit.StartPos.ParIndex; p <= lit.EndPos.ParIndex && p < scratch.GetParCount(); ++p) {
                const TPar& par = *scratch.GetPar(p);
                for (int i = 0; i < par.GetLineCount(); ++i) {
                    const TLine& line = *par.GetLine(i);
                    // Only the range's first and last paragraphs can have lines left out: those
                    // starting at or past its end, and those ending at or before its start. With a
                    // start at 31, a line with FirstChar 0 and CharCount 31 is out and the next
                    // one, from 31, is in.
                    const bool before = p == lit.EndPos.ParIndex && line.FirstChar >= lit.EndPos.CharIndex;
                    const bool after =
                        p == lit.StartPos.ParIndex && line.FirstChar + line.CharCount <= lit.StartPos.CharIndex;
                    if (before || after) continue;
                    ++SpotlitLines;
                    // The line is counted even without a page or a box; only the band needs its
                    // place on the page.
                    if (!page || !line.Box) continue;
                    // The line's rows in the bitmap, as the window finds them in its view.
                    const TBox& box = *line.Box;
                    // The box's place is taken relative to the page, since the page was painted at
                    // the edge offset and not at its place in the view. The box's inset and the
                    // line's own top, in twips, are then added.
                    const int32_t top = kPreviewEdge + box.PointToView(TPoint32{0, 0}).y -
                                        page->PointToView(TPoint32{0, 0}).y + box.ViewInsets.top +
                                        scratch.TwipsToPixelsY(line.Top);
                    PreviewBand.top = std::min(PreviewBand.top, top - 1);
                    PreviewBand.bottom = std::max(PreviewBand.bottom, top + line.GetPixelHeight() + 1);
                }
            }
            if (PreviewBand.bottom > PreviewBand.top) {
                // A band lower than Height grows evenly both ways. With Height 72, a band from 100
                // to 120 is 20 high, so its top moves up by 26 to 74 and its bottom becomes 146.
                if (Height > 0 && PreviewBand.bottom - PreviewBand.top < Height) {
                    PreviewBand.top -= (Height - (PreviewBand.bottom - PreviewBand.top)) / 2;
                    PreviewBand.bottom = PreviewBand.top + Height;
                }
                // GDI may still hold drawing calls in its batch. The dimming changes the pixels
                // directly, so the text has to be in the bitmap first.
                GdiFlush();
                DimOutsideSpotlightBand([&](int32_t y) { return static_cast<uint32_t*>(bitmap->GetScanLine(y)); },
                                        TRect{1, 1, width - 1, height - 1}, PreviewBand, SpotlightDimLevel(Flags),
                                        (Flags & sfsBlur) != 0);
            }
        }
    }
    // Drawn after the dimming, which leaves out the outermost pixel on each side, so the frame
    // keeps its plain grey.
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FrameRect(dc, &all, grey);
    DeleteObject(grey);
    GdiFlush();
    PreviewImg->Picture().Assign(bitmap.get());
    PreviewImg->Invalidate();
    ++PreviewCount;
    Hold(held);
}

TSpotlightForm* NewSpotlightForm(uint32_t flags, int32_t height) {
    // The control classes are registered before NewForm creates the form that uses them. The
    // caller owns the form returned.
    RegisterFormatFormClasses();
    RegisterClassList({&TSpotlightForm::StaticClass(), &TLabel::StaticClass(), &TRadioButton::StaticClass(),
                       &TCheckBox::StaticClass(), &TComboBox::StaticClass(), &TUpDownEdit::StaticClass(),
                       &TImage::StaticClass()});
    TSpotlightForm* form = NewForm<TSpotlightForm>(nullptr);
    form->Open(flags, height);
    return form;
}

bool ShowSpotlightDialog(uint32_t& flags, int32_t& height) {
    // Held while the dialog is open, then laid out again, so the open documents drop the
    // spotlight; BuildPreview lifts the hold only for its sample.
    Hold(true);
    RelayoutAll();
    bool accepted = false;
    {
        std::unique_ptr<TSpotlightForm> form(NewSpotlightForm(flags, height));
        accepted = form->ShowModal() == mrOK;
        if (accepted) {
            flags = form->Flags;
            height = form->Height;
        }
    }
    // The first-use bit is cleared on Cancel too, both for the caller and in the options, so the
    // message does not come back. Otherwise the caller's flags and height change only on OK, and
    // storing them in Options() is left to the caller.
    flags &= ~static_cast<uint32_t>(sfsFirstUse);
    Options().spotlightFlags &= ~static_cast<uint32_t>(sfsFirstUse);
    Options().spotlightCurrentLine = (Options().spotlightFlags & sfsParagraph) == 0;
    // The form is already destroyed here, so no preview can run between the release and the new
    // layout of the documents.
    Hold(false);
    RelayoutAll();
    return accepted;
}
