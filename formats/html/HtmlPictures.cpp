// Pictures and horizontal rules of the clipboard HTML reader. A picture comes from a data address in the page,
// from a local file, or from the Web when the user allows downloads; a relative source is resolved against the
// address the clipboard data names. Its size comes from the element's own width and height, limited to the room
// at the paste target; CSS float makes it an anchored picture, otherwise it stands in the line. A source that
// names another machine ("\\host\...", "file://host/...") is never opened: a copied page must not make us send
// our credentials to a host of its choosing.
#include "formats/html/HtmlPictures.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocFileServices.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlReadState.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"
#include "foundation/files/TempFiles.h"
#include "foundation/strings/TextCodecs.h"
#include "foundation/files/Urls.h"
#include "foundation/xml/Xml.h"

namespace {

// Turns img and hr elements into document shapes and puts them into the current paragraph. Picture
// picks an address, has it classified as local, Web or unusable, loads a shape from it, and then
// reads the element's own declarations to settle scale and float. HorizontalRule builds its shape
// directly and reads the same declarations for colour, thickness and width. Both end by appending
// marks that refer to the shape by handle, and the reader reaches them through the step table
// filled at the end. A picture that can't be had yields no shape and leaves the paragraph as it
// was.
constexpr int32_t kMinFitScale = 5;
// The load-and-save option "Download images from the Web".
constexpr uint32_t kLoadSaveDownloadImages = 0x200;
constexpr int32_t kMaxScale = 100000;  // percent: a length from markup is not trusted
// Horizontal-line marks and the thickness a rule without one gets.
constexpr int32_t kShapeTypeRectangle = 1;
constexpr int32_t kDefaultRuleThickness = 30;

std::wstring LowerText(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Strips everything up to and including the space character, so tabs, line breaks and other
// control characters go too.
std::wstring TrimW(const std::wstring& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= L' ') ++a;
    while (b > a && s[b - 1] <= L' ') --b;
    return s.substr(a, b - a);
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// A descriptor read as an integer without its last character ("2x" 2, "640w" 640); kUndefined when invalid.
int32_t DescriptorValue(const std::wstring& descriptor) {
    if (descriptor.size() < 2) return kUndefined;
    // The unit letter is dropped without being looked at, so "2x" and "2w" both give 2.
    const std::wstring digits = descriptor.substr(0, descriptor.size() - 1);
    size_t i = 0;
    bool negative = false;
    if (digits[0] == L'-' || digits[0] == L'+') {
        negative = digits[0] == L'-';
        i = 1;
    }
    if (i >= digits.size()) return kUndefined;
    int64_t value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < L'0' || digits[i] > L'9') return kUndefined;
        // Stops at the largest 32-bit value instead of overflowing, however many digits the page
        // supplies.
        value = std::min<int64_t>(value * 10 + (digits[i] - L'0'), 0x7FFFFFFF);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// True for "c:" and the older "c|" form, where a drive letter stands in the place of a file
// address's host.
bool IsDriveNetLoc(const std::string& netLoc) {
    return netLoc.size() == 2 && std::isalpha(static_cast<unsigned char>(netLoc[0])) &&
           (netLoc[1] == ':' || netLoc[1] == '|');
}

std::string Narrow(const std::wstring& w) {
    return WideToCodePage(w, DefaultCodePage());
}

}  // namespace

// Picks the candidate with the largest descriptor; density and width descriptors are compared as
// plain numbers. For "a.png 1x, b.png 2x, c.png 2x" the scan starts at c.png with 2, b.png is not
// larger, a.png is smaller, so c.png is returned. The result is empty when no candidate has a
// usable descriptor.
std::wstring ChooseHtmlSrcset(const std::wstring& srcset) {
    std::vector<std::wstring> candidates;
    size_t start = 0;
    for (;;) {
        const size_t comma = srcset.find(L',', start);
        candidates.push_back(srcset.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    std::wstring chosen;
    int32_t best = kUndefined;
    bool found = false;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const std::wstring candidate = TrimW(*it);
        const size_t space = candidate.find_last_of(L" \t\r\n");
        // A candidate without white space has no descriptor, so it is passed over; a descriptor
        // that isn't a whole number, such as "1.5x", is passed over just below.
        if (space == std::wstring::npos) continue;
        const int32_t value = DescriptorValue(candidate.substr(space + 1));
        if (value == kUndefined) continue;
        // From the last to the first: an earlier candidate must be strictly larger to win.
        if (!found || value > best) {
            found = true;
            best = value;
            chosen = TrimW(candidate.substr(0, space));
        }
    }
    return chosen;
}

// Classifies an address without loading anything. path is filled for hpwLocal and hpwWeb and stays
// empty for hpwNowhere. A local path may come back for a file that doesn't exist, since only the
// drive-letter branch checks that.
THtmlPictureWhere ResolveHtmlPictureSource(const std::string& source, const std::string& base, std::string& path) {
    path.clear();
    // A share of another machine, whatever the page's address.
    if (source.size() >= 2 && (source[0] == '\\' || source[0] == '/') && source[1] == '\\') return hpwNowhere;
    const TURLComponents own = SplitUrl(source);
    // An address with neither host nor path, such as "#top", would resolve to the page itself,
    // which is no picture.
    if (own.NetLoc.empty() && own.Path.empty()) return hpwNowhere;
    TURLComponents parts;
    // The relative source is joined to the base first, and the decisions below use the combined
    // parts, so a base on another machine is caught as well.
    std::string resolved = CombineUrl(base, source, &parts);
    std::string scheme = parts.Scheme;
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Shared end of the file branches. Slashes are turned before the test for a leading double
    // backslash, so that shares written with forward slashes are recognized too.
    auto localFile = [&](std::string file) {
        for (char& c : file)
            if (c == '/') c = '\\';
        ReplaceAll(file, "%20", " ");
        // A path that names a share of another machine.
        if (file.size() >= 2 && file[0] == '\\' && file[1] == '\\') return hpwNowhere;
        path = file;
        return path.empty() ? hpwNowhere : hpwLocal;
    };
    if (scheme == "file" || scheme.empty()) {
        // A host without a scheme could be a Web server or a file server, so it is turned down
        // rather than guessed at.
        if (scheme.empty() && !parts.NetLoc.empty()) return hpwNowhere;
        // Without a scheme, an absolute path gets its leading backslash back and means the root of
        // the current drive. With "file" the path is used as it stands, since it may begin with a
        // drive letter.
        if (parts.NetLoc.empty()) return localFile((parts.AbsolutePath && scheme.empty() ? "\\" : "") + parts.Path);
        if (!IsDriveNetLoc(parts.NetLoc)) return hpwNowhere;  // file://host/...
        return localFile(parts.NetLoc + "\\" + parts.Path);
    }
    // A one-letter scheme is really a drive: "c:/pics/a.png" splits into the scheme "c" and a
    // path. The whole combined text is therefore used as the file name, not the path part.
    if (scheme.size() == 1) {
        std::string file = resolved;
        for (char& c : file)
            if (c == '/') c = '\\';
        ReplaceAll(file, "%20", " ");
        if (file.size() >= 2 && file[0] == '\\' && file[1] == '\\') return hpwNowhere;
        if (!FileExists(file)) return hpwNowhere;
        path = file;
        return hpwLocal;
    }
    // The opposite of the file branches: here a blank must be escaped, there "%20" becomes a
    // blank. Any scheme other than "file" or a drive letter arrives here.
    ReplaceAll(resolved, " ", "%20");
    path = resolved.rfind("//", 0) == 0 ? "http:" + resolved : resolved;
    return hpwWeb;
}

// Settles both scales in percent so the picture fits the room and keeps its proportions. A natural
// size of 2000 by 1000 with no scales given and room of 1000 by 1000 starts at 100 and 100; the
// width allows 50, the height 100, so the ratio is 0.5 and both become 50.
void FitHtmlPictureScales(int32_t naturalWidth, int32_t naturalHeight, int32_t availWidth, int32_t availHeight,
                          int32_t& scaleX, int32_t& scaleY) {
    if (scaleX == kUndefined && scaleY == kUndefined) scaleX = scaleY = 100;
    // With one side given, the other follows it: a width scale of 40 alone makes the height 40
    // too.
    if (scaleX == kUndefined) scaleX = scaleY;
    if (scaleY == kUndefined) scaleY = scaleX;
    // The lower bound of 1 also keeps the divisions by the scales below from dividing by zero.
    scaleX = std::clamp(scaleX, 1, kMaxScale);
    scaleY = std::clamp(scaleY, 1, kMaxScale);
    double ratio = 1.0;
    if (naturalWidth > 0) {
        // Negative room counts as none, which drives the ratio to 0 and leaves the minimum scale.
        const double fit = static_cast<double>(std::max(availWidth, 0)) * 100.0 / naturalWidth;
        if (scaleX > fit) ratio = std::min(ratio, fit / scaleX);
    }
    if (naturalHeight > 0) {
        const double fit = static_cast<double>(std::max(availHeight, 0)) * 100.0 / naturalHeight;
        if (scaleY > fit) ratio = std::min(ratio, fit / scaleY);
    }
    if (ratio < 1.0) {
        // Shrinking stops at kMinFitScale, so in very little room the picture stays visible and
        // may exceed the space. When just one side reaches the minimum, the proportions change.
        scaleX = std::max(kMinFitScale, static_cast<int32_t>(std::lround(scaleX * ratio)));
        scaleY = std::max(kMinFitScale, static_cast<int32_t>(std::lround(scaleY * ratio)));
    }
}

namespace {

// The element's own declarations, in the order written.
template <class F>
void ForOwnDeclarations(const THtmlReadState& s, const THtmlElemState& e, F f) {
    // LastDecl is inclusive. Clamping both ends turns an unset range such as 0 to -1, or an empty
    // list, into no calls at all. Because f sees declarations in written order, a later one
    // overrides an earlier one.
    const int32_t last = std::min<int32_t>(e.LastDecl, static_cast<int32_t>(s.Decls.size()) - 1);
    for (int32_t i = std::max(e.FirstDecl, 0); i <= last; ++i) f(s.Decls[static_cast<size_t>(i)]);
}

void AppendShapeChar(THtmlReadState& s, THtmlElemState& e, TShape& shape) {
    // Pending character formatting is settled before the mark goes in, so the order of these two
    // calls matters.
    HtmlFlushCharFormat(s, e);
    s.Ctx.CurPar->AppendObjectChar(ckAnchoredObject, shape.Handle());
}

// A shape-property list made that of a horizontal line.
void SetRuleMarks(TShapeProps& p) {
    p.SetProp(spShapeType, kShapeTypeRectangle);
    // Runs after the declarations have been read, so a thickness taken from the page survives and
    // just a missing or non-positive one gets the default.
    const int32_t thickness = p.GetProp(spHeightHR);
    if (thickness == kUndefined || thickness <= 0) p.SetProp(spHeightHR, kDefaultRuleThickness);
    p.SetProp(spFilled, 1);
    p.SetProp(spLine, 0);
    p.SetProp(spStandardHR, 1);
    p.SetProp(spNoShadeHR, 1);
    p.SetProp(spHorizRule, 1);
}

void HorizontalRule(THtmlReadState& s, THtmlElemState& e) {
    auto* shape = new TShape(&s.Doc);
    s.Doc.AddShape(shape);
    TShapeProps& p = *shape->Props;
    // Width in tenths of a percent: 1000 is the full width. The properties set here are defaults
    // that the attribute and then the declarations may replace.
    p.SetProp(spPctHR, 1000);
    p.SetProp(spFillColor, 0x808080);
    p.SetProp(spAlignHR, 1);
    std::wstring align;
    if (e.Elem && e.Elem->GetAttr("align", align)) {
        align = LowerText(TrimW(align));
        if (align == L"left") p.SetProp(spAlignHR, 0);
        if (align == L"right") p.SetProp(spAlignHR, 2);
    }
    ForOwnDeclarations(s, e, [&](const THtmlDecl& d) {
        if (d.Prop == cssColor) {
            const int32_t color = e.Format[cpColor];
            // Uses the element's computed colour rather than parsing the declaration again. A
            // value with anything in its top byte is not a plain RGB colour and leaves the grey in
            // place.
            if (color != kUndefined && (static_cast<uint32_t>(color) & 0xFF000000u) == 0) p.SetProp(spFillColor, color);
        } else if (d.Prop == cssHeight) {
            const TCssLength len = HtmlParseLength(s, d.Lower, &e);
            // Thinner than 2 twips is ignored, which leaves the height unset for SetRuleMarks to
            // fill in.
            if (len.Valid && len.Twips != kUndefined && len.Twips >= 2) p.SetProp(spHeightHR, len.Twips);
        } else if (d.Prop == cssWidth) {
            const TCssLength len = HtmlParseLength(s, d.Lower, &e);
            if (!len.Valid) return;
            if (len.Unit == cuPercent) {
                // Bounding the number first keeps the multiplied value well inside 32 bits. The
                // result must then lie between 1 and 100 percent: "50%" stores 500, while "150%"
                // gives 1500 and is ignored.
                if (len.Number > 0 && len.Number <= 1000) {
                    const int32_t tenths = static_cast<int32_t>(std::lround(static_cast<double>(len.Number) * 10));
                    if (tenths >= 10 && tenths <= 1000) p.SetProp(spPctHR, tenths);
                }
            } else if (len.Twips != kUndefined && len.Twips > 0) {
                // An absolute width is cut to the room available, and the percentage is set to 0
                // because its default of 1000 would otherwise still be there.
                p.SetProp(spWidthHR, std::min(len.Twips, std::max(s.AvailWidth, 0)));
                p.SetProp(spPctHR, 0);
            }
        }
    });
    SetRuleMarks(p);
    shape->SetColorPicture();
    AppendShapeChar(s, e, *shape);
}

// The text after ";base64," decoded (spaces and line breaks in the address are dropped first).
bool DecodeDataAddress(const std::wstring& source, std::string& bytes) {
    // The marker is searched in a lower-cased copy, but the data is taken from the original
    // because base64 is case-sensitive. Lower-casing here keeps the length, so the position fits
    // both. An address without the marker is refused.
    const size_t at = LowerText(source).find(L";base64,");
    if (at == std::wstring::npos) return false;
    bytes.clear();
    // The 8 is the length of ";base64,".
    for (size_t i = at + 8; i < source.size(); ++i) {
        const wchar_t c = source[i];
        if (c <= L' ') continue;
        if (c > 0x7F) return false;
        bytes += static_cast<char>(c);
    }
    DecodeBase64(bytes);
    return !bytes.empty();
}

TShape* PictureFromData(TDoc& doc, const std::wstring& source) {
    std::string bytes;
    if (!DecodeDataAddress(source, bytes)) return nullptr;
    // The bytes pass through a temporary file because the picture loader takes a file name.
    const std::string file = GetTempFileNameOfType(0);
    TShape* shape = nullptr;
    try {
        SaveStringToFile(file, bytes);
        // The file's type is detected from the file; the media type named in the address is not
        // consulted.
        shape = CreatePictureShape(doc, file, pfkDetect, psfSilent);
    } catch (...) {
        // A failure while writing or loading costs this one picture, not the whole paste, and
        // control still reaches the deletion below.
        shape = nullptr;
    }
    DeleteFileW(WideFileName(file).c_str());
    return shape;
}

// The extension of the address's file name, when it is a short run of letters and digits.
std::string DownloadExtension(const std::string& address) {
    std::string name = address.substr(0, address.find_first_of("?#"));
    name = name.substr(name.find_last_of('/') + 1);
    const size_t dot = name.rfind('.');
    // The difference counts the dot, so one to five characters after it are accepted.
    if (dot == std::string::npos || name.size() - dot > 6 || name.size() - dot < 2) return ".tmp";
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return ".tmp";
    return name.substr(dot);
}

TShape* PictureFromWeb(TDoc& doc, const std::string& address) {
    const TDocFileServices& services = Answers<TDocFileServices>();
    // A host that supplies its own downloadPictures answer decides alone; the stored option counts
    // only without it.
    const bool allowed = services.downloadPictures ? services.downloadPictures()
                                                   : (Options().loadSave.flags & kLoadSaveDownloadImages) != 0;
    if (!allowed || !services.downloadFile) return nullptr;
    std::string file = GetUniqueTempFileName(DownloadExtension(address));
    if (file.empty()) file = GetTempFileNameOfType(0);
    if (!services.downloadFile(address, file)) {
        // A failed download may have left part of the file behind.
        DeleteFileW(WideFileName(file).c_str());
        return nullptr;
    }
    TShape* shape = CreatePictureShape(doc, file, pfkDetect, psfSilent | psfLinked | psfKeepLayoutProp);
    // The picture keeps a copy of its own unless the download itself backs it.
    if (!shape || shape->Picture->GetFileName() != file) DeleteFileW(WideFileName(file).c_str());
    return shape;
}

TShape* PictureFromSource(THtmlReadState& s, const std::wstring& source) {
    if (TrimW(source).empty()) return nullptr;
    // Data addresses are split off before any resolving, since they hold their own content and
    // need no base.
    if (LowerText(TrimW(source)).rfind(L"data:", 0) == 0) return PictureFromData(s.Doc, TrimW(source));
    const TDocFileServices& services = Answers<TDocFileServices>();
    const std::string base = services.clipboardBaseUrl ? services.clipboardBaseUrl() : std::string();
    std::string path;
    switch (ResolveHtmlPictureSource(Narrow(TrimW(source)), base, path)) {
        // This check covers the local paths that the resolver returned without testing for
        // existence.
        case hpwLocal: return FileExists(path) ? CreatePictureShape(s.Doc, path, pfkDetect, psfSilent) : nullptr;
        case hpwWeb: return PictureFromWeb(s.Doc, path);
        default: return nullptr;
    }
}

// Twips of a width or height declaration as a scale of the natural size; kUndefined for "auto"; unchanged for
// percentages and what does not read.
// lower: the declaration's lower-cased value.
void ApplyScale(const THtmlReadState& s, const THtmlElemState& e, const std::wstring& lower, int32_t natural,
                int32_t& scale) {
    const std::wstring v = TrimW(lower);
    if (v == L"auto") {
        scale = kUndefined;
        return;
    }
    const TCssLength len = HtmlParseLength(s, v, &e);
    if (!len.Valid || len.Unit == cuPercent || len.Twips == kUndefined || len.Twips <= 0 || natural <= 0) return;
    // Multiplied in 64 bits and rounded down: 1440 twips on a natural size of 2880 gives 50. The
    // next line raises a result of 0 to 1, so a tiny length still counts as a given scale.
    scale = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(len.Twips) * 100 / natural, kMaxScale));
    scale = std::max(scale, 1);
}

void Picture(THtmlReadState& s, THtmlElemState& e) {
    if (!e.Elem) return;
    std::wstring source, srcset;
    if (e.Elem->GetAttr("srcset", srcset)) source = ChooseHtmlSrcset(srcset);
    // src is read when srcset offers nothing usable. A srcset choice that later fails to load does
    // not lead back here.
    if (source.empty()) e.Elem->GetAttr("src", source);
    TShape* shape = PictureFromSource(s, source);
    if (!shape) return;
    TShapeProps& p = *shape->Props;
    int32_t scaleX = kUndefined, scaleY = kUndefined;
    bool floating = false;
    ForOwnDeclarations(s, e, [&](const THtmlDecl& d) {
        if (d.Prop == cssFloat) {
            const std::wstring v = TrimW(d.Lower);
            // The last float declaration decides: a later "none" clears both the flag and the
            // position set by an earlier "left".
            floating = v == L"left" || v == L"right";
            if (floating)
                p.SetProp(spPosH, v == L"left" ? 1 : 3);
            else
                p.RemoveProp(spPosH);
        } else if (d.Prop == cssWidth) {
            ApplyScale(s, e, d.Lower, p.NaturalWidth, scaleX);
        } else if (d.Prop == cssHeight) {
            ApplyScale(s, e, d.Lower, p.NaturalHeight, scaleY);
        }
    });
    // Must follow the loop: until all declarations are read, an undefined scale may still get a
    // value, and this call gives undefined ones their final number.
    FitHtmlPictureScales(p.NaturalWidth, p.NaturalHeight, s.AvailWidth, s.AvailHeight, scaleX, scaleY);
    p.ScaleX = scaleX;
    p.ScaleY = scaleY;
    p.UniformScale = 0;
    p.SetProp(spLockAspectRatio, 1);
    // A paste into a note builds no floating shapes: the picture stands in the line.
    if (floating && s.Doc.GetStateFlag(sfReadInNote)) {
        floating = false;
        p.RemoveProp(spPosH);
    }
    if (!floating) {
        p.LayoutKind = lkInline;
        AppendShapeChar(s, e, *shape);
        return;
    }
    p.LayoutKind = lkSquare;
    p.SetProp(spPosRelH, 0);
    // The frame is the natural size at the final scales, multiplied in 64 bits because size times
    // percent can exceed 32.
    p.FloatRect = TRect{0, 0, static_cast<int32_t>(int64_t(p.NaturalWidth) * scaleX / 100),
                        static_cast<int32_t>(int64_t(p.NaturalHeight) * scaleY / 100)};
    auto* anchor = new TField;
    anchor->Kind = fkObjectAnchor;
    // The field joins the document before it is linked and before its handle is used in the marks.
    s.Doc.Fields.Add(anchor);
    LinkAnchorField(anchor, shape);
    // Start and end marks carry the same handle with no text between them, so the field takes up a
    // place in the paragraph just to hold the floating shape.
    s.Ctx.CurPar->AppendFieldMark(ckFieldStart, anchor->Handle());
    s.Ctx.CurPar->AppendFieldMark(ckFieldEnd, anchor->Handle());
}

}  // namespace

void InstallHtmlTableSteps(THtmlObjectSteps& steps);  // HtmlTables.cpp

// Has to run before a page is read, since the reader finds these functions through the shared step
// table. The table steps go in first, so the two assignments here have the last word on their
// entries.
void InstallHtmlTablesAndPictures() {
    THtmlObjectSteps& steps = HtmlObjectSteps();
    InstallHtmlTableSteps(steps);
    steps.HorizontalRule = HorizontalRule;
    steps.Picture = Picture;
}
