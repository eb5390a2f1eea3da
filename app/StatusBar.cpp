// TStatusBar: layout, mouse and the texts of the sections. The arithmetic lives in StatusBarLayout.cpp; the
// painting in StatusBarPaint.cpp.
#include "app/StatusBar.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/BrowseListSeams.h"
#include "app/ContextPanel.h"
#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/OvertypeMode.h"
#include "app/WritingTargetOpening.h"
#include "commands/CommandManager.h"
#include "dialogs/browse/BrowseStrListForm.h"
#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentSpelling.h"
#include "document/statistics/WritingTarget.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CodePages.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/Progress.h"
#include "foundation/program/TickClock.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "framework/interaction/ShiftState.h"
#include "graphics/DrawUtils.h"
#include "layout/view/DocView.h"
#include "layout/boxes/Box.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"

namespace {

// Keeps the state behind the status bar: what each section says, where it lies, and what a hover,
// press or click on it does. UpdateStatusTexts pulls the texts from the document, measures them
// and lays the sections out into rects_, which hit testing, hints and the queries from other
// programs then read. Mouse messages enter through WindowProcedure, become hot and pressed state,
// and end in commands sent through the command manager. Long-running work reaches the bar through
// the progress answers, which replace the sections with a message until the progress ends.
constexpr uint32_t kFirstRepeatMs = 350;
constexpr uint32_t kNextRepeatMs = 50;
constexpr uint32_t kBlinkMs = 500;

// Not an owning pointer. It is null until SetMainStatusBar is called and again once that bar is
// destroyed, so the progress answers below test it on every call.
TStatusBar* gMainBar = nullptr;

// Commands of the click table by section (0: none or handled apart).
constexpr int32_t kClickCommands[kStatusSectionCount] = {0,
                                                         0,
                                                         kCmdSaveDocument,
                                                         kCmdToggleInsertOverwriteMode,
                                                         0,
                                                         kCmdLanguage,
                                                         0,
                                                         kCmdWordCount,
                                                         kCmdWordCount,
                                                         kCmdWordCount,
                                                         kCmdWordCount,
                                                         0,
                                                         0,
                                                         0,
                                                         kCmdDraftView,
                                                         kCmdDraftViewWrapToWindow,
                                                         kCmdPrintLayoutView,
                                                         0,
                                                         kCmdShowZoomDialog};

void Execute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

bool CommandEnabled(int32_t id) {
    return CommandManager().IsCommandEnabled(id);
}

void BeginProgressAnswer(int64_t maximum, const std::string& message) {
    // The service counts in 64 bits and the bar in 32, so larger values are cut to the limit: a
    // maximum of 5,000,000,000 becomes 2,147,483,647, and a negative one becomes 0.
    if (gMainBar) gMainBar->BeginProgress(static_cast<int32_t>(std::clamp<int64_t>(maximum, 0, INT32_MAX)), message);
}

void SetProgressAnswer(int64_t position) {
    if (gMainBar) gMainBar->SetProgressPosition(static_cast<int32_t>(std::clamp<int64_t>(position, 0, INT32_MAX)));
}

void EndProgressAnswer() {
    // With false the sections return at once, without a last painting of the full progress bar.
    if (gMainBar) gMainBar->EndProgress(false);
}

}  // namespace

TStatusBar* MainStatusBar() {
    return gMainBar;
}

void SetMainStatusBar(TStatusBar* bar) {
    gMainBar = bar;
}

void InstallStatusBarProgress() {
    // Starts from the answers already installed and changes three of them, so that whatever else
    // the service struct holds is put back unchanged.
    TProgressServices progress = Answers<TProgressServices>();
    progress.beginProgress = BeginProgressAnswer;
    progress.setProgressPosition = SetProgressAnswer;
    progress.endProgress = EndProgressAnswer;
    Install<TProgressServices>(progress);
}

void RemoveStatusBarProgress() {
    TProgressServices progress = Answers<TProgressServices>();
    progress.beginProgress = nullptr;
    progress.setProgressPosition = nullptr;
    progress.endProgress = nullptr;
    Install<TProgressServices>(progress);
}

const TClassInfo& TStatusBar::StaticClass() {
    static const TClassInfo info("TStatusBar", &TCustomControl::StaticClass(), ClassCreator<TStatusBar>(), {});
    return info;
}

