// The export and its package passes: chapters split at headings and forced breaks, merged while they fit, named,
// titled and navigated; note files; the size loop that keeps chapter files small.
#include "formats/ebook/EbookExport.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "formats/DocFileServices.h"
#include "formats/ebook/EbookChapterFiles.h"
#include "formats/ebook/EbookCover.h"
#include "formats/ebook/EbookCss.h"
#include "formats/ebook/EbookLanguage.h"
#include "formats/ebook/EbookPreparation.h"
#include "formats/ebook/EbookWriterInternal.h"
#include "foundation/Constants.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/zip/Zip.h"
#include "layout/paint/Painting.h"
#include "layout/view/CollapsedOutline.h"

namespace {
constexpr uint32_t kFlagContinuousNotes = 1u << 11;
constexpr uint32_t kFlagNoteBrackets = 1u << 12;
}  // namespace

TEbookPass::TEbookPass(TDoc& doc, const TSaveDocAsEbook_Options& meta, const std::string& folder)
    : Doc(doc), Meta(meta), Folder(folder) {
    const uint32_t flags = Options().loadSave.flags;
    Continuous = (flags & kFlagContinuousNotes) != 0;
    if (flags & kFlagNoteBrackets) {
        OpenBracket = "{";
        CloseBracket = "}";
    }
    const int32_t lang = doc.GetMainLanguage();
    Language = EbookLanguageCode(lang == kUndefined ? 0x409 : lang);
    LanguageTitlePage = EbookTitlePageName(lang == kUndefined ? 0x409 : lang);
    MainLast = doc.GetStoryLastPar(stMain);
    Cover = FindEbookCover(doc, &CoverPar);
    Doc.ReindexFields();
    for (int i = 0; i < Doc.FieldIndex.Count(); ++i) Anchors[static_cast<const TField*>(Doc.FieldIndex[i])] = i;
    HeadingBase = INT32_MAX;
    for (int32_t i = 0; i < Doc.GetParCount(); ++i) {
        const TStyle* style = Doc.GetPar(i)->GetStyle();
        if (style && style->IsHeading()) HeadingBase = std::min<int32_t>(HeadingBase, style->BuiltInId - 1);
    }
}

int32_t TEbookPass::HeadingLevel(int32_t par) const {
    const TStyle* style = Doc.GetPar(par)->GetStyle();
    if (!style || !style->IsHeading()) return 9;
    return style->BuiltInId - 1 - HeadingBase;
}

namespace {
bool PageBreakOnly(const TPar& par) {
    return par.GetCharCount() == 2 && par.GetCharClass(0) == scPageBreak;
}

bool StruckFirstChar(const TPar& par) {
    const int32_t c = par.GetCharCount() > 1 && par.GetCharClass(0) == scPageBreak ? 1 : 0;
    if (c >= par.GetCharCount() - 1) return false;
    TCharFormatRec f;
    par.GetFormatOfChar(c, f);
    return f[cpStrike] != kUndefined && f[cpStrike] != 0;
}
}  // namespace

bool TEbookPass::IsSkippedParagraph(int32_t i) const {
    const TPar& par = *Doc.GetPar(i);
    const TStory story = Doc.GetStoryOfPar(i);
    if (HeadingLevel(i) == 9 || story == stFootnotes || story == stEndnotes) return PageBreakOnly(par);
    return StruckFirstChar(par);
}

bool TEbookPass::StartsAtForcedBreak(int32_t i) const {
    const TPar& par = *Doc.GetPar(i);
    const TStory story = Doc.GetStoryOfPar(i);
    const int32_t storyFirst = Doc.GetStoryFirstPar(story), storyLast = Doc.GetStoryLastPar(story);
    bool forced = par.Format.PageBreakBefore == 1 || (par.GetCharCount() > 0 && par.GetCharClass(0) == scColumnBreak) ||
                  (par.GetCharCount() > 0 && par.GetCharClass(0) == scPageBreak && (par.GetCharCount() > 2 || i == storyLast)) ||
                  (i > storyFirst && PageBreakOnly(*Doc.GetPar(i - 1)));
    if (forced && par.Format.InTable) {
        const TPar* before = i > storyFirst ? Doc.GetPar(i - 1) : nullptr;
        if (before && before->Format.InTable) forced = false;  // not the table's first paragraph
    }
    if (forced) return true;
    if (i > storyFirst) {
        const TSection* section = Doc.GetPar(i - 1)->GetEndingSection();
        if (section && section->Format.BreakKind >= 1 && section->Format.BreakKind <= 3) return true;
    }
    const bool notes = Doc.GetStoryLastPar(stFootnotes) >= Doc.GetStoryFirstPar(stFootnotes) ||
                       Doc.GetStoryLastPar(stEndnotes) >= Doc.GetStoryFirstPar(stEndnotes);
    return notes && i == MainLast && HeadingLevel(i) != 9;
}

