// The Word Open XML writer's frame: the parts in the order the package lists them, content types,
// relationships, and the zip step. Parts go from memory straight into the archive, and the archive replaces
// the document's file only once it is complete, so a failed save leaves the old file as it was.
#include "formats/docx/DocxWriter.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/TempFiles.h"
#include "foundation/xml/Xml.h"
#include "foundation/xml/XmlStreamWriter.h"
#include "foundation/zip/Zip.h"

namespace {

constexpr char kXmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";

struct TExtension {
    const char* Ext;
    const char* ContentType;
};
// AddDefault uses a TDocxExtension value as the index here, so the rows must stay in the order of
// that enumeration.
const TExtension kExtensions[kDocxExtensionCount] = {
    {"emf", "image/x-emf"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},
    {"rels", "application/vnd.openxmlformats-package.relationships+xml"}, {"wmf", "image/x-wmf"},
    {"xml", "application/xml"},
};

// The relationship part of a part: "_rels/" + its file name + ".rels" in its folder.
std::string RelsName(const std::string& part) {
    // "word/document.xml" gives "word/_rels/document.xml.rels"; a name without a slash, such as
    // "a.xml", gives "_rels/a.xml.rels".
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

TDocxWriteTimes gTimes;

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The main part goes to the deflater in pieces of about this size.
constexpr size_t kDeflatePiece = 1u << 20;

// The fastest deflate: the main part of a long document is megabytes of markup, which compresses well even so.
constexpr int kDeflateLevel = 1;

}  // namespace

TDocxWriteState::TDocxWriteState(TDocSaveContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {}

TDocxWriteState::~TDocxWriteState() {
    // The stream writer was made over the main part's root and body, so it goes before the trees
    // are released.
    MainStream.reset();
    for (TDocxPart& part : Parts) {
        ReleaseXMLTree(part.Rels);
        ReleaseXMLTree(part.Root);
    }
}

// The order of calls is the order of the parts in the package. Parts keeps the root and the
// destructor releases it, so callers may fill the tree but must not release it.
TXML* TDocxWriteState::NewPart(const std::string& name, const std::string& rootName, bool content) {
    TXML* root = NewXMLElement();
    root->SetName(rootName);
    root->SetFileName(name);
    // Content parts keep the spaces at the ends of their texts.
    root->SetSpacePreserve(content);
    Parts.push_back({root, nullptr, name});
    return root;
}

void TDocxWriteState::AddDefault(TDocxExtension ext) {
    if (DefaultWritten[ext]) return;
    DefaultWritten[ext] = true;
    // Defaults come before the overrides.
    int at = 0;
    while (at < ContentTypesRoot->Count() && ContentTypesRoot->Child(at)->Name() == "Default") ++at;
    TXML* e = NewXMLElement();
    e->SetName("Default");
    // A default can be asked for after overrides were added. With rels, xml and then an Override
    // in place, png goes in at index 2.
    ContentTypesRoot->Insert(at, e);
    e->AddAttr("Extension", kExtensions[ext].Ext);
    e->AddAttr("ContentType", kExtensions[ext].ContentType);
}

void TDocxWriteState::AddOverride(const std::string& partName, const std::string& contentType) {
    TXML* e = ContentTypesRoot->AddChild("Override");
    e->AddAttr("PartName", partName);
    e->AddAttr("ContentType", contentType);
}

void TDocxWriteState::AddNamespaces(TXML* root) {
    root->AddAttr("xmlns:mc", OoxmlNamespace("/markup-compatibility/2006"));
    root->AddAttr("xmlns:o", kNsOffice);
    root->AddAttr("xmlns:r", OoxmlNamespace("/officeDocument/2006/relationships"));
    root->AddAttr("xmlns:m", OoxmlNamespace("/officeDocument/2006/math"));
    root->AddAttr("xmlns:v", kNsVml);
    root->AddAttr("xmlns:wp14", kNsWord2010Drawing);
    root->AddAttr("xmlns:wp", OoxmlNamespace("/drawingml/2006/wordprocessingDrawing"));
    root->AddAttr("xmlns:w10", kNsWordVml);
    root->AddAttr("xmlns:w", OoxmlNamespace("/wordprocessingml/2006/main"));
    root->AddAttr("xmlns:wne", kNsWordExtensions);
    root->AddAttr("xmlns:w15", kNsWord2012);
    // Readers that don't know the w15 prefix may skip its markup. The prefix named here must be
    // declared on the same root, as it is just above.
    root->AddAttr("mc:Ignorable", "w15");
}

std::string TDocxWriteState::WriteRelationships(TXML* partRoot, const std::string& type, const std::string& target) {
    TDocxPart* part = nullptr;
    for (TDocxPart& p : Parts)
        if (p.Root == partRoot) part = &p;
    // The root must have come from NewPart; with any other there is no part to hang the
    // relationship on.
    if (!part) Abort();
    if (!part->Rels) {
        part->Rels = NewXMLElement();
        part->Rels->SetName("Relationships");
        part->Rels->AddAttr("xmlns", OoxmlNamespace("/package/2006/relationships"));
    }
    TXML* rels = part->Rels;
    std::wstring id;
    const std::wstring wideTarget(target.begin(), target.end());
    for (int i = 0; i < rels->Count(); ++i) {
        std::wstring t;
        // One target gets one relationship per part: a second request for the same picture returns
        // the first id. Only the target is compared, not the type.
        if (rels->Child(i)->GetAttr("Target", t) && t == wideTarget && rels->Child(i)->GetAttr("Id", id))
            return std::string(id.begin(), id.end());
    }
    // The counter is shared by the parts, so ids handed out here don't repeat from one part to
    // another.
    const std::string newId = "rId" + std::to_string(RelCounter++);
    TXML* e = rels->AddChild("Relationship");
    e->AddAttr("Id", newId);
    e->AddAttr("Type", type);
    e->AddAttr("Target", target);
    return newId;
}

// A program property: an element the XML writer writes as a "name=value" comment.
TXML* TDocxWriteState::Comment(TXML* parent, const char* name, const std::string& value) {
    TXML* e = parent->AddChild(name);
    e->SetText(std::wstring(value.begin(), value.end()));
    e->SetTag(1);
    return e;
}

void TDocxWriteState::Build() {
    // The member has the same name as the global default format, hence the scope operator.
    DefaultCharFormat = ::DefaultCharFormat;
    // Content types are created first and so lead the package, and AddDefault and AddOverride need
    // this root from here on.
    ContentTypesRoot = NewPart("[Content_Types].xml", "Types", false);
    ContentTypesRoot->AddAttr("xmlns", OoxmlNamespace("/package/2006/content-types"));
    AddDefault(dxRels);
    AddDefault(dxXml);
    TXML* packageRels = NewPart("_rels/.rels", "Relationships", false);
    packageRels->AddAttr("xmlns", OoxmlNamespace("/package/2006/relationships"));
    const TOoxmlPartId packaged[3] = {opMainDocument, opCoreProps, opExtendedProps};
    for (int k = 0; k < 3; ++k) {
        // These are written by hand as rId1 to rId3 because the part is itself a relationships
        // part; WriteRelationships would give it a second one.
        TXML* rel = packageRels->AddChild("Relationship");
        rel->AddAttr("Id", "rId" + std::to_string(k + 1));
        rel->AddAttr("Type", OoxmlPartRelationshipType(packaged[k]));
        rel->AddAttr("Target", kOoxmlParts[packaged[k]].Name);
    }
    AddOverride("/word/document.xml", OoxmlPartContentType(opMainDocument));
    // Created before the settings, styles and other parts to hold its place in the package,
    // although its body is written after them.
    DocumentRoot = NewPart(kOoxmlParts[opMainDocument].Name, "w:document", true);
    WriteSettings();
    WriteDocProps();
    // Bookmark ids: the fields' places in the field list.
    for (int i = 0; i < Doc.Fields.Count(); ++i) FieldIds[Doc.Fields[i]] = i;
    PrepareStyles();
    WriteNumbering();
    WriteStyles();
    AddNamespaces(DocumentRoot);
    TXML* body = DocumentRoot->AddChild("w:body");
    if (StreamMain) {
        // With a deflater the text is handed on at about one piece, so room for a piece and 64 KB
        // more is enough. Without one the whole part gathers, estimated at 512 bytes a paragraph:
        // 512,000 for 1000 paragraphs.
        MainStream = std::make_unique<TXMLStreamWriter>(DocumentRoot, body, kXmlHeader,
                                                        DeflateMain ? kDeflatePiece + 65536
                                                                    : 512u * static_cast<size_t>(Doc.GetParCount()));
        if (DeflateMain) {
            TZipOptionsScope options;
            ZipOptions().deflateLevel = kDeflateLevel;
            // Made while the options scope is alive, so that the deflate level set above is in
            // force.
            MainDeflater = std::make_unique<TBackgroundDeflater>();
        }
    }
    TDocRangeRec range = Ctx.Options.Range;
    WriteBody(range, DocumentRoot, body);
    if (Doc.GetStateFlag(sfSavingSelection)) {
        const int32_t last = std::min(range.EndPos.ParIndex, Doc.GetParCount() - 1);
        // A selection that reaches the end of its last paragraph gets an empty paragraph after it.
        // With 12 characters in that paragraph, an end at 12 adds one and an end at 11 doesn't.
        if (range.EndPos.CharIndex >= Doc.GetPar(last)->GetCharCount()) body->AddChild("w:p");
    }
    // A separator left out is recorded by notes parts that say so.
    if ((Doc.NoteSeparators & 3) != 3) {
        WriteNotes(1);
        WriteNotes(2);
    }
    if (MainStream) {
        const double t = Seconds();
        if (MainDeflater) MainDeflater->Append(MainStream->Finish());
        else MainBytes = MainStream->Finish();
        // From here on the text lies in MainBytes or the deflater. PartText and Package check this
        // flag so as not to write the main part from its tree again.
        MainStreamed = true;
        MainStream.reset();
        StreamSeconds += Seconds() - t;
    }
}

void TDocxWriteState::FlushMain(TXML* parent) {
    // Only children placed directly in the streamed container may be flushed; a call for a deeper
    // parent, or when nothing is streamed, does nothing.
    if (!MainStream || parent != MainStream->Container()) return;
    const double t = Seconds();
    MainStream->Flush();
    // Small flushes gather until a full piece is ready, which spares the deflater many tiny ones.
    // Without a deflater the text stays in the stream until Finish.
    if (MainDeflater && MainStream->TextSize() >= kDeflatePiece) MainDeflater->Append(MainStream->TakeText());
    StreamSeconds += Seconds() - t;
}

std::string TDocxWriteState::PartText(const TDocxPart& part, size_t hint) const {
    if (part.Root == DocumentRoot && MainStreamed) {
        if (MainDeflater) Abort();  // handed to the deflater: only the package has it
        return MainBytes;
    }
    return WriteXML(part.Root, kXmlHeader, hint);
}

std::vector<std::pair<std::string, std::string>> TDocxWriteState::PartBytes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const TDocxPart& part : Parts) {
        const size_t hint = part.Root == DocumentRoot ? 512u * static_cast<size_t>(Doc.GetParCount()) : 0u;
        // Works only if the main part was not deflated, since PartText aborts otherwise. Pictures
        // in Media are not part of the result.
        out.emplace_back(part.Name, PartText(part, hint));
        if (part.Rels) out.emplace_back(RelsName(part.Name), WriteXML(part.Rels, kXmlHeader));
    }
    return out;
}

