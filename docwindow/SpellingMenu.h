// The spelling menu a right click on a misspelt word shows instead of the text menu: the suggestions, which
// replace the word, then Ignore All, Add to Dictionary and the spelling options, from the menu resource that
// fits the word (doubled, no spellchecker, no suggestions, suggestions).
#pragma once

class TDoc;
class TPopupMenu;
struct TCaretWord;
struct TDocPosRec;

// The word at the caret is one the spelling menu is for: a misspelt or doubled word, or a word whose language
// has no spellchecker, with the caret in it. Examines the word (CheckWordAtCaret).
bool IsCaretOnMisspelling(TDoc& doc);
// The menu for the word last examined, bound to the commands; it lives until the next one is built.
TPopupMenu* BuildSpellingMenu(TDoc& doc, const TCaretWord& word);
// What the menu offers besides the word: Cut, Copy, Paste and Delete when text is selected, then the menus of
// the fields, links, contents, index entries, notes, headings, list and drop caps the selection holds (p: where
// the caret stands; the field there is collected too).
void AppendSpellingMenuGroups(TDoc& doc, TPopupMenu& menu, const TDocPosRec& p);