std::wstring TEbookPass::PlainText(int32_t i) const {
    TPar& par = *Doc.GetPar(i);
    std::wstring label;
    par.GetListLabelText(label);
    par.UpdateWideText();
    std::wstring text;
    for (wchar_t c : label + par.GetWideText())
        if (c >= 0x20) text += c;
        else if (c == scTab || c == scLineBreak) text += L' ';
    return text;
}

bool TEbookPass::IsFullPagePicture(int32_t i) const {
    const TPar& par = *Doc.GetPar(i);
    if (par.Format.InTable || par.GetCharCount() < 2) return false;
    const auto* shape = dynamic_cast<const TShape*>(Doc.GetShapeAt(TDocPosRec{i, 0, 0, kLineToLookUp}));
    return shape && !shape->IsHorizontalLine() && (shape == Cover || shape->Props->FitToPage);
}

bool TEbookPass::IsPictureChapter(size_t entry) const {
    const int32_t first = Chapters[entry].First;
    return PictureParagraphs.count(first) || (IsSkippedParagraph(first) && PictureParagraphs.count(first + 1));
}

bool TEbookPass::IsCoverChapter(size_t entry) const {
    if (!Cover || entry + 1 >= Chapters.size() || Chapters[entry].Merged) return false;
    const int32_t first = Chapters[entry].First;
    return first == CoverPar || (first + 1 == CoverPar && IsSkippedParagraph(first));
}

bool TEbookPass::IsSplittable(size_t entry) const {
    const int32_t first = Chapters[entry].First, last = ChapterLastPar(entry);
    if (first >= last) return false;
    for (int32_t i = first; i <= last; ++i)
        if (!Doc.GetPar(i)->Format.InTable) return true;
    return false;  // one table
}

size_t TEbookPass::EntryOfPar(int32_t par) const {
    size_t found = 0;
    for (size_t e = 0; e + 1 < Chapters.size(); ++e)
        if (!Chapters[e].Merged && Chapters[e].First <= par) found = e;
    return found;
}

int32_t TEbookPass::ChapterLastPar(size_t entry) const {
    for (size_t e = entry + 1; e < Chapters.size(); ++e)
        if (!Chapters[e].Merged) return Chapters[e].First - 1;
    return Chapters.back().First - 1;
}

int32_t TEbookPass::Anchor(const TField* field) const {
    const auto it = Anchors.find(field);
    return it == Anchors.end() ? -1 : it->second;
}

std::string TEbookPass::AnchorHref(const TField* field, size_t current) const {
    const size_t entry = EntryOfPar(field->Range.StartPos.ParIndex);
    std::string href = entry == current ? std::string() : Chapters[entry].File;
    return href + "#a" + std::to_string(Anchor(field));
}

std::string TEbookPass::BookmarkHref(const std::wstring& name, size_t current) const {
    for (int i = 0; i < Doc.FieldIndex.Count(); ++i) {
        const auto* f = static_cast<const TField*>(Doc.FieldIndex[i]);
        if (f->Kind == fkBookmark && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, f->Instruction.c_str(), -1,
                                                    name.c_str(), -1) == CSTR_EQUAL)
            return AnchorHref(f, current);
    }
    return {};
}

// ---------------------------------------------------------------- chapters

