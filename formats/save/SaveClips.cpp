// Save Pictures and Add To Clip Library: pictures numbered on from the name the user gives, and clips kept
// inside the clip library folder, each kind in the sub-folder it was last saved to.
#include <windows.h>

#include <vector>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/save/SaveCommands.h"
#include "formats/save/SaveCommandsInternal.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SavePictures.h"
#include "formats/save/SaveSelection.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/List.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

constexpr size_t kClipNameLength = 50;

// The dialogs' current filters for clips, kept for the run.
int32_t gClipFormat = ffRtf;
int32_t gClipPictureType = pftPng;

// The pointers stay the document's own, and the list keeps the order in which the document hands
// the shapes out. Horizontal lines and shapes whose picture has no kind are left out.
std::vector<TShape*> SelectedPictures(TDoc& doc) {
    TList shapes;
    doc.CollectSelectedShapes(&shapes, nullptr, 1);
    std::vector<TShape*> pictures;
    for (int i = 0; i < shapes.Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(shapes[i]));
        if (shape && shape->Picture && shape->Picture->GetKind() != pkNone && !shape->IsHorizontalLine())
            pictures.push_back(shape);
    }
    return pictures;
}

// Word separators that may not end a clip name.
bool IsTrailingSeparator(uint8_t c) {
    if ((c >= 2 && c <= 14) || c == 16 || (c >= 18 && c <= 20) || c == ' ') return true;
    if ((c >= 33 && c <= 37) || (c >= 40 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 95)) return true;
    if (c >= 123 && c <= 126) return true;
    switch (c) {
        case 128: case 130: case 132: case 133: case 147: case 148: case 153: case 169: case 171: case 174: case 187:
            return true;
        default:
            return false;
    }
}

// Characters a file name cannot hold, and quotes.
bool IsUnsafeInName(uint8_t c) {
    if (c < 32) return true;
    switch (c) {
        case 34: case 42: case 47: case 58: case 60: case 62: case 63: case 91: case 92: case 93: case 123:
        case 124: case 125: case 132: case 147: case 148: case 171: case 187:
            return true;
        default:
            return false;
    }
}

// An empty result means no clip library, and FileAddToClipLibrary then does nothing. Otherwise the
// folder ends in a backslash, which the callers rely on when they append a sub-folder name.
std::string ClipFolder() {
    const TDocFileServices& s = Answers<TDocFileServices>();
    std::string folder = s.clipLibraryFolder ? s.clipLibraryFolder() : std::string();
    if (!folder.empty()) AddTrailingBackslash(folder);
    return folder;
}

// The folder of the path relative to the clip library folder, empty for that folder itself.
std::string RelativeFolder(const std::string& path, const std::string& clips) {
    std::string folder = ExtractFilePath(path);
    AddTrailingBackslash(folder);
    std::string relative = folder.size() > clips.size() ? folder.substr(clips.size()) : std::string();
    if (!relative.empty() && relative.back() == '\\') relative.pop_back();
    return relative;
}

std::string StartFolder(const std::string& clips, const std::string& sub) {
    std::string folder = clips + sub;
    AddTrailingBackslash(folder);
    return folder;
}

void WarnOutsideClips(const std::string& clips) {
    std::string shown = clips;
    // The length test keeps the backslash of a drive root such as C:\, which is three characters
    // long.
    if (shown.size() > 3 && shown.back() == '\\') shown.pop_back();
    MsgBoxInfo(FillText("Clips must be saved to the \"%s\" folder, or any of its subfolders.", {shown}));
}

void Refresh() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

