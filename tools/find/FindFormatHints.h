// What the buttons of a format bar say about a find or replace format: the font, paragraph, style and language
// criteria in words.
#pragma once
#include <cstdint>
#include <string>

struct TFindFormat;
class TFormatNames;

struct TFindFormatHints {
    std::string font, paragraph, style, language;
};

// The hints for the find format (replace false) or the replace format; languageName names a language id.
TFindFormatHints FindFormatHints(const TFindFormat& format, bool replace, const TFormatNames& names,
                                 std::string (*languageName)(int32_t id));
