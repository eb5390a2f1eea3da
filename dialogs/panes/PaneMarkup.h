// Small builders of hyperlink-box markup shared by the pane reports: links with one or two numbers, an
// optional group tag, icons, colours, and "%s"/"%d" filling of the program's texts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace panemarkup {

// The text with each "%s" or "%d" replaced by the next argument in turn; "%%" is one "%".
std::wstring Fill(std::wstring_view format, std::initializer_list<std::wstring_view> args);
std::wstring Num(int64_t n);
// Code-page 1252 text (the number formatters' output) as wide text.
std::wstring Widen(std::string_view text);

std::wstring Link(int32_t id, std::wstring_view text);
std::wstring Link(int32_t id, int32_t object, std::wstring_view text);
// A link whose head carries a group tag (between two code-4 marks) after the numbers.
std::wstring TaggedLink(int32_t id, int32_t object, std::wstring_view tag, std::wstring_view text);
// "\240" and a link around icon image: the icon links that follow a group or piece.
std::wstring IconLink(int32_t id, int32_t object, std::wstring_view tag, int32_t image);
std::wstring Bold(std::wstring_view text);
std::wstring Dimmed(std::wstring_view text);
std::wstring TextColor(int32_t color);
std::wstring DefaultTextColor();  // ends a TextColor: back to the default colour
std::wstring Background(int32_t color);
std::wstring CheckBox(bool ticked);
// A category header: the expanded or collapsed marker as a link, then the bold name as a link with the same
// id, ":" after the name when expanded.
void AppendCategoryHeader(std::wstring& text, int32_t id, std::wstring_view name, bool expanded);

}  // namespace panemarkup