void AddDocumentClip(TDoc& doc, const std::string& clips) {
    // A reference to the option itself: the assignments below change the stored setting, which
    // FileAddToClipLibrary counts on when it swaps in Tables.
    std::string& sub = Options().misc.addTextClipFolder;
    if (!sub.empty() && !FolderExists(clips + sub)) sub.clear();
    // AskPasswordForSave overwrites the document's password for an encrypted clip. The loop is
    // left only by break, so the line after it puts the old one back on success, cancel and
    // failure alike.
    const std::string password = doc.Password;
    std::string folder = StartFolder(clips, sub);
    const std::string proposed = ProposeClipName(doc);
    for (;;) {
        const std::string ext = FormatExtension(gClipFormat);
        TSaveDialogRequest request;
        request.Kind = sdkDocument;
        request.Title = "Add To Clip Library";
        request.FormatId = gClipFormat;
        request.FileName = proposed.empty() ? FirstFreeFileName(folder + "Clip %d." + ext) : folder + proposed + "." + ext;
        if (!RunSaveDialog(request)) break;
        const std::string path = request.FileName;
        gClipFormat = request.FormatId;
        folder = ExtractFilePath(path);
        AddTrailingBackslash(folder);
        if (!PathInFolder(path, clips)) {
            WarnOutsideClips(clips);
            folder = StartFolder(clips, sub);
            continue;
        }
        // The document itself counts here too: a clip aimed at the open file it is taken from is
        // refused.
        if (OtherOpenDocumentAt(doc, path, true)) {
            WarnOpenDocument(path);
            continue;
        }
        TDocRangeRec first{};
        // Only the first range is judged. Without a selection the empty record still goes along by
        // address, so ConfirmFormattingLoss does not take it as a whole-document question and
        // leaves its once-only flag alone.
        if (doc.Selection && doc.Selection->GetCount() > 0) first = *doc.Selection->GetRange(0);
        if (ConfirmFormattingLoss(doc, &first, gClipFormat)) {
            gClipFormat = DefaultSaveFormat();
            sub = RelativeFolder(path, clips);
            doc.SetStateFlag(sfFormattingLossAccepted, false);
            continue;
        }
        if (gClipFormat == ffEncrypted && !AskPasswordForSave(doc)) break;
        if (SaveSelectionToFile(doc, path, gClipFormat)) {
            PlayEventSound(kSoundSaved);
            Options().misc.recentClip = path;
            sub = RelativeFolder(path, clips);
            Refresh();
        }
        break;
    }
    doc.Password = password;
}

void AddPictureClip(TDocGraphic& picture, const std::string& clips) {
    std::string& sub = Options().misc.addGraphicClipFolder;
    // A missing folder falls back to Images, where AddDocumentClip falls back to the library
    // itself. An empty setting names the library folder and passes the test.
    if (!FolderExists(clips + sub)) sub = "Images";
    std::string folder = StartFolder(clips, sub);
    for (;;) {
        TSaveDialogRequest request;
        request.Kind = sdkPicture;
        request.Title = "Add To Clip Library";
        request.FormatId = gClipPictureType;
        request.FileName = FirstFreeFileName(folder + "Clip %d." + PictureFileExtension(gClipPictureType));
        if (!RunSaveDialog(request)) return;
        gClipPictureType = request.FormatId;
        if (!PathInFolder(request.FileName, clips)) {
            WarnOutsideClips(clips);
            continue;
        }
        SavePictureToFile(picture, request.FileName, request.FormatId);
        Options().misc.recentClip = request.FileName;
        sub = RelativeFolder(request.FileName, clips);
        Refresh();
        return;
    }
}

}  // namespace

void FileSavePictures(TDoc& doc) {
    const std::vector<TShape*> pictures = SelectedPictures(doc);
    if (pictures.empty()) return;
    const bool single = doc.IsSingleShapeSelected();
    // The first picture goes with true, the rest with false; when the first call returns false,
    // none of the others is tried.
    if (!SavePicture(*pictures[0]->Picture, true, single)) return;
    for (size_t i = 1; i < pictures.size(); ++i) SavePicture(*pictures[i]->Picture, false, single);
}

