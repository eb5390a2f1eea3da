// Naming the files no reader takes. Only signatures that text cannot start with are trusted (a text file may
// well begin "MZ" or "BM"), so whatever is not named here still reaches the plain-text reader.
#include "formats/ForeignFiles.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/zip/Zip.h"

namespace {

struct TSignature {
    std::string_view bytes;
    TForeignKind kind;
};

// Word for Windows 1 and 2 begin with their magic number (a lead byte no UTF-8 text starts with).
constexpr TSignature kSignatures[] = {
    {{"\x9B\xA5", 2}, fkWord1},
    {{"\xDB\xA5", 2}, fkWord2},
    {{"\xFF" "WPC", 4}, fkWordPerfect},
    {{"%PDF-", 5}, fkPdf},
    {{"\x89PNG\r\n\x1A\n", 8}, fkPicture},
    {{"\xFF\xD8\xFF", 3}, fkPicture},
    {{"GIF87a", 6}, fkPicture},
    {{"GIF89a", 6}, fkPicture},
    {{"II*\0", 4}, fkPicture},
    {{"MM\0*", 4}, fkPicture},
    {{"Rar!\x1A\x07", 6}, fkArchive},
    {{"7z\xBC\xAF\x27\x1C", 6}, fkArchive},
    {{"\x1F\x8B\x08", 3}, fkArchive},
    {{"\x7F" "ELF", 4}, fkProgram},
};

constexpr std::string_view kCompoundSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
// The local header, the end of an empty archive and the mark of a spanned one.
constexpr std::string_view kZipSignatures[] = {{"PK\x03\x04", 4}, {"PK\x05\x06", 4}, {"PK\x07\x08", 4}};

// The names of the storage's own streams, listed rather than opened: the Word test may hold one open.
std::vector<std::wstring> StreamNames(IStorage* storage) {
    std::vector<std::wstring> names;
    IEnumSTATSTG* list = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &list)) || !list) return names;
    STATSTG stat{};
    ULONG got = 0;
    while (list->Next(1, &stat, &got) == S_OK && got == 1) {
        if (stat.type == STGTY_STREAM && stat.pwcsName) names.emplace_back(stat.pwcsName);
        CoTaskMemFree(stat.pwcsName);
    }
    list->Release();
    return names;
}

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// Few text files hold any control byte beyond these; a binary format's counts and offsets hold many.
bool ControlBytesSayBinary(std::string_view bytes) {
    constexpr size_t kLeastControls = 16, kOneIn = 20;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return false;  // UTF-16 text
    size_t controls = 0;
    for (const char ch : bytes) {
        const uint8_t c = static_cast<uint8_t>(ch);
        const bool allowed = c == 0 || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A ||
                             c == 0x1B;
        if (c < 0x20 && !allowed) ++controls;
    }
    return controls >= kLeastControls && controls * kOneIn >= bytes.size();
}

}  // namespace

TForeignKind ForeignKindOfHead(const uint8_t* head, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(head), head ? size : 0);
    if (bytes.starts_with(kCompoundSignature)) return fkOtherCompoundFile;
    for (std::string_view zip : kZipSignatures)
        if (bytes.starts_with(zip)) return fkZipArchive;
    for (const TSignature& s : kSignatures)
        if (bytes.starts_with(s.bytes)) return s.kind;
    return ControlBytesSayBinary(bytes) ? fkOtherBinary : fkText;
}

// Office's password protection of a package keeps it as "EncryptedPackage" inside a compound file.
TForeignKind ForeignKindOfStorage(IStorage* storage) {
    if (!storage) return fkDamaged;
    const std::vector<std::wstring> names = StreamNames(storage);
    auto has = [&](const wchar_t* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (has(L"EncryptedPackage")) return fkEncryptedPackage;
    if (has(L"WordDocument")) return fkDamaged;  // a Word stream whose head no version matches
    if (has(L"Workbook") || has(L"Book")) return fkExcel;
    if (has(L"PowerPoint Document")) return fkPowerPoint;
    return fkOtherCompoundFile;
}

TForeignKind ForeignKindOfPackage(TUnpackedZip* package, const std::string& folder) {
    if (!package) return fkZipArchive;  // the end of an empty archive, or no folder to unpack into
    if (package->Count() == 0) return fkDamaged;
    std::string types, mimetype;
    if (package->ExtractToMemory(folder + "[Content_Types].xml", types)) {
        if (Contains(types, "spreadsheetml")) return fkExcel;
        if (Contains(types, "presentationml")) return fkPowerPoint;
        // A package named a word-processing document whose main part is missing or unreadable.
        if (Contains(types, "wordprocessingml")) return fkDamaged;
    }
    if (package->ExtractToMemory(folder + "mimetype", mimetype)) {
        if (Contains(mimetype, "opendocument.spreadsheet")) return fkOdfSpreadsheet;
        if (Contains(mimetype, "opendocument.presentation")) return fkOdfPresentation;
        if (mimetype == "application/epub+zip") return fkEpub;
    }
    return package->FaultOffset() >= 0 ? fkDamaged : fkZipArchive;
}

std::string ForeignFileMessage(TForeignKind kind, const std::string& fileName) {
    const char* what = nullptr;
    switch (kind) {
    case fkText: return {};
    case fkDamaged: return "File \"" + fileName + "\" is damaged.";
    case fkEncryptedPackage:
        return "File \"" + fileName + "\" is encrypted with a password in a format Velmoran cannot open.";
    case fkWord1: what = "a Word 1.0 document"; break;
    case fkWord2: what = "a Word 2.0 document"; break;
    case fkWordPerfect: what = "a WordPerfect document"; break;
    case fkPdf: what = "a PDF document"; break;
    case fkExcel: what = "an Excel workbook"; break;
    case fkPowerPoint: what = "a PowerPoint presentation"; break;
    case fkOdfSpreadsheet: what = "an OpenDocument spreadsheet"; break;
    case fkOdfPresentation: what = "an OpenDocument presentation"; break;
    case fkEpub: what = "an e-book"; break;
    case fkOtherCompoundFile: what = "a compound file of another program"; break;
    case fkZipArchive: what = "a ZIP archive"; break;
    case fkPicture: what = "a picture"; break;
    case fkArchive: what = "a compressed archive"; break;
    case fkProgram: what = "a program"; break;
    case fkOtherBinary: what = "a file of another program"; break;
    }
    return "File \"" + fileName + "\" is " + what + ", which Velmoran cannot open.";
}
