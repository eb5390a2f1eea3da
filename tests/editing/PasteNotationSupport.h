// A stand-in for the reader and writer the paste asks for above the editing engine: sources in the test
// notation (document/DocTestSupport.h), so the engine's tests paste from memory without the RTF reader.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/FormatRec.h"

namespace pastetest {

// A source is paragraphs in the test notation, one a line; a last line without its mark is an open paragraph,
// as a reader that stops early leaves it. The first line names the source's style 1 (after Normal), which lines
// starting with "!" take: a name the document has is used as it is, another arrives with the paste.
inline bool ReadNotation(TDoc& doc, const uint8_t* data, int32_t length, int32_t, int32_t& parCount) {
    std::string text(reinterpret_cast<const char*>(data), static_cast<size_t>(std::max(length, 0)));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 2) return false;
    TStyleList& styles = doc.GetStyles();
    for (const std::string& name : {std::string("Normal"), lines[0]}) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        style->Base = styles.Count() == 0 ? -1 : 0;
        style->CharFormat[cpItalic] = styles.Count() == 0 ? 0 : 1;
        style->Next = styles.AddStyle(style);
    }
    parCount = 0;
    bool first = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        TParFormatRec format = DefaultParFormat;
        if (!line.empty() && line[0] == '!') {
            format.StyleIndex = 1;
            line.erase(0, 1);
        }
        doctest::AddParagraph(doc, first, line, stMain, format);
        if (line.size() >= 3 && line.compare(line.size() - 3, 3, "{2}") == 0) ++parCount;
    }
    return true;
}

// A copy of the range in that notation: its characters with their formats; cell, row and section ends become
// paragraph ends, fields and objects stay behind.
inline std::string CopyAsNotation(TDoc& doc, const TDocRangeRec& range) {
    std::string out = "Quote\n";
    TCharFormatRec running = DefaultCharFormat;
    for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
        TPar* par = doc.GetPar(p);
        par->NormalizeContent();
        par->UpdateWideText();
        const std::wstring& wide = par->GetWideText();
        const int32_t n = par->GetCharCount();
        const int32_t from = p == range.StartPos.ParIndex ? range.StartPos.CharIndex : 0;
        const int32_t to = p == range.EndPos.ParIndex ? std::min(range.EndPos.CharIndex, n) : n;
        for (int32_t c = std::max(from, 0); c < to; ++c) {
            const uint8_t cls = par->GetCharClass(c);
            if (cls == kClassParEnd || cls == kClassCellEnd || cls == kClassRowEnd || cls == kClassSectionBreak) {
                out += "{2}\n";
                running = DefaultCharFormat;
                continue;
            }
            std::string item;
            if (cls >= 32 && cls != '<' && cls != '{' && cls != '[' && cls != ']') {
                item = std::string(1, static_cast<char>(cls));
            } else if (cls >= 32 || cls == kClassUnicode) {
                char unit[16];
                std::snprintf(unit, sizeof unit, "{U+%04X}",
                              static_cast<unsigned>(c < static_cast<int32_t>(wide.size()) ? wide[c] : L'?'));
                item = unit;
            } else if (cls == 9 || cls == 11 || (cls >= 12 && cls <= 14) || (cls >= 18 && cls <= 20)) {
                item = "{" + std::to_string(cls) + "}";
            }
            if (item.empty()) continue;
            TCharFormatRec f;
            par->GetFormatOfChar(c, f);
            for (int k = 0; k < kCharPropCount; ++k)
                if (f[k] != running[k]) out += "<" + std::to_string(k) + "=" + std::to_string(f[k]) + ">";
            running = f;
            out += item;
        }
    }
    return out;
}


}  // namespace pastetest
