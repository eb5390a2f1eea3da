// The main part the Word Open XML writer makes, byte for byte: for documents rich in what it writes (styles,
// lists, tables, notes, fields, pictures, text boxes, sections, scripts beyond Latin, characters that need
// escaping) the bytes equal those kept beside the fixtures, so a change in how the text is made cannot change
// the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DocxWriterSupport.h"
#include "bench/RtfDocumentBuilder.h"
#include "document/paragraphs/Par.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

using namespace docxtest;
using namespace docxwtest;

namespace {

std::string MainPartOf(TDoc& doc) {
    return Unpack(WritePackage(doc))["word/document.xml"];
}

// Where two texts first differ, with the bytes around it in each.
std::string FirstDifference(const std::string& want, const std::string& got) {
    const size_t n = std::min(want.size(), got.size());
    size_t at = 0;
    while (at < n && want[at] == got[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return "sizes " + std::to_string(want.size()) + " and " + std::to_string(got.size()) + ", first difference at " +
           std::to_string(at) + "\nkept:    " + want.substr(from, 200) + "\nwritten: " + got.substr(from, 200);
}

}  // namespace

TEST(DocxWriterBytes, MainPartEqualsTheBytesKeptForEachDocument) {
    // Characters the writer escapes or marks: markup characters, quotes, a tab, outer spaces, a lone surrogate.
    const std::string escapes =
        "<w:p><w:r><w:t xml:space=\"preserve\"> a &amp; b &lt; c &gt; \"q\" 'a' </w:t></w:r>"
        "<w:r><w:tab/><w:t>after a tab</w:t></w:r></w:p>"
        "<w:p><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/></w:rPr><w:t>x</w:t></w:r></w:p>";
    const struct {
        const char* name;
        std::function<rtftest::TReadResult()> open;
    } cases[] = {
        {"PANDOC_BASIC", [] { return OpenDocx(Fixture("PANDOC_BASIC")); }},
        {"LO_EVERYTHING", [] { return OpenDocx(Fixture("LO_EVERYTHING")); }},
        {"LO_FEATURES", [] { return OpenDocx(Fixture("LO_FEATURES")); }},
        {"LO_MIXED_SCRIPTS", [] { return OpenDocx(Fixture("LO_MIXED_SCRIPTS")); }},
        {"ESCAPES",
         [&] {
             rtftest::TReadResult r = OpenBody(escapes);
             if (r.Ok) {
                 const uint8_t lone[] = {'a', 0, 24, 0x00, 0xD8, 0, 0, 1, 'b', 0, 23, 2, 0, 0, 0, 1};
                 TPar& par = *r.Doc->GetPar(r.Doc->GetParCount() - 1);
                 r.Ok = par.SetContent(lone, static_cast<int32_t>(sizeof lone));
                 par.ContentChanged();
             }
             return r;
         }},
        {"STRUCTURED",
         [] {
             // The benchmark's document: lists and a table every forty paragraphs.
             rtftest::TReadResult r;
             r.Doc = std::make_unique<TDoc>(true);
             docbench::BuildStructuredDocument(*r.Doc, 160);
             r.Ok = true;
             return r;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        rtftest::TReadResult r = k.open();
        ASSERT_TRUE(r.Ok);
        const std::string kept = Fixture((std::string("WRITTEN_") + k.name).c_str());
        const std::string written = MainPartOf(*r.Doc);
        ASSERT_FALSE(written.empty());
        if (written != kept) {
            const std::string path = GetTempFolder() + k.name + ".written.xml";
            SaveStringToFile(path, written);
            ADD_FAILURE() << FirstDifference(kept, written) << "\n(the written part is in " << path << ")";
        }
    }
}
