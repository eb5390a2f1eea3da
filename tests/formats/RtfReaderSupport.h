// Reading RTF text into a document through the open frame, and readable dumps of what was read.
#pragma once
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/DocInvariants.h"
#include "document/paragraphs/ParInvariants.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReader.h"
#include "FormatsTestSupport.h"

namespace rtftest {

struct TReadResult {
    std::unique_ptr<TDoc> Doc;
    bool Ok = false;
};

// Opens the bytes into a new document through the open frame: from memory, or when a file extension is given,
// through a temporary file of that extension. The document's state flags named are set first, as a caller such
// as the paste sets them. Whatever the input, what was read must be a sound document.
inline TReadResult OpenThroughFrame(const std::string& bytes, int32_t formatId, const char* fileExtension,
                                    std::initializer_list<uint8_t> stateFlags = {}) {
    TReadResult r;
    r.Doc = std::make_unique<TDoc>(true);
    for (uint8_t flag : stateFlags) r.Doc->SetStateFlag(flag, true);
    TDocOpeningOptions options;
    options.FormatId = formatId;
    if (fileExtension) {
        formatstest::TTempFile file(bytes, fileExtension);
        options.FileName = file.Path();
        r.Ok = r.Doc->Open(options);
        r.Doc->CloseFile();
    } else {
        options.Source = 1;
        options.Memory = reinterpret_cast<const uint8_t*>(bytes.data());
        options.MemoryLength = static_cast<int32_t>(bytes.size());
        r.Ok = r.Doc->Open(options);
    }
    if (r.Ok) {
        const char* broken = BrokenDocInvariant(*r.Doc);
        EXPECT_EQ(nullptr, broken) << (broken ? broken : "");
    }
    return r;
}

// From memory, or through a file so that the frame's 64 KB fills cut the input.
inline TReadResult ReadRtfText(const std::string& rtf, bool throughFile = false) {
    formatstest::TReaderScope reader(ffRtf, ReadRtf);
    formatstest::TMessageCapture messages(mrOK);
    TReadResult r = OpenThroughFrame(rtf, ffRtf, throughFile ? ".rtf" : nullptr);
    if (r.Ok) {
        // The main story's last paragraph may stay open: the frame terminates it only when asked (flag 67).
        const int32_t open = r.Doc->GetStoryLastPar(stMain);
        for (int32_t i = 0; i < r.Doc->GetParCount(); ++i) {
            if (i == open) continue;
            const char* par = BrokenParInvariant(*r.Doc->GetPar(i));
            EXPECT_EQ(nullptr, par) << "paragraph " << i << ": " << (par ? par : "");
            if (par) break;
        }
    }
    return r;
}

// A paragraph's stream: text as it is, records as <kind=value>; values of object records as "h".
inline std::string Dump(const TPar& par) {
    std::string out;
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    for (int32_t i = 0; i < n;) {
        if (p[i] == 0 && i + 6 < n && p[i + 6] == 1) {
            int32_t value;
            std::memcpy(&value, p + i + 2, 4);
            const uint8_t kind = p[i + 1];
            out += "<" + std::to_string(kind) + "=" +
                   (kind >= 25 && kind != 26 ? std::string("h") : std::to_string(value)) + ">";
            i += 7;
        } else {
            out += static_cast<char>(p[i]);
            ++i;
        }
    }
    return out;
}

// The characters of the main story, paragraph ends as "|", other specials as "#code".
inline std::string MainText(const TDoc& doc) {
    std::string out;
    const int32_t count = doc.GetStoryLastPar(stMain) + 1;
    for (int32_t i = 0; i < count; ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            if (cls == 2) out += '|';
            else if (cls < 32) out += "#" + std::to_string(cls);
            else out += static_cast<char>(cls);
        }
    }
    return out;
}

}  // namespace rtftest
