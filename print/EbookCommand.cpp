// The Save As eBook command.
#include "print/EbookCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/msgbox/MessageBox.h"
#include "print/EbookForm.h"

namespace {

// The converter's maker hosts it under this path.
constexpr const char* kEbookConverterUrl = "https://www.velmoran.net/download/kindlegen.exe";
constexpr uint8_t kEbookConverterQuestionId = 53;
constexpr uint32_t kLoadSaveDocumentFolder = 0x80;
constexpr uint32_t kEbookDialogFlags = kEbookFlagPageMargins | kEbookFlagContinuousNotes | kEbookFlagNoteBrackets;

// Replaces the extension, or appends ext when the file name has none. A dot counts only after the
// last slash: "C:\a.b\book" becomes "C:\a.b\book.epub", not "C:\a.epub".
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
    if (!Options().userName.empty()) return Options().userName;
    wchar_t name[256];
    DWORD n = 256;
    // On success n counts the terminating null as well, hence n - 1. A failed call gives an empty
    // name.
    return GetUserNameW(name, &n) && n > 0 ? std::wstring(name, n - 1) : std::wstring();
}

// The options the eBook dialog changes while it is open, put back when it is cancelled.
class TEbookOptionsKeeper {
public:
    TEbookOptionsKeeper() : saved_(Options().loadSave) {}
    // Called explicitly on cancel rather than from a destructor, so that the choices of an
    // accepted dialog stay in the options.
    void Restore() {
        TLoadSaveOptions& o = Options().loadSave;
        // Only the dialog's own bits come from the saved copy; the other flags keep their present
        // value.
        o.flags = (o.flags & ~kEbookDialogFlags) | (saved_.flags & kEbookDialogFlags);
        o.ebookMargUnit = saved_.ebookMargUnit;
        o.ebookMargL = saved_.ebookMargL;
        o.ebookMargR = saved_.ebookMargR;
        o.ebookMargT = saved_.ebookMargT;
        o.ebookMargB = saved_.ebookMargB;
        o.ebookFntSave = saved_.ebookFntSave;
        o.ebookFntEmbedEx = saved_.ebookFntEmbedEx;
    }

private:
    TLoadSaveOptions saved_;
};

// False for an empty key or when no find service is installed, so callers fall back to defaults
// without checking either.
bool FindMeta(const std::string& key, std::string& buffer) {
    const auto find = Answers<TEbookMetaServices>().find;
    return find && !key.empty() && find(key, buffer);
}

// A converter beside the program wins. Otherwise the result is a path in the documents folder
// where the file need not exist yet, and which then serves as the download target. Empty when
// there is no documents folder.
std::string ConverterPath() {
    std::string beside = ProgramFolder();
    AddTrailingBackslash(beside);
    if (FileExists(beside + kEbookConverterFile)) return beside + kEbookConverterFile;
    std::string documents = GetAppFolder(kAppFolderDocuments);
    if (documents.empty()) return {};
    AddTrailingBackslash(documents);
    return documents + kEbookConverterFile;
}

}  // namespace