// TextTop must be set before the height is computed from it. With no scaling the height is 13 + 2
// * 3 + 1 = 20. The design widths set here are only a start: UpdateStatusTexts widens a section
// when its text needs more.
TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) {
    Margin = ScaleToScreenDpi(6);
    TextTop = ScaleToScreenDpi(3);
    for (int s = 0; s < kStatusSectionCount; ++s) Sections[s].Width = ScaleForLargeFont(kStatusSectionDesignWidths[s]);
    SetAlign(alBottom);
    SetHeight(CharHeight() + 2 * TextTop + 1);
    // Its painting must leave the instances panel inside it alone.
    SetControlStyle(ControlStyle() | csAcceptsControls);
    // The panel gets this bar both as owner and as parent, and the destructor does not delete it.
    // Its Left and Top are therefore relative to the bar, which the link query in WindowProcedure
    // relies on.
    Panel = new TContextPanel(this);
    Panel->SetParent(this);
}

TStatusBar::~TStatusBar() {
    // Only the registered bar clears the pointer; destroying another instance leaves the main one
    // in place. Without this the progress answers would call into a destroyed bar.
    if (gMainBar == this) gMainBar = nullptr;
}

// One bit for each section, bit s for section s, read from the options on every call. A changed
// choice therefore counts from the next layout or test without being copied into the bar.
uint32_t TStatusBar::Panels() const {
    return static_cast<uint32_t>(Options().view.sbarPanels);
}

int32_t TStatusBar::Unit() const {
    // At least 1, so that slider measures built from this unit cannot shrink to nothing at a small
    // scale.
    return std::max(1, ScaleForLargeFont(1));
}

int32_t TStatusBar::CharHeight() const {
    return ScaleForLargeFont(13);
}

// The one clock for the blinking, the zoom repeat and the double click on the thumb. Its 32-bit
// ticks wrap around, but unsigned subtraction still gives the right distance: from 0xFFFFFF00 to
// 0x00000100 is 0x200, or 512 ms.
uint32_t TStatusBar::Now() const {
    return TickCount();
}

// Computed afresh from rects_ and Zoom on each call, so pressing, dragging and hints share one
// geometry. It is only as current as the last Relayout.
TZoomSlider TStatusBar::Slider() const {
    return ComputeZoomSlider(rects_[ssZoomSlider], Unit(), CharHeight(), Height(), Margin, Zoom);
}

// The hidden sections are decided first, because the rectangles depend on which sections remain.
// Anything that changes a width, the chosen panels or the bar's size must come through here before
// rects_ is used again.
void TStatusBar::Relayout() {
    int32_t widths[kStatusSectionCount];
    for (int s = 0; s < kStatusSectionCount; ++s) widths[s] = Sections[s].Width;
    AutoHidden = ComputeAutoHidden(widths, Panels(), Width());
    ComputeSectionRects(widths, Panels(), AutoHidden, Width(), Height(), rects_);
}

// Paints only when the set of hidden sections changed. UpdateStatusTexts counts on that: it skips
// its own section-by-section painting in exactly this case.
void TStatusBar::UpdateLayout() {
    const uint32_t before = AutoHidden;
    Relayout();
    if (AutoHidden != before) Invalidate();
}

void TStatusBar::SetMessage(uint8_t mode, const std::string& text) {
    // Repeating the message already shown costs no painting.
    if (mode == MessageMode && text == MessageText) return;
    MessageMode = mode;
    MessageText = text;
    Invalidate();
}

void TStatusBar::SetProgressPosition(int32_t position) {
    // The bounds are ordered first because std::clamp needs the lower one first, and nothing here
    // guarantees that ProgressMin is below ProgressMax.
    position = std::clamp(position, std::min(ProgressMin, ProgressMax), std::max(ProgressMin, ProgressMax));
    if (position == ProgressPos) return;
    // Progress is drawn in whole cells, so a step paints only when the number of filled cells
    // changes. If positions 500 and 501 of 1000 fill the same number, the position is stored and
    // the screen is left alone.
    const int32_t before = ProgressCells(ProgressPos, ProgressMin, ProgressMax);
    ProgressPos = position;
    if (ProgressCells(ProgressPos, ProgressMin, ProgressMax) != before) Invalidate();
}

void TStatusBar::BeginProgress(int32_t maximum, const std::string& text) {
    if (!Visible()) return;
    ProgressMax = maximum;
    ProgressPos = 0;
    MessageText = text;
    MessageMode = smProgress;
    Invalidate();
}

void TStatusBar::EndProgress(bool showFull) {
    if (!Visible()) return;
    if (showFull) {
        ProgressPos = ProgressMax;
        // The full bar has to be painted while the progress mode still holds; after the switch
        // below, the next painting shows the sections again.
        Repaint();
    }
    MessageMode = smSections;
    MessageText.clear();
    Invalidate();
}

