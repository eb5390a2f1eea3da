// List definitions: defaults, handles, copying, comparison and classification.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/PictureTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "foundation/List.h"

using namespace picturetest;

namespace {

// Picture bullets are only ever compared or handed on here, never dereferenced.
TShape* FakeShape(int& storage) {
    // The address of an int serves as an identity: it is non-null, and two calls give equal
    // pointers exactly when they are passed the same int. TListLevel holds the pointer without
    // owning it, so a list with fake bullets can be destroyed.
    return reinterpret_cast<TShape*>(&storage);
}

// Installs picture answers for the length of a test.
class TPictureServicesScope {
public:
    // The value Install returns goes into saved_ and the destructor installs it again. Scopes can
    // therefore be nested, as long as they end in the reverse order of their construction, which
    // block scope guarantees.
    explicit TPictureServicesScope(const TPictureBulletServices& services)
        : saved_(Install<TPictureBulletServices>(services)) {}
    ~TPictureServicesScope() { Install<TPictureBulletServices>(saved_); }

private:
    TPictureBulletServices saved_;
};

// Only the addresses of these count, their values are not read. Three separate variables give
// three different shapes: two originals and the one a copy answers with.
int gShapeA = 0, gShapeB = 0, gShapeCopy = 0;

}  // namespace

TEST(AutoList, NewListHasNineDefaultLevels) {
    TAutoList list;
    EXPECT_EQ(list.Simple, 0);
    EXPECT_EQ(list.UsedLevelCount(), 9);
    for (const TListLevel& level : list.Levels) {
        EXPECT_EQ(level.StartNumber, 1);
        EXPECT_EQ(level.PictureBullet, nullptr);
        for (int i = 0; i < kCharPropCount; ++i) EXPECT_EQ(level.CharFormat[i], kUndefined) << i;
        for (int i = 0; i < kParPropCount; ++i) EXPECT_TRUE(IsParPropUndefined(level.ParFormat, i)) << i;
        EXPECT_TRUE(level.LevelText.empty());
    }
    ASSERT_NE(list.LinkList, nullptr);
    ASSERT_NE(list.MemberList, nullptr);
    EXPECT_NE(list.LinkList, list.MemberList);
    EXPECT_EQ(list.LinkList->Count(), 0);
    EXPECT_EQ(list.Used, 0);
}

TEST(AutoList, ParagraphFormatsReferToItByHandle) {
    // The live handles are counted before the list exists, so that the count can be checked both
    // for the rise by one and for the return to the start.
    const int live = LiveHandleCount();
    auto list = std::make_unique<TAutoList>();
    // Taken after the construction, because making a TAutoList may itself draw its two lists from
    // the pool. Counted earlier, the difference at the end would not be the two lists that the
    // destruction gives back.
    const int parked = ParkedListCount();
    list->LinkList->AddInt(7);
    TParFormatRec format{};
    format.AutoList = static_cast<int32_t>(HandleOf(list.get()));
    EXPECT_NE(format.AutoList, 0);
    EXPECT_EQ(ObjectOf<TAutoList>(static_cast<THandle>(format.AutoList)), list.get());
    EXPECT_EQ(LiveHandleCount(), live + 1);
    list.reset();
    // The format still holds the old number. Looking it up gives null instead of a dangling
    // pointer, which is why paragraphs can keep a handle to a list that has been deleted.
    EXPECT_EQ(ObjectOf<TAutoList>(static_cast<THandle>(format.AutoList)), nullptr);
    EXPECT_EQ(LiveHandleCount(), live);
    EXPECT_EQ(ParkedListCount(), parked + 2);  // both lists went back to the pool
}

TEST(AutoList, AssignCopiesFlagAndLevels) {
    TAutoList source;
    source.Simple = 1;
    // The zero character stands for the number of level 0, so the text has three characters. It is
    // built from a character list because a plain literal would end at the zero and leave only the
    // bracket.
    source.Levels[0].LevelText = std::wstring{L'(', L'\0', L')'};
    source.Levels[8].NumberFormat = nfLowerLetter;
    source.Levels[3].TextBefore = "before";
    source.Used = 1;
    source.ListNumber = 4;
    TAutoList copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Simple, 1);
    EXPECT_EQ(copy.Levels[0].LevelText, source.Levels[0].LevelText);
    EXPECT_EQ(copy.Levels[8].NumberFormat, nfLowerLetter);
    EXPECT_EQ(copy.Levels[3].TextBefore, "before");
    EXPECT_EQ(copy.Used, 0);  // the writers' marks are not part of the definition
    EXPECT_EQ(copy.ListNumber, 0);
    // Changing the source after the copy shows that the level text was duplicated and is not
    // shared.
    source.Levels[0].LevelText = L"changed";
    EXPECT_NE(copy.Levels[0].LevelText, L"changed");
}

