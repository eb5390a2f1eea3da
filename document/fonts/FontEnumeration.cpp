// The installed fonts: the system's enumeration, the family list built from it, the registration of every
// installed face, and the program's own font files in portable mode.
//
// The enumeration reports each face once per character set; the family list keeps one entry per outline
// face (the first character set reported), leaves out the vertical "@" faces and OEM instances, and is sorted
// without regard to case so that lookups can bisect it. The enumeration is wide: a face whose name the ANSI code
// page cannot hold would come out of the narrow one as question marks. Such faces make a list of their own, by
// their exact names.
#include <windows.h>

#include <algorithm>
#include <exception>

#include "document/fonts/FontManager.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"

namespace {

struct TEnumContext {
    std::vector<TEnumFontEntry>* out;
    std::exception_ptr error;
};

// The system calls back into C++ here: nothing may escape, so a failure is stored and the enumeration stopped.
int CALLBACK CollectFont(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD, LPARAM param) {
    auto* context = reinterpret_cast<TEnumContext*>(param);
    try {
        TEnumFontEntry e;
        const std::wstring face = logFont->lfFaceName;
        if (!WideToCodePageExact(face, kNoCodePage, e.face)) {
            e.face = WideToCodePage(face, kNoCodePage);
            e.wideFace = face;
        }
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

bool WideLess(const std::wstring& a, const std::wstring& b) {
    return CompareTextLocW(a.c_str(), b.c_str()) < 0;
}

bool WideSame(const std::wstring& a, const std::wstring& b) {
    return CompareTextLocW(a.c_str(), b.c_str()) == 0;
}

}  // namespace

void TGdiFontEnumerator::EnumFamilies(std::vector<TEnumFontEntry>& out) {
    TScreenDC dc;
    LOGFONTW filter = {};
    filter.lfCharSet = DEFAULT_CHARSET;
    TEnumContext context = {&out, nullptr};
    EnumFontFamiliesExW(dc, &filter, CollectFont, reinterpret_cast<LPARAM>(&context), 0);
    if (context.error) std::rethrow_exception(context.error);
}

void TGdiFontEnumerator::EnumFaces(std::vector<TEnumFontEntry>& out) {
    TScreenDC dc;
    TEnumContext context = {&out, nullptr};
    EnumFontsW(dc, nullptr, CollectFont, reinterpret_cast<LPARAM>(&context));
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
    wideFamilies_.clear();
    std::vector<TEnumFontEntry> entries;
    enumerator_->EnumFamilies(entries);
    std::string previous;
    for (const TEnumFontEntry& e : entries) {
        if (!e.wideFace.empty()) {
            if (e.outline && e.charset != kOemCharset && e.wideFace[0] != L'@') wideFamilies_.push_back(e.wideFace);
            continue;
        }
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
    std::stable_sort(wideFamilies_.begin(), wideFamilies_.end(), WideLess);
    wideFamilies_.erase(std::unique(wideFamilies_.begin(), wideFamilies_.end(), WideSame), wideFamilies_.end());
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

int TFontManager::IndexOfWideFamily(const std::wstring& name) const {
    const auto at = std::lower_bound(wideFamilies_.begin(), wideFamilies_.end(), name, WideLess);
    return at != wideFamilies_.end() && WideSame(*at, name) ? static_cast<int>(at - wideFamilies_.begin()) : -1;
}

std::vector<std::wstring> TFontManager::FamilyNamesW() const {
    std::vector<std::wstring> names;
    names.reserve(families_.size() + wideFamilies_.size());
    for (const auto& family : families_) names.push_back(CodePageNameToWide(family->name, kNoCodePage));
    const auto narrowEnd = static_cast<std::ptrdiff_t>(names.size());
    names.insert(names.end(), wideFamilies_.begin(), wideFamilies_.end());
    std::inplace_merge(names.begin(), names.begin() + narrowEnd, names.end(), WideLess);
    return names;
}

// Vertical "@" faces are the same fonts turned for vertical writing; they would only add unmatched entries.
void TFontManager::RegisterInstalledFaces() {
    std::vector<TEnumFontEntry> faces;
    enumerator_->EnumFaces(faces);
    for (const TEnumFontEntry& e : faces) {
        if (!e.outline || e.face.empty() || (e.wideFace.empty() ? e.face[0] : e.wideFace[0]) == '@') continue;
        if (e.wideFace.empty())
            GetFontIndex(e.face, e.charset, true);
        else
            GetFontIndexW(e.wideFace, e.charset, true);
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
