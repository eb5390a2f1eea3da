/*
 * Inserts by plain search, so other "%" signs remain ordinary text.
 */
#include "formats/Fmt.h"

std::string Fmt(const char* fmt, const std::string& a) {
    std::string s = fmt;
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, a);
    return s;
}
