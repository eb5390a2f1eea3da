// OpenDocument packages made in the tests and read through the open frame.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "DocxReaderSupport.h"
#include "formats/odt/OdtReader.h"

namespace odttest {

// Namespace declarations shared by both root elements below. A fragment handed to the wrappers may
// use these prefixes without declaring them; one that needs another prefix has to get it added
// here. The string starts without a space, so the wrappers end the element name with one.
constexpr char kNs[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"";

// Both arguments are pasted in as they are, not escaped, so they must be well-formed XML unless
// the test wants a broken part.
inline std::string Content(const std::string& body, const std::string& autos = "") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + kNs +
           "><office:automatic-styles>" + autos + "</office:automatic-styles><office:body><office:text>" + body +
           "</office:text></office:body></office:document-content>";
}

inline std::string Styles(const std::string& styles, const std::string& autos = "", const std::string& masters = "") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") + kNs +
           "><office:styles>" + styles + "</office:styles><office:automatic-styles>" + autos +
           "</office:automatic-styles><office:master-styles>" + masters + "</office:master-styles></office:document-styles>";
}

inline std::string OdtPackage(const std::map<std::string, std::string>& parts) {
    TZipBuilder zip;
    // The package format wants this entry first and uncompressed. The other parts follow in the
    // map's key order, not the order a test lists them in.
    zip.Stored("mimetype", "application/vnd.oasis.opendocument.text");
    for (const auto& p : parts) zip.Deflated(p.first, p.second);
    return zip.Build();
}

// Read from memory; when the messages shown are wanted, through a file, as a user opens it.
inline rtftest::TReadResult OpenOdt(const std::string& package, std::vector<std::string>* messages = nullptr) {
    // The scopes stand until the return, so the reader, the services and the message capture are
    // all in place while the frame opens the package.
    formatstest::TReaderScope reader(ffOpenDocument, ReadOdt);
    TDocFileServices services = Answers<TDocFileServices>();
    services.restoreCaret = docxtest::RestoreCaret;
    TSeamScope<TDocFileServices> scope(services);
    formatstest::TMessageCapture capture(mrOK);
    rtftest::TReadResult r = rtftest::OpenThroughFrame(package, kFormatDetect, messages ? ".odt" : nullptr);
    // Copied out here because the capture ends with this function.
    if (messages) *messages = capture.Texts();
    return r;
}

// The package gets a styles.xml even when no styles are given; a test that needs the part absent
// calls OdtPackage itself.
inline rtftest::TReadResult OpenBody(const std::string& body, const std::string& autos = "", const std::string& styles = "") {
    return OpenOdt(OdtPackage({{"content.xml", Content(body, autos)}, {"styles.xml", Styles(styles)}}));
}

}  // namespace odttest