// The name comes from the start of the first range and stays within one paragraph. With a start at
// character 10 of paragraph 4, an end in paragraph 6, a paragraph length of 81 and a first
// sentence ending at 45, the limit is first 80 and then 45.
std::string ProposeClipName(TDoc& doc) {
    if (!doc.Selection || doc.Selection->GetCount() == 0) return {};
    TDocRangeRec sel = *doc.Selection->GetRange(0);
    // A range may run backwards. The swap is done on a copy, so the selection keeps its direction.
    if (sel.EndPos.ParIndex < sel.StartPos.ParIndex ||
        (sel.EndPos.ParIndex == sel.StartPos.ParIndex && sel.EndPos.CharIndex < sel.StartPos.CharIndex))
        std::swap(sel.StartPos, sel.EndPos);
    TDocRangeRec range;
    range.StartPos = range.EndPos = sel.StartPos;
    range.EndPos.CharIndex = doc.GetParLength(sel.StartPos.ParIndex) - 1;
    if (sel.EndPos.ParIndex == sel.StartPos.ParIndex && sel.EndPos.CharIndex < range.EndPos.CharIndex)
        range.EndPos.CharIndex = sel.EndPos.CharIndex;
    TDocRangeRec sentence;
    doc.GetSentenceRange(sel.StartPos, sentence);
    const int32_t par = sel.StartPos.ParIndex;
    // The sentence can only shorten the range: it must lie in this paragraph, hold the start and
    // end no later than the limit found so far.
    if (sentence.StartPos.ParIndex == par && sentence.EndPos.ParIndex == par &&
        sentence.StartPos.CharIndex <= sel.StartPos.CharIndex && sel.StartPos.CharIndex < sentence.EndPos.CharIndex &&
        sentence.EndPos.CharIndex <= range.EndPos.CharIndex)
        range.EndPos.CharIndex = sentence.EndPos.CharIndex;
    std::string text;
    if (range.EndPos.CharIndex > range.StartPos.CharIndex) doc.GetRangeTextInPar(range, text);
    while (!text.empty() && IsTrailingSeparator(static_cast<uint8_t>(text.back()))) text.pop_back();
    if (text.size() > kClipNameLength) text.resize(kClipNameLength);
    // Unsafe characters become blanks rather than vanish, so words they separated do not run
    // together.
    for (char& c : text)
        if (IsUnsafeInName(static_cast<uint8_t>(c))) c = ' ';
    CleanTitleText(text, false);
    return text;
}

void FileAddToClipLibrary(TDoc& doc) {
    const std::string clips = ClipFolder();
    if (clips.empty()) return;
    // The library folder comes first because CreateDirectoryW makes only the last level of a path.
    // Its result is ignored, since it also fails for a folder that exists; the test below decides.
    for (const char* sub : {"", "Images", "Tables"}) CreateDirectoryW(WideFileName((clips + sub)).c_str(), nullptr);
    if (!FolderExists(clips)) {
        MsgBoxError(FillText("Cannot create folder \"%s\".", {clips}));
        return;
    }
    TCurrentDirScope dir;
    if (doc.Selection) doc.NormalizeRanges(*doc.Selection);
    const std::vector<TShape*> pictures = SelectedPictures(doc);
    // Both tests are needed: a single selected shape may hold no usable picture, and such a
    // selection goes on as a document clip.
    const bool pictureClip = doc.IsSingleShapeSelected() && pictures.size() == 1;
    if (pictureClip) {
        AddPictureClip(*pictures[0]->Picture, clips);
        return;
    }
    const bool cells = doc.Selection && doc.IsTableCellSelection(*doc.Selection);
    const std::string previous = Options().misc.addTextClipFolder;
    // Table clips borrow the text-clip option for one call. Restoring it afterwards means the
    // folder chosen for cells is not remembered, and text clips keep theirs.
    if (cells) Options().misc.addTextClipFolder = "Tables";
    AddDocumentClip(doc, clips);
    if (cells) Options().misc.addTextClipFolder = previous;
}
