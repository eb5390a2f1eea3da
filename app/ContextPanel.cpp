// TContextPanel: the instances report inside the status bar. Its text is laid out on one line at the least width
// that holds it; its links go to the active document.
#include "app/ContextPanel.h"

#include <windows.h>

#include <algorithm>

#include "app/DocDispatcher.h"
#include "app/InterfaceRefresh.h"
#include "app/MainForm.h"
#include "app/StatusBar.h"
#include "app/StatusBarLayout.h"
#include "commands/CommandManager.h"
#include "commands/help/HelpManager.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/menus/Menu.h"
#include "framework/panels/HyperBox.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"
#include "layout/view/ViewFeatures.h"

namespace {

// Colours keep red in the low byte, as GDI does: 0x0000FF is pure red and 0xC0FFFF a pale yellow.
constexpr TColorValue kPanelBack = 0xC0FFFF;
constexpr TColorValue kPanelFrame = 0x8080D0;
constexpr TColorValue kSpinnerColour = 0x0000FF;
constexpr int32_t kLinkCursor = 20;
constexpr int32_t kFirstTryWidth = 128;
// The step sets how exact the measured width is: the result may exceed the true need by up to 3
// pixels.
constexpr int32_t kWidthStep = 4;
constexpr int32_t kWidestTry = 3 * 1024;  // pixels: wider than any screen's status bar
// Compared with a strict "greater than", so the panel first appears at step 3 and a quick count
// never makes it flash up.
constexpr uint32_t kSpinnerStepsBeforeShown = 2;
constexpr uint32_t kEnterSelectsInstances = 0x40000;  // "Edit" "Flags"
constexpr uint32_t kNoInstanceHoverPreviews = 0x80000;  // "Edit" "Flags": set when the hover preview is off
// The pop-up menu of the instance options in the main window's menu slots.
constexpr int kSelInstancesMenuSlot = msFirstContextGroup + 19;

// Each picture holds the same three dots and three spaces, so the text behind the spinner keeps
// its place while the dots move to and fro.
const wchar_t* const kSpinner[4] = {L"...   ", L" ...  ", L"  ... ", L" ...  "};

TContextPanel* gContextPanel = nullptr;

// A negative state means that no count is running; zero and above belong to a count in progress.
bool Counting(const TDocView& view) {
    return view.InstancesState >= 0;
}

// The colour goes in as a decimal number between two kTextColor codes, here 255; the empty pair at
// the end closes the coloured stretch. The step counter runs on freely and is reduced modulo 4, so
// step 5 shows picture 1. Without a running count the result is empty and can be appended
// unconditionally.
std::wstring SpinnerText(const TDocView& view) {
    using namespace HyperCode;
    if (!Counting(view)) return {};
    return std::wstring(1, kTextColor) + std::to_wstring(kSpinnerColour) + kTextColor + kSpinner[view.InstancesSpinStep % 4] +
           kTextColor + kTextColor;
}

// The brackets lie inside the link, so they can be clicked too; only the mark between them is
// bold.
std::wstring BracketLink(int32_t id, wchar_t const* mark) {
    using namespace HyperCode;
    return MakeLinkMarkup(id, std::wstring(L"[") + kBold + mark + kBold + L"]");
}

}  // namespace

// The option overrules everything. While a count runs the spinner step alone decides, and
// ShowsSelInstances is asked only after it has ended.
bool ContextPanelWanted(TDoc& doc) {
    if (Options().hideSelInstances) return false;
    const TDocView& view = doc.View();
    if (Counting(view)) return view.InstancesSpinStep > kSpinnerStepsBeforeShown;
    return ShowsSelInstances(doc);
}

