// Steps of the clipboard HTML reader shared by its topic files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/html/HtmlReadState.h"

class TXML;

// Decodes UTF-8 into UTF-16 up to the end or a NUL: surrogate pairs for four-byte forms, U+FFFD for each byte
// that starts no valid form.
std::wstring HtmlDecodeUtf8(const uint8_t* p, const uint8_t* end);
// Tokenises the text into a tree under a new root (tag kHtmlRootTag), keeping parent links in the state.
void HtmlTokenize(THtmlReadState& s, const std::wstring& text);
// Character references of the text decoded in place.
void HtmlDecodeCharRef(std::wstring& text);
// The same on n characters; returns the decoded length, never more than n.
size_t HtmlDecodeCharRef(wchar_t* text, size_t n);

// Whitespace pass over the whole tree.
void HtmlFoldWhitespace(THtmlReadState& s);

// Style sheets and declarations.
void HtmlReadStyleSheet(THtmlReadState& s, const std::wstring& text);
void HtmlApplyStyleRules(THtmlReadState& s, THtmlElemState& e);
void HtmlParseDeclarations(THtmlReadState& s, const std::wstring& text);
bool HtmlParseNumber(std::wstring_view text, long double& number);
TCssLength HtmlParseLengthIn(const THtmlReadState& s, const std::wstring& text, int32_t sizeHalfPoints);
// parent: the element the walk entered e from, whose stack result e may start from; nil applies the whole stack.
void HtmlParseStyle(THtmlReadState& s, THtmlElemState& e, const THtmlElemState* parent = nullptr);

// The conversion walk from the start node.
void HtmlConvert(THtmlReadState& s, TXML* start);
