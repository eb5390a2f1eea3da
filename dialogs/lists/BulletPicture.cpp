// A picture bullet is a picture shape owned by the document whose list carries it; the chooser makes the shape
// in that document, and the clipboard copy makes its own copy in a scratch document.
#include "dialogs/lists/BulletPicture.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"

std::string BulletPictureStart(const std::string& lastPicture, const std::string& clipLibraryFolder) {
    if (!lastPicture.empty() && FileExists(lastPicture)) return lastPicture;
    if (clipLibraryFolder.empty()) return std::string();
    std::string folder = clipLibraryFolder;
    // back() needs a non-empty string, which the return above ensures.
    if (folder.back() != '\\') folder += '\\';
    folder += "Images\\Bullets\\";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return std::string();
    bool holdsPicture = false;
    do {
        // The search also yields "." and ".." and any subfolders; these are passed over, and the
        // loop ends at the first file whose name is that of a picture.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            holdsPicture = GetPictureFileKind(NarrowFileName(data.cFileName)) != pfkNone;
    } while (!holdsPicture && FindNextFileW(find, &data));
    FindClose(find);
    return holdsPicture ? folder : std::string();
}

bool ChooseBulletPicture(TListLevel& level, TDoc& doc) {
    const auto clipFolder = Answers<TDocFileServices>().clipLibraryFolder;
    TSaveDialogRequest request;
    request.Kind = sdkOpenPicture;
    // The service may be unset; an empty folder then leaves just the last picture as a starting
    // place.
    request.FileName = BulletPictureStart(Options().internal.lastBulPic, clipFolder ? clipFolder() : std::string());
    if (!RunSaveDialog(request) || request.FileName.empty()) return false;
    // Remembered before the shape is made, so a file that gives no shape is still where the next
    // search starts.
    Options().internal.lastBulPic = request.FileName;
    TShape* shape = CreatePictureShape(doc, request.FileName, pfkDetect, 0);
    if (!shape) return false;
    // Reached only with a shape in hand; on every failure above the level keeps the bullet it had.
    level.PictureBullet = shape;
    return true;
}

std::unique_ptr<TDoc> BulletPictureDocument(TShape& picture) {
    const auto copyShape = Answers<TPictureBulletServices>().copyShape;
    if (!copyShape) return nullptr;
    auto scratch = std::make_unique<TDoc>(true);
    TShape* copy = copyShape(scratch.get(), &picture);
    // The first paragraph has to be empty, because the picture must become character 0 for the
    // selection below to catch it. On this return the scratch document is destroyed.
    if (!copy || !copy->Props || scratch->GetPar(0)->GetCharCount() != 0) return nullptr;
    copy->Props->LayoutKind = lkInline;
    scratch->GetPar(0)->AppendObjectChar(ckAnchoredObject, copy->Handle());
    scratch->GetPar(0)->AppendParEnd();
    scratch->SetUpNewDocument();
    // From character 0 to 1 of paragraph 0: the picture alone, without the paragraph end.
    scratch->Select(0, 0, 0, 1);
    return scratch;
}
