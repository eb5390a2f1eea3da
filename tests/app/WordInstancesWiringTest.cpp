// The highlighted word's instances, matched by the find engine once the program's seams are installed.
#include <gtest/gtest.h>

#include <string>

#include "app/Seams.h"
#include "document/TextDocSupport.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"

using doctest::DocOf;

namespace {

int32_t InstancesOf(TDoc& doc) {
    doc.Select(0, 0, 0, 4);
    FindSelInstances(doc);
    for (int guard = 0; guard < 1000 && SearchSelInstancesSlice(doc, 100000); ++guard) {
    }
    const TCompoundFragment* list = doc.View().SelInstances;
    return IsFragmentEmpty(list) ? 0 : list->GetCount();
}

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

}  // namespace

// Accents fold as in Find: "Café" is an instance of "cafe"; "cafeteria" is not, being no whole word.
TEST(WordInstances, ProgramWiringMatchesAsFindDoes) {
    auto doc = DocOf({"cafe Caf{U+00E9} CAFE cafeteria{2}"});
    EXPECT_EQ(InstancesOf(*doc), 2);  // without the engine: case folded only
    TSeamsScope seams;
    EXPECT_EQ(InstancesOf(*doc), 3);
}
