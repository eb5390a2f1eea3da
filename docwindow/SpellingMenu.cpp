// The spelling menu: loaded afresh for each word from its menu resource, the suggestions put in before the
// placeholder item the resource marks for them.
#include "docwindow/SpellingMenu.h"

#include <cstdio>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "foundation/CommandIds.h"
#include "foundation/strings/CodePages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/Spellchecker.h"

namespace {

std::unique_ptr<TPopupMenu> gMenu;

std::wstring DoubleAmpersands(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'&') out += L'&';
    }
    return out;
}

int IndexOfCommand(const TMenuItem& parent, int32_t command) {
    for (int i = 0; i < parent.GetCount(); ++i)
        if (parent.GetItem(i)->Tag() == command) return i;
    return -1;
}

}  // namespace

bool IsCaretOnMisspelling(TDoc& doc) {
    const TCaretWord& w = CheckWordAtCaret(doc);
    if (w.word.word.Length < 1 || w.word.address || w.word.language == kNoLanguage) return false;
    if (!w.misspelt && !w.doubled && !w.noSpellchecker) return false;
    const TDocPosRec caret = doc.CaretPos;
    const TWordRec& word = w.word.word;
    return caret.ParIndex == word.Pos.ParIndex && caret.CharIndex >= word.Pos.CharIndex &&
           caret.CharIndex <= word.Pos.CharIndex + word.Length;
}

TPopupMenu* BuildSpellingMenu(TDoc& doc, const TCaretWord& w) {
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
        std::snprintf(caption, sizeof caption, items.GetItem(at)->Caption().c_str(), language.c_str());
        items.GetItem(at)->SetCaption(caption);
    }
    if (!w.doubled && w.spellchecker) {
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
    }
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
    doc.CollectSelectionFields(field ? field->Type : 255);
    const TSelectionFieldLists& lists = doc.GetSelectionFields();
    bool first = true;
    const std::pair<const TList*, const char*> fieldGroups[] = {
        {&lists.typed, "FIELD"}, {&lists.hyperlinks, "HLINK"}, {&lists.tocs, "TOC"}, {&lists.indexes, "INDEX"}};
    for (const auto& [list, name] : fieldGroups) {
        if (list->Count() == 0) continue;
        AppendGroup(menu, name, first);
        first = false;
    }
    const bool footnotes = lists.footnotes.Count() > 0, endnotes = lists.endnotes.Count() > 0;
    if (footnotes || endnotes) AppendGroup(menu, footnotes && endnotes ? "FOOTENDNOTE" : footnotes ? "FOOTNOTE" : "ENDNOTE", true);
    if (lists.headings.Count() > 0) AppendGroup(menu, "HEADING", true);
    const int32_t par = doc.GetSelectionStartPar();
    if (par >= 0 && par < doc.GetParCount()) {
        const TPar* paragraph = doc.GetPar(par);
        if (const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(paragraph->Format.AutoList)))
            AppendGroup(menu, list->IsBulletLevel(paragraph->Format.ListLevel) ? "BLIST" : "NLIST", true);
    }
    if (lists.dropCaps.Count() > 0) AppendGroup(menu, "DROPCAP", true);
    BindMenu(menu);
}
