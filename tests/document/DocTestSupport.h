// Building paragraphs from a short notation and writing content streams back in it, for the document tests
// and the benchmarks.
//
// Notation: text as it is; <p=v> a property record (p 0 to 22); {n} special character n; {U+hhhh} a Unicode
// character; {cell}; {sect:h}, {row:h}, {obj:h} object characters with handle h; [h and ]h the start and end
// marks of the field with handle h.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"

namespace doctest {

inline int32_t ReadNumber(std::string_view s, size_t& i, int base = 10) {
    size_t end = i;
    auto digit = [&](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return base == 16 ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
    };
    while (end < s.size() && (digit(s[end]) || (end == i && s[end] == '-'))) ++end;
    const int32_t v = static_cast<int32_t>(std::strtoll(std::string(s.substr(i, end - i)).c_str(), nullptr, base));
    i = end;
    return v;
}

// Appends the items the notation names.
inline void Append(TPar& par, std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '<') {
            ++i;
            const int32_t prop = ReadNumber(s, i);
            ++i;  // '='
            const int32_t value = ReadNumber(s, i);
            ++i;  // '>'
            par.AppendCharProp(static_cast<uint8_t>(prop), value);
        } else if (c == '{') {
            const size_t close = s.find('}', i);
            const std::string_view body = s.substr(i + 1, close - i - 1);
            size_t k = 0;
            if (body.substr(0, 2) == "U+") {
                k = 2;
                par.AppendUnicodeChar(static_cast<uint16_t>(ReadNumber(body, k, 16)));
            } else if (body == "cell") {
                par.AppendCellEnd();
            } else if (body.substr(0, 5) == "sect:" || body.substr(0, 4) == "row:" || body.substr(0, 4) == "obj:") {
                const uint8_t kind = body[0] == 's' ? ckSectionBreak : body[0] == 'r' ? ckRowEnd : ckAnchoredObject;
                k = body.find(':') + 1;
                par.AppendObjectChar(kind, static_cast<THandle>(ReadNumber(body, k)));
            } else {
                par.AppendSpecialChar(static_cast<uint8_t>(ReadNumber(body, k)));
            }
            i = close + 1;
        } else if (c == '[' || c == ']') {
            ++i;
            par.AppendFieldMark(c == '[' ? ckFieldStart : ckFieldEnd, static_cast<THandle>(ReadNumber(s, i)));
        } else {
            const size_t start = i;
            while (i < s.size() && s[i] != '<' && s[i] != '{' && s[i] != '[' && s[i] != ']') ++i;
            par.AppendText(s.substr(start, i - start));
        }
    }
}

// The content stream in the notation.
inline std::string Dump(const TPar& par) {
    std::string out;
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            out.append(reinterpret_cast<const char*>(p + off), static_cast<size_t>(run));
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t v = RecordValue(p + off);
        const std::string value = std::to_string(static_cast<uint32_t>(v));
        if (IsCharPropKind(kind)) {
            out += "<" + std::to_string(kind) + "=" + std::to_string(v) + ">";
        } else if (kind == ckSpecialChar) {
            out += "{" + std::to_string(v) + "}";
        } else if (kind == ckUnicodeChar) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "{U+%04X}", static_cast<unsigned>(v));
            out += buf;
        } else if (kind == ckCellEnd) {
            out += "{cell}";
        } else if (kind == ckSectionBreak) {
            out += "{sect:" + value + "}";
        } else if (kind == ckRowEnd) {
            out += "{row:" + value + "}";
        } else if (kind == ckAnchoredObject) {
            out += "{obj:" + value + "}";
        } else {
            out += (kind == ckFieldStart ? "[" : "]") + value;
        }
        off += kRecordSize;
    }
    return out;
}

inline std::string Classes(const TPar& par) {
    std::string out;
    for (int32_t i = 0; i < par.GetCharCount(); ++i) {
        const uint8_t c = par.GetCharClass(i);
        out += c >= 32 ? std::string(1, static_cast<char>(c)) : "{" + std::to_string(c) + "}";
    }
    return out;
}

// A paragraph of a document built in a test: the document's own empty first paragraph is filled first
// (firstUsed tells whether it has been), later ones are appended to their story.
inline TPar* AddParagraph(TDoc& doc, bool& firstUsed, std::string_view notation, TStory story,
                          const TParFormatRec& format) {
    TPar* par;
    if (story == stMain && !firstUsed) {
        par = doc.GetPar(0);
        firstUsed = true;
    } else {
        par = new TPar(&doc);
        doc.AppendPar(par, story);
    }
    par->Format = format;
    Append(*par, notation);
    return par;
}

}  // namespace doctest
