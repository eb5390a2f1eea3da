// Header and footer links of the sections pane. A creation, an own copy of an inherited story and a deletion are
// each one "format sections" operation; when no page of the section then shows a new empty story (its page kind
// is not in use), the creation is taken back at once, with nothing left to redo, and the reason is shown.
#include "dialogs/panes/SectionHeaderLinks.h"

#include <algorithm>
#include <string>

#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionsPaneServices.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace sectionheaderlinks {

// Carries out the create, view, own-copy and delete actions on one header or footer slot of a
// section. RunHeaderFooterLink checks the section index and the kind, and the handlers then index
// the arrays without checking again. A change copies the section's anchors, replaces what it needs
// to and hands the whole set to SetSectionHeaders inside a recorded change. Create, CreateOwn and
// View then ask PageShowing for a page that carries the story and open it there with EditOnPage;
// without such a page they fall back to a message, a preview or highlighting the section in the
// pane's memory.
constexpr uint8_t kPreviewUnusedHeaderFooterQuestion = 44;

// Replaces every %d with n and every %s with the word, so a text may use either several times:
// with n = 2, both "Section %d" in one message become "Section 2". Each search starts again from
// the beginning, so the word itself must not contain "%s", or the loop would never end.
std::string Numbered(const char* format, int32_t n, const char* what) {
    std::string text = format;
    for (size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, std::to_string(n));
    for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, what);
    return text;
}

// Returns the list index of the first style with this built-in id, or -1 when the document has
// none; callers then leave the text's style alone.
int32_t StyleOfBuiltIn(TDoc& doc, int32_t builtIn) {
    const TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i)
        if (styles.GetStyle(i)->BuiltInId == builtIn) return i;
    return -1;
}

// Makes an empty story and gives its paragraph the built-in header or footer style. The new story
// is taken to be at the front of the headers-and-footers part, which is why the first paragraph
// there is the one styled.
TField* NewStory(TDoc& doc, int32_t kind) {
    TField* field = NewEmptyHeaderFooterStory(doc, 0);
    const int32_t par = doc.GetStoryFirstPar(stHeadersFooters);
    TDocRangeRec range;
    SetDocRange(par, 0, par, doc.GetParLength(par), range);
    const int32_t style = StyleOfBuiltIn(doc, IsFooterSlot(kind) ? bsFooter : bsHeader);
    if (style >= 0) doc.ApplyStyle(nullptr, &range, style, true, nullptr, nullptr);
    return field;
}

void CompleteFirstSection(TDoc& doc);

// The section's own empty story of the kind and, when the first section lacks any of its six, those too.
void CreateStories(TDoc& doc, TSection& section, int32_t kind) {
    // Has to come before NewStory, which looks the header and footer styles up in the style list
    // and applies nothing if they are not found.
    EnsureHeaderFooterStyles(doc);
    TField* anchors[kHeaderFooterSlots];
    // The other slots are carried over unchanged, because SetSectionHeaders receives the full set
    // of anchors and not just the new one.
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) anchors[slot] = section.HeadersFooters[slot];
    anchors[kind] = NewStory(doc, kind);
    SetSectionHeaders(doc, &section, anchors);
    // Runs after the new anchor is set: when the section is itself the first one, its new story is
    // then found in place and is not made a second time.
    CompleteFirstSection(doc);
}

// The first section gets an empty story of each kind it lacks.
void CompleteFirstSection(TDoc& doc) {
    TField* anchors[kHeaderFooterSlots];
    auto& first = *static_cast<TSection*>(doc.Sections[0]);
    bool missing = false;
    // Goes from the last slot down because NewStory works at the front of the part: the story made
    // last stands first, so new stories end up in slot order.
    for (int slot = kHeaderFooterSlots - 1; slot >= 0; --slot) {
        anchors[slot] = first.HeadersFooters[slot];
        if (anchors[slot]) continue;
        anchors[slot] = NewStory(doc, slot);
        missing = true;
    }
    // A first section that already has all its stories is left untouched.
    if (missing) SetSectionHeaders(doc, &first, anchors);
}

// One undoable operation with the caret and selection as they were.
bool RecordCreation(TDoc& doc, TSection& section, int32_t kind) {
    return RunRecordedChange(doc, {.nameIndex = onFormatSections, .keepCaret = true},
                             [&] { CreateStories(doc, section, kind); });
}