std::wstring ContextPanelText(TDoc& doc) {
    using namespace HyperCode;
    const TDocView& view = doc.View();
    const bool finished = !Counting(view);
    const int32_t count = SelInstanceCount(doc);
    const std::wstring where = doc.EditedHeaderFooter ? L"The active header/footer contains " : L"The document contains ";
    const std::wstring spinner = SpinnerText(view);
    std::wstring text = where;
    // The singular sentence never carries the select-all link, not even after the count has ended.
    if (count == 1) {
        text += std::wstring(1, kBold) + L"1" + spinner + kBold + L" instance of the selected text.";
    } else {
        // Opening and closing codes depend on the same flag, so the link is either complete or
        // absent. During a count the number is still provisional and offers nothing to click.
        const std::wstring open = finished ? std::wstring(1, kLink) + kHeadStart + std::to_wstring(cplSelectAll) + kHeadEnd
                                           : std::wstring();
        const std::wstring close = finished ? std::wstring(1, kLink) : std::wstring();
        text += open + kBold + Utf8ToWide(StatusCountText(count)) + spinner + kBold + L" instances" + close +
                L" of the selected text.";
    }
    // These three links are present in both sentences and during a count, so the user can close
    // the report before the count ends.
    text += L"        " + BracketLink(cplOptions, L"...") + L"   " + BracketLink(cplHelp, L"?") + L"   " +
            BracketLink(cplClose, L"X");
    return text;
}

// Drops the codes together with their arguments. A link head runs to kHeadEnd, while colour,
// background and hint arguments end at a repeat of their own code. For the spinner, the pair
// around 255 is skipped, the dots are kept and the empty closing pair is skipped again.
std::wstring ContextPanelPlainText(const std::wstring& markup) {
    using namespace HyperCode;
    std::wstring plain;
    for (size_t i = 0; i < markup.size(); ++i) {
        const wchar_t c = markup[i];
        if (c == kHeadStart || c == kTextColor || c == kBackground || c == kHint) {
            const wchar_t end = c == kHeadStart ? kHeadEnd : c;
            const size_t close = markup.find(end, i + 1);
            // An argument that is never closed ends the text here, so its raw content does not
            // reach the reader.
            if (close == std::wstring::npos) break;
            i = close;
            continue;
        }
        // Codes without an argument are single control characters and are simply left out.
        if (c < 32) continue;
        plain += c;
    }
    return plain;
}

// Widens the span one section at a time and stops as soon as it is wide enough. With needed 300,
// leftEnd 400, rightStart 600 and left starts 0, 150, 320, the gap of 200 grows to 280 at 320 and
// to 450 at 150, giving {150, 600}; the right sections stay uncovered.
TPanelSpan PlaceContextPanel(int32_t needed, int32_t barWidth, int32_t leftEnd, int32_t rightStart,
                             const int32_t* leftStarts, int leftCount, const int32_t* rightEnds, int rightCount) {
    TPanelSpan span{leftEnd, rightStart};
    for (int i = leftCount - 1; i >= 0 && span.right - span.left < needed; --i) span.left = leftStarts[i];
    for (int i = 0; i < rightCount && span.right - span.left < needed; ++i) span.right = rightEnds[i];
    // The last resort takes the whole bar even if that is still narrower than needed.
    if (span.right - span.left < needed) span = {0, barWidth};
    return span;
}

TContextPanel* MainContextPanel() {
    return gContextPanel;
}

const TClassInfo& TContextPanel::StaticClass() {
    static const TClassInfo info("TContextPanel", &TCustomControl::StaticClass(), ClassCreator<TContextPanel>(), {});
    return info;
}