void TEbookPass::Split(int32_t limit) {
    Chapters.clear();
    NotesFirst = SIZE_MAX;
    auto isHeading = [&](int32_t i) { return HeadingLevel(i) != 9; };
    auto size = [&](int32_t i) { return static_cast<int64_t>(Doc.GetPar(i)->GetCharCount()); };
    // Step 4: a chapter per heading or forced break, extended while it fits; a table is never split; a picture
    // that fills its page is a chapter of its own.
    PictureParagraphs.clear();
    for (int32_t s = 0; s <= MainLast;) {
        int64_t chapterSize = size(s);
        int32_t i = s + 1;
        bool picture = IsFullPagePicture(s);
        if (picture) {
            PictureParagraphs.insert(s);
        } else {
            while (i <= MainLast && !isHeading(i) && !StartsAtForcedBreak(i) && !IsFullPagePicture(i)) {
                const bool inTable = Doc.GetPar(i)->Format.InTable;
                if (inTable && Doc.GetPar(i - 1)->Format.InTable) {
                    chapterSize += size(i++);  // a table is never split
                    continue;
                }
                // A table comes whole or starts the next chapter.
                int64_t unit = size(i);
                for (int32_t k = i + 1; inTable && k <= MainLast && Doc.GetPar(k)->Format.InTable; ++k)
                    unit += size(k);
                if (chapterSize + unit > limit) break;
                chapterSize += size(i++);
            }
            // A skipped heading right before a full-page picture goes with it (it still names the chapter).
            if (i == s + 1 && i <= MainLast && IsSkippedParagraph(s) && IsFullPagePicture(i)) {
                PictureParagraphs.insert(i);
                chapterSize += size(i++);
                picture = true;
            }
        }
        TEbookChapter c;
        c.First = s;
        c.Size = chapterSize;
        if (!picture && isHeading(s)) c.Title = PlainText(s);
        Chapters.push_back(c);
        s = i;
    }
    // Step 6: a heading directly followed by a sub-heading shares its file.
    for (size_t d = Chapters.size(); d-- > 1;) {
        if (IsPictureChapter(d) || IsPictureChapter(d - 1)) continue;
        const int32_t first = Chapters[d].First;
        if (isHeading(first - 1) && isHeading(first) && HeadingLevel(first - 1) < HeadingLevel(first) &&
            !StartsAtForcedBreak(first) && Chapters[d - 1].First == first - 1)
            Chapters[d].Merged = true;
    }
    // Step 7, MergeChapters: files begin only at forced breaks when every run between them fits; else heading
    // chapters absorb what follows them up to the next top-level heading, while they fit.
    const size_t n = Chapters.size();
    std::vector<bool> pictures(n);
    for (size_t e = 0; e < n; ++e) pictures[e] = IsPictureChapter(e);
    // Picture chapters never merge, and runs end at them.
    auto forced = [&](size_t e) { return pictures[e] || StartsAtForcedBreak(Chapters[e].First); };
    bool fits = true;
    for (size_t e = 0; e < n && fits; ++e) {
        if (pictures[e]) continue;
        int64_t sum = Chapters[e].Size;
        for (size_t k = e + 1; k < n && !forced(k); ++k) sum += Chapters[k].Size;
        fits = sum <= limit;
    }
    if (fits) {
        for (size_t e = 1; e < n; ++e)
            if (!forced(e) && !pictures[e - 1]) Chapters[e].Merged = true;
    } else {
        for (size_t e = 0; e < n;) {
            if (pictures[e] || (Chapters[e].Title.empty() && !isHeading(Chapters[e].First))) {
                ++e;
                continue;
            }
            int64_t sum = Chapters[e].Size;
            size_t k = e + 1;
            for (; k < n && HeadingLevel(Chapters[k].First) > 0 && !forced(k); ++k) {
                if (sum + Chapters[k].Size > limit) break;
                sum += Chapters[k].Size;
                Chapters[k].Merged = true;
            }
            e = k;
        }
    }
    // A table is never split: an entry that starts inside a table joins the one before it.
    for (size_t e = 1; e < n; ++e) {
        const int32_t first = Chapters[e].First;
        if (Doc.GetPar(first)->Format.InTable && Doc.GetPar(first - 1)->Format.InTable) Chapters[e].Merged = true;
    }
    // Steps 7 and 9: names; a merged entry links into the file before it.
    int number = 0;
    std::string last;
    for (TEbookChapter& c : Chapters) {
        if (!c.Merged) {
            char name[16];
            std::snprintf(name, sizeof name, "%.3d.html", ++number);
            c.File = last = name;
        } else {
            c.File = last + "#ncx" + std::to_string(c.First);
        }
    }
    if (Chapters.empty()) Chapters.push_back({"001.html", 0, 0, L"", false});
    // Step 10: the first chapter without a title is the title page.
    if (Chapters[0].Title.empty() && !IsSkippedParagraph(0))
        Chapters[0].Title = Chapters.size() == 1 ? Meta[TSaveDocAsEbook_Options::Title] : LanguageTitlePage;

    // Step 11: the notes in files of their own.
    int32_t notesFirst = -1, notesLast = -1;
    for (TStory story : {stFootnotes, stEndnotes}) {
        const int32_t f = Doc.GetStoryFirstPar(story), l = Doc.GetStoryLastPar(story);
        if (f < 0 || l < f) continue;
        if (notesFirst < 0) notesFirst = f;
        notesLast = std::max(notesLast, l);
    }
    if (notesFirst >= 0) {
        TEbookChapter notes;
        notes.File = "notes.html";
        notes.First = notesFirst;
        // A last chapter of headings only (a heading "Notes") becomes the start of the notes.
        TEbookChapter& lastMain = Chapters.back();
        bool headingsOnly = Chapters.size() > 1 && !lastMain.Merged;
        for (int32_t i = lastMain.First; headingsOnly && i <= MainLast; ++i) headingsOnly = isHeading(i);
        if (headingsOnly) {
            notes.First = lastMain.First;
            notes.Title = lastMain.Title;
            Chapters.pop_back();
        }
        NotesFirst = Chapters.size();
        Chapters.push_back(notes);
        int64_t fileSize = 0;
        int extra = 1;
        for (int32_t i = notesFirst; i <= notesLast; ++i) {
            if (fileSize > 0 && fileSize + size(i) > limit) {
                TEbookChapter more;
                more.File = "notes" + std::to_string(++extra) + ".html";
                more.First = i;
                Chapters.push_back(more);
                fileSize = 0;
            }
            fileSize += size(i);
        }
        Chapters.push_back({"", notesLast + 1, 0, L"", false});
    } else {
        Chapters.push_back({"", MainLast + 1, 0, L"", false});
    }
}