// Call once, after Build: the main part's bytes are moved out or its deflater is finished here, so
// a second call would not have them.
bool TDocxWriteState::Package(const std::string& target) {
    TZipOptionsScope options;
    ZipOptions().showProgress = false;
    ZipOptions().deflateLevel = kDeflateLevel;
    ZipOptions().mappedFrom = nullptr;
    ZipOptions().mappedTo = nullptr;
    TZipFile zip;
    if (!zip.Open(target)) return false;
    // A path no file has: the bytes come from memory.
    const std::string memoryPath = GetTempFolder() + "~Vrq-docx-part.xml";
    auto add = [&](const std::string& name, std::string bytes) {
        auto memory = std::make_unique<TMemory>();
        memory->SetString(bytes);
        // The zip step reads the path from memory while this is set. It is cleared whether or not
        // the file was added, before the next one.
        SetZipMemoryFile(memoryPath, std::move(memory));
        const bool ok = zip.AddFile(memoryPath, name);
        SetZipMemoryFile(std::string(), nullptr);
        return ok;
    };
    const double start = Seconds();
    double serialize = 0;
    auto text = [&](const TXML* root, size_t hint) {
        const double t = Seconds();
        std::string bytes = WriteXML(root, kXmlHeader, hint);
        serialize += Seconds() - t;
        return bytes;
    };
    for (const TDocxPart& part : Parts) {
        const size_t hint = part.Root == DocumentRoot ? 512u * static_cast<size_t>(Doc.GetParCount()) : 0u;
        const bool streamed = part.Root == DocumentRoot && MainStreamed;
        if (streamed && MainDeflater) {
            // The main part was compressed during Build, so it goes in as it is rather than
            // through the add step; failure to finish or to add it ends the packaging.
            if (!MainDeflater->Finish() || !zip.AddDeflated(*MainDeflater, part.Name)) return false;
        } else if (!add(part.Name, streamed ? std::move(MainBytes) : text(part.Root, hint))) {
            return false;
        }
        if (part.Rels && !add(RelsName(part.Name), text(part.Rels, 0))) return false;
    }
    // Pictures are stored: their formats are compressed already.
    for (const TMedia& m : Media) {
        // The zip step says so itself when a picture's file has gone.
        if (!m.Source.empty() && !FileExists(m.Source)) SourceReported = true;
        zip.SetStore(true);
        const bool ok = m.Source.empty() ? add("word/media/" + m.Name, m.Bytes)
                                         : zip.AddFile(m.Source, "word/media/" + m.Name);
        // Switched off again before the result is tested, so storing applies to pictures alone.
        zip.SetStore(false);
        if (!ok) return false;
    }
    const bool closed = zip.Close();
    gTimes.Serialize = serialize + StreamSeconds;
    // StreamSeconds was spent during Build, so it counts as serializing but isn't taken from the
    // time here. With 2.0 seconds elapsed, 0.5 serializing and 0.3 streamed, Serialize is 0.8 and
    // Zip 1.5.
    gTimes.Zip = Seconds() - start - serialize;
    gTimes.Bytes = closed ? GetFileSizeByName(target) : 0;
    return closed;
}

