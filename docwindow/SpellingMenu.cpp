// The spelling menu: loaded afresh for each word from its menu resource, the suggestions put in before the
// placeholder item the resource marks for them.
#include "docwindow/SpellingMenu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/strings/CodePages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/Spellchecker.h"

namespace {

// The spelling menus' marks for what is put in at their place: the suggestions AutoCorrect may learn, and the
// recent languages.
constexpr int32_t kAutoCorrectSuggestionsPlace = 818;
// AddLanguageItems looks for this mark at any depth through FindCommand, so the item carrying it
// may stand in a sub-menu.
constexpr int32_t kSpellingLanguagesPlace = 820;

// Holds the one spelling menu there is at a time. Building the next destroys it, so a pointer
// returned earlier by BuildSpellingMenu must not be used after that.
std::unique_ptr<TPopupMenu> gMenu;

// A single ampersand in a menu caption marks the shortcut letter, so each one is doubled to show
// as itself: "R&D" becomes "R&&D".
std::wstring DoubleAmpersands(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'&') out += L'&';
    }
    return out;
}

// Searches the parent's direct children only; FindCommand is the one that goes down into
// sub-menus. The result is -1 when no child carries the command, so callers test it before
// indexing.
int IndexOfCommand(const TMenuItem& parent, int32_t command) {
    for (int i = 0; i < parent.GetCount(); ++i)
        if (parent.GetItem(i)->Tag() == command) return i;
    return -1;
}

std::string DoubleAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// What a dictionary's sub-item does with the word still at the caret of its document.
void AddCaretWordToDictionary(TDoc& doc, int index) {
    // The word is examined again on the click, so what is added is the word at the caret then, not
    // one remembered from the building of the menu. Nothing happens when it has no spellchecker or
    // is not misspelt.
    const TCaretWord& w = CheckWordAtCaret(doc, false);
    if (!w.spellchecker || !w.misspelt) return;
    const std::string word = WideToCodePage(w.word.text, w.spellchecker->CodePage());
    // On a false result the document is left as it is; the check is restarted and the marks
    // refreshed only once the word has been added.
    if (!w.spellchecker->AddUserWord(word, index)) return;
    RestartDocumentSpellCheck(doc);
    RefreshSpellMarks(doc);
}

// The word serves only to find its spellchecker here, so unlike in AddCaretWordToDictionary it
// need not be misspelt.
void EditDictionaryOfCaretWord(TDoc& doc, int index) {
    if (TSpellchecker* s = CheckWordAtCaret(doc, false).spellchecker) s->EditUserDictionary(index);
}

// With more than one user dictionary, adding to one and editing one each become a sub-menu of the dictionaries'
// names; with one, the editing item says that a window follows.
void OfferUserDictionaries(TMenuItem& items, TDoc& doc, const TSpellchecker& spellchecker) {
    const TStringList& dictionaries = spellchecker.EditableLexicons();
    for (int i = 0; i < items.GetCount(); ++i) {
        TMenuItem& item = *items.GetItem(i);
        const int32_t command = item.Tag();
        if (command != kCmdAddToSpellcheckDictionary && command != kCmdEditSpellcheckDictionary) continue;
        if (dictionaries.Count() == 1 && command == kCmdEditSpellcheckDictionary) {
            item.SetCaption(item.Caption() + "...");
            continue;
        }
        // Below two dictionaries the item keeps its command as loaded: the adding item when there
        // is one, both items when there is none.
        if (dictionaries.Count() < 2) continue;
        // The item now only holds the sub-menu, so it gives up its command. The handlers below
        // work from the copy read into command before this.
        item.SetTag(0);
        TDoc* target = &doc;
        // The number is noted while the menu is built and compared on the click; if it differs by
        // then, the handler does nothing. The suggestion and language items follow the same rule.
        const int32_t serial = doc.SerialNumber;
        for (int d = 0; d < dictionaries.Count(); ++d) {
            auto* sub = new TMenuItem(&item);
            // The caption is the file name without folder or extension, so "Work.txt" reads
            // "Work". The position d in this list is also the index handed to the spellchecker on
            // the click.
            sub->SetCaption(DoubleAmpersands(RemoveFileExt(ExtractFileName(dictionaries[d]))));
            sub->OnClick = [target, serial, d, command](TObject*) {
                if (target->SerialNumber != serial) return;
                if (command == kCmdAddToSpellcheckDictionary) AddCaretWordToDictionary(*target, d);
                else EditDictionaryOfCaretWord(*target, d);
            };
            item.Add(sub);
        }
    }
}