TEST(AutoList, AssignWithBulletsCopiesOnlyUsedLevelsPictures) {
    TAutoList source;
    source.Simple = 1;
    source.Levels[0].PictureBullet = FakeShape(gShapeA);
    source.Levels[4].PictureBullet = FakeShape(gShapeB);  // unused in a simple list
    {
        // The first answer compares two pictures, the second copies a shape into a document. This
        // one ignores its arguments, so the null document passed below does no harm.
        TPictureServicesScope queries({nullptr, [](TDoc*, TShape*) { return FakeShape(gShapeCopy); }});
        TAutoList copy;
        copy.AssignWithBullets(source, nullptr);
        EXPECT_EQ(copy.Levels[0].PictureBullet, FakeShape(gShapeCopy));
        EXPECT_EQ(copy.Levels[4].PictureBullet, nullptr);
        EXPECT_EQ(copy.Levels[1].PictureBullet, nullptr);
    }
    // With no copy answer installed the bullet becomes null. Keeping the source's pointer would
    // tie the new list to a shape that belongs elsewhere.
    TPictureServicesScope none({});
    TAutoList withoutShapes;
    withoutShapes.AssignWithBullets(source, nullptr);
    EXPECT_EQ(withoutShapes.Levels[0].PictureBullet, nullptr);  // never a shape of the other document
}

TEST(AutoList, KindsAndBulletLevels) {
    TAutoList list;
    EXPECT_EQ(list.GetListKind(), 2);
    list.Levels[0].NumberFormat = 23;
    list.Levels[5].NumberFormat = nfDecimal;
    EXPECT_TRUE(list.IsBulletLevel(0));
    EXPECT_FALSE(list.IsBulletLevel(5));
    EXPECT_TRUE(list.IsNumberingLevel(5));
    EXPECT_FALSE(list.IsAllBullets());
    // Level -1 is taken as level 0, which has the bullet format 23, so the answer is true. Levels
    // 9 and 1000 are taken as level 8, which still has its default format and is no bullet.
    for (int level : {-1, 9, 1000}) EXPECT_EQ(list.IsBulletLevel(level), level < 0) << level;  // nearest level

    // The kind is 2 for a list of nine levels. A simple list gives 0 when level 0 is a bullet and
    // 1 otherwise, so changing level 0 from 23 to nfNone moves it from 0 to 1.
    list.Simple = 1;
    EXPECT_EQ(list.GetListKind(), 0);
    EXPECT_TRUE(list.IsBulletLevel(5));  // a simple list answers for level 0
    EXPECT_TRUE(list.IsAllBullets());    // level 5 is not used
    list.Levels[0].NumberFormat = nfNone;
    EXPECT_EQ(list.GetListKind(), 1);
    EXPECT_FALSE(list.IsAllBullets());

    list.Simple = 2;  // any non-zero value from a reader: still one level, never 25
    EXPECT_EQ(list.UsedLevelCount(), 1);
    EXPECT_EQ(list.GetListKind(), 1);
}

