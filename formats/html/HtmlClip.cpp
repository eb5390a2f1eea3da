// The silent clip: no dialog and no page background; the pictures of the last clip stay in the folder until the
// next clip replaces it, since a paste into another program may still read them.
#include "formats/html/HtmlClip.h"

#include "document/Doc.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlWriter.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"

bool WriteHtmlClipPage(TDoc& doc, const TDocRangeRec& range, const std::string& folder) {
    if (folder.empty()) return false;
    try {
        if (FolderExists(folder)) DeleteFolderTree(folder);
        ForceFolder(folder);
    } catch (...) {
        return false;
    }
    THtmlPageOptions page;
    page.PagePath = folder + "clip.htm";
    page.Clip = true;
    THtmlPageScope scope(page);
    TMemory out;
    TDocSavingOptions options;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = dsHtml | dsCopy;
    options.Range = range;
    options.FormatId = ffRtf;
    if (doc.Save(options) != 0 || out.Length() == 0) return false;
    try {
        SaveStringToFile(page.PagePath,
                         std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length())));
    } catch (...) {
        return false;
    }
    return true;
}
