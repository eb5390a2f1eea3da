#include "formats/save/SaveText.h"

#include "formats/DocFileServices.h"
#include "foundation/interaction/AskUser.h"

std::string FillText(const char* pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && next != values.end()) {
            out += *next++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

int AskOptionalConfirmation(int number, const std::string& text, uint16_t buttons) {
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (s.confirmOptional) return s.confirmOptional(number, text);
    return MsgBox(text, mkConfirmation, buttons);
}
