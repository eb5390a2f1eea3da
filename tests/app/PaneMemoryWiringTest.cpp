// The panes' per-document memory through the program's own start-up wiring: a document's record goes when
// the document closes, another document's stays.
#include <gtest/gtest.h>

#include <memory>

#include "app/Seams.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"

TEST(PaneMemoryWiring, ClosingADocumentDropsOnlyItsPaneMemory) {
    InstallSeams();
    auto kept = std::make_unique<TDoc>(true);
    auto closing = std::make_unique<TDoc>(true);
    PaneMemoryOf(*kept).expandedGroups = {L"obj/4"};
    PaneMemoryOf(*closing).compareState = 2;
    const TDoc* gone = closing.get();
    closing.reset();
    EXPECT_FALSE(HasPaneMemory(*gone));
    ASSERT_TRUE(HasPaneMemory(*kept));
    EXPECT_EQ(std::vector<std::wstring>{L"obj/4"}, PaneMemoryOf(*kept).expandedGroups);
    ForgetPaneMemory(*kept);
    // Installed twice, a later test's removal would put back this test's answers instead of none.
    RemoveSeams();
}
