// The formats layer's start-up. Readers and writers register in the tables of the open and save frames; formats
// not installed yet fail to open or save with the frames' messages.
#include "formats/FormatsEngine.h"

#include "editing/EditingEngine.h"
#include "formats/DocOpen.h"
#include "formats/encrypted/EncryptedDocument.h"
#include "formats/text/PlainText.h"
#include "formats/html/HtmlPictures.h"
#include "formats/doc/DocReader.h"
#include "formats/doc/DocWriter.h"
#include "formats/doc/WriteReader.h"
#include "formats/docx/DocxReader.h"
#include "formats/html/HtmlReader.h"
#include "formats/odt/OdtReader.h"
#include "formats/docx/DocxWriter.h"
#include "formats/html/HtmlWriter.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"

namespace {
bool gFormatsReady = false;
}  // namespace

void InitFormatsEngine() {
    if (gFormatsReady) return;
    InitEditingEngine();
    LoadBuffer();  // the read buffer with its zero word, before the first load
    // ==== readers and writers: one Install... line per format below
    InstallRtfReader();
    InstallRtfWriter();
    InstallEncryptedFormat();
    InstallPlainText();
    InstallHtmlTablesAndPictures();
    InstallDocReader();
    InstallDocxReader();
    InstallOdtReader();
    InstallDocxWriter();
    InstallHtmlWriter();
    InstallDocWriter();
    InstallWriteReader();
    InstallHtmlReader();
    gFormatsReady = true;
}