// Builds the panel hidden; Update decides when it appears. The box gets the panel both as owner,
// which frees it, and as parent, which shows it. The callbacks capture this, which is sound
// because the box does not outlive its owner.
TContextPanel::TContextPanel(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetVisible(false);
    SetColor(kPanelFrame);
    Box = new THyperBox(this);
    Box->SetParent(this);
    Box->Framed = 0;
    // The box shows every line it has (one once laid out at the width it needs) and never scrolls.
    Box->VisibleLines = 0x7FFFFFFF;
    Box->SetColor(kPanelBack);
    Box->TextColor = 0;
    Box->OnLinkClick = [this](THyperBoxHLink* link, TPoint32 point, bool) {
        if (link) LinkClicked(link->LinkId, point);
    };
    Box->OnGetCursor = [](int32_t) { return kLinkCursor; };
    Box->OnHotChange = [this](TObject*) { HotLinkChanged(); };
    Box->OnGetLinkHint = [](THintInfo& hint, int32_t link, int32_t) {
        // The panel sits in the status bar, so there is more room for the hint above it than
        // below.
        hint.PlaceAbove = true;
        std::string text;
        switch (link) {
            case cplSelectAll:
                text = "Click to select all the highlighted instances.";
                if (Options().optionFlags & kEnterSelectsInstances) text += "\r\rAlternatively, press the Enter key.";
                break;
            case cplOptions: text = "Options"; break;
            case cplHelp: text = CommandManager().GetCommandHint(kCmdHelp, false, false, false); break;
            case cplClose: text = "Close"; break;
            default: break;
        }
        hint.HintStr = Utf8ToWide(text);
    };
    // The panel constructed last is the one MainContextPanel returns.
    gContextPanel = this;
}

TContextPanel::~TContextPanel() {
    // Destroying an older panel must not clear the pointer to a newer one.
    if (gContextPanel == this) gContextPanel = nullptr;
}

void TContextPanel::Paint() {
    // The 1-pixel frame around the box; the box paints the rest.
    HDC dc = Canvas().RequireHandle();
    HBRUSH frame = CreateSolidBrush(kPanelFrame);
    RECT r{0, 0, Width(), Height()};
    FrameRect(dc, &r, frame);
    // The brush is created anew for each paint, so it must be deleted here or every repaint would
    // leak a GDI object.
    DeleteObject(frame);
}

// Finds the width by trial: lays the text out at 128, 132, 136 and so on until it fits on one
// line. Text that needs 301 pixels stops at 304 and yields 306 with the frame. The result is kept
// until Update sees a different text, since the trial costs many layouts. Text that never fits
// ends at kWidestTry.
int32_t TContextPanel::NeededWidth() {
    if (laidOutWidth_ > 0) return laidOutWidth_ + 2;
    int32_t width = kFirstTryWidth;
    Box->Text = text_;
    for (; width < kWidestTry; width += kWidthStep) {
        Box->Layout(width, nullptr);
        if (Box->Lines().size() <= 1) break;
    }
    laidOutWidth_ = width;
    return width + 2;
}

// Fits the box inside the frame and lays it out again, because NeededWidth may have left it laid
// out at a trial width rather than the one granted. A line lower than the box is centred: height
// 22 and line height 14 give a top margin of 4.
void TContextPanel::PlaceBox() {
    const int32_t width = std::max(Width() - 2, 0), height = std::max(Height() - 2, 0);
    Box->SetBounds(1, 1, width, height);
    Box->Text = text_;
    Box->TopMargin = std::max((height - Box->GetLineHeight()) / 2, 0);
    Box->Layout(width, nullptr);
    Box->Invalidate();
}

void TContextPanel::Update(TDoc* doc) {
    auto* bar = dynamic_cast<TStatusBar*>(Parent());
    if (!doc || !bar || !ContextPanelWanted(*doc)) {
        if (Visible()) {
            SetVisible(false);
            // With the text emptied, the next report counts as changed and is measured afresh.
            text_.clear();
        }
        return;
    }
    const std::wstring text = ContextPanelText(*doc);
    // The kept width belongs to the former text; zero makes NeededWidth measure again.
    if (text != text_) laidOutWidth_ = 0;
    text_ = text;
    Box->Text = text_;
    const int32_t needed = NeededWidth();
    // The room between the two groups of shown sections.
    int32_t leftStarts[kFirstRightSection], rightEnds[kStatusSectionCount - kFirstRightSection];
    int leftCount = 0, rightCount = 0;
    // With no section shown on one side, the room reaches to that edge of the bar.
    int32_t leftEnd = 0, rightStart = bar->Width();
    const uint32_t shown = bar->Panels() & ~bar->AutoHidden;
    // Sections are visited in index order, and PlaceContextPanel relies on the resulting
    // left-to-right order of both arrays.
    for (int s = 0; s < kStatusSectionCount; ++s) {
        if (!(shown >> s & 1u)) continue;
        const TRect& r = bar->SectionRect(s);
        // A section without width takes no room and would only add a useless step to the widening.
        if (r.right <= r.left) continue;
        if (s < kFirstRightSection) {
            leftStarts[leftCount++] = r.left;
            leftEnd = std::max(leftEnd, r.right + 1);
        } else {
            rightEnds[rightCount++] = r.right;
            rightStart = std::min(rightStart, r.left);
        }
    }
    const TPanelSpan span =
        PlaceContextPanel(needed, bar->Width(), leftEnd, rightStart, leftStarts, leftCount, rightEnds, rightCount);
    // The bounds come first, because PlaceBox derives the box's size from the panel's.
    SetBounds(span.left, 0, span.right - span.left, bar->Height());
    PlaceBox();
    if (!Visible()) SetVisible(true);
    Invalidate();
}

