// Web addresses: splitting, resolving, and telling link targets from other text.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/files/Urls.h"

// Pins the text rules for links against literal results: which part of an address lands in which
// field, how a relative reference moves from its base, and which plain words count as a link. The
// tests share no state and can run in any order. The shortcut checks alone touch the disk, through
// one temporary file that they delete before the end.
TEST(Urls, SplitUrl) {
    TURLComponents u = SplitUrl("  http://www.x.com/dir/page.htm;p?x=1#top ");
    EXPECT_EQ(u.Scheme, "http");
    EXPECT_EQ(u.NetLoc, "www.x.com");
    // The slash between host and path is not part of Path; AbsolutePath records that it was there.
    EXPECT_EQ(u.Path, "dir/page.htm");
    EXPECT_TRUE(u.AbsolutePath);
    EXPECT_EQ(u.Params, "p");
    EXPECT_EQ(u.Query, "x=1");
    EXPECT_EQ(u.Fragment, "top");
    EXPECT_FALSE(u.IsFile);

    u = SplitUrl("//host/a");  // two slashes: a web address
    EXPECT_EQ(u.Scheme, "http");
    EXPECT_EQ(u.NetLoc, "host");
    EXPECT_EQ(u.Path, "a");

    // A drive letter before the colon is taken as the scheme. Unlike a file address, this one
    // keeps its backslashes, and the leading one does not make the path absolute.
    u = SplitUrl("C:\\dir\\a.htm");
    EXPECT_EQ(u.Scheme, "C");
    EXPECT_EQ(u.Path, "\\dir\\a.htm");
    EXPECT_FALSE(u.AbsolutePath);

    u = SplitUrl("FILE:///c:\\x\\y.htm");  // three slashes shrink to two; backslashes turn
    EXPECT_EQ(u.Scheme, "file");
    EXPECT_TRUE(u.IsFile);
    EXPECT_EQ(u.NetLoc, "c:");
    EXPECT_EQ(u.Path, "x/y.htm");

    u = SplitUrl("MailTo:someone@x.org");
    EXPECT_EQ(u.Scheme, "mailto");
    EXPECT_EQ(u.Path, "someone@x.org");
}

TEST(Urls, CombineUrl) {
    // A reference replaces what follows the last slash of the base path, then ".." removes one
    // folder: "/dir/" plus "../b.htm" gives "/b.htm". Steps above the root are dropped. A fragment
    // alone keeps the base's query, while a new query replaces it.
    const std::string base = "http://www.x.com/dir/page.htm?q=1";
    struct Case {
        const char* base;
        const char* reference;
        const char* result;
    } cases[] = {
        {base.c_str(), "../b.htm", "http://www.x.com/b.htm"},
        {base.c_str(), "img/a.png", "http://www.x.com/dir/img/a.png"},
        {base.c_str(), "./img/./a.png", "http://www.x.com/dir/img/a.png"},
        {base.c_str(), "/root.htm", "http://www.x.com/root.htm"},
        {base.c_str(), "mailto:a@b.fr", "mailto:a@b.fr"},  // its own scheme: as written
        {base.c_str(), "//other.org/x", "http://other.org/x"},
        {"https://h/a.htm", "//cdn.org/p.png", "https://cdn.org/p.png"},  // the base's scheme, not a bare "//"
        {base.c_str(), "#top", "http://www.x.com/dir/page.htm?q=1#top"},
        {base.c_str(), "?q=2", "http://www.x.com/dir/page.htm?q=2"},
        {base.c_str(), "../../../up.htm", "http://www.x.com/up.htm"},
        {base.c_str(), "..", "http://www.x.com/"},
        {base.c_str(), "a/..", "http://www.x.com/dir/"},
        {base.c_str(), ".", "http://www.x.com/dir/"},
        {"http://h/a/b/c.htm", "../d/e.htm", "http://h/a/d/e.htm"},
        {"", "  x.htm ", "x.htm"},
        {" http://h/a.htm ", "", "http://h/a.htm"},
    };
    for (const Case& c : cases) EXPECT_EQ(CombineUrl(c.base, c.reference), c.result) << c.base << " + " << c.reference;
    TURLComponents parts;
    CombineUrl(base, "../b.htm", &parts);
    EXPECT_EQ(parts.Path, "b.htm");
    EXPECT_EQ(parts.NetLoc, "www.x.com");
    EXPECT_EQ(parts.Scheme, "http");
}

TEST(Urls, HyperlinkAddresses) {
    struct Case {
        const char* text;
        // Case matters in the ending: "x.com" and "FILE.TXT.NET" pass but the mixed "x.Com" does
        // not.
        bool link;
    } cases[] = {
        {"www.x.com", true},  {"a@b.fr", true},        {"x.com", true},        {"ftp://10.0.0.1", true},
        {"HTTPS://a.io/x", true}, {"site.org", true},  {"FILE.TXT.NET", true}, {"file.txt", false},
        {"x.Com", false},     {"v1.2", false},         {"a@b", false},         {"www", false},
        {"", false},          {"http://localhost", false}, {"c:\\x.com\\y", false}, {"e.g", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHyperlinkAddress(c.text), c.link) << c.text;
    EXPECT_EQ(AddHttpPrefix("x.com"), "http://x.com");
    EXPECT_EQ(AddHttpPrefix("WWW.x.com"), "WWW.x.com");
    EXPECT_EQ(AddHttpPrefix("news:x"), "news:x");
    EXPECT_TRUE(StartsWithUrlScheme("Prospero:x"));
    EXPECT_FALSE(StartsWithUrlScheme("http"));
}

TEST(Urls, ShortcutFiles) {
    EXPECT_TRUE(IsShortcutFile("C:\\a\\Doc.LNK"));
    EXPECT_FALSE(IsShortcutFile("C:\\a.lnk\\doc"));
    EXPECT_FALSE(IsShortcutFile("lnk"));
    // With no file name the text itself is searched, and text without a URL line comes back whole.
    // A file without one gives an empty string instead.
    EXPECT_EQ(ReadUrlShortcut("", "[InternetShortcut]\r\nURL=http://x.org/\r\nIconIndex=0"), "http://x.org/");
    EXPECT_EQ(ReadUrlShortcut("", "no address here"), "no address here");
    const std::string file = GetTempFolder() + "~VrqUrlTest.url";
    SaveStringToFile(file, "[InternetShortcut]\nURL=https://a.fr/b\n");
    EXPECT_EQ(ReadUrlShortcut(file, ""), "https://a.fr/b");
    SaveStringToFile(file, "[InternetShortcut]\n");
    EXPECT_EQ(ReadUrlShortcut(file, ""), "");
    // Deleting the file also sets up the last check: a missing file yields an empty string, not an
    // exception.
    DeleteFileA(file.c_str());
    EXPECT_EQ(ReadUrlShortcut(file, ""), "");
}
