// The package document, the navigation file and the archive of an e-book.
#include "formats/ebook/EbookPackage.h"

#include <algorithm>

#include "foundation/files/TempFiles.h"
#include "foundation/strings/CodePages.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

// Builds the package document and the navigation map as XML trees from one TEbookPackage, then
// hands both, with this fixed container file, to the zip writer along with the book's folder. The
// paths here must agree with the entry names used for the archive. Both documents carry the same
// book identifier, which is made on first need and kept in the package, so the package is changed
// by writing it.
const char kEbookContainerXml[] =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"Ops/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
    "</container>";

namespace {

const char kOpfNamespace[] = "http://www.idpf.org/2007/opf";
const char kPlainXmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A tree from the pool that goes back to it on every way out.
class TXmlTree {
public:
    explicit TXmlTree(const std::string& name) : root_(NewXMLElement()) { root_->SetName(name); }
    ~TXmlTree() { ReleaseXMLTree(root_); }
    // A copy would release the same tree a second time.
    TXmlTree(const TXmlTree&) = delete;
    TXmlTree& operator=(const TXmlTree&) = delete;
    TXML* operator->() const { return root_; }
    TXML* get() const { return root_; }

private:
    TXML* root_;
};

// The filter runs here, so callers pass raw metadata; the name is used as it is.
void AddText(TXML* parent, const std::string& name, const std::wstring& text) {
    parent->AddChild(name)->SetText(XmlSafeText(text));
}

// "ch1.html" gives "idch1". Manifest and spine both call this, so their ids agree; file names must
// differ in more than their extension, or two items would share an id.
std::string FileId(const std::string& file) {
    return "id" + file.substr(0, file.rfind('.'));
}

// A given identifier wins; one that is empty, or empty after filtering, is replaced by a generated
// one. The result is stored because a new GUID on each call would give the package and the
// navigation map different identifiers.
const std::wstring& Identifier(TEbookPackage& p) {
    if (p.Identifier.empty()) {
        p.Identifier = XmlSafeText(p.Meta[TSaveDocAsEbook_Options::Identifier]);
        if (p.Identifier.empty()) p.Identifier = L"VMQ-" + Utf8ToWide(NewGuidString());
    }
    return p.Identifier;
}

std::wstring Title(const TEbookPackage& p) {
    return XmlSafeText(p.Meta[TSaveDocAsEbook_Options::Title]);
}

// Looks for the picture's manifest id rather than at CoverPage, because the cover entry in the
// metadata refers to that id.
bool HasCoverItem(const TEbookPackage& p) {
    return std::any_of(p.Pictures.begin(), p.Pictures.end(), [](const TEbookManifestItem& m) { return m.Id == "cover"; });
}

}  // namespace

