// Word Open XML packages made in the tests and read through the open frame.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "RtfReaderSupport.h"
#include "document/fields/Field.h"
#include "foundation/ZipBuilder.h"
#include "formats/DocFileServices.h"
#include "formats/docx/DocxReader.h"

namespace docxtest {

// This is spliced into a root element's start tag: the caller writes the space before it and the
// closing bracket after it. It binds w and r alone; the v, o, wp, a and pic prefixes in the
// picture tests stay undeclared.
constexpr char kW[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// The content types of the usual parts, for those of the parts given.
inline std::string ContentTypes(const std::map<std::string, std::string>& parts, const std::string& mainType = "document.main") {
    // Pairs a part's name with the varying word of its content type. A part outside this table,
    // such as a header, gets no Override of its own; pictures and relationship parts are covered
    // by the extension defaults below.
    static const std::pair<const char*, const char*> kTypes[] = {
        {"word/styles.xml", "styles"},       {"word/numbering.xml", "numbering"},
        {"word/settings.xml", "settings"},   {"word/footnotes.xml", "footnotes"},
        {"word/endnotes.xml", "endnotes"},
    };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    // With an empty mainType the main part gets no Override, and as there is no default for "xml"
    // it is left without a declared type.
    if (!mainType.empty() && parts.count("word/document.xml"))
        out += "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
               "wordprocessingml." + mainType + "+xml\"/>";
    for (const auto& t : kTypes)
        if (parts.count(t.first))
            out += std::string("<Override PartName=\"/") + t.first +
                   "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml." + t.second +
                   "+xml\"/>";
    // The core properties stand apart from the table because their content type belongs to the
    // package family, not to wordprocessingml.
    if (parts.count("docProps/core.xml"))
        out += "<Override PartName=\"/docProps/core.xml\" "
               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    return out + "</Types>";
}

// The body is inserted as raw markup, so text in it must already be escaped, and tests can pass
// unbalanced elements on purpose. A w:sectPr for the last section goes at the end of the body.
inline std::string Document(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + kW + "><w:body>" + body +
           "</w:body></w:document>";
}

// Takes the joined results of Rel. The caller chooses whose relationships they are by the entry
// name: those of word/document.xml go in word/_rels/document.xml.rels.
inline std::string Rels(const std::string& relationships) {
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relationships +
           "</Relationships>";
}

// The type is just the last segment of the relationship URI, such as "image" or "styles". With
// external set, the target is an address outside the package instead of a part name. The target is
// not escaped here.
inline std::string Rel(const std::string& id, const std::string& type, const std::string& target,
                       bool external = false) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
           type + "\" Target=\"" + target + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

// A package of the parts, with "[Content_Types].xml" made unless given (an empty text leaves it out).
inline std::string Package(std::map<std::string, std::string> parts) {
    // ContentTypes does not look at its own entry, so it makes no difference whether that key is
    // already in the map when the list is built.
    if (!parts.count("[Content_Types].xml")) parts["[Content_Types].xml"] = ContentTypes(parts);
    TZipBuilder zip;
    // The map hands out the parts in byte order of their names, not in the order a test lists
    // them: "../x" comes before "[Content_Types].xml", and that before "word/document.xml".
    for (const auto& p : parts)
        if (!(p.first == "[Content_Types].xml" && p.second.empty())) zip.Deflated(p.first, p.second);
    return zip.Build();
}

// Reads the package from memory (or through a file, when the message is wanted).
inline bool RestoreCaret() {
    return true;
}

inline rtftest::TReadResult OpenDocx(const std::string& package, bool throughFile = false,
                                     std::vector<std::string>* messages = nullptr, int32_t formatId = 7) {
    // The services are declared before the scope that uses them, so they outlive it. The service
    // table, the reader and the message capture are in place before the frame opens the package,
    // and they are undone in reverse order on return.
    TDocFileServices services = Answers<TDocFileServices>();
    services.restoreCaret = RestoreCaret;
    TSeamScope<TDocFileServices> scope(services);
    formatstest::TReaderScope reader(ffWordXml, ReadDocx);
    formatstest::TMessageCapture capture(mrOK);
    rtftest::TReadResult r = rtftest::OpenThroughFrame(package, formatId, throughFile ? ".docx" : nullptr);
    // The texts have to be taken before the capture goes out of scope. The assignment replaces
    // whatever the caller's vector held, and it happens for reads from memory too if a vector is
    // given.
    if (messages) *messages = capture.Texts();
    return r;
}

// A "word/document.xml" among the given parts is overwritten by the body. The package is read from
// memory and its messages are not handed back; a test that needs them calls OpenDocx itself.
inline rtftest::TReadResult OpenBody(const std::string& body, std::map<std::string, std::string> parts = {}) {
    parts["word/document.xml"] = Document(body);
    return OpenDocx(Package(parts));
}

// The story's text: paragraph ends "|", cell ends "#4", row ends "#5", other specials "#code".
inline std::string StoryText(const TDoc& doc, TStory story) {
    std::string out;
    // Paragraphs of the stories are numbered in one run, in the order of TStory, so a story begins
    // just after the last paragraph of the one before it: if the main text ends at paragraph 4,
    // the next story starts at 5. The main story is handled apart because it has none before it.
    // When last is below first the loop does not run and the text is empty.
    const int32_t first = story == stMain ? 0 : doc.GetStoryLastPar(static_cast<TStory>(story - 1)) + 1;
    const int32_t last = doc.GetStoryLastPar(story);
    for (int32_t i = first; i <= last; ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            // One byte tells both cases apart: below 32 it is the code of a special character,
            // from 32 up it is the character itself. So 65 comes out as "A" and 10 as "#10".
            const uint8_t cls = par.GetCharClass(c);
            // Tested before the general case, which would write a paragraph end as "#2".
            if (cls == 2) out += '|';
            else if (cls < 32) out += "#" + std::to_string(cls);
            else out += static_cast<char>(cls);
        }
    }
    return out;
}

// A white picture of 96 x 96 pixels: 1440 twips square.
inline const unsigned char kWhitePng96[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x60, 0x00, 0x00, 0x00, 0x60, 0x08, 0x02, 0x00, 0x00, 0x00, 0x6D, 0xFA, 0xE0, 0x6F, 0x00, 0x00, 0x00, 0x89, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xDA, 0xED, 0xD0, 0x31, 0x01, 0x00, 0x00, 0x0C, 0x02, 0x20, 0xFB, 0x97, 0xD6, 0x06, 0x3B,
    0x77, 0x41, 0x04, 0x52, 0x4E, 0x51, 0x20, 0x48, 0x90, 0x20, 0x41, 0x82, 0x04, 0x09, 0x12, 0x84, 0x20, 0x41, 0x82,
    0x04, 0x09, 0x12, 0x24, 0x48, 0x10, 0x82, 0x04, 0x09, 0x12, 0x24, 0x48, 0x90, 0x20, 0x41, 0x08, 0x12, 0x24, 0x48,
    0x90, 0x20, 0x41, 0x82, 0x04, 0x09, 0x42, 0x90, 0x20, 0x41, 0x82, 0x04, 0x09, 0x12, 0x24, 0x08, 0x41, 0x82, 0x04,
    0x09, 0x12, 0x24, 0x48, 0x90, 0x20, 0x04, 0x09, 0x12, 0x24, 0x48, 0x90, 0x20, 0x41, 0x82, 0x04, 0x21, 0x48, 0x90,
    0x20, 0x41, 0x82, 0x04, 0x09, 0x12, 0x84, 0x20, 0x41, 0x82, 0x04, 0x09, 0x12, 0x24, 0x48, 0x10, 0x82, 0x04, 0x09,
    0x12, 0x24, 0x48, 0x90, 0x20, 0x41, 0x82, 0x10, 0x24, 0x48, 0x90, 0x20, 0x41, 0x82, 0x04, 0x09, 0x42, 0x90, 0x20,
    0x41, 0x7F, 0x06, 0xD1, 0x37, 0x9A, 0x46, 0xAC, 0x19, 0x07, 0x2F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44,
    0xAE, 0x42, 0x60, 0x82};

inline std::string WhitePng() {
    // The length is passed because the data contains zero bytes; built from the pointer alone, the
    // string would stop at the first of them.
    return std::string(reinterpret_cast<const char*>(kWhitePng96), sizeof kWhitePng96);
}

using formatstest::CountFields;

// What a fixture read from another program must hold besides its text.
struct TStructureCounts {
    // The fixture table fills these by position, so their order must not change: {2, 5, 1, 2, 0,
    // 3} means two notes, five headers or footers, one bookmark, two sections, no shapes and three
    // fields.
    int notes, headersFooters, bookmarks, sections, shapes, fields;
};

// Sections and shapes have collections of their own; the other counts come from the field list,
// told apart by kind. The checks are EXPECTs, so one mismatch does not hide the next, and the
// caller's SCOPED_TRACE says which fixture failed.
inline void ExpectStructure(const TDoc& doc, const TStructureCounts& want) {
    EXPECT_EQ(want.notes, CountFields(doc, fkNoteReference));
    EXPECT_EQ(want.headersFooters, CountFields(doc, fkHeaderFooter));
    EXPECT_EQ(want.bookmarks, CountFields(doc, fkBookmark));
    EXPECT_EQ(want.sections, doc.Sections.Count());
    EXPECT_EQ(want.shapes, doc.Shapes.Count());
    EXPECT_EQ(want.fields, CountFields(doc, fkField));
}

}  // namespace docxtest
