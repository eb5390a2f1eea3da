// The list gallery: the ready-made lists of the Bullets, Numbering and Outline list buttons and of the lists
// dialog's gallery, built once a run from the user's stored gallery or the built-in one, and stored back at exit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TAutoList;
class TDoc;

// The kinds, in the order TAutoList::GetListKind numbers them.
enum TGalleryKind : uint8_t { gkBulleted = 0, gkNumbered = 1, gkOutline = 2 };
constexpr int kGalleryKindCount = 3;

// Bit of the "Internal" flags word: the user changed the gallery, so "Restore default List Gallery" can run.
constexpr uint32_t kInternalGalleryCustomised = 0x200;

// Horizontal twips a picture-bullet list's hanging indent widens by per step until the picture fits.
constexpr int32_t kPictureIndentStep = 90;

struct TListGallery {
    // Owns the lists (its AutoLists, in gallery order) and their picture bullets; nil until first needed.
    std::unique_ptr<TDoc> doc;
    std::vector<TAutoList*> lists[kGalleryKindCount];  // the doc's lists per kind, in gallery order
    TListGallery();
    ~TListGallery();
};
TListGallery& ListGallery();

// What the gallery asks of the shell: the stored gallery (the chunked "ListGallery" value), empty for none.
// Until installed the built-in gallery is used.
struct TListGalleryStoreServices {
    std::string (*readStored)() = nullptr;
};

// Makes sure the gallery exists; without reset the stored gallery is tried before the built-in one. A stored
// gallery that is not RTF or lacks a kind gives the built-in gallery; defaults out of range become 0.
void LoadListGallery(bool reset);
// Frees the gallery document (shut-down, or before restoring the built-in gallery).
void FreeListGallery();
// The kind's default index ("DefBulList", "DefNumList", "DefOutlList").
int32_t& GalleryDefault(int kind);
// The kind's default list, the gallery loaded first; nil when the gallery has none of the kind.
const TAutoList* DefaultGalleryList(int kind);
// The gallery as stored at exit: its main text as RTF with every backslash before a line end made "\par ";
// empty while the gallery was not loaded in this run.
std::string ListGalleryText();
