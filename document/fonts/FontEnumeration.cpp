// The installed fonts: the system's enumeration, the family list built from it, the registration of every
// installed face, and the program's own font files in portable mode.
//
// The enumeration reports each face once per character set; the family list keeps one entry per outline
// face (the first character set reported), leaves out the vertical "@" faces and OEM instances, and is sorted
// without regard to case so that lookups can bisect it.
#include <windows.h>

#include <algorithm>
#include <exception>

#include "document/fonts/FontManager.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"

namespace {

struct TEnumContext {
    std::vector<TEnumFontEntry>* out;
    std::exception_ptr error;
};

// The system calls back into C++ here: nothing may escape, so a failure is stored and the enumeration stopped.
int CALLBACK CollectFont(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD, LPARAM param) {
    auto* context = reinterpret_cast<TEnumContext*>(param);
    try {
        TEnumFontEntry e;
        e.face = logFont->lfFaceName;
        e.charset = logFont->lfCharSet;
        e.pitchAndFamily = logFont->lfPitchAndFamily;
        e.outline = (metrics->tmPitchAndFamily & TMPF_VECTOR) != 0;
        context->out->push_back(std::move(e));
        return 1;
    } catch (...) {
        context->error = std::current_exception();
        return 0;
    }
}

class TScreenDC {
public:
    TScreenDC() : dc_(GetDC(nullptr)) {}
    ~TScreenDC() { ReleaseDC(nullptr, dc_); }
    TScreenDC(const TScreenDC&) = delete;
    TScreenDC& operator=(const TScreenDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

bool FamilyLess(const std::unique_ptr<TFontFamily>& a, const std::unique_ptr<TFontFamily>& b) {
    return CompareTextLoc(a->name, b->name) < 0;
}

}  // namespace

void TGdiFontEnumerator::EnumFamilies(std::vector<TEnumFontEntry>& out) {
    TScreenDC dc;
    LOGFONTA filter = {};
    filter.lfCharSet = DEFAULT_CHARSET;
    TEnumContext context = {&out, nullptr};
    EnumFontFamiliesExA(dc, &filter, CollectFont, reinterpret_cast<LPARAM>(&context), 0);
    if (context.error) std::rethrow_exception(context.error);
}

void TGdiFontEnumerator::EnumFaces(std::vector<TEnumFontEntry>& out) {
    TScreenDC dc;
    TEnumContext context = {&out, nullptr};
    EnumFontsA(dc, nullptr, CollectFont, reinterpret_cast<LPARAM>(&context));
    if (context.error) std::rethrow_exception(context.error);
}

int CALLBACK NoteOutlineFace(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD, LPARAM param) {
    if ((metrics->tmPitchAndFamily & TMPF_VECTOR) == 0) return 1;
    *reinterpret_cast<bool*>(param) = true;
    return 0;
}

bool TGdiFontEnumerator::HasFace(const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    TScreenDC dc;
    LOGFONTW filter = {};
    filter.lfCharSet = DEFAULT_CHARSET;
    face.copy(filter.lfFaceName, face.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &filter, NoteOutlineFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// A face reported again later, away from its first instances, is still one family: duplicates are dropped
// after sorting (the first enumerated stays), so the bisection always finds one entry per name.
void TFontManager::ReloadFamilies() {
    families_.clear();
    std::vector<TEnumFontEntry> entries;
    enumerator_->EnumFamilies(entries);
    std::string previous;
    for (const TEnumFontEntry& e : entries) {
        if (!e.outline || e.face == previous || e.charset == kOemCharset) continue;
        previous = e.face;
        if (e.face.empty() || e.face[0] == '@') continue;
        auto family = std::make_unique<TFontFamily>();
        family->name = e.face;
        family->charset = e.charset;
        family->pitchAndFamily = e.pitchAndFamily;
        families_.push_back(std::move(family));
    }
    std::stable_sort(families_.begin(), families_.end(), FamilyLess);
    families_.erase(std::unique(families_.begin(), families_.end(),
                                [](const auto& a, const auto& b) { return SameTextLoc(a->name, b->name); }),
                    families_.end());
    fallbackFace_ = FindFamily("Arial Unicode MS") >= 0 ? "Arial Unicode MS" : "Arial";
}

int TFontManager::FindFamily(const std::string& name) const {
    int low = 0;
    int high = FamilyCount() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = CompareTextLoc(name, families_[middle]->name);
        if (c == 0) return middle;
        if (c < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

int TFontManager::IndexOfFamily(const std::string& name) const {
    return FindFamily(name);
}

// Vertical "@" faces are the same fonts turned for vertical writing; they would only add unmatched entries.
void TFontManager::RegisterInstalledFaces() {
    std::vector<TEnumFontEntry> faces;
    enumerator_->EnumFaces(faces);
    for (const TEnumFontEntry& e : faces) {
        if (!e.outline || e.face.empty() || e.face[0] == '@') continue;
        GetFontIndex(e.face, e.charset, true);
    }
}

// Windows are told of the change by a posted message, so that no window (our own included) reloads its
// fonts while the manager is still being made or taken down.
namespace {
void AnnounceFontChange() {
    PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}
}  // namespace

void TFontManager::AddPrivateFontFiles() {
    if (!RunsFromRemovableDrive()) return;
    TStringList files;
    for (const char* mask : {"*.otf", "*.ttc", "*.ttf"}) ListFilesInTree(ProgramFolder(), mask, files, false);
    for (int i = 0; i < files.Count(); ++i)
        if (AddFontResourceW(WideFileName(files[i]).c_str()) > 0) privateFontFiles_.Add(files[i]);
    if (privateFontFiles_.Count() > 0) AnnounceFontChange();
}

void TFontManager::RemovePrivateFontFiles() {
    if (privateFontFiles_.Count() == 0) return;
    for (int i = 0; i < privateFontFiles_.Count(); ++i) RemoveFontResourceW(WideFileName(privateFontFiles_[i]).c_str());
    privateFontFiles_.Clear();
    AnnounceFontChange();
}
