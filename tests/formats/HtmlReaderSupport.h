// Clipboard HTML read through the open frame in the tests, and the tree the tokeniser builds.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>

#include "RtfReaderSupport.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/html/HtmlReadState.h"
#include "formats/html/HtmlReader.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/xml/Xml.h"

namespace htmltest {

// The clipboard's HTML format: a header of 10-digit offsets (105 bytes with its four lines), then the page.
inline std::string CfHtml(const std::string& html) {
    char header[128];
    const int head = 105;
    std::snprintf(header, sizeof header,
                  "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                  head, head + static_cast<int>(html.size()), head, head + static_cast<int>(html.size()));
    return header + html;
}

inline rtftest::TReadResult ReadCf(const std::string& bytes, std::initializer_list<uint8_t> stateFlags = {}) {
    formatstest::TReaderScope reader(kFormatHtml, ::ReadHtml);
    formatstest::TMessageCapture messages(mrOK);
    return rtftest::OpenThroughFrame(bytes, kFormatHtml, nullptr, stateFlags);
}

// A page with the body given.
inline rtftest::TReadResult ReadBody(const std::string& body, const std::string& head = "",
                                     std::initializer_list<uint8_t> stateFlags = {}) {
    return ReadCf(CfHtml("<html><head>" + head + "</head><body>" + body + "</body></html>"), stateFlags);
}

// The tokeniser's tree of a text, with its parent links, for one test.
struct TTree {
    TDoc Doc{true};
    TDocOpeningOptions Options;
    TDocOpenContext Ctx{Doc, Options};
    TXMLAttributesScope Attributes;
    THtmlReadState State{Ctx};

    explicit TTree(const std::string& utf8, bool fold = false) {
        const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
        HtmlTokenize(State, HtmlDecodeUtf8(p, p + utf8.size()));
        if (fold) HtmlFoldWhitespace(State);
    }
    TXML* Root() const { return State.Root; }
};

// Elements as name(children), text nodes as "text" (the tree's shape by child lists).
inline std::string Shape(const THtmlReadState& s, const TXML* e) {
    std::string out;
    for (int i = 0; i < e->Count(); ++i) {
        const TXML* c = e->Child(i);
        if (!out.empty()) out += ' ';
        if (c->Tag() < 0) out += '"' + WideToUtf8(s.TextOf(c)) + '"';
        else out += std::string(c->Name()) + (c->Count() ? "(" + Shape(s, c) + ")" : "");
    }
    return out;
}

// The character format of a character of a paragraph.
inline TCharFormatRec FormatOf(const TDoc& doc, int par, int c) {
    TCharFormatRec f;
    doc.GetPar(par)->GetFormatOfChar(c, f);
    return f;
}

// The first paragraph whose text starts with the text, or -1.
inline int ParStarting(TDoc& doc, const std::wstring& text) {
    for (int i = 0; i < doc.GetParCount(); ++i) {
        std::wstring t;
        doc.GetParTextW(i, t);
        if (t.compare(0, text.size(), text) == 0) return i;
    }
    return -1;
}

}  // namespace htmltest
