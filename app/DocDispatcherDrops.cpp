// Files dropped on the program or pasted from a copy in a file manager: opened in windows of their own, or
// their contents or links to them put in at the caret of the current document.
#include "app/DocDispatcher.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/fields/FieldInstr.h"
#include "formats/DocFormat.h"
#include "docwindow/DocFormOleDrag.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/commands/PictureShapes.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/files/TempFiles.h"
#include "foundation/files/Urls.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/ByteReader.h"

namespace {

// The paths of a CF_HDROP block (DROPFILES: the list's offset, the point, two flags, then the names, each
// ended by a zero and the list by one more), read within the block's size: the block comes from another program.
std::vector<std::string> DroppedPaths(HGLOBAL drop) {
    std::vector<std::string> paths;
    const size_t size = GlobalSize(drop);
    const auto* base = static_cast<const uint8_t*>(GlobalLock(drop));
    if (!base) return paths;
    TByteReader reader(base, size);
    const uint32_t listAt = reader.U32At(0);
    const bool wide = reader.U32At(16) != 0;
    if (reader.Ok() && listAt >= 20 && listAt < size) {
        reader.Seek(listAt);
        std::wstring name;
        while (reader.Remaining() >= (wide ? 2u : 1u)) {
            const uint16_t unit = wide ? reader.U16() : reader.U8();
            if (unit != 0) {
                name += static_cast<wchar_t>(unit);
                continue;
            }
            if (name.empty()) break;
            if (!wide) name = WideFromProcessCodePage(std::string(name.begin(), name.end()));
            paths.push_back(NarrowFileName(name));
            name.clear();
        }
    }
    GlobalUnlock(drop);
    return paths;
}

bool EndsWithI(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && _stricmp(text.c_str() + text.size() - n, tail) == 0;
}

// An Internet shortcut pasted gives its address as text: the address goes through a temporary text file.
std::string AddressFileOf(const std::string& shortcut) {
    const std::string address = ReadUrlShortcut(shortcut, std::string());
    if (address.empty()) return shortcut;
    const std::string file = GetUniqueTempFileName(".txt");
    try {
        SaveStringToFile(file, address);
    } catch (...) {
        return shortcut;
    }
    return file;
}

// Each step after the first that changed the document is taken back with the one before it.
class TOneUndoGroup {
public:
    explicit TOneUndoGroup(TDoc& doc) : history_(doc.UndoHistory()), last_(history_.Newest()) {}
    void StepDone() {
        TOperation* newest = history_.Newest();
        if (!newest || newest == last_) return;
        if (started_) newest->Flags |= ofLinked;
        started_ = true;
        last_ = newest;
    }

private:
    TUndoHistory& history_;
    TOperation* last_;
    bool started_ = false;
};

void InsertLink(TDoc& doc, const std::string& path, bool afterBreak, TOneUndoGroup& group) {
    if (afterBreak) {
        TMemory paragraphEnd;
        paragraphEnd.SetString("\r");
        RunOperation(doc, TTypeTextArgs{.text = &paragraphEnd});
        group.StepDone();
    }
    const std::wstring instruction = BuildHyperlinkInstr(WideFileName(path), std::wstring(), std::wstring());
    RunOperation(doc, TSetHyperlinkArgs{.instruction = &instruction, .displayText = nullptr});
}

}  // namespace

// Shortcuts stand for what they point to. Opening stops at the limit of open documents; inserting makes a
// document when none is open and puts everything in as one undo step.
void TDocDispatcher::OpenDroppedFiles(void* drop, int mode) {
    if (!drop) return;
    std::vector<std::string> paths = DroppedPaths(static_cast<HGLOBAL>(drop));
    for (std::string& path : paths) {
        if (IsShortcutFile(path)) path = ResolveShellLink(path);
        else if (mode == dfmInsertContents && EndsWithI(path, ".url")) path = AddressFileOf(path);
    }
    if (paths.empty()) return;
    if (mode == dfmOpen) {
        for (const std::string& path : paths) {
            if (!CanOpenMoreDocuments()) break;
            OpenFile(path);
        }
        return;
    }
    TDoc* doc = ActiveDoc();
    if (!doc) {
        NewDocument(std::string(), Options().general.templates.defDocFmt, 0);
        doc = ActiveDoc();
    }
    if (!doc) return;
    const auto pasteFile = Answers<TPasteBridgeServices>().pasteFile;
    // Inside an open step (a paste that found the files) the caret moves only when the step ends, so each file
    // goes in before the ones already in: the last first keeps the dropped order.
    if (mode == dfmInsertContents && doc->UndoHistory().CurrentOperation()) std::reverse(paths.begin(), paths.end());
    TOneUndoGroup group(*doc);
    bool first = true;
    for (const std::string& path : paths) {
        if (mode == dfmInsertLinks) {
            InsertLink(*doc, path, !first, group);
        } else if (pasteFile) {
            pasteFile(*doc, path, kFormatDetect);
        }
        group.StepDone();
        first = false;
    }
}
