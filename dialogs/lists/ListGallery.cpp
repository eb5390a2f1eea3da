// The list gallery's store: a headless document whose lists are the gallery, so that picture bullets have a
// document to live in and the whole gallery reads and writes as one RTF text.
#include "dialogs/lists/ListGallery.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocFileServices.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/files/FileNames.h"
#include "foundation/ParPropIndex.h"
#include "foundation/program/Resources.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"

namespace {

// Anything but RTF is passed by before the reader sees it, so that a broken stored value costs no message.
bool OpenGalleryRtf(TDoc& doc, const void* data, size_t size) {
    // The size test comes first so that the comparison does not read past a shorter block.
    if (size < 5 || std::memcmp(data, "{\\rtf", 5) != 0) return false;
    TDocOpeningOptions open = RtfInMemory(data, size);
    return doc.Open(open);
}

TAutoList* GalleryDocList(TDoc& doc, int i) {
    return static_cast<TAutoList*>(doc.AutoLists[i]);
}

// The picture files of the clip library's bullet folder, in folder order.
std::vector<std::string> BulletPictureFiles() {
    std::vector<std::string> files;
    // The folder service is optional; without it, or with no folder set, there are just no picture
    // bullets.
    const auto folderOf = Answers<TDocFileServices>().clipLibraryFolder;
    std::string folder = folderOf ? folderOf() : std::string();
    if (folder.empty()) return files;
    if (folder.back() != '\\') folder += '\\';
    folder += "Images\\Bullets\\";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = folder + NarrowFileName(data.cFileName);
        if (GetPictureFileKind(path) != pfkNone) files.push_back(path);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // The search returns names in the file system's own order, so sorting is what gives the
    // picture lists a fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

// One bulleted list per picture, each a copy of the first list with the picture as its bullet, right after
// the last bulleted list; the hanging indent widens until it holds 105 % of the picture's width.
void AddPictureBulletLists(TDoc& doc) {
    // The first list serves as the template for the picture lists, so an empty document gets none.
    if (doc.AutoLists.Count() == 0) return;
    int insertAt = 0;
    for (int i = 1; i < doc.AutoLists.Count(); ++i)
        if (GalleryDocList(doc, i)->GetListKind() == gkBulleted) insertAt = i + 1;
    for (const std::string& path : BulletPictureFiles()) {
        TShape* shape = CreatePictureShape(doc, path, pfkDetect, psfSilent);
        // A picture that cannot be loaded costs only its own list; the others are still added.
        if (!shape || !shape->Props) continue;
        auto* list = new TAutoList;
        list->Assign(*GalleryDocList(doc, 0));
        TListLevel& level = list->Levels[0];
        level.PictureBullet = shape;
        TParFormatRec& format = level.ParFormat;
        // An undefined indent holds no usable measure, so the arithmetic below would be
        // meaningless on it.
        if (!IsParPropUndefined(format, ppFirstIndent) && !IsParPropUndefined(format, ppLeftIndent)) {
            const int64_t needed = int64_t{shape->Props->NaturalWidth} * 105 / 100;
            // A hanging indent is a negative FirstIndent. A picture 400 wide needs 420, so an
            // indent of -360 is widened until it reaches at least -420. LeftIndent grows by the
            // same step, so the bullet stays where it is and only the text moves right.
            while (needed > -int64_t{format.FirstIndent}) {
                format.FirstIndent = static_cast<int16_t>(format.FirstIndent - kPictureIndentStep);
                format.LeftIndent = static_cast<int16_t>(format.LeftIndent + kPictureIndentStep);
            }
        }
        // Advancing the position with each insert keeps the lists in the order of the files.
        doc.AutoLists.Insert(insertAt++, list);
    }
}

// Any false result, whether from a missing reader, an empty text or a failed open, sends
// LoadListGallery to the built-in gallery.
bool OpenStoredGallery(TDoc& doc) {
    const auto read = Answers<TListGalleryStoreServices>().readStored;
    if (!read) return false;
    const std::string stored = read();
    return !stored.empty() && OpenGalleryRtf(doc, stored.data(), stored.size());
}

bool OpenBuiltInGallery(TDoc& doc) {
    const TResourceBlock block = LoadRawResource("LSTGAL", "LSTGAL");
    if (!block.Found() || !OpenGalleryRtf(doc, block.data, block.size)) return false;
    AddPictureBulletLists(doc);
    // Cleared only once the resource has opened, since from here on the gallery holds no user
    // changes.
    Options().internal.flags &= ~kInternalGalleryCustomised;
    return true;
}

}  // namespace

TListGallery::TListGallery() = default;
// Shut-down frees the gallery before the engines go; one still held at process exit is left to the system
// rather than destroyed after the engines it needs.
TListGallery::~TListGallery() {
    (void)doc.release();
}

// One gallery for the whole process, constructed on the first call; its document is loaded
// separately by LoadListGallery.
TListGallery& ListGallery() {
    static TListGallery gallery;
    return gallery;
}

// Hands out a reference into the options, so assigning to it changes the setting directly. The
// index counts within the lists of that kind, not within the document's AutoLists.
int32_t& GalleryDefault(int kind) {
    TInternalOptions& o = Options().internal;
    return kind == gkBulleted ? o.defBulList : kind == gkNumbered ? o.defNumList : o.defOutlList;
}

// Does nothing while a gallery is loaded, even with reset, so a reload must call FreeListGallery
// first. With reset the stored text is not read at all.
void LoadListGallery(bool reset) {
    TListGallery& g = ListGallery();
    if (g.doc) return;
    g.doc = std::make_unique<TDoc>(true);
    if (reset || !OpenStoredGallery(*g.doc)) {
        // A stored text that failed to open may have left lists behind.
        g.doc = std::make_unique<TDoc>(true);
        OpenBuiltInGallery(*g.doc);
    }
    // These vectors hold plain pointers to the document's lists and are rebuilt in document order,
    // so the order in AutoLists decides the order shown per kind.
    for (auto& kind : g.lists) kind.clear();
    for (int i = 0; i < g.doc->AutoLists.Count(); ++i) {
        TAutoList* list = GalleryDocList(*g.doc, i);
        g.lists[std::clamp(list->GetListKind(), 0, kGalleryKindCount - 1)].push_back(list);
    }
    bool complete = true;
    for (int kind = 0; kind < kGalleryKindCount; ++kind) {
        int32_t& index = GalleryDefault(kind);
        // The default index is kept apart from the gallery text, so it can point past the end of
        // the lists just loaded.
        if (index < 0 || index >= static_cast<int32_t>(g.lists[kind].size())) index = 0;
        complete = complete && !g.lists[kind].empty();
    }
    if (complete || reset) return;  // the built-in gallery is what there is
    // Reached when a kind has no list. The gallery must be freed or the call below would return at
    // once, and because that call passes reset, it cannot come back here again.
    FreeListGallery();
    for (int kind = 0; kind < kGalleryKindCount; ++kind) GalleryDefault(kind) = 0;
    LoadListGallery(true);
}

// Pointers obtained from the gallery earlier are no longer valid after this call.
void FreeListGallery() {
    TListGallery& g = ListGallery();
    for (auto& kind : g.lists) kind.clear();
    g.doc.reset();
}

// Loads the gallery on demand. The list still belongs to the gallery, so a caller that wants to
// edit it must copy it; kind is used as an index unchecked.
const TAutoList* DefaultGalleryList(int kind) {
    LoadListGallery(false);
    const std::vector<TAutoList*>& lists = ListGallery().lists[kind];
    if (lists.empty()) return nullptr;
    const int32_t index = GalleryDefault(kind);
    return lists[index >= 0 && index < static_cast<int32_t>(lists.size()) ? index : 0];
}

// Gives an empty text when no gallery is loaded or saving fails; it does not load one itself.
std::string ListGalleryText() {
    TDoc* doc = ListGallery().doc.get();
    if (!doc) return {};
    TMemory rtf;
    TDocRangeRec range;
    doc->GetMainTextRange(range);
    if (!SaveRangeToMemory(*doc, range, ffRtf, rtf)) return {};
    const std::string text(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // RTF reads a backslash before a line break as a paragraph mark, so writing \par keeps the
        // meaning. For backslash, CR, LF the index moves by 2 and the loop adds 1, which passes
        // all three characters; with a single CR or LF it moves by 1.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            out += "\\par ";
            i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

// Uses the same clamp as LoadListGallery, so a list is looked up in the vector it was put in.
int KindOf(const TAutoList& list) {
    return std::clamp(list.GetListKind(), 0, kGalleryKindCount - 1);
}

void MarkCustomised() {
    Options().internal.flags |= kInternalGalleryCustomised;
}

// The list's place in its kind list, -1 when it is no gallery list.
int IndexInKind(const TAutoList* list) {
    if (!list) return -1;
    const std::vector<TAutoList*>& lists = ListGallery().lists[KindOf(*list)];
    // Compares addresses, not contents: an equal copy of a gallery list is not found here.
    // FindGalleryList is the search by content.
    const auto at = std::find(lists.begin(), lists.end(), list);
    return at == lists.end() ? -1 : static_cast<int>(at - lists.begin());
}

}  // namespace

std::string GalleryKindName(int kind) {
    return kind == gkBulleted ? "simple bulleted" : kind == gkNumbered ? "simple numbered" : "outline";
}

// Looks only among lists of the same kind and returns the first whose contents match.
TAutoList* FindGalleryList(const TAutoList& list) {
    LoadListGallery(false);
    for (TAutoList* candidate : ListGallery().lists[KindOf(list)])
        if (SameAutoLists(*candidate, list, 0)) return candidate;
    return nullptr;
}

// Stores a copy, with its picture bullets duplicated into the gallery document, and leaves the
// caller's list alone. Equal lists are not looked for; FindGalleryList does that.
TAutoList* AddToGallery(const TAutoList& list) {
    LoadListGallery(false);
    TListGallery& g = ListGallery();
    const int kind = KindOf(list);
    auto* copy = new TAutoList;
    copy->AssignWithBullets(list, g.doc.get());
    // The copy goes behind the last list of its own or a lower kind. With kinds 0, 0, 1, 2 in the
    // document, a new list of kind 1 goes in at 3, before the outline. That makes it the last of
    // its kind in both orders, so a reload gives the same sequence.
    int insertAt = 0;
    for (int i = 0; i < g.doc->AutoLists.Count(); ++i)
        if (KindOf(*GalleryDocList(*g.doc, i)) <= kind) insertAt = i + 1;
    g.doc->AutoLists.Insert(insertAt, copy);
    g.lists[kind].push_back(copy);
    MarkCustomised();
    return copy;
}

bool IsGalleryDefault(const TAutoList* list) {
    const int index = IndexInKind(list);
    // The index test guards the dereference, as a nil list gives -1.
    return index >= 0 && index == GalleryDefault(KindOf(*list));
}

// An empty text means there is no objection, which is also the answer for a list outside the
// gallery.
std::string GalleryDeleteRefusal(const TAutoList& list) {
    if (!IsGalleryDefault(&list)) return {};
    return "The selected list cannot be deleted because it is the default " + GalleryKindName(KindOf(list)) +
           " list in the List Gallery.";
}

bool DeleteGalleryList(TAutoList* list) {
    const int index = IndexInKind(list);
    if (index < 0 || IsGalleryDefault(list)) return false;
    TListGallery& g = ListGallery();
    const int kind = KindOf(*list);
    g.lists[kind].erase(g.lists[kind].begin() + index);
    // The default must follow its list: with default 3, deleting index 1 moves that list to 2.
    if (GalleryDefault(kind) > index) --GalleryDefault(kind);
    // Taking the entry out of AutoLists does not free the object, which is why the delete follows.
    // The caller's pointer is dead afterwards.
    g.doc->AutoLists.Delete(g.doc->AutoLists.IndexOf(list));
    delete list;
    MarkCustomised();
    return true;
}

bool MoveGalleryList(TAutoList* list, int step) {
    const int index = IndexInKind(list);
    if (index < 0 || (step != -1 && step != 1)) return false;
    TListGallery& g = ListGallery();
    const int kind = KindOf(*list);
    std::vector<TAutoList*>& lists = g.lists[kind];
    const int other = index + step;
    // The first and last lists of a kind stop here; a move does not wrap round.
    if (other < 0 || other >= static_cast<int>(lists.size())) return false;
    TAutoList* neighbour = lists[other];
    std::swap(lists[index], lists[other]);
    // Neighbours within a kind need not be adjacent in the document, so their actual places are
    // looked up and exchanged, leaving lists of other kinds where they are.
    const int a = g.doc->AutoLists.IndexOf(list), b = g.doc->AutoLists.IndexOf(neighbour);
    g.doc->AutoLists.Exchange(a, b);
    int32_t& def = GalleryDefault(kind);
    // The default stays with its list, whichever of the two it is. With default 2, moving list 2
    // left makes it 1, and so does moving list 1 right.
    if (def == index) def = other;
    else if (def == other) def = index;
    MarkCustomised();
    return true;
}

void SetGalleryDefault(const TAutoList* list) {
    const int index = IndexInKind(list);
    if (index < 0) return;
    GalleryDefault(KindOf(*list)) = index;
    MarkCustomised();
}

// Discards the user's lists and reads the built-in gallery again, so list pointers held by the
// caller must be fetched anew.
void RestoreDefaultGallery() {
    FreeListGallery();
    for (int kind = 0; kind < kGalleryKindCount; ++kind) GalleryDefault(kind) = 0;
    LoadListGallery(true);
}
