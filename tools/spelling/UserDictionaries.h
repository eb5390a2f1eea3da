// The user's dictionaries of the spellcheck folder: the next free name for a new one, the word editor the
// dialogs above provide, and removing a whole spellchecker with the files only it uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TSpellcheckManager;

// The list editor of the dialogs, on a dictionary's words (in the language's code page): true on OK with the
// edited words. Until installed no dictionary can be edited.
struct TUserDictionaryEditorServices {
    bool (*editWords)(std::vector<std::string>& words, const std::string& caption, const std::string& label,
                      int32_t language) = nullptr;
};

// The question how a word with capitals is stored, asked before it goes into a user dictionary (the word in the
// language's code page, changed to the chosen form): false when the user cancels. Until installed the word goes
// in as given.
struct TWordCaseServices {
    bool (*adjustWordCase)(std::string& word, int32_t language) = nullptr;
};

// The word the dictionary editor offers when it opens next (the spellcheck dialog's document word); taken once.
void SetDictionaryEditorWord(const std::string& word);
std::string TakeDictionaryEditorWord();

// The first "My Dictionary <n>.tlx" of the folder (n from 1) that does not exist, with the folder.
std::string GetNewUserDictionaryName(const std::string& spellcheckFolder);

// Deletes the spellchecker at the index from the manager and from the disk: its description, its main
// dictionaries (a Hunspell one with its ".aff") and user dictionaries unless another spellchecker lists a file
// of the same name, and its word-completion cache.
void UninstallSpellchecker(TSpellcheckManager& manager, int index);