// The reference is to the one shared record, so a later save changes what the caller sees; copy it
// to keep it.
const TDocxWriteTimes& LastDocxWriteTimes() {
    return gTimes;
}

std::vector<std::pair<std::string, std::string>> BuildDocxParts(TDocSaveContext& ctx, bool streamMain) {
    // Declared before the state so that the trees are released while the attributes scope still
    // stands; WriteDocx keeps the same order.
    TXMLAttributesScope attributes;
    TDocxWriteState state(ctx);
    state.StreamMain = streamMain;
    state.Build();
    return state.PartBytes();
}

uint8_t WriteDocx(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const bool toMemory = ctx.Options.Target == 1;
    // A save to memory without a buffer fails before anything is built. The function returns 0 for
    // success and 2 for failure.
    if (toMemory && !ctx.Options.Memory) return 2;
    double released = 0;
    std::string memoryTarget;  // the temporary package of a save to memory, deleted on every path
    struct TMemoryTargetCleanup {
        std::string& path;
        ~TMemoryTargetCleanup() {
            // The path is filled only for a save to memory, so the document's own file is never
            // deleted here. Standing outside the try block, the cleanup runs after everything
            // inside it is gone.
            if (!path.empty()) DeleteFileW(WideFileName(path).c_str());
        }
    } cleanup{memoryTarget};
    bool reported = false;
    try {
        // Declared first, so gone last: it times the trees and their attributes given back.
        struct TReleaseTimer {
            double& from;
            ~TReleaseTimer() {
                // The start time is set only at the end of a successful save, so a failed one
                // leaves the earlier Release figure alone.
                if (from > 0) gTimes.Release = Seconds() - from;
            }
        } timer{released};
        TXMLAttributesScope attributes;
        TDocxWriteState state(ctx);
        state.DeflateMain = true;
        const double start = Seconds();
        state.Build();
        // Streaming happens inside Build but is reported under Serialize, so it is taken out here.
        gTimes.Build = Seconds() - start - state.StreamSeconds;
        if (toMemory) memoryTarget = GetTempFileNameOfType(tftTemporary);
        const std::string target = toMemory ? memoryTarget : doc.FileName;
        const bool ok = state.Package(target);
        // Copied out because the state no longer exists when a catch block asks whether the user
        // was told.
        reported = state.SourceReported;
        if (!ok) {
            // A failure nobody has reported yet (a locked or full target) is told here; the old file is kept.
            if (!reported) MsgBoxErrorFmt("Error writing file \"%s\".", toMemory ? ctx.Options.Name : doc.FileName);
            return 2;
        }
        if (toMemory) {
            TMemory bytes;
            bytes.LoadFromFile(target);
            // The package is added after whatever the caller's buffer already holds.
            ctx.Options.Memory->AppendBuffer(bytes.Data(), bytes.Length());
        }
        released = Seconds();
    } catch (const EAbort&) {
        // An abort ends the save without a message, unlike the other exceptions below.
        return 2;
    } catch (const std::exception&) {
        // Out of memory or the like while packaging: the old file is kept, and the user is told.
        if (!reported) MsgBoxErrorFmt("Error writing file \"%s\".", toMemory ? ctx.Options.Name : doc.FileName);
        return 2;
    }
    return 0;
}

void InstallDocxWriter() {
    RegisterDocWriter(ffWordXml, WriteDocx);
}
