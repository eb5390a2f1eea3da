// The external thesaurus library: found once at start-up, its one entry point called by the thesaurus command.
#pragma once
#include <string>

// The library's entry: the word, a 255-byte buffer for the replacement, whether a replacement is possible, the
// application window; true when the user chose a replacement.
using TThesaurusEntry = bool(__stdcall*)(const char* word, char* replacement, bool canReplace, void* window);

// Stands in for the library in tests.
struct TThesaurusTestHooks {
    TThesaurusEntry (*findEntry)() = nullptr;
};

// Loads the library from the program's folder or the system folder only, never from a folder the user writes to;
// nothing when it is absent (the not-installed path).
void LoadThesaurus();
bool ThesaurusInstalled();
bool ThesaurusLibraryLoaded();
// Shows the library's dialog for the word; true with the chosen replacement (spaces trimmed).
bool LookUpThesaurus(const std::string& word, bool canReplace, void* window, std::string& replacement);
