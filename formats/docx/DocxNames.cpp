/*
 * Builds the URIs and content types of Word Open XML packages and holds two constant tables
 * indexed by enum. The part table keeps short forms, which are completed when asked for:
 * OoxmlPartContentType goes through OoxmlContentType, and OoxmlPartRelationshipType through
 * OoxmlRelationshipType and OoxmlNamespace. Entries that do not fit the usual pattern are stored
 * whole and told apart by a character the short forms lack. The functions keep no state, so they
 * can be called in any order.
 */
#include "formats/docx/DocxNames.h"

#include <cstring>

namespace {

constexpr char kOoxmlBase[] = "http://schemas.openxmlformats.org";

}  // namespace

const char kOoxmlOfficePrefix[] = "application/vnd.openxmlformats-officedocument.";
const char kOoxmlPackagePrefix[] = "application/vnd.openxmlformats-package.";
const char kMacroEnabledPrefix[] = "application/vnd.ms-word.";
const char kDocmMainKind[] = "document.macroEnabled.main+xml";
const char kDotmMainKind[] = "template.macroEnabledTemplate.main+xml";

// The prefix renaming compares the Office and VML URIs character by character, so even an added
// slash here would stop those namespaces from being recognised.
const char kNsOffice[] = "urn:schemas-microsoft-com:office:office";
const char kNsVml[] = "urn:schemas-microsoft-com:vml";
const char kNsWordVml[] = "urn:schemas-microsoft-com:office:word";
const char kNsWord2010Drawing[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
const char kNsWordExtensions[] = "http://schemas.microsoft.com/office/word/2006/wordml";
const char kNsWord2012[] = "http://schemas.microsoft.com/office/word/2012/wordml";
const char kNsDublinCore[] = "http://purl.org/dc/elements/1.1/";
const char kNsDcmiTerms[] = "http://purl.org/dc/terms/";
const char kNsDcmiType[] = "http://purl.org/dc/dcmitype/";
const char kNsSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";

// The base ends without a slash, so the path must bring its own; nothing is inserted or checked.
std::string OoxmlNamespace(const std::string& path) {
    return kOoxmlBase + path;
}

std::string OoxmlContentType(const std::string& kind) {
    return "application/vnd.openxmlformats-officedocument.wordprocessingml." + kind + "+xml";
}

std::string OoxmlRelationshipType(const std::string& path) {
    return OoxmlNamespace("/officeDocument/2006/relationships") + path;
}

// Rows follow the order of TOoxmlPartId, which indexes them. The array bound rejects a surplus row
// but not a missing one, which would leave null fields at the end.
const TOoxmlPart kOoxmlParts[kOoxmlPartCount] = {
    {"content types", "[Content_Types].xml", nullptr, nullptr, false},
    {"package relationships", "_rels/.rels", "application/vnd.openxmlformats-package.relationships+xml", nullptr,
     false},
    {"main document", "word/document.xml", "document.main", "/officeDocument", true},
    {"core properties", "docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml",
     "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties", true},
    {"extended properties", "docProps/app.xml",
     "application/vnd.openxmlformats-officedocument.extended-properties+xml", "/extended-properties", true},
    {"settings", "word/settings.xml", "settings", "/settings", false},
    {"numbering", "word/numbering.xml", "numbering", "/numbering", false},
    {"styles", "word/styles.xml", "styles", "/styles", false},
    {"footnotes", "word/footnotes.xml", "footnotes", "/footnotes", false},
    {"endnotes", "word/endnotes.xml", "endnotes", "/endnotes", false},
    {"header", "word/header%d.xml", "header", "/header", false},
    {"footer", "word/footer%d.xml", "footer", "/footer", false},
    {"picture", "word/media/image%d.%s", nullptr, "/image", false},
    {"theme", nullptr, "application/vnd.openxmlformats-officedocument.theme+xml", nullptr, false},
};

std::string OoxmlPartContentType(TOoxmlPartId id) {
    const char* type = kOoxmlParts[id].ContentType;
    if (!type) return {};
    // "styles" has no slash and is wrapped into the wordprocessingml pattern; the theme's type has
    // one and is returned as it is.
    return std::strchr(type, '/') ? std::string(type) : OoxmlContentType(type);
}

std::string OoxmlPartRelationshipType(TOoxmlPartId id) {
    const char* type = kOoxmlParts[id].Relationship;
    if (!type) return {};
    // A slash cannot mark the full form here, since the short paths begin with one; the colon of a
    // URI scheme can.
    return std::strchr(type, ':') ? std::string(type) : OoxmlRelationshipType(type);
}

// Rows follow the order of TVmqPropertyId, because VmqName indexes the table with it.
const TVmqProperty kVmqProperties[kVmqPropertyCount] = {
    {"vmq:appVersion", "Properties", false},
    {"vmq:caretPosPar", "Properties", true},
    {"vmq:caretPosChar", "Properties", true},
    {"vmq:wrtTargType", "Properties", true},
    {"vmq:wrtTarg", "Properties", true},
    {"vmq:wrtTargRelTo", "Properties", true},
    {"vmq:tblSelType", "Properties", true},
    {"vmq:defLang", "w:docDefaults", true},
    {"vmq:hotKey", "w:style", true},
    {"vmq:zoomToFitPage", "wp:inline", true},
    {"vmq:tcRelativeWidth", "w:tcPr", true},
    {"vmq:hilite", "w:rPr", true},
};
