// The Save As eBook command.
#include "print/EbookCommand.h"

#include <windows.h>

#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"

namespace {

std::string WithExtension(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::wstring Today() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t text[16];
    swprintf(text, 16, L"%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
    return text;
}

std::wstring UserName() {
    wchar_t name[256];
    DWORD n = 256;
    return GetUserNameW(name, &n) && n > 0 ? std::wstring(name, n - 1) : std::wstring();
}

}  // namespace

TSaveDocAsEbook_Options DefaultEbookMetadata(const TDoc& doc, const std::string& target, const std::wstring& userName,
                                             const std::wstring& today) {
    using F = TSaveDocAsEbook_Options;
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = doc.DocProps.Title;
    if (meta[F::Title].empty()) {
        const std::string name = ExtractFileName(target);
        const size_t dot = name.rfind('.');
        meta[F::Title] = CodePageToWide(dot == std::string::npos ? name : name.substr(0, dot), DefaultCodePage());
    }
    meta[F::Author] = doc.DocProps.Author.empty() ? userName : doc.DocProps.Author;
    meta[F::Subject] = doc.DocProps.Subject;
    meta[F::Description] = doc.DocProps.Comments;
    meta[F::Date] = today;
    return meta;
}

void SaveAsEbook(TDoc& doc) {
    TSaveDialogRequest request;
    request.Kind = sdkEbook;
    request.Title = kEbookSaveDialogTitle;
    request.FileName = WithExtension(doc.FileName.empty() ? std::string("Document") : doc.FileName, ".epub");
    if (!RunSaveDialog(request)) return;
    ExportEbook(doc, request.FileName, DefaultEbookMetadata(doc, request.FileName, UserName(), Today()));
}
