// The document format table and the extension tables by which the shell tells files apart.
#include "app/DocFormats.h"

#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "foundation/settings/Options.h"

namespace {

const TDocFormatRow kRows[kDocFormatCount] = {
    {"RTF", "rtf", true}, {"DOC", "doc", true},  {"DOCX", "docx", true}, {"ODT", "odt", false},
    {"COD", "cod", true}, {"WRI", "wri", false}, {"TXT", "txt", true},
};

const char* const kTemplateKinds[] = {"rtf", "doc", "docx", "cod", "wri", "txt"};
const char* const kWebAndMedia[] = {"htm", "html", "shtml", "xml", "cgi", "pl",  "php", "asp",
                                    "wav", "midi", "wmv",   "avi", "mp3", "mpg", "mpeg"};

// The extension without its dot, lower-cased; empty when the name has none.
std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext;
}

template <size_t N>
int IndexIn(const char* const (&table)[N], const std::string& ext) {
    for (size_t i = 0; i < N; ++i)
        if (ext == table[i]) return static_cast<int>(i);
    return -1;
}

std::string JoinFilters(bool savedOnly) {
    std::string filter;
    for (int32_t id = 0; id < kDocFormatCount; ++id) {
        if (savedOnly && !kRows[id].saved) continue;
        if (!filter.empty()) filter += '|';
        filter += FormatFilter(id);
    }
    return filter;
}

}  // namespace

const TDocFormatRow& DocFormatRow(int32_t format) {
    return kRows[format >= 0 && format < kDocFormatCount ? format : 0];
}

// The listed open filter wrote "*docx" for the Word XML documents, which also matched names merely ending in
// "docx"; the entry names the extension as every other does.
const std::string& OpenDocFilter() {
    static const std::string filter = JoinFilters(false) +
                                      "|All Document Types|*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt"
                                      "|All Files (*.*)|*.*";
    return filter;
}

const std::string& SaveDocFilter() {
    static const std::string filter = JoinFilters(true);
    return filter;
}

// CanSaveFormat is the save commands' own (formats/save/SaveCommands.cpp), which the table's column agrees with.

int32_t FormatToSaveFilterIndex(int32_t format) {
    if (!CanSaveFormat(format)) return 1;
    int32_t index = 0;
    for (int32_t id = 0; id <= format; ++id)
        if (kRows[id].saved) ++index;
    return index;
}

int32_t SaveFilterIndexToFormat(int32_t index) {
    int32_t seen = 0;
    for (int32_t id = 0; id < kDocFormatCount; ++id)
        if (kRows[id].saved && ++seen == index) return id;
    return 0;
}

int32_t FormatIdOfName(const std::string& name) {
    for (int32_t id = kDocFormatCount - 1; id >= 0; --id)
        if (name == kRows[id].name) return id;
    return INT32_MIN;
}

bool IsWebOrMediaFile(const std::string& path) {
    return IndexIn(kWebAndMedia, LowerExtension(path)) >= 0;
}

bool IsDocumentFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    for (const TDocFormatRow& row : kRows)
        if (ext == row.extension) return true;
    return false;
}

bool IsDocProjectFile(const std::string& path) {
    return LowerExtension(path) == "vdpr";
}

bool IsTemplateKind(const std::string& path) {
    return IndexIn(kTemplateKinds, LowerExtension(path)) >= 0;
}

std::string GetDefaultTemplateName(int32_t format) {
    const TDefDocTemplates& t = Options().general.templates;
    switch (format) {
        case ffWord: return t.templateDOC;
        case ffWordXml: return t.templateDOCX;
        case ffEncrypted: return t.templateCOD;
        case ffPlainText: return t.templateTXT;
        default: return t.templateRTF;
    }
}
