// The Unicode characters that the symbol-encoded fonts (Symbol, Wingdings) draw at their codes.
#pragma once
#include <cstdint>
#include <string_view>

// The character the face draws at the code: 0x20 to 0xFF, or the private-use form 0xF020 to 0xF0FF the symbol
// character set stores. 0 when the face is neither font or the code has no single equivalent.
uint16_t SymbolFontCharToUnicode(std::string_view face, uint16_t code);
// Symbol or Wingdings, whatever character set the document registered it with.
bool IsSymbolEncodedFace(std::string_view face);