// The section's own story of the kind as a copy of the one the nearest section before it has; the first
// section's missing stories are made as for a creation. False when no section before it has one.
bool RecordOwnCopy(TDoc& doc, int32_t index, int32_t kind) {
    TField* source = nullptr;
    // Walks back from the section just before and stops at the first story found: for index 3 it
    // tries 2, 1, then 0. For index 0 the loop does not run and the result is false. The search is
    // done before the recorded change starts, so a failed search records nothing.
    for (int32_t i = index - 1; i >= 0 && !source; --i) source = static_cast<TSection*>(doc.Sections[i])->HeadersFooters[kind];
    if (!source) return false;
    auto& section = *static_cast<TSection*>(doc.Sections[index]);
    return RunRecordedChange(doc, {.nameIndex = onFormatSections, .keepCaret = true}, [&] {
        EnsureHeaderFooterStyles(doc);
        TField* copy = CopyHeaderFooterStory(doc, source);
        if (!copy) return false;
        TDocRangeRec range;
        // A copied story can have several paragraphs, so the style goes over the copy's whole
        // range and not over one paragraph as in NewStory.
        if (doc.GetFieldRange(copy, range)) {
            const int32_t style = StyleOfBuiltIn(doc, IsFooterSlot(kind) ? bsFooter : bsHeader);
            if (style >= 0) doc.ApplyStyle(nullptr, &range, style, true, nullptr, nullptr);
        }
        TField* anchors[kHeaderFooterSlots];
        std::copy(std::begin(section.HeadersFooters), std::end(section.HeadersFooters), anchors);
        anchors[kind] = copy;
        SetSectionHeaders(doc, &section, anchors);
        CompleteFirstSection(doc);
        return true;
    });
}

// One paragraph holding only its mark.
bool IsEmptyStory(TDoc& doc, TField* anchor) {
    TDocRangeRec range;
    // An anchor without a range counts as empty, so View shows only the plain message and offers
    // no preview.
    if (!doc.GetFieldRange(anchor, range)) return true;
    return range.StartPos.ParIndex == range.EndPos.ParIndex && doc.GetPar(range.StartPos.ParIndex)->GetCharCount() <= 1;
}

// Switches back to the main text by passing a null anchor; does nothing when no header or footer
// is being edited.
void LeaveEditing(TDoc& doc) {
    if (!doc.EditedHeaderFooter) return;
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    SwitchHeaderFooterMode(doc, nullptr, 0, none);
}

// The first page showing the story; -1 when none.
int32_t PageShowing(TDoc& doc, const TField* anchor) {
    if (!anchor) return -1;
    // Without full pagination, pages not yet laid out would be missed and a story in use could be
    // reported as unused.
    doc.PaginateToEnd();
    for (int32_t i = 0; i < doc.GetPageCount(); ++i) {
        const TPage* page = doc.GetPage(i);
        // Only the anchor is compared, not the section the page belongs to.
        if (page && (page->HeaderField == anchor || page->FooterField == anchor)) return i;
    }
    return -1;
}

void EditOnPage(TDoc& doc, TField* anchor, int32_t page) {
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    // Any story still being edited is closed first, so the switch always starts from the main
    // text.
    LeaveEditing(doc);
    SwitchHeaderFooterMode(doc, anchor, page, none);
}

// The section's own story of the kind goes, its text with it, as one step; caret and selection stay.
THeaderFooterLinkResult Delete(TDoc& doc, int32_t index, int32_t kind) {
    auto& section = *static_cast<TSection*>(doc.Sections[index]);
    TField* old = section.HeadersFooters[kind];
    if (!old) return hlDone;
    // Editing ends before the change, so that the story being removed is not the one open for
    // editing.
    LeaveEditing(doc);
    RunRecordedChange(doc, {.nameIndex = onFormatSections, .keepCaret = true}, [&] {
        TField* anchors[kHeaderFooterSlots];
        std::copy(std::begin(section.HeadersFooters), std::end(section.HeadersFooters), anchors);
        anchors[kind] = nullptr;
        // The section lets go of the anchor before the story is deleted, so it does not refer to a
        // story that is gone.
        SetSectionHeaders(doc, &section, anchors);
        DeleteAnchoredStoryPart(doc, old);
    });
    return hlDone;
}

// An inherited story becomes the section's own copy, edited where a page shows it; without such a page nothing
// more happens.
THeaderFooterLinkResult CreateOwn(TDoc& doc, int32_t index, int32_t kind) {
    auto& section = *static_cast<TSection*>(doc.Sections[index]);
    LeaveEditing(doc);
    // The result is not needed: if nothing could be copied, the slot stays null, PageShowing
    // returns -1 and the section is only highlighted.
    if (!section.HeadersFooters[kind]) RecordOwnCopy(doc, index, kind);
    const int32_t page = PageShowing(doc, section.HeadersFooters[kind]);
    if (page >= 0) {
        EditOnPage(doc, section.HeadersFooters[kind], page);
        return hlDone;
    }
    PaneMemoryOf(doc).highlightedSection = index;
    return hlDone;
}

