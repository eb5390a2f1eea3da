// The small file-type icons of the clip list, one per picture icon file and one per other extension.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct HICON__;

class TClipIconCache {
public:
    TClipIconCache() = default;
    ~TClipIconCache();
    TClipIconCache(const TClipIconCache&) = delete;
    TClipIconCache& operator=(const TClipIconCache&) = delete;

    // Owned by the cache; nil when the shell has none.
    HICON__* GetIcon(const std::string& path);
    size_t Count() const { return icons_.size(); }

private:
    std::vector<std::pair<std::string, HICON__*>> icons_;  // lower-case path, icon
};
