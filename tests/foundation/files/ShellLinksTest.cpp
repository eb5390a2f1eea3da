// Shell shortcuts.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TestFolder.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"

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

// A shortcut named, and leading to a document named, outside the code page: both names come back whole.
TEST(ShellLinks, NamesOutsideTheCodePageSurviveTheShortcut) {
    TestFolder dir;
    const std::string report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xF0\x9F\x93\x84";
    const std::string target = dir.Path(report + ".rtf"), link = dir.Path(report + ".lnk");
    SaveStringToFile(target, "{\\rtf1}");
    ASSERT_TRUE(CreateShortcut(link, target, "", "", dir.Dir()));
    EXPECT_TRUE(FileExists(link));
    const std::string resolved = ResolveShellLink(link);
    EXPECT_EQ(_wcsicmp(WideFileName(resolved).c_str(), WideFileName(target).c_str()), 0) << resolved;
}
