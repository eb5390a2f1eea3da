// The template is kept on one line (the settings store it in chunks), so its line ends are dropped.
#include "dialogs/envelopes/AddressFont.h"

#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/program/Resources.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"

namespace {

constexpr uint8_t kThreeState = 1;

// A template counts as usable only when it opens and holds both address styles. RTF that reads
// well but lacks one of them is refused like a damaged one.
bool OpenAddressTemplate(TDoc& doc, const std::string& rtf) {
    if (rtf.empty()) return false;
    TDocOpeningOptions open = RtfInMemory(rtf.data(), rtf.size());
    if (!doc.Open(open)) return false;
    return doc.GetStyles().IndexOfId(bsEnvelopeAddress) >= 0 && doc.GetStyles().IndexOfId(bsEnvelopeReturn) >= 0;
}

// Only a CR directly followed by LF is dropped, so "a\r\nb" becomes "ab". A lone CR or LF stays,
// and so does a CR that is the last byte.
std::string WithoutLineEnds(const TMemory& bytes) {
    std::string text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

bool EditAddressFont(int32_t builtInId, TAddressFontDialog dialog) {
    std::string& stored = Options().internal.envelopes.addrFont;
    auto doc = std::make_unique<TDoc>(true);
    if (!OpenAddressTemplate(*doc, stored)) {
        const TResourceBlock block = LoadRawResource("ENVADDRFNT", "DOCTEMPLATE");
        // With the resource missing, the stored template becomes empty and the second try returns
        // false.
        stored = block.Found() ? std::string(reinterpret_cast<const char*>(block.data), block.size) : std::string();
        // The retry gets a fresh document, so nothing the failed opening may have left in the
        // first one mixes with the built-in template.
        doc = std::make_unique<TDoc>(true);
        if (!OpenAddressTemplate(*doc, stored)) return false;
    }
    TStyle* style = doc->GetStyles().StyleAt(doc->GetStyles().IndexOfId(builtInId));
    if (!style || !dialog) return false;
    // The dialog works on a copy, so Cancel leaves the style as it was.
    TCharFormatRec format = style->CharFormat;
    if (!dialog(format, kThreeState, kHelpFontFormat)) return false;
    style->CharFormat = format;
    TDocRangeRec whole;
    doc->GetWholeRange(whole);
    TMemory rtf;
    // The options are written only after the save has succeeded. A failure here keeps the previous
    // template.
    if (!SaveRangeToMemory(*doc, whole, ffRtf, rtf)) return false;
    stored = WithoutLineEnds(rtf);
    return true;
}