TEST(AutoList, SameAutoLists) {
    struct Case {
        const char* what;
        void (*change)(TAutoList&);
        bool same, sameIgnoringStart, sameFormatsOnly;
    };
    // Each change is applied to one of two fresh lists. slIgnoreStart forgives a different start
    // number and nothing else here, while slOnlyFormats still notices the number format and the
    // simple flag.
    const Case cases[] = {
        {"equal", [](TAutoList&) {}, true, true, true},
        {"start numbers", [](TAutoList& l) { l.Levels[2].StartNumber = 5; }, false, true, true},
        {"number format", [](TAutoList& l) { l.Levels[0].NumberFormat = nfUpperRoman; }, false, false, false},
        {"level text", [](TAutoList& l) { l.Levels[8].LevelText = L"x"; }, false, false, true},
        {"character format", [](TAutoList& l) { l.Levels[1].CharFormat[cpBold] = 1; }, false, false, true},
        {"paragraph format", [](TAutoList& l) { l.Levels[1].ParFormat.LeftIndent = 360; }, false, false, true},
        {"justification", [](TAutoList& l) { l.Levels[3].Justification = 2; }, false, false, true},
        {"follow", [](TAutoList& l) { l.Levels[3].Follow = 1; }, false, false, true},
        {"no restart", [](TAutoList& l) { l.Levels[3].NoRestart = 1; }, false, false, true},
        {"legal", [](TAutoList& l) { l.Levels[3].Legal = 1; }, false, false, true},
        {"one picture bullet", [](TAutoList& l) { l.Levels[0].PictureBullet = FakeShape(gShapeA); }, false, false,
         true},
        {"simple flag", [](TAutoList& l) { l.Simple = 1; }, false, false, false},
        {"texts kept for the writers", [](TAutoList& l) { l.Levels[0].TextAfter = "."; }, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAutoList a, b;
        c.change(b);
        EXPECT_EQ(SameAutoLists(a, b, 0), c.same);
        EXPECT_EQ(SameAutoLists(a, b, slIgnoreStart), c.sameIgnoringStart);
        EXPECT_EQ(SameAutoLists(a, b, slOnlyFormats), c.sameFormatsOnly);
        // The comparison must not depend on the order of its arguments, which matters for cases
        // such as a bullet present on one side only.
        EXPECT_EQ(SameAutoLists(b, a, 0), c.same);
    }
}

TEST(AutoList, SameAutoListsLooksOnlyAtUsedLevels) {
    TAutoList a, b;
    a.Simple = b.Simple = 1;
    b.Levels[4].NumberFormat = nfSymbols;
    b.Levels[4].StartNumber = 9;
    EXPECT_TRUE(SameAutoLists(a, b, 0));
    b.Simple = 3;  // another non-zero simple flag is the same flag
    EXPECT_TRUE(SameAutoLists(a, b, 0));
}

TEST(AutoList, PictureBulletsAreSameWhenTheirPicturesAre) {
    TPictureServicesScope none({});  // the fallback: only one shape is one picture
    TAutoList a, b;
    a.Levels[0].PictureBullet = FakeShape(gShapeA);
    b.Levels[0].PictureBullet = FakeShape(gShapeB);
    EXPECT_FALSE(SameAutoLists(a, b, 0));
    b.Levels[0].PictureBullet = FakeShape(gShapeA);
    EXPECT_TRUE(SameAutoLists(a, b, 0));
    b.Levels[0].PictureBullet = FakeShape(gShapeB);
    // This scope lies inside the one above and is undone first. Its answer calls any two pictures
    // the same, so the different shapes A and B now match.
    TPictureServicesScope queries({[](const TShape*, const TShape*) { return true; }, nullptr});
    EXPECT_TRUE(SameAutoLists(a, b, 0));
    // A bullet against no bullet differs even though the installed answer would say true.
    b.Levels[0].PictureBullet = nullptr;
    EXPECT_FALSE(SameAutoLists(a, b, 0));
}

// The model's start-up installs the shapes' answers: bullets compare by their pictures' bytes and a list copied
// into a document gets its own copies of its bullets.
TEST(AutoList, PictureBulletsAreAnsweredByTheShapesAfterTheStartUp) {
    TDoc doc(true), other(true);
    const TBytes red = PngBytesOf(*MakeBitmap(4, 4, 0x0000FF));
    // The first two shapes are separate objects built from the same bytes, the third has another
    // colour. release() gives up the smart pointers' ownership, and the loop below hands the
    // shapes to the document.
    TShape* first = ShapeWithPicture(&doc, pkPng, red).release();
    TShape* samePicture = ShapeWithPicture(&doc, pkPng, red).release();
    TShape* otherPicture = ShapeWithPicture(&doc, pkPng, PngBytesOf(*MakeBitmap(4, 4, 0x00FF00))).release();
    for (TShape* shape : {first, samePicture, otherPicture}) doc.AddShape(shape);
    TAutoList a, b;
    a.Simple = b.Simple = 1;
    a.Levels[0].PictureBullet = first;
    b.Levels[0].PictureBullet = samePicture;
    EXPECT_TRUE(SameAutoLists(a, b, 0));
    b.Levels[0].PictureBullet = otherPicture;
    EXPECT_FALSE(SameAutoLists(a, b, 0));

    // Copying into another document must give a new shape that is registered there, so that the
    // copied list does not depend on the first document's shapes.
    TAutoList copy;
    copy.AssignWithBullets(a, &other);
    TShape* bullet = copy.Levels[0].PictureBullet;
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet, first);
    EXPECT_TRUE(other.Shapes.Contains(bullet));
    EXPECT_TRUE(SameAutoLists(a, copy, 0));  // the copy shows the same picture from a file of its own
}
