// Web addresses: splitting and resolving them, and telling a link target from other text.
#pragma once
#include <string>
#include <string_view>

// A parsed address.
struct TURLComponents {
    std::string Scheme;  // as the scheme table writes it; for a path with a drive, the drive letter
    std::string NetLoc;  // the host after "//" up to the next "/"
    std::string Path;    // without its leading "/"
    std::string Params;  // after ";"
    std::string Query;   // after "?"
    std::string Fragment;  // after "#"
    bool AbsolutePath = false;  // the path began with "/"
    bool IsFile = false;        // the scheme is "file"
};

TURLComponents SplitUrl(std::string_view url);
// The reference resolved against the base; the reference's own parts, completed from the base, go to parts.
std::string CombineUrl(std::string_view base, std::string_view reference, TURLComponents* parts = nullptr);
// Begins, ignoring case, with one of the eleven schemes and ":", or with "www".
bool StartsWithUrlScheme(std::string_view text);
// Looks like a link target: a dot followed by two letters or a digit, and a scheme or "www" at its start, an
// "@", or a known domain suffix at its end.
bool IsHyperlinkAddress(std::string_view text);
// "http://" in front unless the text starts with a scheme or "www".
std::string AddHttpPrefix(std::string_view text);

// The extension is ".lnk", ignoring case.
bool IsShortcutFile(std::string_view path);
// The address of an Internet shortcut: after "URL=" on the first line that begins with it. With a text given,
// its lines are read and the address starts as that text; otherwise the file's, and it starts empty.
std::string ReadUrlShortcut(const std::string& file, const std::string& text);
