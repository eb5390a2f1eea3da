// The named resources the program reads are found in this executable, whose resource directory the linker
// merged from several resource scripts and sorted in an order the system's binary search does not follow.
#include <gtest/gtest.h>

#include "foundation/program/Resources.h"
#include "foundation/streams/Stream.h"

TEST(ProgramResources, EveryNamedTypeIsFoundWhereverTheLinkerPutIt) {
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"COMMANDHINTS", "COMMANDHINTS"}, {"COMMANDEXTHINTS", "COMMANDHINTS"}, {"HOTKEYTABLE", "HOTKEYTABLE"},
        {"HELPINDEX", "HELPINDEX"},       {"EVENTNAMES", "EVENTNAMES"},        {"MAIN", "_MENU"},
        {"NORMAL", "DOCTEMPLATE"},        {"CHK4UPDATES", "JPEG"},             {"PC", "PNG"},
        {"LSTGAL", "LSTGAL"},             {"toolbarimagecommands", "ToolbarImageCommands"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(LoadRawResource(c.name, c.type).Found()) << c.type << " " << c.name;
        EXPECT_GT(TResourceStream(c.name, c.type).Size(), 0) << c.type << " " << c.name;
    }
    EXPECT_FALSE(LoadRawResource("NOSUCHNAME", "COMMANDHINTS").Found());
    EXPECT_FALSE(LoadRawResource("COMMANDHINTS", "NOSUCHTYPE").Found());
    EXPECT_GT(PackedStringCount(LoadRawResource("COMMANDHINTS", "COMMANDHINTS")), 0);
}