// The item of the command anywhere below the parent, with the menu holding it; nil when none.
TMenuItem* FindCommand(TMenuItem& parent, int32_t command, int& index) {
    // Each item is tested before its own children, so the first match in reading order wins. The
    // index is written only on a match and counts within the returned menu, not within the
    // outermost one; inserting beside the item needs both.
    for (int i = 0; i < parent.GetCount(); ++i) {
        TMenuItem& item = *parent.GetItem(i);
        if (item.Tag() == command) {
            index = i;
            return &parent;
        }
        if (TMenuItem* found = FindCommand(item, command, index)) return found;
    }
    return nullptr;
}

// AutoCorrect learns the pair, and the word is replaced as by the suggestion itself.
void AddAutoCorrectItems(TMenuItem& items, TDoc& doc, const TCaretWord& w) {
    int place = -1;
    TMenuItem* menu = FindCommand(items, kAutoCorrectSuggestionsPlace, place);
    if (!menu) return;
    TDoc* target = &doc;
    const int32_t serial = doc.SerialNumber;
    const TWordRec word = w.word.word;
    const int32_t language = w.word.language;
    // Reads the code page through w.spellchecker, which must not be nil here; BuildSpellingMenu
    // calls this only when there is one.
    const std::string misspelt = WideToCodePage(w.word.text, w.spellchecker->CodePage());
    for (size_t i = 0; i < w.suggestions.size(); ++i) {
        const std::string suggestion = w.suggestions[i];
        const std::wstring text = CodePageToWide(suggestion, w.spellchecker->CodePage());
        auto* item = new TMenuItem(menu);
        // Caption gets the text in the default code page, while WideCaption keeps the Unicode text
        // for characters that code page lacks.
        item->SetCaption(WideToCodePage(DoubleAmpersands(text), DefaultCodePage()));
        item->WideCaption = DoubleAmpersands(text);
        item->OnClick = [target, serial, word, text, language, misspelt, suggestion](TObject*) {
            if (target->SerialNumber != serial) return;
            // Without an AutoCorrect manager the learning is skipped, but the word is still
            // replaced.
            if (TAutocorrectManager* autocorrect = AutocorrectManager())
                autocorrect->GetLangOptions(language).AddReplacement(misspelt, suggestion);
            ReplaceWordInDocument(*target, word, text, false);
        };
        // Inserting at place + i keeps the suggestions in order and pushes the placeholder down:
        // with the placeholder at 2, three suggestions land at 2, 3 and 4, and it moves to 5.
        menu->Insert(place + static_cast<int>(i), item);
    }
}

// The language given to the selection, or to the word at the caret even at its edge, as one step; it becomes
// the most recent.
void ApplyLanguage(TDoc& doc, int32_t language) {
    // The format starts out wholly undefined and gets a value for the language alone, so the
    // operation carries no other character property.
    TCharFormatRec format = UndefinedCharFormat;
    format[cpLanguage] = language;
    TStateFlagScope wholeWord(doc, format_internal::kFormatWordAtCaret, true);
    TUndoHistory& history = doc.UndoHistory();
    // The undo name is overridden only while the operation runs. The earlier override is put back
    // on both ways out, as otherwise later steps would carry the language change's name.
    const uint8_t saved = history.NameOverride();
    history.SetNameOverride(onChangeLanguage);
    try {
        RunOperation(doc, TFontFormatArgs{.ranges = doc.HasSelection() ? doc.Selection : nullptr, .format = &format});
    } catch (...) {
        history.SetNameOverride(saved);
        throw;
    }
    history.SetNameOverride(saved);
    // Reached only when the operation did not throw, so a failed change leaves the recent
    // languages as they were.
    LangManager().AddToHistory(language);
}

