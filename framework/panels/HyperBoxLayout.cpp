// THyperBox: breaking the markup into lines for a width, the links it holds, and hit tests.
//
// The markup comes from the program, but document text is written into it (style names, found text,
// headings), so any code may turn up anywhere: sections (link heads, hints, colours, glyphs) that are
// never closed end at the text's end, identifiers and numbers that are not numbers read as 0, codes
// without a meaning take no room, and every line takes at least one character so that the layout
// always moves on.
#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/HyperBoxNumbers.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/DrawUtils.h"

using namespace HyperCode;

namespace {

// The index of the next ch from index from, or the text's length.
size_t FindCode(const std::wstring& text, wchar_t ch, size_t from) {
    const size_t at = text.find(ch, from);
    return at == std::wstring::npos ? text.size() : at;
}

}  // namespace

int32_t ParseHyperNumber(const std::wstring& text, size_t from, size_t to) {
    if (from >= to) return 0;
    bool negative = false;
    if (text[from] == L'-') {
        negative = true;
        ++from;
        if (from >= to) return 0;
    }
    int64_t value = 0;
    for (size_t i = from; i < to; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') return 0;
        value = value * 10 + (c - L'0');
        if (value > 0x7FFFFFFF) return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// ---------------------------------------------------------------- one layout

// The measuring of one layout: each character's width in the current font, asked once per layout.
class THyperLayout {
public:
    THyperLayout(THyperBox& box, int32_t width) : box_(box), width_(width) {
        dc_ = CreateCompatibleDC(nullptr);
        cache_.assign(2 * 65536, -1);
    }
    ~THyperLayout() {
        if (dc_) DeleteDC(dc_);
    }
    THyperLayout(const THyperLayout&) = delete;
    THyperLayout& operator=(const THyperLayout&) = delete;

    // Builds the line from its Start on, carrying the state.
    void BuildLine(THyperBoxLine& line, THyperState& state);

private:
    int32_t Measure(const wchar_t* chars, int count, bool bold) {
        if (count == 1) {
            int32_t& cached = cache_[(bold ? 65536 : 0) + chars[0]];
            if (cached < 0) cached = MeasureNow(chars, 1, bold);
            return cached;
        }
        return MeasureNow(chars, count, bold);
    }
    int32_t MeasureNow(const wchar_t* chars, int count, bool bold) {
        if (!dc_) return 0;
        SelectObject(dc_, box_.BoxFont(bold, false));
        SIZE size = {};
        GetTextExtentPoint32W(dc_, chars, count, &size);
        return size.cx;
    }
    static int32_t StartX(const THyperBoxLine& line) {
        if (line.Indent1) return THyperBox::Indent1Size();
        if (line.Indent2) return THyperBox::Indent2Size();
        return 0;
    }

    THyperBox& box_;
    int32_t width_;
    HDC dc_ = nullptr;
    std::vector<int32_t> cache_;  // [bold][code unit]; -1 until measured
};

void THyperLayout::BuildLine(THyperBoxLine& line, THyperState& state) {
    const std::wstring& text = box_.Text;
    const size_t n = text.size();
    line.Bold = state.bold;
    line.Indent1 = state.indent1;
    line.Indent2 = state.indent2;
    line.Centred = state.centred;
    line.StartTextColor = state.textColor;
    line.StartBackColor = state.backColor;
    int32_t x = StartX(line);
    bool visible = false;
    struct TBreak {
        bool set = false;
        int32_t length = 0;
        THyperState state;
        int32_t x = 0;
    } brk;
    auto take = [&](int32_t width) {
        line.Widths.push_back(width);
        ++line.Length;
        x += width;
    };
    // Characters up to and including the closing code (or the text's end), all without width.
    auto takeSection = [&](size_t from, wchar_t closing) {
        const size_t end = std::min(n, FindCode(text, closing, from + 1) + 1);
        for (size_t k = from; k < end; ++k) take(0);
        return end;
    };
    const int32_t cellSmall = ScaleForLargeFont(4) + THyperBox::ExpandBoxSize();
    const int32_t cellCheck = ScaleForLargeFont(5) + THyperBox::CheckBoxSize();
    const int32_t glyphCell = ScaleToScreenDpi(16);
    size_t i = static_cast<size_t>(line.Start - 1);
    while (i < n) {
        const wchar_t c = text[i];
        switch (c) {
            case kLink:
            case kDisabledLink:
                visible = true;
                take(0);
                ++i;
                continue;
            case kHeadStart: i = takeSection(i, kHeadEnd); continue;
            case kHint: i = takeSection(i, kHint); continue;
            case kExpanded:
            case kCollapsed:
            case kIndentCell:
                visible = true;
                take(cellSmall);
                ++i;
                continue;
            case kCheck:
            case kChecked:
                visible = true;
                take(cellCheck);
                ++i;
                continue;
            case kBold:
                state.bold ^= 1;
                take(0);
                ++i;
                continue;
            case kIndent1:
            case kIndent2:
            case kCentre: {
                uint8_t& flag = c == kIndent1 ? state.indent1 : c == kIndent2 ? state.indent2 : state.centred;
                flag ^= 1;
                if (!visible) {
                    uint8_t& own = c == kIndent1 ? line.Indent1 : c == kIndent2 ? line.Indent2 : line.Centred;
                    own ^= 1;
                    x = StartX(line);  // nothing with a width came yet
                }
                take(0);
                ++i;
                continue;
            }
            case kGrey:
                state.textColor = state.textColor == box_.GreyColor ? box_.TextColor : box_.GreyColor;
                take(0);
                ++i;
                continue;
            case kTextColor:
            case kBackground: {
                const size_t close = FindCode(text, c, i + 1);
                const bool empty = close == i + 1;
                const auto value = static_cast<TColorValue>(ParseHyperNumber(text, i + 1, close));
                if (c == kTextColor) {
                    state.textColor = empty ? box_.TextColor : value;
                } else {
                    state.backColor = empty ? box_.Color() : value;
                    if (!visible) line.StartBackColor = state.backColor;
                }
                i = takeSection(i, c);
                continue;
            }
            case kLineBreak:
                take(0);
                line.Width = x;
                return;
            case kSeparator:
                if (line.Length == 0) take(0);
                line.Width = x;
                return;
        }
        if (c == L' ') {
            visible = true;
            take(Measure(L" ", 1, state.bold));
            ++i;
            brk = {true, line.Length, state, x};
            continue;
        }
        if (c < 32 && c != kIcon && c != kSwatch) {  // no meaning: no room
            take(0);
            ++i;
            continue;
        }
        // A character, a surrogate pair, or a glyph cell: measured alone, then the fit test.
        int count = 1;
        int32_t w;
        if (c == kIcon || c == kSwatch) {
            w = glyphCell;
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            count = 2;
            w = Measure(&text[i], 2, state.bold);
        } else {
            const wchar_t shown = c == kNoBreakSpace ? L' ' : c;
            w = Measure(&shown, 1, state.bold);
        }
        if (x + w > width_ && visible) {
            if (brk.set) {
                line.Length = brk.length;
                line.Widths.resize(static_cast<size_t>(brk.length));
                state = brk.state;
                x = brk.x;
            }
            break;
        }
        visible = true;  // the first one goes in whatever its width: every line moves on
        take(w);
        if (count == 2) take(0);
        if (c == kIcon || c == kSwatch) {
            const size_t end = std::min(n, FindCode(text, c, i + 1) + 1);
            for (size_t k = i + 1; k < end; ++k) take(0);
            i = end;
        } else {
            i += static_cast<size_t>(count);
        }
    }
    line.Width = x;
}

// ---------------------------------------------------------------- the box's side

std::wstring MakeLinkMarkup(int32_t id, const std::wstring& text) {
    return std::wstring(1, kLink) + kHeadStart + std::to_wstring(id) + kHeadEnd + text + kLink;
}

std::wstring MakeLinkPairMarkup(int32_t id, int32_t id2, const std::wstring& text) {
    return std::wstring(1, kLink) + kHeadStart + std::to_wstring(id) + L':' + std::to_wstring(id2) + kHeadEnd + text +
           kLink;
}

void THyperBox::BuildLines(int32_t width) {
    lines_.clear();
    THyperState state;
    state.textColor = TextColor;
    state.backColor = Color();
    THyperLayout layout(*this, width);
    const auto n = static_cast<int32_t>(Text.size());
    int32_t position = 1;
    do {
        auto line = std::make_unique<THyperBoxLine>();
        line->Box = this;
        line->Start = position;
        layout.BuildLine(*line, state);
        position += line->Length;
        lines_.push_back(std::move(line));
    } while (position <= n);
    LayoutWidth = width;
}

void THyperBox::Layout(int32_t width, int32_t* topLine) {
    // A layout the drag's own first click makes (a tree selecting the pressed node) keeps the press and the
    // capture; the links are rebuilt, so the old ones are forgotten. Any other layout ends the press.
    if (startingDrag_) {
        HotLink = nullptr;
        PressedLink = nullptr;
    } else if (HotLink || PressedLink) {
        Perform(WM_CANCELMODE, 0, 0);
    }
    layoutWidth_ = width;
    if (width == 0) width = Width();
    topLineRef_ = topLine ? topLine : &OwnTopLine;
    // A count the box made itself follows its height; any other value is the owner's.
    if (VisibleLines <= 0 || visibleFromHeight_) {
        visibleFromHeight_ = VisibleLines <= 0 || VisibleLines == ownVisibleLines_;
        if (visibleFromHeight_) VisibleLines = ownVisibleLines_ = LinesThatFit();
    }
    BuildLines(width - 2 * LeftMargin());
    const auto count = static_cast<int32_t>(lines_.size());
    if (VisibleLines >= count) {
        if (VisibleLines != 0x7FFFFFFF) *topLineRef_ = 0;
        if (ScrollBar) ScrollBar->Hide();
    } else {
        ScrollSync = 0;
        const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
        BuildLines(width - 2 * LeftMargin() - bar);
        const auto lines = static_cast<int32_t>(lines_.size());
        *topLineRef_ = std::max(0, std::min(*topLineRef_, lines - VisibleLines));
        if (!Updating && ScrollBar) {
            ScrollBar->Max = lines - 1;
            ScrollBar->LargeChange = std::max(1, VisibleLines - 1);
            ScrollBar->PageSize = VisibleLines;
            ScrollBar->Position = *topLineRef_;
            ScrollBar->Layout(Height() - 4);
            ScrollBar->SetBounds(width - bar - 2, 2, bar, Height() - 4);
            ScrollBar->Show();
            ScrollBar->Invalidate();
        }
        ScrollSync = 1;
    }
    WidestLine = 0;
    for (const auto& line : lines_) WidestLine = std::max(WidestLine, line->Width);
    RebuildLinks();
    UpdateHot();
    if (!Updating) Invalidate();
}

// Codes 1 and 5 alternately open and close a link; the head and hint right after an opening mark
// give its identifiers and hint. A link never closed is left out.
void THyperBox::RebuildLinks() {
    links_.clear();
    const std::wstring& text = Text;
    const size_t n = text.size();
    std::unique_ptr<THyperBoxHLink> open;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c == kHeadStart || c == kHint) {  // sections outside a link's head are passed over
            i = FindCode(text, c == kHeadStart ? kHeadEnd : kHint, i + 1);
            continue;
        }
        if (c != kLink && c != kDisabledLink) continue;
        const auto position = static_cast<int32_t>(i + 1);
        if (open) {
            open->MarkEnd = position;
            links_.push_back(std::move(open));
            continue;
        }
        open = std::make_unique<THyperBoxHLink>();
        open->Disabled = c == kDisabledLink;
        open->MarkStart = position;
        if (i + 1 < n && text[i + 1] == kHeadStart) {
            const size_t headEnd = FindCode(text, kHeadEnd, i + 2);
            const size_t colon = std::min(headEnd, FindCode(text, L':', i + 2));
            open->LinkId = ParseHyperNumber(text, i + 2, colon);
            if (colon < headEnd) open->LinkId2 = ParseHyperNumber(text, colon + 1, headEnd);
            i = headEnd;
            if (i + 1 < n && text[i + 1] == kHint) {
                const size_t hintEnd = FindCode(text, kHint, i + 2);
                const std::wstring hint = text.substr(i + 2, hintEnd - (i + 2));
                const int bytes = WideCharToMultiByte(CP_ACP, 0, hint.data(), static_cast<int>(hint.size()), nullptr, 0,
                                                      nullptr, nullptr);
                open->Hint.assign(static_cast<size_t>(std::max(0, bytes)), '\0');
                if (bytes > 0)
                    WideCharToMultiByte(CP_ACP, 0, hint.data(), static_cast<int>(hint.size()), open->Hint.data(), bytes,
                                        nullptr, nullptr);
                i = hintEnd;
            }
        }
    }
}

