// The Word Open XML reader's frame: the parts of the unpacked package loaded as XML trees with their
// relationship parts, relationship targets resolved inside the package, the limits a hostile package meets,
// and the order of the reading steps.
#include "formats/docx/DocxReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/FormatDetection.h"
#include "formats/ImportHelpers.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxPrefixes.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/interaction/Progress.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

// The destructor deletes both option objects, so they must be null from the start in case Read
// fails before either is made.
TDocxReader::TDocxReader(TDocOpenContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {
    FootnoteOptions = nullptr;
    EndnoteOptions = nullptr;
}

// The trees in LoadedTrees are owned by the reader and released here; MainPart, CurrentPart and
// the keys of Parts merely point into them and must not be released separately.
TDocxReader::~TDocxReader() {
    for (int i = 0; i < LoadedTrees.Count(); ++i) ReleaseXMLTree(static_cast<TXML*>(LoadedTrees[i]));
    delete FootnoteOptions;
    delete EndnoteOptions;
    delete TemplateRow;
    delete Row;
}

// ---- package paths

std::string TDocxReader::PartPath(const TXML* part) const {
    // A null or unregistered part gives an empty path, which ResolveTarget takes as the package
    // root; FindPart relies on this when it passes null.
    const auto it = Parts.find(part);
    return it == Parts.end() ? std::string() : it->second.Path;
}

std::string TDocxReader::EntryPath(const std::string& packagePath) const {
    std::string p = packagePath;
    std::replace(p.begin(), p.end(), '/', '\\');
    return NormalizePathSlashes(Ctx.PackageFolder + p);
}

// A leading "/" starts at the package root, anything else at the part's folder; "." and ".." are resolved, and
// a target that climbs out of the package names nothing.
std::string TDocxReader::ResolveTarget(const TXML* part, const std::string& target) const {
    std::string t = target;
    std::replace(t.begin(), t.end(), '\\', '/');
    std::vector<std::string> segments;
    // Appends the segments of one path to those collected so far, so the part's folder and the
    // target can be pushed in turn. Empty segments are skipped, which absorbs leading and doubled
    // slashes.
    auto push = [&](const std::string& path) {
        size_t at = 0;
        // For "a/b" the position goes from 0 to 2 to 4: a missing slash counts as one at the end,
        // so the last segment is taken and the position then passes the size and ends the loop.
        while (at <= path.size()) {
            const size_t slash = std::min(path.find('/', at), path.size());
            const std::string s = path.substr(at, slash - at);
            at = slash + 1;
            if (s.empty() || s == ".") continue;
            if (s == "..") {
                if (segments.empty()) return false;
                segments.pop_back();
            } else {
                segments.push_back(s);
            }
        }
        return true;
    };
    if (t.empty()) return {};
    if (t[0] != '/') {
        const std::string base = PartPath(part);
        const size_t slash = base.rfind('/');
        if (slash != std::string::npos && !push(base.substr(0, slash))) return {};
    }
    if (!push(t) || segments.empty()) return {};
    std::string out;
    for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

// Sizes are checked against what the archive records before anything is inflated; inflation itself stops at
// the recorded size.
std::string TDocxReader::ClaimEntry(const std::string& packagePath, int64_t limit) {
    if (!Ctx.Package || packagePath.empty()) return {};
    std::string entry = EntryPath(packagePath);
    const int64_t size = Ctx.Package->EntrySize(entry);
    if (size < 0) return {};
    // The single limit is tested first, so the sum is formed only with a size already within it.
    if (size > limit || Extracted + size > kDocxMaxExtracted) throw EDocxTooLarge();
    Extracted += size;
    return entry;
}

bool TDocxReader::ExtractEntry(const std::string& packagePath, std::string& bytes, int64_t limit) {
    bytes.clear();
    const std::string entry = ClaimEntry(packagePath, limit);
    return !entry.empty() && Ctx.Package->ExtractToMemory(entry, bytes);
}

std::unique_ptr<TZipEntryReader> TDocxReader::OpenEntry(const std::string& packagePath, int64_t limit) {
    const std::string entry = ClaimEntry(packagePath, limit);
    return entry.empty() ? nullptr : Ctx.Package->OpenEntry(entry);
}

// Macros live in a binary part of their own ("vbaProject.bin", in "word/" as written): a macro-enabled package
// without one loses nothing.
bool TDocxReader::HasMacroProject() const {
    // Only the end of the entry name is compared, without regard to case, so the folder does not
    // matter. The view covers a literal, so its data is null-terminated as _stricmp needs.
    constexpr std::string_view kProject = "vbaproject.bin";
    for (int i = 0; Ctx.Package && i < Ctx.Package->Count(); ++i) {
        const std::string& name = (*Ctx.Package)[i];
        if (name.size() >= kProject.size() &&
            _stricmp(name.c_str() + name.size() - kProject.size(), kProject.data()) == 0)
            return true;
    }
    return false;
}

namespace {

// The main part's body, by its name once renamed: a package may bind the main namespace to another prefix.
bool IsBodyPath(void* context, TXML* const* path, size_t depth, const TXMLParseResult&) {
    if (depth != 2 || ConventionalName(path, depth) != "w:body") return false;
    static_cast<TDocxReader*>(context)->BodyPath.assign(path, path + depth);
    return true;
}

}  // namespace

// The main part is parsed as it is inflated, never held whole; its bytes are known good only at its end.
TXML* TDocxReader::LoadPart(const std::string& path, bool content, bool streamBody) {
    std::string bytes;
    std::unique_ptr<TZipEntryReader> reader;
    if (streamBody ? !(reader = OpenEntry(path, kDocxMaxXmlPart)) : !ExtractEntry(path, bytes, kDocxMaxXmlPart))
        return XMLEmpty();
    TXML* root;
    TXMLParseResult parsed;
    std::unique_ptr<TXMLChildStream> stream;
    {
        TXMLSwitchesScope switches;
        XMLSwitches().trimText = content;
        // DocxElementCode is overloaded; the cast selects the version that takes a name.
        XMLSwitches().nameCode = static_cast<int (*)(std::string_view)>(DocxElementCode);
        if (streamBody) {
            // The stream keeps a bare pointer to the zip reader, so the reader has to outlive it,
            // also after both move into members below.
            stream = std::make_unique<TXMLChildStream>(&TZipEntryReader::ReadInto, reader.get(),
                                                       static_cast<size_t>(reader->Size()), IsBodyPath, this);
            root = stream->Root();
        } else {
            root = ParseXML(bytes, &parsed);
        }
    }
    // Swapping with a temporary gives the memory back at once, where clear could keep it allocated
    // while the relationships are loaded.
    std::string().swap(bytes);
    // No streamed element means that no body was matched. The integrity check can then be made
    // here; with a streamed body it has to wait until ReadStreamedBody reaches the end.
    const bool streaming = stream && !stream->Streamed()->IsEmpty();
    if (reader && !streaming && !reader->Intact()) {  // as a part that could not be extracted
        ReleaseXMLTree(root);
        return XMLEmpty();
    }
    if (root->IsEmpty()) return root;
    // Renaming leaves the xmlns attributes in place, so the root and the body can still serve as
    // scope for children that are read later.
    if (NeedsConventionalPrefixes(stream ? stream->Result().namespaces : parsed.namespaces))
        UseConventionalPrefixes(*root);
    if (streaming) {
        BodyStream = std::move(stream);
        BodyEntry = std::move(reader);
    }
    LoadedTrees.Add(root);
    TPartInfo info;
    // The relationships of "word/document.xml" are expected in "word/_rels/document.xml.rels". A
    // part without such an entry is still registered, and lookups by id in it simply fail.
    info.Path = path;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string rels;
    if (ExtractEntry(folder + "_rels/" + name + ".rels", rels, kDocxMaxXmlPart)) {
        TXMLSwitchesScope switches;
        XMLSwitches().trimText = false;
        info.Rels = ParseXML(rels);
        if (!info.Rels->IsEmpty()) LoadedTrees.Add(info.Rels);
    }
    // The key is the root's address, which is how CurrentPart leads back to its path and
    // relationships.
    Parts[root] = info;
    return root;
}

// Looks the part up by its exact content type among the Override entries; a null prefix stands for
// the office-document prefix. The first match whose name resolves decides the result, even if
// loading it then gives the empty element.
TXML* TDocxReader::FindPart(const char* prefix, const std::string& kind, bool content, bool streamBody) {
    const std::wstring type = Utf8ToWide(std::string(prefix ? prefix : kOoxmlOfficePrefix) + kind);
    for (int i = 0; ContentTypes && i < ContentTypes->Count(); ++i) {
        const TXML* e = ContentTypes->Child(i);
        if (e->Name() != "Override" || AttrW(*e, "ContentType") != type) continue;
        std::string name = Attr(*e, "PartName");
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string path = ResolveTarget(nullptr, name);
        if (!path.empty()) return LoadPart(path, content, streamBody);
    }
    return XMLEmpty();
}

// Ids are local to a part, so the lookup uses the relationships of CurrentPart, which must be set
// to the part being read. The target is returned as written and still needs ResolveTarget unless
// it is external. On failure both outputs stay unchanged.
bool TDocxReader::FindRelationship(const std::wstring& id, std::string& target, bool& external) const {
    const auto it = Parts.find(CurrentPart);
    if (it == Parts.end() || !it->second.Rels || id.empty()) return false;
    const TXML* rel = it->second.Rels->FindChildWithAttr("Relationship", "Id", id);
    std::wstring t;
    if (rel->IsEmpty() || !rel->GetAttr("Target", t)) return false;
    target = WideToUtf8(t);
    external = Attr(*rel, "TargetMode") == "External";
    return true;
}

// An external target lies outside the package and is not loaded. Each call parses the part anew
// and registers another tree.
TXML* TDocxReader::ReadRelatedPart(const std::wstring& id, bool content) {
    std::string target;
    bool external = false;
    if (!FindRelationship(id, target, external) || external) return XMLEmpty();
    return LoadPart(ResolveTarget(CurrentPart, target), content);
}

// With progress, the frame's bar (begun over the input's size) moves with the share of the children read.
void TDocxReader::ReadBlock(TXML* element, bool progress, bool releaseRead) {
    TDocxBlock b;
    b.Run = b.Base = b.Written = DefaultCharFormat;
    const int count = element->Count();
    const auto setPosition = progress ? Answers<TProgressServices>().setProgressPosition : nullptr;
    const int64_t size = std::max<int64_t>(Ctx.Input.InputSize, 1);
    for (int i = 0; i < count; ++i) {
        // The position is set once every 64 children. With an input size of 1,000,000 and 200
        // children, child 64 sets it to 320,000.
        if (setPosition && (i & 63) == 0) setPosition(size * i / count);
        ReadBody(*element->Child(i), b);
        if (releaseRead) {
            // The slot is refilled with the shared empty element, so releasing the whole tree
            // later does not touch the freed child again.
            ReleaseXMLTree(element->Child(i));
            element->At(i) = XMLEmpty();
        }
    }
}

// Each child is renamed, when the part binds other prefixes, within the scope of the root and the body as read.
// The elements after the body are renamed once the part is read to its end.
void TDocxReader::ReadStreamedBody(bool progress) {
    TXMLChildStream& stream = *BodyStream;
    TDocxBlock b;
    b.Run = b.Base = b.Written = DefaultCharFormat;
    const auto setPosition = progress ? Answers<TProgressServices>().setProgressPosition : nullptr;
    const int64_t size = std::max<int64_t>(Ctx.Input.InputSize, 1);
    const auto total = static_cast<int64_t>(std::max<size_t>(stream.Size(), 1));
    size_t declarations = 0;
    bool rename = false;
    int i = 0;
    for (TXML* child; (child = stream.Next()) != nullptr; ++i) {
        // Progress follows the bytes parsed, as the number of children is not known in advance:
        // offset 30,000 of 120,000 with an input size of 500,000 sets 125,000.
        if (setPosition && (i & 63) == 0) setPosition(size * static_cast<int64_t>(stream.Offset()) / total);
        const auto& declared = stream.Result().namespaces;
        // A child may declare prefixes of its own, so the decision is made again whenever the list
        // of declarations has changed, and before that child is read.
        if (declared.size() != declarations) {
            declarations = declared.size();
            rename = NeedsConventionalPrefixes(declared);
        }
        if (rename) UseConventionalPrefixesWithin(*child, BodyPath.data(), BodyPath.size());
        ReadBody(*child, b);
    }
    TXML* root = stream.Finish();
    if (NeedsConventionalPrefixes(stream.Result().namespaces)) {
        // Children up to and including the body have been dealt with, so renaming starts at the
        // element after it, with the root's declarations as scope.
        int k = 0;
        while (k < root->Count() && root->Child(k) != stream.Streamed()) ++k;
        for (++k; k < root->Count(); ++k) UseConventionalPrefixesWithin(*root->Child(k), &root, 1);
    }
    // The stream goes first because it reads through the entry.
    BodyStream.reset();
    const bool intact = BodyEntry->Intact();
    BodyEntry.reset();
    // By now the content is already in the document, so damage is reported by an exception that
    // makes ReadDocx fail instead of passing off a partial text as complete.
    if (!intact) throw EDocxDamaged();
}

// ---- the entry

namespace {

// Judges the first note of type "separator" and ignores later ones. Absent children come back as
// empty elements, so the chain needs no checks between its steps. Without such a note the answer
// is true, meaning the separator has not been removed.
bool FirstRunHasSeparator(const TXML& notes, const char* noteName) {
    for (int i = 0; i < notes.Count(); ++i) {
        const TXML* note = notes.Child(i);
        if (note->Name() != noteName || Attr(*note, "w:type") != "separator") continue;
        return !note->FindChild("w:p")->FindChild("w:r")->FindChild("w:separator")->IsEmpty();
    }
    return true;
}

bool HasSeparatorNote(const TXML& notes, const char* noteName) {
    for (int i = 0; i < notes.Count(); ++i)
        if (notes.Child(i)->Name() == noteName && Attr(*notes.Child(i), "w:type") == "separator") return true;
    return false;
}

}  // namespace

// Runs the steps in a fixed order: content types first, because FindPart searches them, then the
// main part, the notes, settings, properties, numbering and styles, and the body last. Returns
// false when the package cannot be opened or has no usable content types or main part.
bool TDocxReader::Read() {
    if (!Ctx.Package && !UnpackZip(Ctx)) return false;
    std::string types;
    if (!ExtractEntry("[Content_Types].xml", types, kDocxMaxXmlPart)) return false;
    ContentTypes = ParseXML(types);
    if (!ContentTypes->IsEmpty()) LoadedTrees.Add(ContentTypes);
    if (ContentTypes->Count() == 0) return false;

    MainPart = FindPart(nullptr, "wordprocessingml.document.main+xml", true, true);
    if (MainPart->IsEmpty()) MainPart = FindPart(nullptr, "wordprocessingml.template.main+xml", true, true);
    for (const char* kind : {kDocmMainKind, kDotmMainKind}) {
        if (!MainPart->IsEmpty()) break;
        MainPart = FindPart(kMacroEnabledPrefix, kind, true, true);
        // The loop stops before the next assignment once a part is found, so a match on the first
        // kind is not overwritten. If neither kind matches, the flag ends up false.
        MacroEnabled = !MainPart->IsEmpty();
    }
    // Last resort for packages whose content types name no main part: the conventional path is
    // tried directly.
    if (MainPart->IsEmpty()) MainPart = LoadPart("word/document.xml", true, true);
    if (MainPart->Count() == 0) return false;
    CurrentPart = MainPart;

    FootnotesPart = FindPart(nullptr, "wordprocessingml.footnotes+xml", true);
    EndnotesPart = FindPart(nullptr, "wordprocessingml.endnotes+xml", true);
    // Bit 0 stands for the footnote separator and bit 1 for the endnote separator. Starting from
    // 3, an emptied footnote separator leaves 2 and an emptied endnote separator leaves 1.
    if (HasSeparatorNote(*FootnotesPart, "w:footnote") && !FirstRunHasSeparator(*FootnotesPart, "w:footnote"))
        Doc.NoteSeparators &= static_cast<uint8_t>(~1);
    if (HasSeparatorNote(*EndnotesPart, "w:endnote") && !FirstRunHasSeparator(*EndnotesPart, "w:endnote"))
        Doc.NoteSeparators &= static_cast<uint8_t>(~2);

    NumberingStyles = std::make_unique<TStyleList>(&Doc);
    ReadSettings();
    ReadDocProperties();
    ReadNumbering();
    ReadStyles();

    TStyleList& styles = Doc.GetStyles();
    // Without paragraph styles in the file the program's own are copied in. The three lists run
    // parallel to the style list by index, so they are sized after the copy.
    if (!ParagraphStylesRead) {
        StyleManager().CopyStylesTo(styles);
        StyleIds.assign(styles.Count(), TDocxStyleIds());
        ResolvedChar.assign(styles.Count(), DefaultCharFormat);
        ResolvedPar.assign(styles.Count(), DefaultParFormat);
    }

    // The body's relationship ids are looked up through CurrentPart, so it must be the main part
    // again whatever the steps above left there.
    CurrentPart = MainPart;
    // Nothing reads the body's elements again once they are in the document.
    if (BodyStream)
        ReadStreamedBody(ShowProgressFlag());
    else
        ReadBlock(MainPart->FindChild("w:body"), ShowProgressFlag(), true);
    ClosePendingMark();
    HandOverOpenBookmarks();

    // The list is a reference to the document's own and is counted here afresh, so styles added
    // while the body was read are covered too.
    for (int i = 0; i < styles.Count(); ++i) RemoveClearTabs(styles.GetStyle(i)->ParFormat);
    return true;
}

// Turns each failure into false for the caller. The reader lives inside the try block, so its
// trees are released before the attributes scope ends.
bool ReadDocx(TDocOpenContext& ctx) {
    TXMLAttributesScope attributes;
    try {
        TDocxReader reader(ctx);
        if (!reader.Read()) return false;
        // Only the document is read: its macros are not kept, and a save writes none.
        if (reader.MacroEnabled && reader.HasMacroProject() && ctx.Options.Source == 0 && !FilesQuiet())
            MsgBoxInfoFmt("Document \"%s\" contains macros. Velmoran opens its text and formatting; the macros are "
                          "not kept.",
                          ctx.Options.FileName);
        return true;
    } catch (const EDocxTooLarge&) {
        return false;
    } catch (const EDocxDamaged&) {
        return false;
    } catch (const std::exception&) {
        return false;  // what was added stays; the frame discards the document
    }
}

// Has to run before a document of this format can be opened through the registered readers.
void InstallDocxReader() {
    RegisterDocReader(ffWordXml, ReadDocx);
}
