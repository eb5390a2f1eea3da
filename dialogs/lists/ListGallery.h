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

// ---- changing the gallery (the list dialog's gallery panel); every change marks the gallery customised and
// lasts, whatever button closes the dialog.
// The kind's name in messages: "simple bulleted", "simple numbered", "outline".
std::string GalleryKindName(int kind);
// The gallery list identical to list, nil when none.
TAutoList* FindGalleryList(const TAutoList& list);
// A copy of list (its picture bullets copied into the gallery document) after the last list of its kind or an
// earlier kind, so the kinds stay grouped.
TAutoList* AddToGallery(const TAutoList& list);
// The refusal when list is its kind's default: "" when it may go.
std::string GalleryDeleteRefusal(const TAutoList& list);
// Removes and frees a list that is not its kind's default; the default keeps pointing at the same list.
bool DeleteGalleryList(TAutoList* list);
// Exchanges the list with its neighbour of the same kind (step -1 left, +1 right); the default follows its
// list. False at the kind's end.
bool MoveGalleryList(TAutoList* list, int step);
void SetGalleryDefault(const TAutoList* list);
bool IsGalleryDefault(const TAutoList* list);
// "Restore default List Gallery": the built-in gallery with the defaults at 0.
void RestoreDefaultGallery();
