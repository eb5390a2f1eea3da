// The manual hyphenation dialog. The gaps are measured one character at a time in the box's font (Arial 12 pt
// bold), one pixel apart; the part of the word that may not be split is grey. The dialog reopens where the user
// left it, by its left and bottom edges.
#include "dialogs/hyphenation/ManualHyphForm.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "dialogs/LocaleCharset.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "dialogs/hyphenation/HyphenationFormClasses.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/own/PaintBox.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTypes.h"
#include "tools/LanguageManager.h"
#include "tools/hyphenation/HyphManager.h"

namespace {

constexpr int32_t kHelpManualHyphenation = 37520;
// Equal to no result of Clamped, which gives -1 or a gap of at least 1. With it in Box.chosen, the
// next SetBreak cannot take its early return and so sets the buttons.
constexpr int32_t kUndefinedBreak = static_cast<int32_t>(0x80000000u);
constexpr int kBoxFontPoints = 12;
constexpr int32_t kIBeamCursor = 9;  // of the application's cursor table
constexpr TColorValue kGrey = 0xC0C0C0;
constexpr TColorValue kWhiteColor = 0xFFFFFF;
// Colours hold red in the lowest byte and blue in the highest, the reverse of the usual RRGGBB
// order.
constexpr TColorValue kRed = 0x0000FF;
constexpr TColorValue kBlue = 0xFF0000;
constexpr TColorValue kBlack = 0x000000;

// The place kept between showings for the run of the program. gPlacedLeft and gBottom count only
// while gPlaced is true.
bool gPlaced = false;
int32_t gPlacedLeft = 0, gBottom = 0;

// Widths of each character of the word, and its height, in the box's font on the screen.
void MeasureWord(const std::string& word, uint8_t charset, std::vector<int32_t>& gaps, int32_t& height) {
    HDC dc = GetDC(nullptr);
    // At 96 dpi 12 points give 12 * 96 / 72 = 16, passed as -16: a negative height asks for the
    // character height without the internal leading.
    const int pixels = -MulDiv(kBoxFontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = CreateFontA(pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, charset, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    // Gap 0 stands before the first character, so the list ends up with one entry more than the
    // word has characters.
    gaps.assign(1, 0);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Wg", 2, &size);
    height = size.cy;
    // Each gap is the sum of the widths so far plus one pixel per character: widths 9, 8 and 10
    // give gaps 0, 10, 19 and 30. PaintBox draws the characters singly at these places, so they
    // must be measured singly too.
    for (char c : word) {
        GetTextExtentPoint32A(dc, &c, 1, &size);
        gaps.push_back(gaps.back() + size.cx + 1);
    }
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

std::string ManualCaptionFilledIn(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// With 10 characters, head 1 and tail 2 the range is 2 to 8, so 0 becomes 2 and 9 becomes 8. When
// head and tail leave no range, the outer max makes FirstAllowed win. -1 passes through, as it
// means no hyphen.
int32_t THyphenationBoxState::Clamped(int32_t gap) const {
    if (gap == -1) return -1;
    return std::max(FirstAllowed(), std::min(gap, LastAllowed()));
}

// Finds the last gap at or left of the click, then takes it or its right neighbour, whichever is
// nearer; a tie goes to the left one. With gaps 0, 10, 19, 30 a click at x 20 gives at = 16, which
// lies 6 from gap 1 and 3 from gap 2, so 2 is returned.
int32_t THyphenationBoxState::GapAt(int32_t x) const {
    // The characters are drawn 4 pixels right of their gaps, so the same 4 come off the click.
    const int32_t at = x - 4;
    const auto n = static_cast<int32_t>(gaps.size());
    // Starting at n - 3 makes the gap before the last character the highest answer; the one after
    // the word is not offered. A word of fewer than two characters skips the loop and gives -2, as
    // does a click left of gap 0.
    for (int32_t i = n - 3; i >= 0; --i) {
        if (gaps[static_cast<size_t>(i)] > at) continue;
        const int32_t next = i + 1 < n ? gaps[static_cast<size_t>(i + 1)] : gaps[static_cast<size_t>(i)];
        return std::abs(next - at) < std::abs(at - gaps[static_cast<size_t>(i)]) ? i + 1 : i;
    }
    return -2;
}

const TClassInfo& TManualHyphForm::StaticClass() {
    using F = TManualHyphForm;
    static const TClassInfo info(
        "TManualHyphForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::Lbl1>("Lbl1"), PublishField<&F::Lbl2>("Lbl2"), PublishField<&F::YesBtn>("YesBtn"),
         PublishField<&F::NoBtn>("NoBtn"), PublishField<&F::CustomizeBtn>("CustomizeBtn"),
         PublishField<&F::CancelBtn>("CancelBtn"), PublishField<&F::WordBox>("WordBox")});
    return info;
}

TManualHyphForm::TManualHyphForm(TComponent* owner) : TFormEx(owner) {}

void TManualHyphForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    SetHelpContext(kHelpManualHyphenation);
    WordBox->OnPaint = [this](TObject*) { PaintBox(); };
    // Only the left button chooses a gap, and only the x position matters.
    WordBox->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int) {
        if (button == mbLeft) ClickAt(x);
    };
    WordBox->SetCursor(kIBeamCursor);
    CustomizeBtn->OnClick = [this](TObject*) { CustomizeClick(); };
}

// Fills the box state, measures the word, then chooses and lays out. Arrange comes last because it
// builds on the box's size and on whether there are suggestions. A negative head or tail counts as
// 0.
void TManualHyphForm::Open(const std::string& word, int32_t language, const std::vector<int32_t>& suggestions,
                           int32_t head, int32_t tail) {
    Language = language;
    charset_ = LocaleCharset(language);
    SetText(ManualCaptionFilledIn(GetCaption(), LangManager().GetLanguageName(language)));
    Box.word = word;
    Box.suggestions = suggestions;
    Box.head = std::max(0, head);
    Box.tail = std::max(0, tail);
    Box.chosen = kUndefinedBreak;
    int32_t height = 0;
    MeasureWord(word, charset_, Box.gaps, height);
    // Four pixels are left free on each side of the word, matching the offset of 4 at which
    // PaintBox starts the text.
    WordBox->SetBounds(WordBox->Left(), WordBox->Top(), Box.gaps.back() + 8, height + 8);
    ChooseSuggestions();
    Arrange();
}

// Every suggestion in the allowed range in turn: the last one stays chosen; none, no hyphen.
void TManualHyphForm::ChooseSuggestions() {
    bool any = false;
    for (int32_t s : Box.suggestions) {
        // Skipped here because SetBreak would otherwise clamp such a suggestion to a gap that was
        // not suggested.
        if (s < Box.FirstAllowed() || s > Box.LastAllowed()) continue;
        SetBreak(s);
        any = true;
    }
    if (!any) SetBreak(-1);
}

// Widens the form as far as the box or the buttons need and stacks the rows below Lbl1: the box,
// Lbl2 if shown, the buttons. Heights are taken from the controls, so the form's height follows
// from the word's.
void TManualHyphForm::Arrange() {
    const int32_t margin = std::max(10, Lbl1->Left());
    const int32_t boxWidth = WordBox->Width();
    // Each button adds its width and 5, one 5 more than there are spaces between them, so the
    // margin of 10 starts reduced by 5. Four buttons of 75 give 5 + 4 * 80 = 325, which is 10 +
    // 300 + 3 * 5.
    int32_t buttons = 10 - 5;  // from the right edge, 5 between buttons
    for (TButton* b : {CancelBtn, CustomizeBtn, NoBtn, YesBtn}) buttons += b->Width() + 5;
    // The present client width is one of the candidates, so the form can grow here but not shrink.
    const int32_t width = std::max({GetClientWidth(), boxWidth + 2 * margin, buttons + 10});
    const int32_t boxLeft = std::max(Lbl1->Left(), (width - boxWidth) / 2);
    const int32_t boxTop = Lbl1->Top() + Lbl1->Height() + 10;
    WordBox->SetBounds(boxLeft, boxTop, boxWidth, WordBox->Height());
    int32_t below = boxTop + WordBox->Height();
    // Without suggestions the label is hidden and below stays at the box's edge, so the buttons
    // move up into its place.
    Lbl2->SetVisible(!Box.suggestions.empty());
    if (!Box.suggestions.empty()) {
        Lbl2->SetTop(below + 10);
        below = Lbl2->Top() + Lbl2->Height();
    }
    const int32_t buttonsTop = below + 20;
    int32_t right = width - 10;
    // Placed from the right edge leftwards, which leaves Cancel rightmost and Yes leftmost.
    for (TButton* b : {CancelBtn, CustomizeBtn, NoBtn, YesBtn}) {
        b->SetBounds(right - b->Width(), buttonsTop, b->Width(), b->Height());
        right -= b->Width() + 5;
    }
    SetClientWidth(width);
    SetClientHeight(buttonsTop + CancelBtn->Height() + 10);
}

// The one place where a choice reaches the buttons: Yes can be pressed only with a gap chosen, and
// Enter goes to No when there is none. An unchanged gap returns early, so code that needs the
// buttons set afresh first puts kUndefinedBreak in Box.chosen.
void TManualHyphForm::SetBreak(int32_t gap) {
    const int32_t clamped = Box.Clamped(gap);
    if (clamped == Box.chosen) return;
    Box.chosen = clamped;
    WordBox->Invalidate();
    YesBtn->SetEnabled(clamped != -1);
    YesBtn->SetDefault(clamped != -1);
    NoBtn->SetDefault(clamped == -1);
}

// A click in a grey part still counts: SetBreak moves it to the nearest allowed gap. Only -2, a
// click on no gap, is ignored.
void TManualHyphForm::ClickAt(int32_t x) {
    const int32_t gap = Box.GapAt(x);
    if (gap >= -1) SetBreak(gap);
}

void TManualHyphForm::PaintBox() {
    TControlCanvas& canvas = WordBox->Canvas();
    const int32_t w = WordBox->Width(), h = WordBox->Height();
    canvas.Brush().SetColor(kColorBtnFace);
    canvas.FillRect(TRect{0, 0, w, h});
    // The index is held to the word's length, so a head or tail longer than the word cannot read
    // past the end of gaps.
    const int32_t first = Box.gaps[static_cast<size_t>(std::min<int32_t>(Box.FirstAllowed(), Box.word.size()))] + 3;
    const int32_t last = Box.gaps[static_cast<size_t>(std::clamp<int32_t>(Box.LastAllowed(), 0, Box.word.size()))] + 3;
    canvas.Brush().SetColor(kWhiteColor);
    canvas.FillRect(TRect{2, 2, w - 2, h - 2});
    canvas.Brush().SetColor(kGrey);
    if (Box.head > 0) canvas.FillRect(TRect{2, 2, std::max(2, first), h - 2});
    if (Box.tail > 0) canvas.FillRect(TRect{std::min(w - 2, last), 2, w - 2, h - 2});
    // The sunken frame.
    auto line = [&](TColorValue color, int x1, int y1, int x2, int y2) {
        canvas.Pen().SetColor(color);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // LineTo leaves out its end pixel, so these lines aim one pixel past the last one they draw,
    // as with the end at x = -1 that still paints column 0.
    line(0x808080, 0, h - 1, 0, 0);
    line(0x808080, 0, 0, w - 1, 0);
    line(kWhiteColor, w - 1, 0, w - 1, h - 1);
    line(kWhiteColor, w - 1, h - 1, -1, h - 1);
    line(0x404040, 1, h - 2, 1, 1);
    line(0x404040, 1, 1, w - 2, 1);
    line(kGrey, w - 2, 1, w - 2, h - 2);
    line(kGrey, w - 2, h - 2, 0, h - 2);
    // Drawn before the letters, so the text lies over the red lines.
    for (int32_t s : Box.suggestions)
        if (s >= 0 && s < static_cast<int32_t>(Box.gaps.size()))
            line(kRed, Box.gaps[static_cast<size_t>(s)] + 3, 3, Box.gaps[static_cast<size_t>(s)] + 3, h - 3);
    // Must stay the same font as in MeasureWord, or the letters no longer fit the measured gaps.
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(kBoxFontPoints);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetCharset(charset_);
    canvas.Font().SetColor(kBlack);
    // With a clear brush the text leaves its background alone; a solid one would wipe out the grey
    // parts and the red lines under the letters. The solid brush is put back after the text.
    canvas.Brush().SetStyle(bsClear);
    const int32_t textHeight = canvas.TextHeight("Wg");
    for (size_t i = 0; i < Box.word.size(); ++i)
        canvas.TextOut(Box.gaps[i] + 4, (h - textHeight) / 2, std::string_view(&Box.word[i], 1));
    canvas.Brush().SetStyle(bsSolid);
    // Passes over both -1, no hyphen, and kUndefinedBreak.
    if (Box.chosen >= 0 && Box.chosen < static_cast<int32_t>(Box.gaps.size())) {
        const int32_t x = Box.gaps[static_cast<size_t>(Box.chosen)] + 3;
        // Markers pointing at the gap: rows 9, 7, 5, 3 wide from the edge inwards, then a 3-pixel stem.
        for (int edge = 0; edge < 2; ++edge) {
            for (int row = 0; row < 7; ++row) {
                // Rows 0 to 3 get half = 4, 3, 2, 1, which is 9, 7, 5 and 3 pixels; rows 4 to 6
                // get 0, a single pixel.
                const int half = row < 4 ? 4 - row : 0;
                const int y = edge == 0 ? 2 + row : h - 3 - row;
                line(kBlue, x - half, y, x + half + 1, y);
            }
        }
        const bool suggested =
            std::find(Box.suggestions.begin(), Box.suggestions.end(), Box.chosen) != Box.suggestions.end();
        // Runs between the two markers, which end at rows 8 and h - 9, and tells by its colour
        // whether the user's choice is one of the suggestions.
        line(suggested ? kRed : kBlue, x, 9, x, h - 9);
    }
}

// Offers the word with its suggested hyphens for editing, then hyphenates it again with the
// changed list and chooses anew. After Cancel in the inner dialog the suggestions and the choice
// stay as they were.
void TManualHyphForm::CustomizeClick() {
    TLangHyphData& data = HyphManager().GetLangData(Language);
    std::string text = LocaleLowerCase(Box.word);
    std::vector<int32_t> sorted = Box.suggestions;
    // Inserting from the right keeps the smaller indexes valid. For "hyphenation" with breaks 2
    // and 6, the hyphen at 6 gives "hyphen-ation" and the one at 2 then "hy-phen-ation"; the other
    // way round the second would land one character too early.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int32_t s : sorted)
        if (s > 0 && s < static_cast<int32_t>(text.size())) text.insert(static_cast<size_t>(s), 1, '-');
    if (!ShowCustomizeHyphenationDialog(data.UserWords, data.UserPatterns, Language, text)) return;
    data.UserListChanged = true;
    data.HyphenateWord(Box.word, Box.suggestions);
    // Without this, a break equal to the old one would make SetBreak return early, leaving the box
    // and buttons untouched.
    Box.chosen = kUndefinedBreak;
    ChooseSuggestions();
    Lbl2->SetVisible(!Box.suggestions.empty());
    WordBox->Invalidate();
}

bool ShowManualHyphenationDialog(const std::string& word, int32_t language, const std::vector<int32_t>& suggestions,
                                 int32_t head, int32_t tail, int32_t& breakAt) {
    RegisterHyphenationFormClasses();
    std::unique_ptr<TManualHyphForm> form(NewForm<TManualHyphForm>(nullptr));
    form->Open(word, language, suggestions, head, tail);
    const auto placeFirst = Answers<TManualHyphPlacementServices>().placeFirst;
    // The designed position is needed for the bounds set below to hold. With neither a remembered
    // place nor a service, the form keeps its own position setting.
    if (gPlaced || placeFirst) form->SetPosition(poDesigned);
    if (gPlaced) {
        // By the bottom edge: the dialog's height changes with the word and whether suggestions are shown.
        form->SetBounds(gPlacedLeft, gBottom - form->Height(), form->Width(), form->Height());
    } else if (placeFirst) {
        placeFirst(*form);
    }
    const int result = form->ShowModal();
    // Recorded after each showing, Cancel included.
    gPlaced = true;
    gPlacedLeft = form->Left();
    gBottom = form->Top() + form->Height();
    // Yes is enabled only while a gap is chosen, so breakAt is a real gap here. On Cancel breakAt
    // is left as the caller had it.
    if (result == mrYes) {
        breakAt = form->Box.chosen;
        return true;
    }
    if (result == mrNo) {
        breakAt = -1;
        return true;
    }
    return false;
}

// The old coordinates may stay, since they are read only while gPlaced is true.
void ForgetManualHyphenationPlace() {
    gPlaced = false;
}
