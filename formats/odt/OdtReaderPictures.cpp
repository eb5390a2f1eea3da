// The OpenDocument reader: pictures. Frames holding a picture from the package become pictures in line; an
// image list level gets its picture bullet and a font size that fits it.
#include <algorithm>

#include <windows.h>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/files/TempFiles.h"
#include "foundation/numbers/Units.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// All pictures of one package may unpack to this much; past it the read fails rather than fill the disk.
constexpr int64_t kOdtMaxPictureBytes = int64_t(1) << 30;

// A reference that can only name an entry of the package: no drive, no scheme, no root, no step upwards.
bool IsPackageReference(const std::string& href) {
    if (href.empty() || href.find(':') != std::string::npos || href[0] == '/' || href[0] == '\\') return false;
    std::string path = href;
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        if (path.compare(at, slash - at, "..") == 0 && slash - at == 2) return false;
        at = slash + 1;
    }
    return true;
}

int32_t Percent(int32_t twips, int32_t natural) {
    if (natural <= 0 || twips <= 0) return 100;
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(twips) * 100 / natural, 1, 1000));
}

}  // namespace

TShape* TOdtReadState::PictureFromEntry(const std::wstring& href, bool ownFile) {
    std::string name = WideToUtf8(href);
    while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
    if (!Ctx.Package || !IsPackageReference(name)) return nullptr;
    const std::string entry = NormalizePathSlashes(Ctx.PackageFolder + name);
    const int64_t size = Ctx.Package->EntrySize(entry);
    // A picture larger than all decoded pictures may take is left out.
    if (size <= 0 || size > kPictureMemoryLimit) return nullptr;
    if (PictureBytes + size > kOdtMaxPictureBytes) throw EOdtDamaged();
    PictureBytes += size;
    const size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = base.rfind('.');
    const std::string ext = dot == std::string::npos || base.size() - dot > 6 ? std::string(".tmp") : base.substr(dot);
    const std::string file = GetUniqueTempFileName(ext);
    TShape* shape = nullptr;
    if (Ctx.Package->ExtractToFile(entry, file)) {
        TAttachOwnFileScope own(ownFile);
        shape = CreatePictureShape(Doc, file, pfkDetect, static_cast<uint8_t>(psfSilent | (ownFile ? psfLinked : 0)));
    }
    if (!shape || !ownFile) DeleteFileW(WideFileName(file).c_str());
    return shape;
}

void TOdtReadState::ReadFrame(TXML& e) {
    std::wstring w, h, href;
    const TXML* image = e.FindChild("draw:image");
    if (e.GetAttr("svg:width", w) && e.GetAttr("svg:height", h) && image->GetAttr("xlink:href", href)) {
        if (TShape* shape = PictureFromEntry(href, true)) {
            TShapeProps& p = *shape->Props;
            p.ScaleX = Percent(OdtLengthToTwips(w), p.NaturalWidth);
            p.ScaleY = Percent(OdtLengthToTwips(h), p.NaturalHeight);
            p.LayoutKind = lkInline;  // frames never float here
            FlushCharFormat();
            Ctx.CurPar->AppendObjectChar(ckAnchoredObject, shape->Handle());
        }
    }
    TXML* box = e.FindChild("draw:text-box");
    if (!box->IsEmpty()) ReadChildren(*box);
}

void TOdtReadState::ReadImageBullet(const TXML& level, TListLevel& out) {
    std::wstring href;
    if (!level.GetAttr("xlink:href", href)) return;
    TShape* shape = PictureFromEntry(href, false);
    if (!shape) return;
    out.PictureBullet = shape;
    const int32_t natural = TwipsToPixels(shape->Props->NaturalHeight);
    int32_t size = 4;
    while (size < 4000 && std::abs(HalfPointsToFontHeight(PercentOf(size, 85))) < natural) size += 2;
    out.CharFormat[cpSize] = size;
}
