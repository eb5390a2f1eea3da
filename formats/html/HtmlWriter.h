// The HTML writer: the saved range as one page with inline CSS in UTF-8, run by the save frame for every save
// that carries the dsHtml flag (web pages and the HTML part of a clipboard copy).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TDocSaveContext;

// What the one who asks for a page hands the writer besides the save options: where the page goes, where its
// pictures go and what its head says. Process-wide while a page is written (THtmlPageScope).
struct THtmlPageOptions {
    std::string PagePath;       // the file being written; empty: the document's own file name
    std::string PictureFolder;  // relative to the page's folder, "name_files\" or empty
    bool Clip = false;          // a clipboard copy: fragment markers, pictures named by "file://" paths
    int32_t BackColor = static_cast<int32_t>(0x80000000u);  // 0x80000000 = none
    std::string BackPicture;    // a picture tiled behind the page; empty = none
    std::wstring Title, Author, Keywords;
};
THtmlPageOptions& HtmlPageOptions();

// Sets the page options for the length of a scope and puts the previous ones back.
class THtmlPageScope {
public:
    explicit THtmlPageScope(const THtmlPageOptions& options);
    ~THtmlPageScope();
    THtmlPageScope(const THtmlPageScope&) = delete;
    THtmlPageScope& operator=(const THtmlPageScope&) = delete;

private:
    THtmlPageOptions saved_;
};

// 0 written, 2 failed.
uint8_t WriteHtml(TDocSaveContext& ctx);
// Registers the writer in the save frame's HTML slot.
void InstallHtmlWriter();

// ---- the encodings every part of the page shares
// UTF-16 text as escaped UTF-8: a space followed by a space becomes U+00A0; & < > always, " only with quotes.
std::string HtmlEscapeText(std::wstring_view text, bool quotes);
// An attribute value between double quotes: & < > and " escaped, so no value can end its attribute early.
std::string HtmlAttrText(std::wstring_view text);
std::string HtmlAttrText(std::string_view utf8);
// Twips as points to a tenth ("72pt", "14.2pt"); 0 as "0".
std::string TwipsToCss(int32_t twips);
// A path for src or href: spaces as "%20", backslashes as "/".
std::string UrlPath(std::string path);