std::string EbookOpfText(TEbookPackage& p) {
    using F = TSaveDocAsEbook_Options;
    TXMLAttributesScope attributes;
    TXMLSwitchesScope switches;
    XMLSwitches().lineBreaks = true;
    TXmlTree root("package");
    root->AddAttr("xmlns", kOpfNamespace);
    root->AddAttr("version", "2.0");
    // This names the id of the dc:identifier element below; the two strings must stay equal.
    root->AddAttr("unique-identifier", "BookId");

    TXML* meta = root->AddChild("metadata");
    meta->AddAttr("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    meta->AddAttr("xmlns:opf", kOpfNamespace);
    AddText(meta, "dc:title", p.Meta[F::Title]);
    // Filtering comes before the test, so an author made only of forbidden characters also becomes
    // "Anonymous", and the file-as form is derived from the cleaned text.
    std::wstring author = XmlSafeText(p.Meta[F::Author]);
    if (author.empty()) author = L"Anonymous";
    TXML* creator = meta->AddChild("dc:creator");
    creator->AddWideAttr("opf:file-as", EbookFileAsName(author));
    creator->AddAttr("opf:role", "aut");
    creator->SetText(author);
    static const std::pair<int, const char*> kOptional[] = {
        {F::Subject, "dc:subject"}, {F::Description, "dc:description"}, {F::Publisher, "dc:publisher"}, {F::Date, "dc:date"}};
    // The test is on the filtered text, so a field that filtering empties leaves no empty element
    // behind.
    for (const auto& [field, name] : kOptional)
        if (!XmlSafeText(p.Meta[field]).empty()) AddText(meta, name, p.Meta[field]);
    TXML* id = meta->AddChild("dc:identifier");
    id->AddAttr("id", "BookId");
    id->SetText(Identifier(p));
    AddText(meta, "dc:language", Utf8ToWide(p.Language));
    if (!XmlSafeText(p.Meta[F::Coverage]).empty()) AddText(meta, "dc:coverage", p.Meta[F::Coverage]);
    if (!XmlSafeText(p.Meta[F::Rights]).empty()) AddText(meta, "dc:rights", p.Meta[F::Rights]);
    if (!XmlSafeText(p.Meta[F::Price]).empty()) {
        TXML* price = meta->AddChild("meta");
        price->AddAttr("name", "price");
        price->AddWideAttr("content", XmlSafeText(p.Meta[F::Price]));
    }
    // The cover is named only when its manifest item exists: a dangling "cover" fails every reader's check.
    if (HasCoverItem(p)) {
        TXML* cover = meta->AddChild("meta");
        cover->AddAttr("name", "cover");
        cover->AddAttr("content", "cover");
    }

    TXML* manifest = root->AddChild("manifest");
    auto item = [&](const std::string& itemId, const std::string& href, const std::string& type) {
        TXML* e = manifest->AddChild("item");
        e->AddAttr("id", itemId);
        e->AddWideAttr("href", Utf8ToWide(href));
        e->AddAttr("media-type", type);
    };
    // The spine's toc attribute refers to this id.
    item("ncx", "toc.ncx", "application/x-dtbncx+xml");
    item("style", "style.css", "text/css");
    if (p.CoverStyle) item("coverstyle", "cover.css", "text/css");
    for (const std::string& file : p.Files) item(FileId(file), file, "application/xhtml+xml");
    for (const TEbookManifestItem& f : p.Fonts) item(f.Id, f.Href, f.MediaType);
    for (const TEbookManifestItem& pic : p.Pictures) item(pic.Id, pic.Href, pic.MediaType);

    TXML* spine = root->AddChild("spine");
    spine->AddAttr("toc", "ncx");
    // The order of Files is the reading order of the book.
    for (const std::string& file : p.Files) {
        TXML* ref = spine->AddChild("itemref");
        ref->AddAttr("idref", FileId(file));
        // A book needs one linear item: a cover page alone stays in the reading order.
        if (file == p.CoverPage && p.Files.size() > 1) ref->AddAttr("linear", "no");
    }

    // The guide is written only for a cover page or a contents page; a text start alone does not
    // bring it about, since an empty or near-empty guide is of no use to the reader.
    if (!p.CoverPage.empty() || !p.TocHref.empty()) {
        TXML* guide = root->AddChild("guide");
        auto reference = [&](const char* type, const char* title, const std::string& href) {
            TXML* r = guide->AddChild("reference");
            r->AddAttr("type", type);
            r->AddAttr("title", title);
            r->AddWideAttr("href", Utf8ToWide(href));
        };
        if (!p.CoverPage.empty()) reference("cover", "Cover", p.CoverPage);
        if (!p.TocHref.empty()) reference("toc", "Table of Contents", p.TocHref);
        if (!p.TextHref.empty()) reference("text", "Beginning", p.TextHref);
    }
    return WriteXML(root.get(), kPlainXmlHeader);
}

namespace {

// Builds the navigation points (parent null: only counts them and their depth).
struct TNavWriter {
    // Held by reference, so the list must outlive the writer and stay unchanged while it walks.
    const std::vector<TEbookNavEntry>& entries;
    size_t next = 0;
    int point = 0;
    int depth = 0;

    // Takes one entry and then, by recursion, the following entries with a greater Level. Depth
    // counts the nesting reached, not the Level values: levels 0, 2, 1 give one point with two
    // children, and a depth of 2.
    void Add(TXML* parent, int level) {
        const TEbookNavEntry& e = entries[next++];
        // An untitled entry is consumed but makes no point, and its deeper entries go to the
        // enclosing point: with A at level 0, an untitled one at 1 and B at 2, B becomes a child
        // of A.
        if (e.Title.empty()) return;
        depth = std::max(depth, level);
        ++point;
        TXML* nav = nullptr;
        if (parent) {
            nav = parent->AddChild("navPoint");
            nav->AddAttr("id", "navpoint-" + std::to_string(point));
            // Numbers start at 1 and rise in document order, parents before their children.
            nav->AddIntAttr("playOrder", point);
            nav->AddChild("navLabel")->AddChild("text")->SetText(XmlSafeText(e.Title));
            nav->AddChild("content")->AddWideAttr("src", Utf8ToWide(e.Href));
        }
        while (next < entries.size() && entries[next].Level > e.Level) Add(nav, level + 1);
    }

    void AddAll(TXML* map) {
        while (next < entries.size()) Add(map, 1);
    }
};

}  // namespace

std::string EbookNcxText(TEbookPackage& p) {
    // A map without points is invalid: the book's first file then stands for the whole book.
    std::vector<TEbookNavEntry> nav = p.Nav;
    // A first walk without a tree, because the head states the depth before the map is built.
    TNavWriter count{nav};
    count.AddAll(nullptr);
    if (count.point == 0 && !p.Files.empty()) {
        const std::wstring title = Title(p);
        nav.assign(1, TEbookNavEntry{p.Files.front(), title.empty() ? std::wstring(L"Title page") : title, 0});
        count.depth = 1;
    }

    TXMLAttributesScope attributes;
    TXMLSwitchesScope switches;
    XMLSwitches().lineBreaks = true;
    TXmlTree root("ncx");
    root->AddAttr("xmlns", "http://www.daisy.org/z3986/2005/ncx/");
    root->AddAttr("xml:lang", p.Language);
    root->AddAttr("version", "2005-1");
    TXML* head = root->AddChild("head");
    auto meta = [&](const char* name, const std::wstring& content) {
        TXML* m = head->AddChild("meta");
        m->AddAttr("name", name);
        m->AddWideAttr("content", content);
    };
    // Must equal the package's BookId; both come from the same stored value.
    meta("dtb:uid", Identifier(p));
    // With neither titled entries nor files the count is 0, and 1 is written instead.
    meta("dtb:depth", std::to_wstring(std::max(count.depth, 1)));
    meta("dtb:totalPageCount", L"0");
    meta("dtb:maxPageNumber", L"0");
    root->AddChild("docTitle")->AddChild("text")->SetText(Title(p));
    TXML* map = root->AddChild("navMap");
    // A fresh writer is needed: the counting one already stands at the end of the list.
    TNavWriter writer{nav};
    writer.AddAll(map);
    return WriteXML(root.get(), std::string(kPlainXmlHeader) +
                                    "\r\n<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\" "
                                    "\"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">");
}

bool WriteEbookArchive(TEbookPackage& package, const std::string& folder, const std::string& target) {
    return WriteEbookArchive(package, folder, target, {});
}

// The list is taken by value because three generated entries are added to it; entries the caller
// supplied come before them.
bool WriteEbookArchive(TEbookPackage& package, const std::string& folder, const std::string& target,
                       std::vector<TZipReadyEntry> entries) {
    // Both texts are made before the zip options are touched and are passed from memory, so
    // neither is written into the folder here.
    const std::string opf = EbookOpfText(package), ncx = EbookNcxText(package);
    entries.push_back({"META-INF/container.xml", kEbookContainerXml});
    entries.push_back({"Ops/content.opf", opf});
    entries.push_back({"Ops/toc.ncx", ncx});
    const TZipOptionsScope zip;
    ZipOptions().mimetype = kEbookMimeType;
    ZipOptions().showProgress = false;
    ZipOptions().deflateLevel = kEbookDeflateLevel;
    return ZipFolder(folder, target, entries);
}