// Through the command system (206100 with the zoom as data), as the zoom commands of the menus go.
void TStatusBar::ApplyZoom(int32_t zoom) {
    TDoc* doc = ActiveDoc();
    // A zoom equal to the document's ends here, so dragging the thumb within one zoom value does
    // not run the command over and over.
    if (!doc || zoom == doc->zoom) return;
    // Set ahead of the command so the slider follows at once. UpdateStatusTexts may then find Zoom
    // equal to the document's and see no change, which is why this method invalidates the bar
    // itself. That refresh also takes over the document's value should the command have settled on
    // another.
    Zoom = zoom;
    CommandManager().ExecuteCommandWithData(kCmdZoom, &zoom);
    Invalidate();
}

// Flips the blink phase at most once every 500 ms, and only while a reached target's section is
// switched on and the bar is visible. The answer tells the caller whether a flip took place.
bool TStatusBar::BlinkWritingTarget() {
    const TDoc* doc = ActiveDoc();
    if (!doc || !WritingTargetReached(*doc) || !(Panels() & (1u << ssWritingTarget)) || !Visible()) return false;
    const uint32_t now = Now();
    if (now - LastBlinkTick < kBlinkMs) return false;
    LastBlinkTick = now;
    BlinkPhase ^= 1;
    Invalidate();
    return true;
}

// Meant to be called repeatedly while a zoom button is held; it decides by itself whether a step
// is due. With a press at tick 1000, tick 1350 is still too early and 1351 makes the first step;
// from then on the wait is 50 ms, so the next comes at 1402 at the earliest.
void TStatusBar::RepeatZoomStep() {
    if (PressedSection != ssZoomSlider || (PressedZoomPart != zpMinus && PressedZoomPart != zpPlus)) return;
    const uint32_t now = Now();
    if (now - LastRepeatTick <= (RepeatCount == 0 ? kFirstRepeatMs : kNextRepeatMs)) return;
    LastRepeatTick = now;
    ++RepeatCount;
    // Tells HandleButtonUp that the hold has already zoomed, so the release does not add one more
    // step.
    ZoomStepDone = true;
    // Steps from the document's own zoom where there is one, so each repeat builds on what the
    // previous command really set.
    ApplyZoom(ZoomStep(ActiveDoc() ? ActiveDoc()->zoom : Zoom, PressedZoomPart));
}

// While the bookmark list is open over it, the bar neither lights nor presses a section.
uint8_t TStatusBar::HitSection(int32_t x, int32_t y) const {
    if (!ActiveDoc() || OpenBrowseList()) return kNoSection;
    return SectionAt(rects_, x, y);
}

void TStatusBar::HandleMouseMove(int32_t x, int32_t y) {
    MouseInside = true;
    const uint8_t hot = HitSection(x, y);
    if (hot != HotSection) {
        HotSection = hot;
        Invalidate();
    }
    // The hot part is followed only over the slider. It keeps its last value when the pointer
    // moves on to another section, so it means something only together with HotSection.
    if (hot == ssZoomSlider) {
        const uint8_t part = ZoomPartAt(Slider(), x, y);
        if (part != HotZoomPart) {
            HotZoomPart = part;
            Invalidate();
        }
    }
    // Only x counts during a drag: the pointer may leave the slider, or the bar while the mouse is
    // captured, and the zoom still follows it.
    if (ThumbDragging) ApplyZoom(ZoomFromPoint(Slider(), x));
}

// A press only records what was hit. The action comes later: from the release, from RepeatZoomStep
// while a button is held, or from HandleMouseMove while the thumb is dragged.
void TStatusBar::HandleButtonDown(int32_t x, int32_t y) {
    ZoomStepDone = false;
    const uint8_t section = HitSection(x, y);
    if (section == kNoSection) return;
    if (section == ssZoomSlider) {
        PressedSection = section;
        const uint8_t part = ZoomPartAt(Slider(), x, y);
        PressedZoomPart = part == zpTrack ? static_cast<uint8_t>(zpNone) : part;
        ThumbDragging = part == zpThumb;
        if (part == zpTrack) PressedZoomPart = zpTrack;
        // Restarts the repeat delay, so that the long first wait is measured from this press and
        // not from an earlier one.
        RepeatCount = 0;
        LastRepeatTick = Now();
        if (part != zpTrack) Invalidate();
        return;
    }
    const bool clickable = (kClickableSections >> section) & 1u;
    // With nothing to save, the modified section does not even take the press, so it never looks
    // pressed.
    if (!clickable || (section == ssModified && !CommandEnabled(kCmdSaveDocument))) return;
    PressedSection = section;
    Invalidate();
}

