// The style editor's and the Styles pane's rules over a style list, without windows: the name a new style
// gets, the names the editor accepts, the base styles it refuses and the names the style-name dialog takes.
#pragma once
#include <cstdint>
#include <string>

class TStyle;
class TStyleList;

// The longest display name the editor accepts.
constexpr int kMaxStyleNameLength = 255;

// "Style %d" with the smallest n from 1 that no style of the list has as its name or its display name.
std::string NewStyleName(const TStyleList& styles);

// Empty when the edited style (at index in styles, -1 for one not in it yet) may keep its names; else the
// message: blank, too long, or a display or internal name another style has.
std::string CheckStyleName(const TStyleList& styles, int32_t index, const TStyle& edited);

// Empty when base (-1: none) may become the base of the edited style at index; else the message naming the
// style that is derived from it (or is the style itself).
std::string CheckBaseStyle(const TStyleList& styles, int32_t index, const TStyle& edited, int32_t base);

// The style-name dialog's OK: empty (no style criterion) or a display name of the list is accepted (""); any
// other name gives the message.
std::string CheckChosenStyleName(const TStyleList& styles, const std::string& name);