TSaveDocAsEbook_Options DefaultEbookMetadata(const TDoc& doc, const std::string& target, const std::wstring& userName,
                                             const std::wstring& today) {
    using F = TSaveDocAsEbook_Options;
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = doc.DocProps.Title;
    // A document without a title takes the target's file name without folder and extension:
    // "C:\Books\Novel.epub" gives "Novel".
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

// Metadata remembered under this document's key is returned whole, with no defaults mixed in.
// Otherwise the defaults are built from the document's properties.
TSaveDocAsEbook_Options ProposedEbookMetadata(const TDoc& doc, const std::string& key, const std::string& target,
                                              const std::wstring& userName, const std::wstring& today) {
    using F = TSaveDocAsEbook_Options;
    std::string buffer;
    if (FindMeta(key, buffer)) {
        TSaveDocAsEbook_Options remembered;
        EbookMetaFromBuffer(buffer, remembered);
        return remembered;
    }
    TSaveDocAsEbook_Options meta = DefaultEbookMetadata(doc, target, userName, today);
    TSaveDocAsEbook_Options last;
    // Publisher and rights tend to be the same from book to book, so a document with nothing
    // remembered takes these two from the last one saved as an eBook.
    if (FindMeta(Options().loadSave.ebookLastSavedDoc, buffer) && EbookMetaFromBuffer(buffer, last) > 0) {
        meta[F::Publisher] = last[F::Publisher];
        meta[F::Rights] = last[F::Rights];
    }
    return meta;
}

// The key is the document's file name, except in the sfDerodiZori state, which has one fixed key.
// A document without a file name otherwise has an empty key, and nothing is remembered for it.
std::string EbookMetaKey(const TDoc& doc) {
    return doc.GetStateFlag(sfDerodiZori) ? std::string(kDerodiZoriEbookKey) : doc.FileName;
}

// Runs the whole command: file name, metadata dialog, export, remembering the metadata,
// conversion. Cancelling either dialog ends it before anything is exported.
void SaveAsEbook(TDoc& doc) {
    TSaveDialogRequest request;
    request.Kind = sdkEbook;
    request.Title = kEbookSaveDialogTitle;
    std::string proposed = doc.FileName.empty() ? std::string("Document") : doc.FileName;
    if ((Options().loadSave.flags & kLoadSaveDocumentFolder) && !doc.FileName.empty())
        proposed = GetDocumentFolder() + ExtractFileName(doc.FileName);
    request.FileName = WithExtension(proposed, ".epub");
    if (!RunSaveDialog(request)) return;
    // The copy must be taken before the form exists, since the form may change these options while
    // it is open.
    TEbookOptionsKeeper keeper;
    const std::string key = EbookMetaKey(doc);
    std::unique_ptr<TEbookForm> form(
        NewEbookForm(doc, ProposedEbookMetadata(doc, key, request.FileName, UserName(), Today())));
    if (form->ShowModal() != mrOK) {
        keeper.Restore();
        return;
    }
    // A changed cover stays in the document as an undoable step.
    form->ApplyCoverChoice();
    TSaveDocAsEbook_Options meta;
    // The metadata is read out before reset destroys the form; the export then works from meta
    // alone.
    form->GetOptions(meta);
    form.reset();
    ExportEbook(doc, request.FileName, meta);
    if (!key.empty()) {
        if (const auto store = Answers<TEbookMetaServices>().store) store(key, EbookMetaToBuffer(meta));
        // This key lets ProposedEbookMetadata find the publisher and rights for the next new
        // document.
        Options().loadSave.ebookLastSavedDoc = key;
    }
    ConvertEpubToMobi(request.FileName);
}

// Puts the path in place of each "%1". An empty command line stands for the quoted path alone, so
// a path with spaces stays one argument.
std::string EbookConverterParameters(const std::string& commandLine, const std::string& epubPath) {
    std::string parameters = commandLine.empty() ? std::string("\"%1\"") : commandLine;
    // The search resumes behind the inserted path, so a "%1" within the path itself is not
    // replaced again and the loop ends.
    for (size_t at = parameters.find("%1"); at != std::string::npos; at = parameters.find("%1", at + epubPath.size()))
        parameters.replace(at, 2, epubPath);
    return parameters;
}

// Starts the converter on the finished EPUB, offering to download it first when it is not found.
// Any answer but yes leaves the EPUB as the only result.
void ConvertEpubToMobi(const std::string& epubPath) {
    std::string converter = ConverterPath();
    if (converter.empty()) return;
    if (!FileExists(converter)) {
        if (MsgBoxOptional(OptionalMessage(kEbookConverterQuestionId).text, mkConfirmation,
                           kEbookConverterQuestionId) != mrYes)
            return;
        ForceFolder(ExtractFilePath(converter));
        DownloadUrl(kEbookConverterUrl, dfStatusBar, converter);
        // Whether the download worked is judged by the file being there.
        if (!FileExists(converter)) return;
    }
    const std::wstring file = WideFileName(converter);
    const std::wstring parameters = WideFileName(EbookConverterParameters(Options().loadSave.kindlegenCmdline, epubPath));
    // The call does not wait for the converter to finish, so the EPUB may still be in use after
    // this returns.
    ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}