THyperBoxHLink* THyperBox::LinkAtPosition(int32_t position) {
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        if ((*it)->MarkStart <= position && position < (*it)->MarkEnd) return it->get();
    }
    return nullptr;
}

THyperBoxHLink* THyperBox::LinkAt(int32_t x, int32_t y) {
    if (!topLineRef_ || y < TopMargin) return nullptr;
    const int32_t height = GetLineHeight();
    if (height <= 0) return nullptr;
    const int32_t row = (y - TopMargin) / height;
    if (row >= VisibleLines) return nullptr;
    const int64_t index = static_cast<int64_t>(row) + *topLineRef_;
    if (index < 0 || index >= static_cast<int64_t>(lines_.size())) return nullptr;
    const THyperBoxLine& line = *lines_[static_cast<size_t>(index)];
    int32_t x0 = LeftMargin();
    if (line.Indent1) x0 += Indent1Size();
    if (line.Indent2) x0 += Indent2Size();
    if (line.Centred) x0 += (LayoutWidth - line.Width) / 2;
    const int32_t cx = x - LeftOffset;
    for (int32_t k = 0; k < line.Length; ++k) {
        const int32_t w = line.Widths[static_cast<size_t>(k)];
        if (w > 0 && cx >= x0 && cx < x0 + w) return LinkAtPosition(line.Start + k);
        x0 += w;
    }
    return nullptr;
}

TPoint32 THyperBox::LinkCentre(int32_t linkId) {
    const int32_t height = GetLineHeight();
    if (height <= 0) return {-1, -1};
    const int64_t top = FirstVisibleLine();
    for (int32_t row = 0; row < VisibleLines; ++row) {
        const int64_t index = top + row;
        if (index < 0 || index >= static_cast<int64_t>(lines_.size())) break;
        const THyperBoxLine& line = *lines_[static_cast<size_t>(index)];
        int32_t x0 = LeftMargin();
        if (line.Indent1) x0 += Indent1Size();
        if (line.Indent2) x0 += Indent2Size();
        if (line.Centred) x0 += (LayoutWidth - line.Width) / 2;
        for (int32_t k = 0; k < line.Length; ++k) {
            const int32_t w = line.Widths[static_cast<size_t>(k)];
            const THyperBoxHLink* link = w > 0 ? LinkAtPosition(line.Start + k) : nullptr;
            if (link && link->LinkId == linkId)
                return {LeftOffset + x0 + w / 2, TopMargin + row * height + height / 2};
            x0 += w;
        }
    }
    return {-1, -1};
}
