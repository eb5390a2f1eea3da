// The font search. Each font is asked at most once per search; the faces named by the search are asked only
// when installed, since a face the system would substitute tells nothing about its own characters.
#include "editing/commands/FontSearch.h"

#include <unordered_set>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "editing/EditPrimitives.h"
#include "foundation/FormatRec.h"

namespace {

class TFontSearch {
public:
    TFontSearch(TDoc& doc, uint32_t ch) : doc_(doc), ch_(static_cast<int32_t>(ch)), fonts_(FontManager()) {}

    std::string Run(int32_t currentFont) {
        if (TryRegFont(currentFont)) return found_;
        if (FindFontInDocument()) return found_;
        for (const char* face : {"Arial", "Times New Roman", "Arial Unicode MS", "Symbol"})
            if (fonts_.IndexOfFamily(face) >= 0 && TryRegFont(fonts_.GetFontIndex(face, kUndefined, false)))
                return found_;
        for (int i = 0; i < fonts_.FamilyCount(); ++i) {
            const std::string& name = fonts_.Family(i).name;
            if (!triedFaces_.insert(Lower(name)).second) continue;
            if (fonts_.FontCoversRange(name, ch_)) return name;
        }
        for (int32_t i = 0; i < fonts_.RegFontCount(); ++i)
            if (TryRegFont(i)) return found_;
        return std::string();
    }

private:
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    bool TryRegFont(int32_t font) {
        if (!fonts_.IsRegFont(font) || !tried_.insert(font).second) return false;
        const std::string name = fonts_.GetFontEntryName(font);
        triedFaces_.insert(Lower(name));
        if (!fonts_.RegFontCovers(font, ch_)) return false;
        found_ = name;
        return true;
    }
    // The font records of the paragraphs, from the last paragraph to the first.
    bool FindFontInDocument() {
        for (int32_t i = doc_.GetParCount() - 1; i >= 0; --i) {
            const TPar* par = doc_.GetPar(i);
            const uint8_t* p = par->Content.Data();
            const int32_t n = par->Content.Length();
            for (int32_t off = 0; off + kRecordSize <= n;) {
                if (p[off] != 0) {
                    off += TextRunLength(p + off, n - off);
                    continue;
                }
                if (p[off + 1] == cpFont && TryRegFont(RecordValue(p + off))) return true;
                off += kRecordSize;
            }
        }
        return false;
    }

    TDoc& doc_;
    int32_t ch_;
    TFontManager& fonts_;
    std::unordered_set<int32_t> tried_;
    std::unordered_set<std::string> triedFaces_;
    std::string found_;
};

// The insert primitive's question: the font for a character the current font lacks, in the run's character set.
int32_t FontForChar(TDoc& doc, uint32_t ch, int32_t currentFont, int32_t charset) {
    TFontManager& fonts = FontManager();
    if (ch < 0x80 || fonts.RegFontCovers(currentFont, static_cast<int32_t>(ch))) return -1;
    const std::string name = FindFontForChar(doc, ch, currentFont);
    if (name.empty()) return -1;
    return fonts.GetFontIndex(name, charset < 0 ? kUndefined : charset, false);
}

}  // namespace

std::string FindFontForChar(TDoc& doc, uint32_t ch, int32_t currentFont) {
    return TFontSearch(doc, ch).Run(currentFont);
}

void InstallFontSearch() {
    TEditPrimitiveServices services = Answers<TEditPrimitiveServices>();
    services.fontForChar = FontForChar;
    Install<TEditPrimitiveServices>(services);
}
