// The Save As Web Page command.
#include "dialogs/web/WebPageCommand.h"

#include <memory>
#include <optional>
#include <vector>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "formats/DocDialogs.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Edit.h"
#include "layout/paint/Painting.h"
#include "layout/view/CollapsedOutline.h"
#include "dialogs/web/WebPageForm.h"

namespace {

// Takes one document through the Save As Web Page dialogs and has the page written. The notes
// scope changes the document first and puts it back when the command returns, by whichever path. A
// name ending in .htm is proposed, the save dialog may change it, and the web-page form then edits
// the options in place. The options are copied before the form exists, so that its Cancel can
// restore them.
constexpr uint32_t kLoadSaveDocumentFolder = 0x80;

std::string WithExtension(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\a.b\page" becomes
    // "C:\a.b\page.htm", while "report.doc" becomes "report.htm".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// Every section's note numbering made continuous for the page and the text under collapsed headings shown, both
// put back on every way out.
class TContinuousNotesScope {
public:
    explicit TContinuousNotesScope(TDoc& doc) : doc_(doc) {
        for (int i = 0; i < doc.Sections.Count(); ++i) {
            auto* section = static_cast<TSection*>(doc.Sections[i]);
            saved_.push_back({section->FootnoteOptions.Restart, section->EndnoteOptions.Restart});
            if (section->FootnoteOptions.Restart != 0 || section->EndnoteOptions.Restart != 0) changed_ = true;
            section->FootnoteOptions.Restart = 0;
            section->EndnoteOptions.Restart = 0;
        }
        if (GetCollapsedRangeCount(doc) > 0) {
            shown_.emplace(doc);
            changed_ = true;
        }
        // One reformat serves both changes, and a document that needed neither is not reformatted.
        if (changed_) ReformatAllDoc(doc);
    }
    ~TContinuousNotesScope() {
        for (int i = 0; i < doc_.Sections.Count() && i < static_cast<int>(saved_.size()); ++i) {
            auto* section = static_cast<TSection*>(doc_.Sections[i]);
            section->FootnoteOptions.Restart = saved_[static_cast<size_t>(i)].footnotes;
            section->EndnoteOptions.Restart = saved_[static_cast<size_t>(i)].endnotes;
        }
        // The collapsing comes back before the reformat, which would otherwise lay the document
        // out with the hidden text still shown.
        shown_.reset();
        if (changed_) ReformatAllDoc(doc_);
    }
    TContinuousNotesScope(const TContinuousNotesScope&) = delete;
    TContinuousNotesScope& operator=(const TContinuousNotesScope&) = delete;

private:
    struct TRestarts {
        uint8_t footnotes, endnotes;
    };
    TDoc& doc_;
    std::vector<TRestarts> saved_;
    std::optional<TCollapsingSuspendedScope> shown_;
    bool changed_ = false;
};

}  // namespace

void SaveAsWebPage(TDoc& doc) {
    // Declared first and so destroyed last, after the form that holds a pointer to the document.
    TContinuousNotesScope notes(doc);
    doc.PaginateToEnd();
    TSaveDialogRequest request;
    request.Kind = sdkWebPage;
    request.Title = kWebPageSaveDialogTitle;
    std::string proposed = doc.FileName.empty() ? std::string("Document") : doc.FileName;
    if ((Options().loadSave.flags & kLoadSaveDocumentFolder) && !doc.FileName.empty())
        proposed = GetDocumentFolder() + ExtractFileName(doc.FileName);
    request.FileName = WithExtension(proposed, ".htm");
    if (!RunSaveDialog(request)) return;
    const TMiscOptions saved = Options().misc;
    std::unique_ptr<TSaveAsWebForm> form(NewSaveAsWebForm(doc, request.FileName));
    if (form->ShowModal() == mrOK) {
        // The path is read from the form, since its ChangeFileNameBtn may have replaced the one
        // proposed here.
        form->WritePage(form->HTMLFileNameEdt->GetCaption());
        return;
    }
    TMiscOptions& o = Options().misc;
    o.webKeywords = saved.webKeywords;
    o.webAuthor = saved.webAuthor;
    o.webSepFolder = saved.webSepFolder;
    o.webBkColor = saved.webBkColor;
    o.webBkImg = saved.webBkImg;
}
