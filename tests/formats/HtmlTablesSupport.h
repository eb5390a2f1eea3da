// Clipboard HTML read into a document through the open frame, for the table and picture tests: the CF_HTML
// wrapping, the rows and cells read, and a paragraph's text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "document/tables/TableRow.h"
#include "formats/DocFormat.h"

namespace htmltest {

// The HTML behind a CF_HTML header whose StartHTML names where it begins.
inline std::string ClipOf(const std::string& html) {
    char header[64];
    std::snprintf(header, sizeof header, "Version:0.9\r\nStartHTML:%010d\r\n", 35);
    return std::string(header) + html;
}

// Clipboard data as it is, header and all.
inline rtftest::TReadResult ReadClip(const std::string& clip) {
    formatstest::TMessageCapture messages(mrOK);
    return rtftest::OpenThroughFrame(clip, kFormatHtml, nullptr);
}

inline rtftest::TReadResult ReadHtml(const std::string& html) {
    return ReadClip(ClipOf(html));
}

// The rows of the document's paragraphs, in order, from their row marks.
inline std::vector<TTableRow*> RowsInOrder(TDoc& doc) {
    std::vector<TTableRow*> rows;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            if (par->GetCharClass(c) != kClassRowEnd) continue;
            const uint8_t* rec = par->Content.Data() + par->CharToStreamOffset(c);
            rows.push_back(ObjectOf<TTableRow>(static_cast<THandle>(RecordValue(rec))));
        }
    }
    return rows;
}

inline std::wstring ParText(TDoc& doc, int32_t par) {
    std::wstring text;
    doc.GetParTextW(par, text);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

// The texts of the main story's paragraphs, the last one left out when it is empty.
inline std::vector<std::wstring> Texts(TDoc& doc) {
    std::vector<std::wstring> texts;
    for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) texts.push_back(ParText(doc, i));
    if (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
}

}  // namespace htmltest
