// Writing a document as RTF into memory, and a readable comparison of two documents for round trips.
#pragma once
#include <sstream>
#include <string>

#include "RtfReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Memory.h"

namespace rtftest {

// Saves the main text range through TDoc::Save into a memory buffer. The scope object lives until
// the return, so ffRtf stays paired with WriteRtf while Save runs. A nonzero result from Save
// comes back as "<failed>", which real output cannot equal because RTF begins with "{\rtf".
inline std::string WriteRtfText(TDoc& doc, uint8_t flags = 0) {
    formatstest::TWriterScope writer(ffRtf, WriteRtf);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffRtf;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = flags;
    doc.GetMainTextRange(options.Range);
    if (doc.Save(options) != 0) return "<failed>";
    // The length is passed because the output is bytes, not a terminated string; picture data or
    // raw text must not end it early.
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

// The text after the stylesheet, list tables and information group: where the body begins.
inline std::string BodyOf(const std::string& rtf) {
    // The result starts with \fet itself. Without that word the whole output is returned, so a
    // search in it can also hit the header.
    const size_t at = rtf.find("\\fet");
    return at == std::string::npos ? rtf : rtf.substr(at);
}

// Handles identify objects, so equal lists in two documents have different ones; the position in
// the document's own AutoLists can be compared. "-" means no list, "?" a handle that leads to no
// list.
inline std::string ListIndexOf(const TDoc& doc, int32_t handle) {
    if (handle == 0 || handle == kUndefined) return "-";
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
    return list ? std::to_string(doc.AutoLists.IndexOf(const_cast<TAutoList*>(list))) : "?";
}

inline std::string ParFormatText(const TDoc& doc, const TParFormatRec& f) {
    std::ostringstream s;
    for (int i = 0; i < kParPropCount; ++i) {
        // Property 18 is the list handle. If the order of the paragraph properties changes, this
        // number has to follow.
        if (i == 18) s << " list=" << ListIndexOf(doc, f.AutoList);
        else s << " " << GetParProp(f, i);
    }
    return s.str();
}

inline std::string CharFormatText(const TCharFormatRec& f) {
    std::ostringstream s;
    for (int i = 0; i < kCharPropCount; ++i) s << " " << f[i];
    return s.str();
}

// The stream without character-style records: the writer marks note references with \\cs, which foreign
// documents did not have.
// Runs of property records are compared as the formats they make: sorted by property, the last value of each.
inline std::string DumpWithoutCharStyles(const TPar& par) {
    TPar copy(nullptr);
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    std::string out;
    // Holds the last value of each property since the run began: <2=1><5=3><2=0> comes out as
    // <2=0><5=3>.
    int32_t run[kCharPropCount];
    bool inRun = false;
    auto flush = [&] {
        if (!inRun) return;
        for (int k = 0; k < kCharPropCount; ++k)
            if (run[k] != kUndefined && k != cpCharStyle) out += "<" + std::to_string(k) + "=" + std::to_string(run[k]) + ">";
        inRun = false;
    };
    for (int32_t i = 0; i < n;) {
        // A record is seven bytes: 0, the kind, a four-byte value, 1. The bounds test comes before
        // p[i + 6] is read, and a 0 without the closing 1 goes out as an ordinary byte.
        if (p[i] == 0 && i + 6 < n && p[i + 6] == 1) {
            int32_t value;
            std::memcpy(&value, p + i + 2, 4);
            const uint8_t kind = p[i + 1];
            // Kinds 0 to 22 are character properties and index run directly, so kCharPropCount has
            // to stay above 22.
            if (kind <= 22) {
                if (!inRun) {
                    for (int32_t& v : run) v = kUndefined;
                    inRun = true;
                }
                run[kind] = value;
            } else {
                // The pending formats must be printed ahead of the object they precede. Kind 25
                // and the kinds above 26 carry handles, which differ between documents, so "h"
                // stands in for their value.
                flush();
                out += "<" + std::to_string(kind) + "=" +
                       (kind >= 25 && kind != 26 ? std::string("h") : std::to_string(value)) + ">";
            }
            i += 7;
        } else {
            flush();
            out += static_cast<char>(p[i]);
            ++i;
        }
    }
    // A run that ends the content has no later byte to trigger its output.
    flush();
    return out;
}

// Every paragraph (normalised stream, format), style and list of a document, one line each.
inline std::string Describe(TDoc& doc) {
    std::ostringstream s;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar& par = *doc.GetPar(i);
        // This changes the document being described, which is why doc is not const. Two streams
        // with the same meaning could otherwise differ in how their records are arranged.
        par.NormalizeContent();
        s << "P" << i << " [" << static_cast<int>(doc.GetStoryOfPar(i)) << "]" << ParFormatText(doc, par.Format)
          << " | " << DumpWithoutCharStyles(par) << "\n";
    }
    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& st = *styles.GetStyle(i);
        s << "S" << i << " " << st.Name << " base=" << st.Base << " next=" << st.Next << " key=" << st.HotKey
          << CharFormatText(st.CharFormat) << " /" << ParFormatText(doc, st.ParFormat) << "\n";
    }
    for (int i = 0; i < doc.Shapes.Count(); ++i) {
        const auto& shape = *static_cast<const TShape*>(doc.Shapes[i]);
        const TShapeProps& p = *shape.Props;
        s << "H" << i << " kind=" << int(shape.Picture->GetKind()) << " layout=" << p.LayoutKind << " wrap=" << p.WrapSide
          << " z=" << p.ZOrder << " size=" << p.NaturalWidth << "x" << p.NaturalHeight << " scale=" << p.ScaleX << ","
          << p.ScaleY << " rect=" << p.FloatRect.left << "," << p.FloatRect.top << "," << p.FloatRect.right << ","
          << p.FloatRect.bottom << " props=";
        for (int k = 0; k < p.PairCount(); ++k) s << p.Pair(k).Id << ":" << p.Pair(k).Value << ",";
        std::vector<TPoint32> polygon;
        if (p.HasWrapPolygon()) p.GetWrapPolygon(polygon);
        s << " polygon=";
        for (const TPoint32& pt : polygon) s << "(" << pt.x << "," << pt.y << ")";
        s << "\n";
    }
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        const auto& list = *static_cast<const TAutoList*>(doc.AutoLists[i]);
        s << "L" << i << " simple=" << static_cast<int>(list.Simple) << "\n";
        for (int l = 0; l < list.UsedLevelCount(); ++l) {
            const TListLevel& lv = list.Levels[l];
            // The gaps are filled in a copy, so a level that leaves a paragraph property out
            // matches one that states the default. The character format below is printed as
            // stored, undefined values included.
            TParFormatRec pf = lv.ParFormat;
            FillUndefinedParFormat(pf, DefaultParFormat);
            s << "  " << lv.StartNumber << " " << lv.NumberFormat << " " << int(lv.Justification) << " "
              << int(lv.Follow) << " " << int(lv.NoRestart) << " " << int(lv.Legal) << " text=";
            // The label is wide text and the stream is narrow, so its characters go out as
            // numbers.
            for (wchar_t c : lv.LevelText) s << static_cast<int>(c) << ",";
            s << CharFormatText(lv.CharFormat) << " /" << ParFormatText(doc, pf) << "\n";
        }
    }
    return s.str();
}

}  // namespace rtftest