// The six most recent languages, and the word's own when it is not among them, checked where it is the word's.
void AddLanguageItems(TMenuItem& items, TDoc& doc, int32_t wordLanguage) {
    int place = -1;
    TMenuItem* menu = FindCommand(items, kSpellingLanguagesPlace, place);
    if (!menu) return;
    std::vector<int32_t> languages;
    const TList& recent = LangManager().RecentLanguages();
    // The list stores language numbers in its pointer slots, hence the cast back to an integer;
    // the entries point to nothing.
    for (int i = 0; i < recent.Count() && languages.size() < 6; ++i)
        languages.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(recent[i])));
    // The word's own language comes last if the first six lack it, which makes seven items at
    // most. If it is among them, it is not added twice.
    if (std::find(languages.begin(), languages.end(), wordLanguage) == languages.end())
        languages.push_back(wordLanguage);
    TDoc* target = &doc;
    const int32_t serial = doc.SerialNumber;
    for (size_t i = 0; i < languages.size(); ++i) {
        const int32_t language = languages[i];
        auto* item = new TMenuItem(menu);
        item->SetCaption(DoubleAmpersands(LangManager().GetLanguageName(language)));
        item->SetChecked(language == wordLanguage);
        item->OnClick = [target, serial, language](TObject*) {
            if (target->SerialNumber == serial) ApplyLanguage(*target, language);
        };
        menu->Insert(place + static_cast<int>(i), item);
    }
}

}  // namespace

bool IsCaretOnMisspelling(TDoc& doc) {
    const TCaretWord& w = CheckWordAtCaret(doc);
    // An empty word, an address or a word without a language never gets the spelling menu,
    // whatever the flags say.
    if (w.word.word.Length < 1 || w.word.address || w.word.language == kNoLanguage) return false;
    if (!w.misspelt && !w.doubled && !w.noSpellchecker) return false;
    const TDocPosRec caret = doc.CaretPos;
    const TWordRec& word = w.word.word;
    // Both edges count as inside: for a word at character 5 with length 4, caret positions 5 to 9
    // are accepted.
    return caret.ParIndex == word.Pos.ParIndex && caret.CharIndex >= word.Pos.CharIndex &&
           caret.CharIndex <= word.Pos.CharIndex + word.Length;
}

TPopupMenu* BuildSpellingMenu(TDoc& doc, const TCaretWord& w) {
    // The order of the tests decides when several hold: a doubled word gets its own menu even
    // without a spellchecker, and missing suggestions matter only after both other cases are ruled
    // out.
    const char* name = w.doubled          ? "DBLDWRD"
                       : w.noSpellchecker ? "NOSPELLCHECKER"
                       : w.suggestions.empty() ? "MSPLTWRD_NOSUGG"
                                               : "MSPLTWRD";
    gMenu = std::make_unique<TPopupMenu>(nullptr);
    LoadMenuFromResource(*gMenu, name);
    TMenuItem& items = *gMenu->Items();
    if (const int at = IndexOfCommand(items, kCmdNoSpellchecker); at >= 0) {
        const std::string language = LangManager().GetLanguageName(w.word.language);
        char caption[160];
        // The loaded caption is used as the format for the language's name, and the result is cut
        // at 159 bytes to fit the buffer.
        std::snprintf(caption, sizeof caption, items.GetItem(at)->Caption().c_str(), language.c_str());
        items.GetItem(at)->SetCaption(caption);
    }
    if (w.spellchecker) OfferUserDictionaries(items, doc, *w.spellchecker);
    // A doubled word gets neither suggestions nor AutoCorrect items, even if it has a
    // spellchecker.
    if (!w.doubled && w.spellchecker) {
        // The position is taken once, before anything is inserted, and each suggestion goes to
        // placeholder + i. Without a placeholder the loop does not run.
        const int placeholder = IndexOfCommand(items, kCmdSpellingSuggestionsPlace);
        TDoc* target = &doc;
        const int32_t serial = doc.SerialNumber;
        const TWordRec word = w.word.word;
        for (size_t i = 0; i < w.suggestions.size() && placeholder >= 0; ++i) {
            const std::wstring text = CodePageToWide(w.suggestions[i], w.spellchecker->CodePage());
            auto* item = new TMenuItem(gMenu.get());
            item->SetCaption(WideToCodePage(DoubleAmpersands(text), DefaultCodePage()));
            item->WideCaption = DoubleAmpersands(text);
            item->OnClick = [target, serial, word, text](TObject*) {
                if (target->SerialNumber != serial) return;
                ReplaceWordInDocument(*target, word, text, false);
            };
            items.Insert(placeholder + static_cast<int>(i), item);
        }
        // Looks up its own place in the menu as it now stands, so the suggestions just inserted
        // cannot throw its position off.
        AddAutoCorrectItems(items, doc, w);
    }
    // Languages need no spellchecker, so they are offered for a word whose language has none.
    if (!w.doubled) AddLanguageItems(items, doc, w.word.language);
    // Binding comes last, when all items are in the menu.
    BindMenu(*gMenu);
    return gMenu.get();
}