// Walks the character widths of the line where the link starts, adding them up to get the x range
// of its visible characters. Zero-width positions inside the link do not count. A range from 40 to
// 60 gives x = 51, the extra 1 being the frame. The vertical middle assumes the single line that
// NeededWidth aims for.
TPoint32 TContextPanel::LinkCentre(int32_t link) const {
    for (const auto& hl : Box->Links()) {
        if (hl->LinkId != link) continue;
        for (const auto& line : Box->Lines()) {
            if (hl->MarkStart < line->Start || hl->MarkStart >= line->Start + line->Length) continue;
            int32_t x = Box->LeftOffset + THyperBox::LeftMargin(), from = -1, to = -1;
            for (int32_t i = 0; i < line->Length; ++i) {
                const int32_t position = line->Start + i;
                if (position >= hl->MarkStart && position <= hl->MarkEnd && line->Widths[static_cast<size_t>(i)] > 0) {
                    if (from < 0) from = x;
                    to = x + line->Widths[static_cast<size_t>(i)];
                }
                x += line->Widths[static_cast<size_t>(i)];
            }
            if (from < 0) return {-1, -1};
            return {1 + (from + to) / 2, 1 + Box->TopMargin + Box->LineHeight / 2};
        }
    }
    return {-1, -1};
}

// While the pointer rests on the select-all link of the active program, the document shows what the click would
// select; leaving the link, or the option turned off, ends that.
void TContextPanel::HotLinkChanged() {
    // A change of the hot link during an interface update is ignored, and the preview stays as it
    // is.
    if (InUpdateUI()) return;
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TApp* app = Application();
    const bool preview = Box->HotLink && Box->HotLink->LinkId == cplSelectAll && app && app->Active() &&
                         !(Options().optionFlags & kNoInstanceHoverPreviews);
    PreviewSelInstances(*doc, preview);
}

void TContextPanel::LinkClicked(int32_t link, TPoint32 point) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    switch (link) {
        case cplSelectAll: SelectSelInstances(*doc); break;
        case cplOptions: {
            TMainForm* main = MainForm();
            auto* menu = main ? dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(kSelInstancesMenuSlot, "SELINSTANCES"))
                              : nullptr;
            if (!menu) break;
            // The menu opens at the lower edge of the box, whatever the height of the click, and
            // 10 pixels to the left of it.
            const TPoint32 at = Box->ClientToScreen(point);
            const TPoint32 bottom = Box->ClientToScreen(TPoint32{0, Box->Height()});
            menu->Popup(at.x - 10, bottom.y);
            break;
        }
        case cplHelp: HelpManager().ShowTopic(kHelpSelInstances); break;
        // The panel is not hidden here: that is left to Update, once ContextPanelWanted finds
        // nothing to report.
        case cplClose:
            // The highlighting stops: nothing left to count or show.
            ResetSelInstances(*doc);
            RepaintDoc(*doc);
            RequestDispatcherUIUpdate();
            break;
        default: break;
    }
}
