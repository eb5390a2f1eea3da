// A font manager over a fixed list of installed fonts (fonts the test machine lacks, such as Wingdings), put
// in place of the process-wide one for the length of a test.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/fonts/FontManager.h"

namespace fonttest {

// The installed fonts a test pretends: each face once, in its own character set, reported by both
// enumerations; a test may change the list before a reload.
class FakeFonts : public TFontEnumerator {
public:
    explicit FakeFonts(std::vector<std::pair<std::string, int32_t>> faces) : faces_(std::move(faces)) {}
    void EnumFamilies(std::vector<TEnumFontEntry>& out) override {
        for (const auto& [face, charset] : faces_) out.push_back({face, charset, 0, true});
        for (const std::wstring& face : wideFaces_) out.push_back({"?", 0, 0, true, face});
    }
    void EnumFaces(std::vector<TEnumFontEntry>& out) override { EnumFamilies(out); }
    void SetFaces(std::vector<std::pair<std::string, int32_t>> faces) { faces_ = std::move(faces); }
    // Installed faces that only their exact name can name, reported as the wide enumeration does.
    bool HasFace(const std::wstring& face) override {
        for (const std::wstring& w : wideFaces_)
            if (w == face) return true;
        return false;
    }
    void SetWideFaces(std::vector<std::wstring> faces) { wideFaces_ = std::move(faces); }

private:
    std::vector<std::pair<std::string, int32_t>> faces_;
    std::vector<std::wstring> wideFaces_;
};

// A manager over fake fonts, process-wide while the scope lasts (the document model follows it); the real
// manager comes back at the end.
class ScopedFakeFontManager {
public:
    explicit ScopedFakeFontManager(std::vector<std::pair<std::string, int32_t>> faces) {
        auto fonts = std::make_unique<FakeFonts>(std::move(faces));
        fonts_ = fonts.get();
        FontManager();  // the real one exists, to be put back
        previous_ = ReplaceFontManager(std::make_unique<TFontManager>(std::move(fonts)));
    }
    ~ScopedFakeFontManager() { ReplaceFontManager(std::move(previous_)); }
    ScopedFakeFontManager(const ScopedFakeFontManager&) = delete;
    ScopedFakeFontManager& operator=(const ScopedFakeFontManager&) = delete;

    TFontManager& operator*() const { return FontManager(); }
    TFontManager* operator->() const { return &FontManager(); }
    FakeFonts& Fonts() const { return *fonts_; }

private:
    FakeFonts* fonts_;
    std::unique_ptr<TFontManager> previous_;
};

// A desktop with the usual text faces and the two symbol faces.
inline std::vector<std::pair<std::string, int32_t>> UsualFaces() {
    return {{"Arial", 0},   {"Arial Black", 0}, {"Times New Roman", 0}, {"Courier New", 0},
            {"Verdana", 0}, {"Wingdings", 2},   {"Symbol", 2},          {"Arial", 238}};
}

}  // namespace fonttest
