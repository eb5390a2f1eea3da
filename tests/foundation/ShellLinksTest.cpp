// Shell shortcuts.
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "foundation/CompareLocale.h"
#include "foundation/FileList.h"
#include "foundation/Files.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ShellLinks.h"

TEST(ShellLinks, AShortcutLeadsToItsTarget) {
    TestFolder dir;
    const std::string target = dir.Path("report.rtf");
    SaveStringToFile(target, "{\\rtf1}");
    ASSERT_TRUE(CreateShortcut(dir.Path("report.lnk"), target, "", "A report", dir.Dir()));
    EXPECT_TRUE(SameTextLoc(ResolveShellLink(dir.Path("report.lnk")), target)) << ResolveShellLink(dir.Path("report.lnk"));
    // Not a shortcut, or missing: the path itself.
    EXPECT_EQ(ResolveShellLink(target), target);
    EXPECT_EQ(ResolveShellLink(dir.Path("missing.lnk")), dir.Path("missing.lnk"));
}

// The program's own document shortcut starts the program; it stands for the document its argument names.
TEST(ShellLinks, TheProgramsDocumentShortcutStandsForTheDocument) {
    TestFolder dir;
    const std::string document = GetAppFolder(kAppFolderDocuments) + "~VrqShortcutTest.rtf";
    SaveStringToFile(document, "{\\rtf1}");
    const std::string argument = AbbreviatePath(document);
    ASSERT_EQ(argument.front(), '%');
    ASSERT_TRUE(CreateShortcut(dir.Path("doc.lnk"), ProgramFile(), argument, "", ProgramFolder()));
    EXPECT_TRUE(SameTextLoc(ResolveShellLink(dir.Path("doc.lnk")), document));
    DeleteFileA(document.c_str());
}
