/*
 * Gives callers one entry point that installs both edit commands in turn.
 */
#include "editing/fields/TocIndexCommands.h"

#include "editing/fields/IndexBuild.h"
#include "editing/fields/TableOfContents.h"

void InstallTocAndIndexCommands() {
    InstallTableOfContents();
    InstallIndexCommand();
}