THeaderFooterLinkResult Create(TDoc& doc, int32_t index, int32_t kind) {
    auto& section = *static_cast<TSection*>(doc.Sections[index]);
    const char* what = IsFooterSlot(kind) ? "footer" : "header";
    const int32_t n = index + 1;
    const bool firstKind = kind == hfFirstHeader || kind == hfFirstFooter;
    const bool evenKind = kind == hfEvenHeader || kind == hfEvenFooter;
    // First-page and even-page kinds need their page option switched on first; the remaining kinds
    // go straight to creation. Declining the question leaves the document unchanged.
    if ((firstKind && !section.PageParams.DifferentFirstPage) || (evenKind && !section.PageParams.DifferentOddEven)) {
        const std::string question =
            firstKind ? Numbered("You need to activate \"Different header and footer on the first page of Section %d\" "
                                 "before a First Page %s can be created.\r\rWould you like Velmoran to activate this "
                                 "option for you?",
                                 n, what)
                      : std::string("You need to activate \"All the document sections have different headers/footers "
                                    "on odd and even pages\" before specific headers or footers can be created for odd "
                                    "or even pages.\r\rWould you like Velmoran to activate this option for you?");
        if (MsgBox(question, mkConfirmation, mbYes | mbNo) != mrYes) return hlDeclined;
        TPageParamsRec params = section.PageParams;
        (firstKind ? params.DifferentFirstPage : params.DifferentOddEven) = 1;
        // LastPar is held within 0 and the last paragraph index, since GetParLength is then called
        // with it. The range runs from the start of the section's first paragraph to the end of
        // its last.
        const int32_t last = std::clamp(section.LastPar, 0, doc.GetParCount() - 1);
        TDocRangeRec range;
        SetDocRange(std::max(section.FirstPar, 0), 0, last, doc.GetParLength(last), range);
        // This is an operation of its own, separate from the creation below. The undo further down
        // is meant for the creation, so an option the user agreed to stays on.
        RunOperation(doc, TPageParamsArgs{.params = &params, .range = &range});
    }
    // True only if a story was really made here. An existing story is not replaced; it is just
    // opened if a page shows it.
    const bool created = !section.HeadersFooters[kind] && RecordCreation(doc, section, kind);
    const int32_t page = PageShowing(doc, section.HeadersFooters[kind]);
    if (page >= 0) {
        EditOnPage(doc, section.HeadersFooters[kind], page);
        return hlDone;
    }
    // The check keeps the undo from taking back some earlier operation of the user when nothing
    // was created in this call.
    if (created) {
        doc.Undo(true);
        doc.UndoHistory().DiscardRedo();
    }
    PaneMemoryOf(doc).highlightedSection = index;
    MsgBoxInfo(Numbered("This %s cannot be created because currently no page of the required type belongs to "
                        "Section %d.\rPlease create the required page type for Section %d, and try again.",
                        n, what));
    return hlDone;
}

THeaderFooterLinkResult View(TDoc& doc, int32_t index, int32_t kind) {
    auto& section = *static_cast<TSection*>(doc.Sections[index]);
    TField* anchor = section.HeadersFooters[kind];
    if (!anchor) return hlDone;
    // The story is already open, so it is only brought into view, without leaving and re-entering
    // editing.
    if (doc.EditedHeaderFooter == anchor) {
        ShowEditedHeaderFooter(doc);
        return hlDone;
    }
    const int32_t page = PageShowing(doc, anchor);
    if (page >= 0) {
        EditOnPage(doc, anchor, page);
        return hlDone;
    }
    const char* what = IsFooterSlot(kind) ? "footer" : "header";
    const std::string unused = Numbered(
        "Currently, none of the document pages use this %s. Accordingly, it cannot be viewed or edited in the document "
        "window.\r\rTo view or edit this %s in the document window, please create the appropriate pages for Section "
        "%d, and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" box.",
        index + 1, what);
    if (IsEmptyStory(doc, anchor)) {
        MsgBoxInfo(unused);
    } else {
        // After a continuous break the section's pages are its predecessor's: there is nothing to explain.
        const bool afterContinuous =
            index > 0 && static_cast<TSection*>(doc.Sections[index - 1])->Format.BreakKind == sbContinuous;
        if (afterContinuous ||
            MsgBoxOptional(unused + Numbered("\r\rWould you like to preview the contents of this %s in a separate "
                                             "window?",
                                             index + 1, what),
                           mkConfirmation, kPreviewUnusedHeaderFooterQuestion) == mrYes) {
            // The preview is an optional service. When none is provided, or the user says no,
            // control falls through to highlighting the section.
            if (const auto preview = Answers<TSectionsPaneServices>().previewHeaderFooter) {
                preview(doc, section, anchor);
                return hlDone;
            }
        }
    }
    PaneMemoryOf(doc).highlightedSection = index;
    return hlDone;
}

}  // namespace sectionheaderlinks

// Entry point for the pane's links. An index or kind out of range, or an action not listed here,
// gives hlNotAnswered and changes nothing; the handlers rely on this check for their array
// accesses.
THeaderFooterLinkResult RunHeaderFooterLink(TDoc& doc, int32_t section, int32_t action, int32_t kind) {
    if (section < 0 || section >= doc.Sections.Count() || kind < 0 || kind >= kHeaderFooterSlots)
        return hlNotAnswered;
    if (action == slCreateHeaderFooter) return sectionheaderlinks::Create(doc, section, kind);
    if (action == slViewHeaderFooter) return sectionheaderlinks::View(doc, section, kind);
    if (action == slCreateOwnHeaderFooter) return sectionheaderlinks::CreateOwn(doc, section, kind);
    if (action == slDeleteHeaderFooter) return sectionheaderlinks::Delete(doc, section, kind);
    return hlNotAnswered;
}