// ---------------------------------------------------------------- a pass

namespace {

struct TPassResult {
    int32_t softStarts = 0, files = 0;
    int64_t total = 0, largest = 0;
    int64_t largestSplittable = 0;  // of the files a smaller limit could cut
};

// The guide's bookmarks, found by the preparation.
struct TGuideTargets {
    std::wstring toc, text;
};

constexpr int64_t kNeverDiscard = INT64_MAX;

// One pass of the package: its folder (pictures and fonts), the chapters written, the style sheets. Only the
// last pass becomes the archive.
class TPackagePass {
public:
    // A splittable file larger than discardAbove means another pass follows: its text need not be kept.
    TPackagePass(TDoc& doc, const TSaveDocAsEbook_Options& meta, int32_t limit, const TGuideTargets& guide,
                 int64_t discardAbove, std::string& buffer)
        : folder_(NewFolder()), pass_(doc, meta, folder_.path), files_(buffer) {
        ForceFolder(folder_.path + "Ops");
        TEbookPass& pass = pass_;
        pass.Split(limit);
        for (size_t e = 1; e + 1 < pass.Chapters.size() && e < pass.NotesFirst; ++e)
            if (!pass.StartsAtForcedBreak(pass.Chapters[e].First) && !pass.IsPictureChapter(e)) ++result_.softStarts;
        pass.CountFormats();
        pass.BuildStyles();
        pass.EmbedFonts();

        TEbookPackage& p = pass.Package;
        p.Meta = meta;
        p.Language = pass.Language;
        p.CoverStyle = pass.Cover != nullptr;
        // The guide names its targets with their file.
        if (!guide.toc.empty()) p.TocHref = pass.BookmarkHref(guide.toc, SIZE_MAX);
        if (!guide.text.empty()) p.TextHref = pass.BookmarkHref(guide.text, SIZE_MAX);
        for (size_t e = 0; e + 1 < pass.Chapters.size(); ++e) {
            const TEbookChapter& c = pass.Chapters[e];
            if (!c.Merged) {
                p.Files.push_back(c.File);
                const bool splittable = pass.IsSplittable(e);
                files_.Begin(c.File, splittable ? discardAbove : kNeverDiscard);
                pass.WriteChapter(e, files_);
                const int64_t bytes = files_.End();
                result_.total += bytes;
                result_.largest = std::max(result_.largest, bytes);
                ++result_.files;
                if (splittable) result_.largestSplittable = std::max(result_.largestSplittable, bytes);
            }
            p.Nav.push_back({c.File, c.Title, e >= pass.NotesFirst ? 0 : pass.HeadingLevel(c.First)});
        }
        styleSheet_ = pass.StyleSheet();
    }

    const TPassResult& Result() const { return result_; }
    // The pass is not the last: what it wrote goes at once.
    void Discard() { files_.Discard(); }

