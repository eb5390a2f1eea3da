// List definitions: construction, copying, comparison and classification.
#include "document/lists/AutoList.h"

#include <algorithm>
#include <cstring>

#include "document/formatting/FormatOps.h"
#include "document/fields/NumberFormats.h"
#include "foundation/List.h"

namespace {

// Both absent is the same, one absent is not; two shapes are the same picture when the shape engine
// says so (or when they are one shape).
bool SamePictureBullets(const TShape* a, const TShape* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return Answers<TPictureBulletServices>().samePicture && Answers<TPictureBulletServices>().samePicture(a, b);
}

bool SameLevels(const TListLevel& a, const TListLevel& b, uint32_t flags) {
    if (a.NumberFormat != b.NumberFormat) return false;
    if (flags & slOnlyFormats) return true;
    if (!(flags & slIgnoreStart) && a.StartNumber != b.StartNumber) return false;
    return std::memcmp(&a.CharFormat, &b.CharFormat, sizeof a.CharFormat) == 0 &&
           std::memcmp(&a.ParFormat, &b.ParFormat, sizeof a.ParFormat) == 0 && a.Justification == b.Justification &&
           a.Follow == b.Follow && a.NoRestart == b.NoRestart && a.Legal == b.Legal && a.LevelText == b.LevelText &&
           SamePictureBullets(a.PictureBullet, b.PictureBullet);
}

}  // namespace

// Every property undefined, as the paragraph-format records mark each by its width; built here so that a
// list made before the engine's format records are set up is still right.
TListLevel::TListLevel() {
    ClearCharFormat(CharFormat);
    for (int i = 0; i < kParPropCount; ++i) SetParPropUndefined(ParFormat, i);
}

TAutoList::TAutoList() : LinkList(NewList()), MemberList(NewList()), slot_(this) {}

TAutoList::~TAutoList() {
    ReleaseList(LinkList);
    ReleaseList(MemberList);
}

void TAutoList::Assign(const TAutoList& other) {
    Simple = other.Simple;
    for (int i = 0; i < kListLevelCount; ++i) Levels[i] = other.Levels[i];
}

// The other list's pictures belong to its document: used levels get copies in doc, the others none,
// so no level keeps a shape that its document may free.
void TAutoList::AssignWithBullets(const TAutoList& other, TDoc* doc) {
    Assign(other);
    for (int i = 0; i < kListLevelCount; ++i) {
        TShape*& bullet = Levels[i].PictureBullet;
        if (!bullet) continue;
        bullet = i < UsedLevelCount() && Answers<TPictureBulletServices>().copyShape
                     ? Answers<TPictureBulletServices>().copyShape(doc, bullet)
                     : nullptr;
    }
}

int TAutoList::GetListKind() const {
    if (!Simple) return 2;
    return IsBulletLevel(0) ? 0 : 1;
}

bool TAutoList::IsBulletLevel(int level) const {
    const int i = Simple ? 0 : std::clamp(level, 0, kListLevelCount - 1);
    return IsBulletFormat(Levels[i].NumberFormat);
}

bool TAutoList::IsNumberingLevel(int level) const {
    return !IsBulletLevel(level);
}

bool TAutoList::IsAllBullets() const {
    for (int i = 0; i < UsedLevelCount(); ++i)
        if (IsNumberingFormat(Levels[i].NumberFormat)) return false;
    return true;
}

// Levels are compared from the last used one to the first, as the number formats of deep levels are the
// likeliest to differ.
bool SameAutoLists(const TAutoList& a, const TAutoList& b, uint32_t flags) {
    if ((a.Simple != 0) != (b.Simple != 0)) return false;
    for (int i = a.UsedLevelCount() - 1; i >= 0; --i)
        if (!SameLevels(a.Levels[i], b.Levels[i], flags)) return false;
    return true;
}