void TStatusBar::HandleButtonUp(int32_t x, int32_t y) {
    const uint8_t hot = HitSection(x, y);
    ThumbDragging = false;
    // As with an ordinary button, the click counts only when it is released over the section where
    // it began; moving away first cancels it.
    if (PressedSection != kNoSection && PressedSection == hot) {
        if (hot == ssZoomSlider) {
            const uint8_t part = ZoomPartAt(Slider(), x, y);
            if (!ZoomStepDone) {
                if ((part == zpMinus || part == zpPlus) && part == PressedZoomPart) {
                    // ActiveDoc() is set on this path, because HitSection answers kNoSection when
                    // there is no document.
                    ApplyZoom(ZoomStep(ActiveDoc()->zoom, part));
                } else if (part == zpTrack && PressedZoomPart == zpTrack) {
                    ApplyZoom(ZoomFromPoint(Slider(), x));
                } else if (part == zpThumb && PressedZoomPart == zpThumb) {
                    // A second click on the thumb within the double-click time opens the Zoom dialog.
                    const uint32_t now = Now();
                    // Zero stands for no earlier click. With a double-click time of 500 ms, clicks
                    // at 5000 and 5300 open the dialog and reset the tick, so a third click at
                    // 5500 only starts a new pair.
                    if (LastThumbClickTick != 0 && now - LastThumbClickTick <= GetDoubleClickTime()) {
                        LastThumbClickTick = 0;
                        Execute(kCmdShowZoomDialog);
                    } else {
                        LastThumbClickTick = now;
                    }
                }
            }
        } else {
            ClickSection(hot, x);
        }
    }
    // Runs for every release, including one that missed its section, so no section stays pressed.
    PressedSection = PressedZoomPart = kNoSection;
    ZoomStepDone = false;
    Invalidate();
}

// A reached writing target is cleared before its dialog opens, so the dialog offers a new one.
void TStatusBar::ClickSection(uint8_t section, int32_t) {
    // Checked again although the press checked it too: the command may have become unavailable
    // between press and release.
    if (section == ssModified && !CommandEnabled(kCmdSaveDocument)) return;
    if (section == ssWritingTarget) {
        TDoc* doc = ActiveDoc();
        if (!doc) return;
        if (WritingTargetReached(*doc)) {
            ClearReachedWritingTarget(*doc);
            // The cleared target changes what the bar shows, so a refresh is asked for before the
            // dialog opens.
            RequestDispatcherUIUpdate();
        }
        OpenWritingTarget();
        return;
    }
    if (section == ssSpellcheck) {
        if (!ActiveDoc() || ActiveDoc()->PrintPreview) return;
        // The press took the mouse and with it Esc; both go back before the next misspelling is shown, so that
        // Esc reaches whatever the move opens instead of ending a press that is over.
        SetMouseCapture(false);
        Execute(kCmdShowNextMisspelling);
        return;
    }
    // Sections with 0 in the table do nothing here; the slider never arrives, since HandleButtonUp
    // deals with it.
    if (const int32_t id = kClickCommands[section]) Execute(id);
}

// Drops a press without carrying out its action. A zoom already applied by dragging or repeating
// stays.
void TStatusBar::CancelMode() {
    PressedSection = PressedZoomPart = kNoSection;
    ThumbDragging = false;
    MouseInside = false;
    Invalidate();
}

namespace {
// The option wins over the document: with checking while typing switched off, the state reads as
// disabled whatever was found before. A document that has no spelling state yet reads as being
// checked.
uint8_t SpellStateShown(const TDoc* doc) {
    if (!doc || !(Options().spellViewFlags & svCheckWhileTyping)) return scsDisabled;
    const TDocSpellState* state = FindDocSpellState(*doc);
    return state ? state->State : static_cast<uint8_t>(scsChecking);
}
}  // namespace

int SpellcheckStatusGlyph(const TDoc* doc) {
    constexpr int kFirstSpellGlyph = 22;
    const uint8_t state = SpellStateShown(doc);
    // The glyphs follow each other in the order of the states, and the checking state has six of
    // them for its animation. Frame 8 gives 8 % 6 = 2, the third picture.
    return kFirstSpellGlyph + state + (state == scsChecking ? SpellcheckAnimationFrame() % 6 : 0);
}

std::string SpellcheckStatusHint(const TDoc* doc) {
    // Indexed by the spelling state, so the order must match the scs values and a new state needs
    // its text in the same place.
    static const char* const kTexts[] = {
        "Automatic spellchecking disabled",
        "Click to start automatic spellchecking",
        "Automatic spellchecking complete. No misspelling to report",
        "Automatic spellchecking complete. Some words have no identifiable language (<none> marking)\ror belong to "
        "a language with no installed spellchecker.\r\rClick to move on to the next item",
        "Automatic spellchecking complete. Potential misspellings detected.\r\rClick to move on to the next item",
        "Automatic spellchecking in progress",
    };
    // A state beyond the checking one is cut to it, which keeps the index from running past the
    // checking text.
    return std::string(kTexts[std::min<uint8_t>(SpellStateShown(doc), scsChecking)]) + ".\r\rRight-click for options.";
}

