// Hyperlink-box markup builders for the pane reports.
#include "dialogs/panes/PaneMarkup.h"

#include "foundation/strings/CodePages.h"
#include "framework/panels/HyperBox.h"

namespace panemarkup {

using namespace HyperCode;

// "%s" and "%d" are treated alike and take arguments in order, so "%s of %d%%" with "3" and "10"
// gives "3 of 10%". A placeholder without an argument left becomes nothing, surplus arguments are
// ignored, and any other "%" stays as it is. Inserted arguments are not searched for placeholders.
std::wstring Fill(std::wstring_view format, std::initializer_list<std::wstring_view> args) {
    std::wstring out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c == L'%' && i + 1 < format.size()) {
            const wchar_t k = format[i + 1];
            if (k == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            if (k == L's' || k == L'd') {
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::wstring Num(int64_t n) {
    return std::to_wstring(n);
}

std::wstring Widen(std::string_view text) {
    return CodePageToWide(text, 1252);
}

std::wstring Link(int32_t id, std::wstring_view text) {
    // The leading one-character string makes each "+" append text; two bare character codes would
    // be added as numbers. For id 7 and "Go" the result is kLink, kHeadStart, "7", kHeadEnd, "Go",
    // kLink.
    return std::wstring(1, kLink) + kHeadStart + std::to_wstring(id) + kHeadEnd + std::wstring(text) + kLink;
}

std::wstring Link(int32_t id, int32_t object, std::wstring_view text) {
    return std::wstring(1, kLink) + kHeadStart + std::to_wstring(id) + L':' + std::to_wstring(object) + kHeadEnd +
           std::wstring(text) + kLink;
}

std::wstring TaggedLink(int32_t id, int32_t object, std::wstring_view tag, std::wstring_view text) {
    return std::wstring(1, kLink) + kHeadStart + std::to_wstring(id) + L':' + std::to_wstring(object) + kHeadEnd +
           kHint + std::wstring(tag) + kHint + std::wstring(text) + kLink;
}

std::wstring IconLink(int32_t id, int32_t object, std::wstring_view tag, int32_t image) {
    // The icon number sits between two kIcon marks as the link's text, so the icon itself is the
    // clickable part; the no-break space stays outside the link.
    return std::wstring(1, kNoBreakSpace) +
           TaggedLink(id, object, tag, std::wstring(1, kIcon) + std::to_wstring(image) + kIcon);
}

std::wstring Bold(std::wstring_view text) {
    // The same mark opens and closes the run, so the text should not carry that mark itself.
    return std::wstring(1, kBold) + std::wstring(text) + kBold;
}

std::wstring Dimmed(std::wstring_view text) {
    return std::wstring(1, kGrey) + std::wstring(text) + kGrey;
}

std::wstring TextColor(int32_t color) {
    return std::wstring(1, kTextColor) + std::to_wstring(color) + kTextColor;
}

std::wstring DefaultTextColor() {
    // Two marks with no number between them, where TextColor puts the colour.
    return std::wstring(2, kTextColor);
}

std::wstring Background(int32_t color) {
    return std::wstring(1, kBackground) + std::to_wstring(color) + kBackground;
}

std::wstring CheckBox(bool ticked) {
    return std::wstring(1, ticked ? kChecked : kCheck);
}

// The name is a link of its own (the category codes of the box make a bold, clickable header).
void AppendCategoryHeader(std::wstring& text, int32_t id, std::wstring_view name, bool expanded) {
    // Marker and name are separate links with one id, so a click on either reaches the same
    // command.
    text += Link(id, std::wstring(1, expanded ? kExpanded : kCollapsed));
    text += kBold;
    text += Link(id, std::wstring(name) + (expanded ? L":" : L""));
    text += kBold;
}

}  // namespace panemarkup
