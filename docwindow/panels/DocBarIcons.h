// The document bar's file icons: the shell's small icon for each file extension, asked for once and kept until the
// bar goes. A document not saved yet is asked for through an empty temporary file of its extension.
#pragma once
#include <map>
#include <string>

struct HICON__;

class TDocBarIcons {
public:
    TDocBarIcons() = default;
    TDocBarIcons(const TDocBarIcons&) = delete;
    TDocBarIcons& operator=(const TDocBarIcons&) = delete;
    ~TDocBarIcons();

    // The small icon for the file at path (its extension's, compared without case); nil when the shell has none,
    // and the bar draws its own page mark then.
    HICON__* IconFor(const std::string& path);
    // Whether the extension of path was asked for already, and its icon then: painting takes only these, since the
    // shell's first answer in a process costs tens of milliseconds.
    bool Cached(const std::string& path, HICON__*& icon) const;
    // The extensions asked for so far.
    size_t Count() const { return icons_.size(); }

private:
    std::map<std::string, HICON__*> icons_;
};