std::string TStatusBar::HintAt(int32_t x, int32_t y) const {
    // Asks SectionAt and not HitSection, so the hints do not depend on a document being active or
    // the bookmark list being closed. The cases that need a document test for it themselves.
    switch (SectionAt(rects_, x, y)) {
        case ssPagePosition:
        case ssLinePosition: {
            std::string hint = "Caret position in document.\r\rClick to go to another document location.";
            // A right click there lists the bookmarks (not while a header or footer is edited in place).
            const TDoc* doc = ActiveDoc();
            if (doc && !doc->EditedHeaderFooter && doc->GetBookmarkList().Count() > 0)
                hint += "\r\rRight-click to go to a bookmarked location.";
            return hint;
        }
        case ssModified: {
            const bool modified = ActiveDoc() && ActiveDoc()->Modified;
            return modified ? "Modified/Unmodified.\r\rClick to save changes." : "Modified/Unmodified";
        }
        case ssInsertMode: return "Insert/Overwrite mode.\r\rClick to toggle.";
        case ssSpellcheck:
            return ActiveDoc() && !ActiveDoc()->PrintPreview ? SpellcheckStatusHint(ActiveDoc()) : std::string();
        case ssLanguage: return "Current language.\r\rClick to change.\r\rRight-click for options.";
        case ssZoomSlider:
            switch (ZoomPartAt(Slider(), x, y)) {
                case zpMinus: return "Zoom out";
                case zpPlus: return "Zoom in";
                case zpThumb: return "Zoom";
                case zpTrack: return Format("Zoom %d%%", {ZoomFromPoint(Slider(), x)});
                default: return {};
            }
        case ssZoom: return "Zoom level.\r\rClick to open the Zoom dialog.";
        case ssWritingTarget: {
            std::string hint =
                "Writing target.\r\rClick to specify the amount of words or characters that you want to add to this "
                "document.";
            if (ActiveDoc() && WritingTargetBelowBase(*ActiveDoc()))
                hint += "\r\rNote: after setting the writing target, you removed more text than added.";
            return hint;
        }
        default: return {};
    }
}

// Placed above the bar and asked again while the mouse rests (more often over the track, whose zoom follows the
// cursor); no text, no hint.
void TStatusBar::ShowHint(TMessage& message) {
    auto* info = reinterpret_cast<THintInfo*>(message.lParam);
    // The result starts as 1, no hint, and turns to 0 only once the hint has been filled in
    // completely, so each early return suppresses it.
    message.result = 1;
    if (!info) return;
    const std::string text = HintAt(info->CursorPos.x, info->CursorPos.y);
    info->HintStr.clear();
    info->ReshowTimeout = 0;
    if (text.empty()) return;
    // The first call only measures. As the length is passed explicitly, the count holds no
    // terminating null and the string gets exactly n characters.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    info->HintStr.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), info->HintStr.data(), n);
    info->PlaceAbove = true;
    const uint8_t section = SectionAt(rects_, info->CursorPos.x, info->CursorPos.y);
    const bool track = section == ssZoomSlider && ZoomPartAt(Slider(), info->CursorPos.x, info->CursorPos.y) == zpTrack;
    info->ReshowTimeout = track ? 10 : 100;
    message.result = 0;
}

// The bar as one line for outside readers: the message while one is shown, else the texts of the
// visible sections separated by tabs, with the context panel's text last. Empty sections add no
// tab, so the position of a text in the line does not identify its section.
std::string TStatusBar::ShownText() const {
    if (MessageMode != smSections) return MessageText;
    std::string text;
    for (int s = 0; s < kStatusSectionCount; ++s) {
        if (!((Panels() >> s) & 1u) || ((AutoHidden >> s) & 1u) || Sections[s].Text.empty()) continue;
        if (!text.empty()) text += '\t';
        text += Sections[s].Text;
    }
    if (Panel && Panel->Visible()) {
        if (!text.empty()) text += '\t';
        text += WideToUtf8(ContextPanelPlainText(Panel->Text()));
    }
    return text;
}

