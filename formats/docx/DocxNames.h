// The vocabulary of Word Open XML packages that the reader and the writer share: how namespace URIs, content
// types and relationship types are formed, the parts with their names, content types and relationships, the
// published namespace URIs of the other prefixes, and the program's own "vmq:" properties carried as comments.
#pragma once
#include <cstddef>
#include <string>

// The standard's namespace base followed by the path ("/wordprocessingml/2006/main").
std::string OoxmlNamespace(const std::string& path);
// "application/vnd.openxmlformats-officedocument.wordprocessingml.<kind>+xml".
std::string OoxmlContentType(const std::string& kind);
// The office-document relationship namespace followed by the path ("/styles").
std::string OoxmlRelationshipType(const std::string& path);

// The prefix of the content types the reader looks parts up by; the kind carries its own "+xml".
extern const char kOoxmlOfficePrefix[];   // "application/vnd.openxmlformats-officedocument."
extern const char kOoxmlPackagePrefix[];  // "application/vnd.openxmlformats-package."
// Macro-enabled documents and templates: their main part's content type is this prefix and the kind.
extern const char kMacroEnabledPrefix[];  // "application/vnd.ms-word."
extern const char kDocmMainKind[];        // "document.macroEnabled.main+xml"
extern const char kDotmMainKind[];        // "template.macroEnabledTemplate.main+xml"

// The namespaces not formed from the standard's base.
extern const char kNsOffice[];        // o:
extern const char kNsVml[];           // v:
extern const char kNsWordVml[];       // w10:
extern const char kNsWord2010Drawing[];  // wp14:
extern const char kNsWordExtensions[];   // wne:
extern const char kNsWord2012[];      // w15:
extern const char kNsDublinCore[];    // dc:
extern const char kNsDcmiTerms[];     // dcterms:
extern const char kNsDcmiType[];      // dcmitype:
extern const char kNsSchemaInstance[];  // xsi:

// One part of a package as the writer names it and the reader finds it.
struct TOoxmlPart {
    const char* Part;          // what it is
    const char* Name;          // the name written ("%d" numbered); nil: not written
    const char* ContentType;   // an OoxmlContentType kind, or a full content type when it holds "/"; nil: none
    const char* Relationship;  // the relationship type's path (or full URI when it holds ":"); nil: none
    bool FromPackage;          // the relationship belongs to the package, not to the main document
};
enum TOoxmlPartId {
    opContentTypes, opPackageRels, opMainDocument, opCoreProps, opExtendedProps, opSettings, opNumbering, opStyles,
    opFootnotes, opEndnotes, opHeader, opFooter, opImage, opTheme, kOoxmlPartCount
};
extern const TOoxmlPart kOoxmlParts[kOoxmlPartCount];
// The full content type of a part (the table's kind put into OoxmlContentType, or the full text); empty for none.
std::string OoxmlPartContentType(TOoxmlPartId id);
// The full relationship type of a part; empty for none.
std::string OoxmlPartRelationshipType(TOoxmlPartId id);

// The program's own properties: the qualified name, where it stands, and whether the reader takes it.
struct TVmqProperty {
    const char* Name;
    const char* Where;
    bool Read;
};
enum TVmqPropertyId {
    vpAppVersion, vpCaretPosPar, vpCaretPosChar, vpWrtTargType, vpWrtTarg, vpWrtTargRelTo, vpTblSelType, vpDefLang,
    vpHotKey, vpZoomToFitPage, vpTcRelativeWidth, vpHilite, kVmqPropertyCount
};
extern const TVmqProperty kVmqProperties[kVmqPropertyCount];
inline const char* VmqName(TVmqPropertyId id) {
    return kVmqProperties[id].Name;
}
