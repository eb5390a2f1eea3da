// Web addresses.
#include "foundation/files/Urls.h"

#include <windows.h>

#include <iterator>

#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/files/FileNames.h"

namespace {

// The endings that make a dotted name a link on their own, until the options holder gives the user's list.
constexpr std::string_view kDomainSuffixes[] = {"au", "com", "de", "edu", "fr", "gov", "net", "nz", "org", "tv", "uk"};

// Changes ASCII letters only, whatever the locale, so bytes above 127 compare exactly as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool HasTextPrefix(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Removes spaces but not tabs or line ends. The result points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The search goes on behind the inserted text, so a match formed by the replacement itself is not
// seen in the same pass. The text to find must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Cuts the text after the first mark into the part; the rest ends before the mark.
void CutAfter(std::string& rest, char mark, std::string& part) {
    // Without the mark, both strings stay as they were.
    const size_t at = rest.find(mark);
    if (at == std::string::npos) return;
    part = rest.substr(at + 1);
    rest.erase(at);
}

// Dot segments go: "./", a final ".", "seg/../", a final "seg/.." and "../" left at the start.
void RemoveDotSegments(std::string& path, bool hasNetLoc) {
    // The character before "./" must be a slash or the start, so "a/./b" becomes "a/b" while "../"
    // and "a./b" are kept. After an erase the position stays, which catches "././" too.
    for (size_t at = 0; (at = path.find("./", at)) != std::string::npos;) {
        if (at == 0 || path[at - 1] == '/')
            path.erase(at, 2);
        else
            ++at;
    }
    if (path == "." || (path.size() >= 2 && path.ends_with("/.")))
        path.pop_back();
    // Removes the segment before each "/../" together with it: in "a/b/../c" the match is at 3 and
    // the slash before it at 1, so five characters go from 2 on and "a/c" is left. With no earlier
    // slash the cut starts at 0.
    for (size_t at; (at = path.find("/../")) != std::string::npos;) {
        const size_t start = at == 0 ? 0 : path.rfind('/', at - 1);
        const size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        path.erase(from, at + 4 - from);
        // With a host, a path that is used up becomes the root, which Compose writes as a single
        // slash.
        if (path.empty() && hasNetLoc) path = "/";
    }
    // Here the slash before the removed segment stays: "a/b/.." becomes "a/".
    if (path.size() >= 3 && path.ends_with("/..")) {
        const size_t at = path.size() - 3;
        const size_t start = at == 0 ? std::string::npos : path.rfind('/', at - 1);
        path.erase(start == std::string::npos ? 0 : start + 1);
        if (path.empty() && hasNetLoc) path = "/";
    }
    while (path.starts_with("../")) path.erase(0, 3);
}

// A whole small file; false when it cannot be read. Shortcut files are a few hundred bytes.
bool LoadSmallFile(const std::string& file, std::string& content) {
    HANDLE h = CreateFileW(WideFileName(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // One megabyte at most, so a huge file given by mistake is not loaded into memory.
    constexpr DWORD kLimit = 1 << 20;
    const DWORD size = GetFileSize(h, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size <= kLimit;
    if (ok) {
        content.assign(size, '\0');
        DWORD read = 0;
        // An empty file succeeds with empty content; a read shorter than the size counts as a
        // failure.
        ok = size == 0 || (ReadFile(h, content.data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(h);
    return ok;
}

// Puts back the separators that SplitUrl took away. Path normally lacks its leading slash, so one
// is added, except for "/" itself, which would otherwise come out as "//".
std::string Compose(const TURLComponents& u) {
    std::string s;
    if (!u.Scheme.empty()) s += u.Scheme + ':';
    if (!u.NetLoc.empty()) s += "//" + u.NetLoc;
    if (u.Path == "/")
        s += '/';
    else if (!u.Path.empty())
        s += '/' + u.Path;
    if (!u.Params.empty()) s += ';' + u.Params;
    if (!u.Query.empty()) s += '?' + u.Query;
    if (!u.Fragment.empty()) s += '#' + u.Fragment;
    return s;
}

}  // namespace

TURLComponents SplitUrl(std::string_view url) {
    // One ReplaceAll pass turns "////" into "///", so it is repeated until no triple slash is
    // left.
    std::string rest(url);
    while (rest.find("///") != std::string::npos) ReplaceAll(rest, "///", "//");
    rest = std::string(Trim(rest));
    TURLComponents u;
    // A single character before the colon is taken as a drive, before the scheme table is tried.
    if (rest.size() >= 2 && rest[1] == ':') {
        u.Scheme = rest.substr(0, 1);
        rest.erase(0, 2);
    } else {
        if (rest.size() > 2 && rest.starts_with("//")) rest.insert(0, "http:");
        for (const char* scheme : kUrlSchemes) {
            const std::string_view name = scheme;
            // The colon must follow the name directly, so "https:" does not match an entry "http".
            // The length test comes first because it guards the index.
            if (rest.size() > name.size() && rest[name.size()] == ':' && HasTextPrefix(rest, name)) {
                u.Scheme = scheme;
                rest.erase(0, name.size() + 1);
                u.IsFile = name == "file";
                // The host and path searches below look for forward slashes only.
                if (u.IsFile)
                    for (char& c : rest)
                        if (c == '\\') c = '/';
                break;
            }
        }
    }
    // The fragment goes first, since a "?" or ";" behind "#" belongs to it; likewise a ";" behind
    // "?" stays in the query.
    CutAfter(rest, '#', u.Fragment);
    CutAfter(rest, '?', u.Query);
    CutAfter(rest, ';', u.Params);
    const size_t slashes = rest.find("//");
    if (slashes != std::string::npos) {
        const size_t end = rest.find('/', slashes + 2);
        const size_t stop = end == std::string::npos ? rest.size() : end;
        // For "//host/a" the next slash is at 6, so four characters from 2 on are the host and
        // "/a" remains.
        u.NetLoc = rest.substr(slashes + 2, stop - slashes - 2);
        rest.erase(slashes, stop - slashes);
    }
    u.Path = rest;
    if (u.Path.starts_with('/')) {
        u.Path.erase(0, 1);
        u.AbsolutePath = true;
    }
    return u;
}

std::string CombineUrl(std::string_view base, std::string_view reference, TURLComponents* parts) {
    base = Trim(base);
    reference = Trim(reference);
    TURLComponents ref = SplitUrl(reference);
    // For results that need no merging: the text comes back as given, and parts gets the split of
    // the reference.
    auto done = [&](std::string_view result) {
        if (parts) *parts = ref;
        return std::string(result);
    };
    if (base.empty()) return done(reference);
    if (reference.empty()) return done(base);
    // A reference that begins with "//" only looks like a web address to the splitter: it names a host and
    // takes the base's scheme, so it never comes back without one.
    if (!ref.Scheme.empty() && !reference.starts_with("//")) return done(reference);
    const TURLComponents b = SplitUrl(base);
    ref.Scheme = b.Scheme;
    // A reference with its own host takes nothing but the scheme from the base. One with an
    // absolute path takes the host too and keeps its path unchanged.
    if (ref.NetLoc.empty()) {
        ref.NetLoc = b.NetLoc;
        if (!ref.AbsolutePath) {
            if (!ref.Path.empty()) {
                // The base's last segment is replaced: base path "a/b" and reference "../c" join
                // to "a/../c", which reduces to "c".
                const size_t slash = b.Path.rfind('/');
                std::string path = slash == std::string::npos ? std::string() : b.Path.substr(0, slash + 1);
                path += ref.Path;
                RemoveDotSegments(path, !ref.NetLoc.empty());
                ref.Path = path;
            } else {
                // As in a link within the page: the base's parameters and query stay unless the reference has its own.
                ref.Path = b.Path;
                if (ref.Params.empty()) {
                    ref.Params = b.Params;
                    if (ref.Query.empty()) ref.Query = b.Query;
                }
            }
        }
    }
    if (parts) *parts = ref;
    return Compose(ref);
}

bool StartsWithUrlScheme(std::string_view text) {
    if (HasTextPrefix(text, "www")) return true;
    for (const char* scheme : kUrlSchemes) {
        const std::string_view name = scheme;
        if (text.size() > name.size() && text[name.size()] == ':' && HasTextPrefix(text, name)) return true;
    }
    return false;
}

bool IsHyperlinkAddress(std::string_view text) {
    if (text.empty()) return false;
    bool dotted = false;
    // A dot at the very end does not count, because the loop stops one character before it.
    for (size_t i = 0; i + 1 < text.size() && !dotted; ++i) {
        if (text[i] != '.') continue;
        const char next = text[i + 1];
        dotted = (next >= '0' && next <= '9') ||
                 (i + 2 < text.size() && IsCharAlphaA(next) && IsCharAlphaA(text[i + 2]));
    }
    if (!dotted) return false;
    if (StartsWithUrlScheme(text) || text.find('@') != std::string_view::npos) return true;
    const size_t dot = text.rfind('.');
    const size_t sep = text.find_last_of("\\:");
    // The last dot then lies in a folder name or before a colon, so what follows it is no domain
    // suffix.
    if (sep != std::string_view::npos && sep > dot) return false;
    const std::string_view suffix = text.substr(dot + 1);
    // The table is compared ignoring case, so words that IsCapitalizedWord accepts must be refused
    // before it.
    if (suffix.empty() || IsCapitalizedWord(suffix)) return false;
    for (std::string_view known : kDomainSuffixes)
        if (SameText(suffix, known)) return true;
    return false;
}

std::string AddHttpPrefix(std::string_view text) {
    if (StartsWithUrlScheme(text)) return std::string(text);
    return "http://" + std::string(text);
}

bool IsShortcutFile(std::string_view path) {
    const size_t dot = path.rfind('.');
    // A separator behind the last dot means that the dot belongs to a folder, as in "a.lnk\b".
    if (dot == std::string_view::npos || path.find_first_of("\\/:", dot) != std::string_view::npos) return false;
    return SameText(path.substr(dot), ".lnk");
}

std::string ReadUrlShortcut(const std::string& file, const std::string& text) {
    std::string address = text;
    std::string content = text;
    // The file is opened only when no text is given.
    if (text.empty() && !LoadSmallFile(file, content)) return {};
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line(content.data() + start, end - start);
        // Case counts and the key must open the line, so "BaseURL=" is passed over.
        if (line.starts_with("URL=")) return std::string(line.substr(4));
        start = end + 1;
        // Treats CR LF as one line end.
        if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n')
            ++start;
    }
    return address;
}