    bool WriteArchive(const std::string& target) {
        std::vector<TZipReadyEntry> entries;
        if (!files_.Finish(entries)) return false;
        entries.push_back({"Ops/style.css", styleSheet_});
        if (pass_.Package.CoverStyle)
            entries.push_back({"Ops/cover.css", "body{margin:0}\r\n.p0{text-indent:0;margin:0;text-align:center}"});
        return WriteEbookArchive(pass_.Package, folder_.path, target, std::move(entries));
    }

private:
    // Any failure leaves no folder behind.
    struct TFolderGuard {
        std::string path;
        ~TFolderGuard() { DeleteFolderTree(path); }
    };
    static std::string NewFolder() {
        std::string folder = CreateTempSubfolder();
        AddTrailingBackslash(folder);
        return folder;
    }

    TFolderGuard folder_;
    TEbookPass pass_;
    TEbookChapterFiles files_;
    TPassResult result_;
    std::string styleSheet_;
};

}  // namespace

bool ExportEbook(TDoc& doc, const std::string& path, const TSaveDocAsEbook_Options& meta, TEbookExportStats* stats) {
    TEbookExportStats local;
    TEbookExportStats& s = stats ? *stats : local;
    s = {};
    // Page breaks, lines and full-page pictures get paragraphs of their own until the book is written.
    std::unique_ptr<TEbookPreparation> preparation;
    try {
        preparation = std::make_unique<TEbookPreparation>(doc);
    } catch (...) {
        return false;
    }
    const TGuideTargets guide{preparation->TocTarget, preparation->TextTarget};
    const bool tempView = doc.ViewMode == vmPageLayout;
    if (tempView) doc.BeginTempViewMode(vmNormal);
    // Text under collapsed headings belongs in the book.
    std::optional<TCollapsingSuspendedScope> shown;
    if (GetCollapsedRangeCount(doc) > 0) {
        shown.emplace(doc);
        ReformatAllDoc(doc);
    }
    // The style sheet is written with "." whatever the user's locale says.
    const TDecimalPointScope decimalPoint;
    // The chapters deflate while they are written, at the archive's level.
    const TZipOptionsScope zipOptions;
    ZipOptions().deflateLevel = kEbookDeflateLevel;
    bool ok = false;
    try {
        doc.RenumberLists();
        doc.PaginateToEnd();
        std::string buffer;
        std::unique_ptr<TPackagePass> last;
        auto pass = [&](int32_t limit, int64_t discardAbove) {
            last.reset();  // its memory serves the next pass
            last = std::make_unique<TPackagePass>(doc, meta, limit, guide, discardAbove, buffer);
            const TPassResult& r = last->Result();
            ++s.passes;
            s.totalBytes = r.total;
            s.largestBytes = r.largest;
            s.chapterFiles = r.files;
            s.lastLimit = limit;
            return r;
        };
        if (!Options().loadSave.ebook300KB) {
            pass(kEbookNoLimit, kNeverDiscard);
        } else {
            int32_t limit = kEbookFirstLimit;
            // A file over the size a smaller limit could cut means another pass.
            TPassResult r = pass(limit, kEbookMaxFileBytes);
            if (r.total > kEbookMaxFileBytes || r.softStarts < 2) {
                // Only files a smaller limit can cut drive it: a long table or paragraph stays one file whatever
                // the limit, and scaling by it would only shred the rest of the book.
                while (r.largestSplittable > kEbookMaxFileBytes) {
                    limit = RoundedMulDiv(limit, 249000,
                                        static_cast<int32_t>(std::min<int64_t>(r.largestSplittable, INT32_MAX)));
                    const int64_t before = r.largestSplittable;
                    // The loop also ends when the largest file stays as it was: one larger than both goes on.
                    r = pass(limit, std::max(before, kEbookMaxFileBytes));
                    if (r.largestSplittable == before) break;
                }
            } else {
                last->Discard();
                pass(kEbookNoLimit, kNeverDiscard);
            }
        }
        ok = last->WriteArchive(path);
    } catch (...) {
        ok = false;
    }
    if (shown) {
        shown.reset();
        ReformatAllDoc(doc);
    }
    if (tempView) doc.EndTempViewMode(!doc.GetStateFlag(sfHeadless));
    try {
        preparation->Restore();
    } catch (...) {
        ok = false;
    }
    return ok;
}