namespace {

// The group's menu resource appended to the menu after a separator.
void AppendGroup(TPopupMenu& menu, const char* name, bool separator) {
    if (separator) menu.AddSeparator();
    LoadMenuFromResource(menu, name);
}

}  // namespace

void AppendSpellingMenuGroups(TDoc& doc, TPopupMenu& menu, const TDocPosRec& p) {
    if (doc.HasSelection()) {
        // The clipboard commands with their own captions, from the clipboard group's menu.
        TPopupMenu clipboard(nullptr);
        // This menu is loaded only to read its captions and ends with the block, so new items with
        // the same caption and command go into the real menu. A command the resource lacks is
        // skipped.
        LoadMenuFromResource(clipboard, "CLIPBRD");
        menu.AddSeparator();
        for (const int32_t command : {kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete}) {
            const int at = IndexOfCommand(*clipboard.Items(), command);
            if (at < 0) continue;
            auto* item = new TMenuItem(&menu);
            item->SetCaption(clipboard.Items()->GetItem(at)->Caption());
            item->SetTag(command);
            menu.Items()->Add(item);
        }
    }
    const TField* field = doc.GetFieldAt(p, nullptr, nullptr, 255, fkField);
    // The lists read below are filled by this call, so it must come before GetSelectionFields.
    doc.CollectSelectionFields(field ? field->Type : 255);
    const TSelectionFieldLists& lists = doc.GetSelectionFields();
    bool first = true;
    const std::pair<const TList*, const char*> fieldGroups[] = {
        {&lists.typed, "FIELD"}, {&lists.hyperlinks, "HLINK"}, {&lists.tocs, "TOC"}, {&lists.indexes, "INDEX"}};
    for (const auto& [list, name] : fieldGroups) {
        // An empty list leaves first untouched, so the one separator stands before the first group
        // that appears: with links and index entries only, it precedes HLINK and INDEX follows
        // directly.
        if (list->Count() == 0) continue;
        AppendGroup(menu, name, first);
        first = false;
    }
    const bool footnotes = lists.footnotes.Count() > 0, endnotes = lists.endnotes.Count() > 0;
    // Footnotes and endnotes together share one combined group instead of getting one each.
    if (footnotes || endnotes) AppendGroup(menu, footnotes && endnotes ? "FOOTENDNOTE" : footnotes ? "FOOTNOTE" : "ENDNOTE", true);
    if (lists.headings.Count() > 0) AppendGroup(menu, "HEADING", true);
    const int32_t par = doc.GetSelectionStartPar();
    // The index is checked before GetPar uses it. Only the selection's first paragraph decides on
    // the list group, and its list level chooses between bullets and numbering.
    if (par >= 0 && par < doc.GetParCount()) {
        const TPar* paragraph = doc.GetPar(par);
        if (const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(paragraph->Format.AutoList)))
            AppendGroup(menu, list->IsBulletLevel(paragraph->Format.ListLevel) ? "BLIST" : "NLIST", true);
    }
    if (lists.dropCaps.Count() > 0) AppendGroup(menu, "DROPCAP", true);
    BindMenu(menu);
}
