// The statistics message: the counts with the document's format, file size and dates, in one box.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

// The names of the file formats, by format id; the file formats' own table once they install it.
const char* const kFormatNames[] = {"Rich Text Format",   "MS Word DOC",   "MS Word DOCX", "OpenDocument ODF",
                                    "Encrypted Document", "Windows Write", "Plain Text"};

// The count is passed as a double because %n formats a floating-point value; doubles hold whole
// numbers exactly up to 2^53, so 64-bit file sizes of any practical length lose no digits.
std::string Grouped(int64_t n) {
    return Format("%.0n", {static_cast<double>(n)});
}

// The message is a byte string, so the wide document properties have to be converted to the
// system's ANSI code page before they can join it.
std::string Ansi(const std::wstring& text) {
    return WideToCodePage(text, GetACP());
}

// The user's short date and time.
std::string DateTimeText(TDateTime t) {
    SYSTEMTIME st{};
    int year, month, day, hour, minute, second, msec;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, second, msec);
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    // Both buffers start zeroed, so a format call that fails without writing adds an empty part
    // rather than stray bytes.
    char date[128] = {}, time[128] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

// Either flag is enough. Such a document gets neither a file size nor a "Last saved by" line.
bool IsUnsaved(const TDoc& doc) {
    return doc.GetStateFlag(sfNeverSaved) || doc.GetStateFlag(kFlagNewDocument);
}

std::string EncodingName(int32_t encoding) {
    const TStatisticsServices& services = Answers<TStatisticsServices>();
    return services.encodingName ? services.encodingName(encoding) : Format("%d", {encoding});
}

// The sources are tried in order: no size for an unsaved document, then the bank file when the
// flag is set and its path can be asked for, then the size remembered from loading, and the file
// on disk only when that is not positive.
std::string FileSizeText(const TDoc& doc) {
    if (IsUnsaved(doc)) return "(unsaved document)";
    int64_t size;
    const TStatisticsServices& services = Answers<TStatisticsServices>();
    if (doc.GetStateFlag(sfDerodiZori) && services.vavireBankFileName)
        size = GetFileSizeByName(services.vavireBankFileName());
    else if (doc.LoadedFileSize > 0)
        size = doc.LoadedFileSize;
    else
        size = GetFileSizeByName(doc.FileName);
    // A negative size is shown as 0 bytes.
    return Format("%s bytes", {Grouped(std::max<int64_t>(size, 0))});
}

}  // namespace

std::string FileFormatName(int32_t formatId) {
    const TStatisticsServices& services = Answers<TStatisticsServices>();
    if (services.formatName) return services.formatName(formatId);
    // An id outside 0..ffPlainText, such as -1, gives an empty name. The table needs an entry for
    // each id up to ffPlainText, or this reads past its end.
    return formatId >= 0 && formatId <= ffPlainText ? kFormatNames[formatId] : "";
}

std::string StatisticsCaption(TDoc& doc) {
    // A selection takes precedence, even while a header or footer is being edited.
    if (doc.HasSelection()) return "Selection Statistics";
    if (doc.EditedHeaderFooter) return "Header/Footer Statistics";
    return "Document Statistics";
}

std::string StatisticsMessage(TDoc& doc, const TStatisticsRec& stats) {
    std::string format = FileFormatName(stats.FormatId);
    // Only plain text names its encoding; with no encodingName service, code page 1252 appears as
    // "1252" after the slash.
    if (stats.FormatId == ffPlainText) format = Format("%s / %s", {format, EncodingName(doc.TextEncoding)});

    std::string text;
    if (doc.HasSelection()) text += Format("Selected fragments: %d\r", {doc.Selection->GetCount()});
    if (doc.ViewMode == vmPageLayout) text += Format("Pages: %s\r", {Grouped(stats.Pages)});
    // Lines are separated by \r and this block ends without one, so each optional line below
    // brings its own in front.
    text += Format(
        "Words: %s\rSentences: %s\rChar. (without spaces): %s\rChar. (with spaces): %s\rParagraphs: %s\r"
        "Lines: %s\rFootnotes: %d\rEndnotes: %d\rTables: %d\rPictures: %d\r\r\rFile size: %s\rFormat: %s",
        {Grouped(stats.Words), Grouped(stats.Sentences), Grouped(stats.CharsWithoutSpaces),
         Grouped(stats.CharsWithSpaces), Grouped(stats.Paragraphs), Grouped(stats.Lines), stats.Footnotes,
         stats.Endnotes, stats.Tables, stats.Pictures, FileSizeText(doc), format});

    const TDocProps& props = doc.DocProps;
    const TAutoDocProps& info = props.Auto;
    // A creation date of 0 means the properties hold none, and the document's own CreatedAt stands
    // in.
    const TDateTime created = info.Created != 0 ? info.Created : doc.CreatedAt;
    text += "\r\r" + Format("Created: %s", {DateTimeText(created)});
    // Left out when it would only repeat the creation date.
    if (info.Revised != 0 && info.Revised != created)
        text += "\r" + Format("Modified: %s", {DateTimeText(info.Revised)});
    if (!IsUnsaved(doc)) {
        // The author stands in when no last saver is recorded.
        const std::wstring& saver = info.LastSavedBy.empty() ? props.Author : info.LastSavedBy;
        text += "\r" + Format("Last saved by: %s", {Ansi(saver)});
    }
    if (info.Printed != 0) text += "\r" + Format("Last printed: %s", {DateTimeText(info.Printed)});
    if (stats.FormatId != ffPlainText && info.RevisionNumber > 0)
        text += "\r" + Format("Revision number: %d", {info.RevisionNumber});
    return text;
}

void TDoc::ShowStatistics() {
    TStatisticsRec stats;
    // Must come first: stats is uninitialized until this call fills it.
    CollectStatistics(true, stats);
    const TStatisticsServices& services = Answers<TStatisticsServices>();
    PlayEventSound(kStatisticsSoundEvent);
    const std::string text = StatisticsMessage(*this, stats);
    if (services.showStatisticsBox)
        services.showStatisticsBox(StatisticsCaption(*this), text);
    else
        MsgBox(text, mkPlain, mbOK);
}
