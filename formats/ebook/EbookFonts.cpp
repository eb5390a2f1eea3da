// Embedded fonts ("Save and embed"): for every format the book uses, the font file of its family with its bold
// and italic, copied once into "Ops\fonts\" unless the family is an exception.
#include <windows.h>

#include <algorithm>
#include <set>

#include "document/fonts/FontFiles.h"
#include "document/fonts/FontManager.h"
#include "formats/ebook/EbookWriterInternal.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

constexpr uint8_t kFontsEmbedded = 2;

// "EbookFntEmbedEx" holds one family per line, each line break stored as "||"; the names are UTF-8 (an earlier
// version's in the ANSI code page), so a family is an exception by its exact name.
std::vector<std::wstring> Exceptions(const std::string& stored) {
    std::vector<std::wstring> names;
    size_t from = 0;
    while (from <= stored.size()) {
        const size_t bar = stored.find("||", from);
        std::string name = stored.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!name.empty()) names.push_back(StoredNameToWide(name));
        if (bar == std::string::npos) break;
        from = bar + 2;
    }
    return names;
}

std::string WithoutSpaces(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

}  // namespace

void TEbookPass::EmbedFonts() {
    if (Options().loadSave.ebookFntSave != kFontsEmbedded) return;
    TStringList names, files;
    ReadFontFileNames(names, files);
    EmbedFontsFrom(names, files);
}

void TEbookPass::EmbedFontsFrom(const TStringList& names, const TStringList& files) {
    const std::vector<std::wstring> exceptions = Exceptions(Options().loadSave.ebookFntEmbedEx);
    auto isException = [&](int32_t font) {
        const std::wstring family = FontManager().GetFontEntryNameW(font);
        return std::any_of(exceptions.begin(), exceptions.end(),
                           [&](const std::wstring& e) { return CompareTextLocW(e.c_str(), family.c_str()) == 0; });
    };
    std::set<std::pair<std::string, int32_t>> seen;  // family and style looked up already
    std::set<std::string> copied;                    // source paths
    for (const TEbookSlot& slot : Slots) {
        for (const auto& [key, weight] : slot.CharWeights) {
            const int32_t font = key[cpFont];
            if (font == kUndefined) continue;
            const std::string family = FontManager().GetFontEntryName(font);
            const bool bold = key[cpBold] != kUndefined && key[cpBold] != 0;
            const bool italic = key[cpItalic] != kUndefined && key[cpItalic] != 0;
            const int32_t style = (bold ? ffsBold : 0) | (italic ? ffsItalic : 0);
            if (family.empty() || !seen.insert({family, style}).second || isException(font)) continue;
            std::string source;
            for (int i = 0; i < names.Count() && source.empty(); ++i) {
                if (CompareTextLoc(names[i], family) != 0) continue;
                const int file = static_cast<int>(reinterpret_cast<intptr_t>(names.GetObject(i)));
                if (file < 0 || file >= files.Count()) continue;
                if (static_cast<int32_t>(reinterpret_cast<intptr_t>(files.GetObject(file))) == style)
                    source = files[file];
            }
            if (source.empty()) continue;  // the family stays unembedded
            const std::string name = WithoutSpaces(ExtractFileName(source));
            if (!copied.count(source)) {
                ForceFolder(Folder + "Ops\\fonts");
                if (!CopyFileA(source.c_str(), (Folder + "Ops\\fonts\\" + name).c_str(), FALSE)) continue;
                copied.insert(source);
            }
            FontFaces.push_back("@font-face{font-family:\"" + family + "\";font-style:" +
                                (italic ? "italic" : "normal") + ";font-weight:" + (bold ? "bold" : "normal") +
                                ";src:url(fonts/" + name + ")}");
        }
    }
    int number = 0;
    for (const std::string& source : copied)  // the set keeps the source paths in order
        Package.Fonts.push_back({"idfont" + std::to_string(++number), "fonts/" + WithoutSpaces(ExtractFileName(source)),
                                 "application/vnd.ms-opentype"});
}
