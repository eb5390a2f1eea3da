// The table-of-contents and index commands' registration with the dispatcher.
#pragma once

// Registers codes 37 and 80 and installs the collection of the document's index entries.
void InstallTocAndIndexCommands();
