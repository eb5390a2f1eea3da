// The enumerator of a drag's formats: it reads its list at each call, a clone carries on from where its original
// stood, and the counts it reports follow what it copied.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "foundation/program/FormatListEnumerator.h"

namespace formatlistenumeratortest {
namespace {

std::vector<FORMATETC> gOffered;
const std::vector<FORMATETC>& Offered() {
    return gOffered;
}

FORMATETC Offer(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

struct TReleaseEnumerator {
    void operator()(IEnumFORMATETC* e) const { e->Release(); }
};
using TEnumeratorRef = std::unique_ptr<IEnumFORMATETC, TReleaseEnumerator>;

}  // namespace

TEST(FormatListEnumeratorTest, NextCopiesWhatIsLeftAndSaysWhenItRanShort) {
    gOffered = {Offer(CF_UNICODETEXT), Offer(CF_TEXT), Offer(CF_HDROP)};
    TEnumeratorRef formats(NewFormatListEnumerator(Offered));
    FORMATETC got[4]{};
    ULONG fetched = 99;
    EXPECT_EQ(formats->Next(0, nullptr, &fetched), S_OK);
    EXPECT_EQ(fetched, 0u);
    fetched = 99;
    EXPECT_EQ(formats->Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(fetched, 0u) << "nothing copied, nothing counted";
    EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(got[1].cfFormat, CF_TEXT);
    EXPECT_EQ(formats->Next(4, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);
    EXPECT_EQ(formats->Next(1, got, nullptr), S_FALSE) << "at the end; the count may be left out";
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(3), S_OK) << "to the end exactly";
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(4), S_FALSE) << "past the end";
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

// A caller that clones to look ahead must not lose its place, nor the clone take the original's later moves.
TEST(FormatListEnumeratorTest, ACloneCarriesOnFromWhereItsOriginalStood) {
    gOffered = {Offer(CF_UNICODETEXT), Offer(CF_TEXT)};
    TEnumeratorRef formats(NewFormatListEnumerator(Offered));
    FORMATETC got{};
    ASSERT_EQ(formats->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(formats->Clone(nullptr), E_POINTER);
    IEnumFORMATETC* copied = nullptr;
    ASSERT_EQ(formats->Clone(&copied), S_OK);
    TEnumeratorRef copy(copied);
    ASSERT_EQ(formats->Reset(), S_OK);
    ULONG fetched = 0;
    EXPECT_EQ(copy->Next(2, &got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got.cfFormat, CF_TEXT);
    EXPECT_EQ(formats->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(got.cfFormat, CF_UNICODETEXT) << "the original stands where it was put back";
}

// The list is the drag's own and may change while an enumerator is held: the enumerator shows the list as it is.
TEST(FormatListEnumeratorTest, TheListIsReadAtEachCall) {
    gOffered = {Offer(CF_TEXT)};
    TEnumeratorRef formats(NewFormatListEnumerator(Offered));
    gOffered = {Offer(CF_UNICODETEXT), Offer(CF_TEXT)};
    FORMATETC got[2]{};
    ULONG fetched = 0;
    EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
    gOffered.clear();
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

}  // namespace formatlistenumeratortest
