// The EPUB 2 package around written chapters: the package document, the navigation file, the container and the
// archive with its stored "mimetype" first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ebook/EbookMetadata.h"

struct TZipReadyEntry;

// One chapter entry as the navigation sees it: its link (a file, or a file + "#ncx" + paragraph for an entry
// merged into it), its title (none: no navigation point) and its heading level (0 the top level, 9 no heading).
struct TEbookNavEntry {
    std::string Href;
    std::wstring Title;
    int32_t Level = 9;
};

struct TEbookManifestItem {
    std::string Id, Href, MediaType;
};

struct TEbookPackage {
    TSaveDocAsEbook_Options Meta;
    std::string Language = "en";
    std::wstring Identifier;            // filled by EbookPackageText when the metadata gives none
    std::vector<std::string> Files;     // the chapter and note files in reading order
    std::vector<TEbookNavEntry> Nav;    // every entry but the sentinel, in order
    std::vector<TEbookManifestItem> Fonts, Pictures;  // pictures in the order written; the cover's id is "cover"
    std::string CoverPage;              // the file showing the cover picture full page; empty: none
    bool CoverStyle = false;            // "cover.css" was written
    std::string TocHref, TextHref;      // guide targets; empty: none
};

inline constexpr const char* kEbookMimeType = "application/epub+zip";
extern const char kEbookContainerXml[];

// "Ops\content.opf" and "Ops\toc.ncx" as UTF-8 bytes. The identifier is taken from the metadata or made once
// ("VMQ-" and a new GUID) and kept in the package, so both files name the same book.
std::string EbookOpfText(TEbookPackage& package);
std::string EbookNcxText(TEbookPackage& package);

// Zips the package folder (which holds "Ops\" with the chapters already) into target, with
// "META-INF\container.xml", "Ops\content.opf" and "Ops\toc.ncx" made here; false when no archive was made.
bool WriteEbookArchive(TEbookPackage& package, const std::string& folder, const std::string& target);
// The same with entries that are not in the folder: the chapters and style sheets as they were written.
bool WriteEbookArchive(TEbookPackage& package, const std::string& folder, const std::string& target,
                       std::vector<TZipReadyEntry> entries);

// A third of the time of the smallest archive, a few per cent larger.
inline constexpr int kEbookDeflateLevel = 6;