void TStatusBar::WindowProcedure(TMessage& message) {
    // Other programs (the scenario tests) ask where a shown section is, to click it as a user would.
    static const UINT centre = RegisterWindowMessageA(kStatusSectionCentreMessage);
    static const UINT linkCentre = RegisterWindowMessageA(kContextPanelLinkCentreMessage);
    // RegisterWindowMessage returns 0 on failure, and 0 is also WM_NULL. Without the second test,
    // every WM_NULL would then be answered as this query.
    if (message.msg == linkCentre && linkCentre != 0) {
        message.result = -1;
        if (Panel && Panel->Visible()) {
            const TPoint32 at = Panel->LinkCentre(static_cast<int32_t>(message.wParam));
            // A negative x is taken as no such link and leaves the answer at -1. The panel's own
            // offset turns its coordinates into the bar's.
            if (at.x >= 0) message.result = MAKELONG(Panel->Left() + at.x, Panel->Top() + at.y);
        }
        return;
    }
    if (message.msg == centre && centre != 0) {
        message.result = -1;
        const auto section = static_cast<size_t>(message.wParam);
        // A section that is switched off or hidden for lack of room answers -1, as does a number
        // out of range. For a shown one at 100 to 160 across and 2 to 20 down, the answer holds x
        // 130 and y 11.
        if (section < kStatusSectionCount && ((Panels() & ~AutoHidden) >> section & 1u)) {
            const TRect& r = rects_[section];
            message.result = MAKELONG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        return;
    }
    switch (message.msg) {
        // Other programs (screen readers, the scenario tests) read the bar as one text.
        case WM_GETTEXTLENGTH: message.result = static_cast<LRESULT>(ShownText().size()); return;
        case WM_GETTEXT: {
            const std::string text = ShownText();
            auto* buffer = reinterpret_cast<char*>(message.lParam);
            const size_t room = static_cast<size_t>(message.wParam);
            if (!buffer || room == 0) {
                message.result = 0;
                return;
            }
            // One place is kept for the terminating null, which the returned length leaves out.
            // With room for 10 and a text of 20 characters, 9 are copied and 9 is the answer.
            const size_t n = std::min(text.size(), room - 1);
            text.copy(buffer, n);
            buffer[n] = '\0';
            message.result = static_cast<LRESULT>(n);
            return;
        }
        case WM_CANCELMODE: CancelMode(); break;
        case FM_MOUSEENTER:
            MouseInside = true;
            Invalidate();
            break;
        case FM_MOUSELEAVE:
            MouseInside = false;
            // Nothing else clears the highlight once the pointer is outside, as no further mouse
            // moves arrive without capture.
            HotSection = HotZoomPart = kNoSection;
            Invalidate();
            break;
        case WM_MOUSEMOVE:
            // The casts to int16_t keep the sign. With the mouse captured the pointer can be left
            // of or above the bar, where 0xFFFB means -5 and not 65531.
            HandleMouseMove(static_cast<int16_t>(LOWORD(message.lParam)), static_cast<int16_t>(HIWORD(message.lParam)));
            break;
        case WM_LBUTTONDOWN:
        // In a window that receives double clicks, Windows sends this message in place of the
        // second button-down. Treating both alike lets quick clicks on the zoom buttons each count
        // as a press.
        case WM_LBUTTONDBLCLK:
            HandleButtonDown(static_cast<int16_t>(LOWORD(message.lParam)),
                             static_cast<int16_t>(HIWORD(message.lParam)));
            break;
        case WM_LBUTTONUP:
            HandleButtonUp(static_cast<int16_t>(LOWORD(message.lParam)), static_cast<int16_t>(HIWORD(message.lParam)));
            break;
        case WM_RBUTTONUP: {
            // The position sections' right click lists the bookmarks where the pointer is.
            const int32_t x = static_cast<int16_t>(LOWORD(message.lParam)), y = static_cast<int16_t>(HIWORD(message.lParam));
            const uint8_t section = HitSection(x, y);
            if (section == ssPagePosition || section == ssLinePosition) {
                const TPoint32 at = ClientToScreen(TPoint32{x, y});
                // When the list was shown, the click is used up and the inherited handling is
                // skipped; otherwise it goes on as an ordinary right click.
                if (ShowBookmarkListAtPointer(at.x, at.y)) return;
            }
            break;
        }
        case WM_SIZE:
            // The rectangles come first, then the panel, which takes its room from the sections.
            UpdateLayout();
            if (Panel) Panel->Update(ActiveDoc());
            break;
        case FM_HINTSHOW: ShowHint(message); return;
        default: break;
    }
    TCustomControl::WindowProcedure(message);
}

namespace {

// The writing target's section as painted: reached, below its base, and the width of its progress fill.
int32_t WritingTargetLook(const TDoc& doc, int32_t width) {
    // Packs the whole look into one number so that a single comparison finds any change. The two
    // flags sit in bits 30 and 29, above any real width: a reached target with a fill of 40 gives
    // 1073741824 + 40. The lower limit of 0 matters because a negative width would set the flag
    // bits as well.
    return (WritingTargetReached(doc) ? 1 << 30 : 0) | (WritingTargetBelowBase(doc) ? 1 << 29 : 0) |
           std::max(0, WritingTargetFillWidth(doc, width));
}

}  // namespace

void TStatusBar::InvalidateSection(const TRect& r) {
    if (!HandleAllocated() || r.right <= r.left) return;
    // Covers the full height of the bar and one pixel beyond the section's right edge: a section
    // from 100 to 160 invalidates columns 100 up to and including 160. FALSE leaves the background
    // unerased before the painting.
    const RECT area{r.left, 0, r.right + 1, Height()};
    InvalidateRect(Handle(), &area, FALSE);
}

// Only the sections whose text, place or look changed are painted again: the interface refresh runs after every
// command and on idle, and most refreshes change nothing here.
void TStatusBar::UpdateStatusTexts(TDoc* doc) {
    if (!doc) {
        for (TSection& s : Sections) s.Text.clear();
        if (Panel) Panel->Update(nullptr);
        // Only the first refresh after the last document went paints the bar; later ones find it
        // already empty.
        if (std::exchange(showsDoc_, false)) Invalidate();
        return;
    }
    if (doc->ViewMode != LastViewMode) {
        // Widths otherwise only grow, and the two position sections have texts of different length
        // in each view. Resetting them lets them shrink to what the new view needs.
        Sections[ssPagePosition].Width = Sections[ssLinePosition].Width = 0;
        LastViewMode = doc->ViewMode;
    }
    const bool showedDoc = std::exchange(showsDoc_, true);
    TRect before[kStatusSectionCount];
    // Copied before UpdateLayout overwrites rects_; the comparison at the end needs the old
    // places.
    std::copy(std::begin(rects_), std::end(rects_), std::begin(before));
    const uint32_t hiddenBefore = AutoHidden;
    const int32_t zoomBefore = Zoom;
    bool changed[kStatusSectionCount] = {};
    Zoom = doc->zoom;
    for (int s = kStatusSectionCount - 1; s >= 0; --s) {
        TSection& section = Sections[s];
        std::string text = StatusSectionText(*doc, s);
        if (text != section.Text) {
            changed[s] = true;
            section.Text = std::move(text);
        }
        section.TextWidth = section.Text.empty() ? 0 : Canvas().TextWidth(section.Text);
        // Takes the largest of the present width, the text with its margins and the design width.
        // With a margin of 6, a text 70 wide makes the section at least 82, and a later text of 40
        // leaves it there, so the neighbours do not shift with every caret move.
        section.Width = std::max(
            section.Width, std::max(section.TextWidth + 2 * Margin, ScaleForLargeFont(kStatusSectionDesignWidths[s])));
    }
    UpdateLayout();  // paints the whole bar when the hidden sections changed
    // The instances report goes over the sections it needs room from.
    if (Panel) Panel->Update(doc);
    // In print preview the look is -1, which no glyph number equals, so entering or leaving the
    // preview counts as a change.
    const int spell = doc->PrintPreview ? -1 : SpellcheckStatusGlyph(doc);
    const int32_t target = WritingTargetLook(*doc, rects_[ssWritingTarget].Width());
    // The exchange stores the new look even when the text has already marked the section as
    // changed, so the next refresh compares with the right value.
    changed[ssSpellcheck] |= std::exchange(spellLook_, spell) != spell;
    changed[ssWritingTarget] |= std::exchange(targetLook_, target) != target;
    changed[ssZoomSlider] |= Zoom != zoomBefore;
    // With no document shown before, the whole bar is painted. The return stands after the looks
    // are stored, so the next refresh starts from current values.
    if (!showedDoc) return Invalidate();
    // A message shows instead of the sections, and they are painted whole when it goes.
    if (AutoHidden != hiddenBefore || MessageMode != smSections) return;
    for (int s = 0; s < kStatusSectionCount; ++s) {
        if (!changed[s] && before[s] == rects_[s]) continue;
        // Both the old and the new place are painted, otherwise a section that moved would leave
        // its former picture behind.
        InvalidateSection(before[s]);
        InvalidateSection(rects_[s]);
    }
}

namespace {

// The caret's section, counted from 1: that of its page while a header or footer is edited, else its paragraph's.
int32_t CaretSectionNumber(TDoc& doc) {
    TSection* section = nullptr;
    if (doc.EditedHeaderFooter) {
        // A page that cannot be found leaves the section null.
        if (const TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) section = page->GetSection();
    } else if (doc.CaretPos.ParIndex >= 0 && doc.CaretPos.ParIndex < doc.GetParCount()) {
        section = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    }
    // A section not found in the list, with a negative index, is reported as section 1, so the
    // text never shows 0.
    return std::max(0, doc.Sections.IndexOf(section)) + 1;
}

// The laid-out line holding the caret; nil before layout.
const TLine* CaretLine(TDoc& doc) {
    const TDocPosRec& caret = doc.CaretPos;
    // The caret's paragraph index is checked against the current count before use, and a paragraph
    // without lines counts as not laid out.
    const TPar* par = caret.ParIndex >= 0 && caret.ParIndex < doc.GetParCount() ? doc.GetPar(caret.ParIndex) : nullptr;
    if (!par || par->GetLineCount() == 0) return nullptr;
    const int index = par->GetLineOfChar(caret.CharIndex, caret.LineIndex, false);
    return index >= 0 && index < par->GetLineCount() ? par->GetLine(index) : nullptr;
}

// In print layout: the caret line's distance from its page's top, its number on the page and the caret's column.
// In the draft views the line number counts the story's lines before it as well.
std::string CaretLineText(TDoc& doc) {
    const TLine* line = CaretLine(doc);
    if (!line) return {};
    // Counted from 1 within the line: a caret at character 12 on a line that begins at character
    // 10 is in column 3.
    const int32_t column = doc.CaretPos.CharIndex - line->FirstChar + 1;
    if (doc.ViewMode != vmPageLayout) {
        const int32_t parIndex = doc.CaretPos.ParIndex;
        const TStory story = doc.GetStoryOfPar(parIndex);
        int32_t number = line->Index + 1;
        // Walks back until a paragraph of another story. With the caret on the second line of its
        // paragraph and 2 and 3 lines in the two before it, the number is 2 + 2 + 3 = 7.
        for (int32_t p = parIndex - 1; p >= 0 && doc.GetStoryOfPar(p) == story; --p) number += doc.GetPar(p)->GetLineCount();
        return Format("Line %d   Col %d", {number, column});
    }
    TBox* box = line->Box;
    TPage* page = box ? box->RootPage() : nullptr;
    if (!page) return {};
    // The line's top is relative to its box, which may lie inside others, so it is converted to
    // the page's coordinates before it is shown as a length.
    const int32_t top = box->TwipsPointToAncestor(TPoint32{0, line->Top}, page).y;
    return Format("At %s  Line %d  Col %d", {FormatLengthInUnit(top), page->GetLineNumber(line) + 1, column});
}

}  // namespace

// Gives the text of one section from the document's present state. An empty answer means the
// section shows no text, as for those drawn as glyphs or as the slider.
std::string StatusSectionText(TDoc& doc, int section) {
    switch (section) {
        case ssPagePosition: {
            const TDocView& view = doc.View();
            const std::string pages =
                StatusPageCountText(doc.GetPageCount(), view.BackgroundStop != 0, view.FullyPaginated != 0);
            const int32_t sections = std::max(1, doc.Sections.Count());
            const int32_t sectionNumber = CaretSectionNumber(doc);
            const int32_t page = doc.CaretPos.PageIndex + 1;
            if (doc.ViewMode != vmPageLayout) return Format("Sec %d/%d", {sectionNumber, sections});
            // The page is at least 1, so a caret whose page index is -1 still reads as page 1.
            return Format("Page %d/%s   Sec %d/%d", {std::max(1, page), pages, sectionNumber, sections});
        }
        case ssLinePosition: return CaretLineText(doc);
        case ssModified: return doc.Modified ? "Modified" : "";
        case ssInsertMode: return OvertypeOn() ? "Ovr" : "Ins";
        case ssLanguage: return LangManager().GetLanguageName(doc.CurCharFormat[cpLanguage]);
        case ssCharsNoSpaces:
        case ssCharsWithSpaces: {
            const int32_t n =
                section == ssCharsNoSpaces ? doc.BackgroundCharsWithoutSpaces : doc.BackgroundCharsWithSpaces;
            // A negative count gives no text, whereas a real count of zero is shown as a number.
            return n < 0 ? "" : Format("Chars: %s", {StatusCountText(n)});
        }
        case ssWords: return doc.BackgroundWords < 0 ? "" : Format("Words: %s", {StatusCountText(doc.BackgroundWords)});
        case ssFileSize: return doc.LoadedFileSize > 0 ? Format("%s bytes", {StatusCountText(doc.LoadedFileSize)}) : "";
        case ssWritingTarget: return WritingTargetStatusText(doc);
        case ssZoom: return Format("%d%%", {doc.zoom});
        default: return {};
    }
}
