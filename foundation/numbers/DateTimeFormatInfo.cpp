// The per-language date and time formats.
#include "foundation/numbers/DateTimeFormatInfo.h"

#include <windows.h>

#include "foundation/Constants.h"

namespace {

// Describes one pattern array: entries below dateCount are dates, those from dateCount to count -
// 1 are times. Both defaults are indexes into the whole array, so the first time of family 0 is
// 18, not 0.
struct TFamilyFormats {
    int count;
    int dateCount;
    int defaultDate;
    int defaultTime;
    const char* const* patterns;
};

// Format indexes and override lines refer to these positions, so inserting or reordering entries
// changes what stored choices mean. Patterns that hold both a date and a time stand among the
// dates.
const char* const kFamily0[] = {
    "ddddd", "dddddd", "dd MMMM yyyy", "dd/MM/yy", "yyyy-MM-dd", "dd-MMM-yy", "dd.MM.yyyy", "dd MMM. yy",
    "MMMM yy", "MMM-yy", "dd/MM/yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm tt",
    "dd/MM/yyyy HH:mm:ss tt", "dddd, dd MMMM yyyy, HH:mm", "dddd, dd MMMM yyyy, hh:mm tt",
    "dddd, dd MMMM yyyy, HH:mm:ss", "dddd, dd MMMM yyyy, hh:mm:ss tt", "HH:mm", "HH:mm:ss", "h:mm tt",
    "h:mm:ss tt"};
const char* const kFamily1[] = {
    "ddddd", "dddddd", "MMMM dd, yyyy", "dd MMMM yyyy", "M/dd/yy", "yyyy-MM-dd", "dd-MMM-yy", "M.dd.yyyy",
    "MMM. dd, yy", "MMMM yy", "M/dd/yyyy HH:mm", "M/dd/yyyy HH:mm:ss", "M/dd/yyyy HH:mm tt",
    "M/dd/yyyy HH:mm:ss tt", "dddd, MMMM dd, yyyy, HH:mm", "dddd, MMMM dd, yyyy, hh:mm tt",
    "dddd, MMMM dd, yyyy, HH:mm:ss", "dddd, MMMM dd, yyyy, hh:mm:ss tt", "HH:mm", "HH:mm:ss", "h:mm tt",
    "h:mm:ss tt"};
const char* const kFamily2[] = {
    "ddddd", "dddddd", "dd/MM/yy", "'le' dd/MM/yy", "dd/MM/yyyy", "'le' dd/MM/yyyy", "dd.MM.yyyy", "dd.MM.yy",
    "yy-MM-dd", "dddd d MMMM yyyy", "'le' d MMMM yyyy", "dddd, 'le' d MMMM yyyy", "'le' dddd d MMMM yyyy",
    "d MMMM, yyyy", "dd-MMM-yyyy", "dd-MMM-yy", "MMMM yyyy", "dd/MM/yyyy HH:mm:ss", "dddd, d MMMM yyyy HH:mm:ss",
    "dddd, d MMMM yyyy HH:mm", "dddd, hh:mm", "d MMMM yyyy, hh:mm", "dd-MMM-yy, hh:mm", "dddd, dd-MMM-yy hh:mm",
    "dd-MMM-yy, HH:mm", "dd-MMM-yy, HH:mm:ss", "dddd d MMMM yyyy, hh:mm", "dddd d MMMM yyyy, hh:mm:ss", "HH:mm",
    "HH:mm:ss", "hh 'h' mm"};

// Indexed by the family number; the counts must be kept in step with the arrays by hand, as the
// pointers carry no length.
const TFamilyFormats kFamilies[3] = {{22, 18, 0, 18, kFamily0}, {22, 18, 0, 18, kFamily1}, {31, 28, 0, 28, kFamily2}};

int32_t gTestUserLanguage = 0;

}  // namespace

int32_t UserDateLanguage() {
    return gTestUserLanguage ? gTestUserLanguage : GetUserDefaultLangID();
}

// Objects already built keep their own_ flag, which the constructor works out once; clear
// DateTimeFormats() to have them rebuilt under the new language.
void SetUserDateLanguageForTest(int32_t language) {
    gTestUserLanguage = language;
}

// Formats 0 and 1 stand for the user's own short and long date, so another language's choices start at 2.
TLangDateTimeFormatInfo::TLangDateTimeFormatInfo(int32_t lang, int32_t defDate, int32_t defTime, int32_t last,
                                                 const std::string& overridesText)
    : language(lang),
      family_(GetLocaleFamily(MAKELCID(static_cast<WORD>(lang), SORT_DEFAULT))),
      own_(lang == UserDateLanguage()) {
    // family_ indexes kFamilies, so a family without a table takes the first one.
    if (family_ < 0 || family_ > 2) family_ = 0;
    const TFamilyFormats& f = kFamilies[family_];
    size_t at = 0;
    // An empty line is kept as an empty override, so that later lines stay with their formats: the
    // lines x, nothing and y set formats 0 and 2 and leave 1 built in. Lines beyond the family's
    // count are ignored.
    while (at < overridesText.size() && static_cast<int>(overrides.size()) < f.count) {
        size_t end = overridesText.find_first_of("\r\n", at);
        if (end == std::string::npos) end = overridesText.size();
        overrides.push_back(overridesText.substr(at, end - at));
        at = end + (overridesText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    overrides.resize(f.count);
    defaultDate = defDate >= 0 && defDate < f.dateCount ? defDate : f.defaultDate;
    // A time choice must lie in the time part of the array, 18 to 21 for family 0; -1 falls back
    // to the default.
    defaultTime = defTime >= f.dateCount && defTime < f.count ? defTime : f.defaultTime;
    lastUsed = last >= 0 && last < f.count ? last : defaultDate;
    // Must follow the checks above, since the family's default date is 0 and lastUsed may have
    // taken it over. Time indexes already lie above 2.
    if (!own_) {
        if (defaultDate < 2) defaultDate = 2;
        if (lastUsed < 2) lastUsed = 2;
    }
}

int TLangDateTimeFormatInfo::FormatCount() const {
    return kFamilies[family_].count;
}

int TLangDateTimeFormatInfo::DateFormatCount() const {
    return kFamilies[family_].dateCount;
}

std::string TLangDateTimeFormatInfo::Pattern(int index) const {
    if (index < 0 || index >= FormatCount()) return {};
    return overrides[index].empty() ? kFamilies[family_].patterns[index] : overrides[index];
}

// Empty entries are written too, since the line number becomes the format index when the
// constructor reads the text back; an override must therefore hold no line break.
std::string TLangDateTimeFormatInfo::OverridesText() const {
    std::string text;
    for (size_t i = 0; i < overrides.size(); ++i) {
        if (i) text += "\r\n";
        text += overrides[i];
    }
    return text;
}

// Repeats are dropped by pattern text; the patterns of one family never format alike otherwise.
std::vector<std::pair<std::string, int>> TLangDateTimeFormatInfo::GetFormats(int which) const {
    std::vector<std::pair<std::string, int>> list;
    for (int i = own_ ? 0 : 2; i < FormatCount(); ++i) {
        const bool isDate = i < DateFormatCount();
        if (isDate ? !(which & 0x01) : !(which & 0x02)) continue;
        std::string p = Pattern(i);
        bool seen = false;
        // Compares the patterns in force, so an override equal to a pattern already listed drops
        // out and the lower index stays.
        for (const auto& e : list) seen = seen || e.first == p;
        if (!seen) list.emplace_back(std::move(p), i);
    }
    return list;
}

// Objects are held by pointer, so a returned reference survives later additions; Clear or Assign
// ends it. The three -1 ask for the defaults.
TLangDateTimeFormatInfo& TDateTimeFormatInfo::GetLangInfo(int32_t language) {
    for (auto& l : langs) {
        if (l->language == language) return *l;
    }
    langs.push_back(std::make_unique<TLangDateTimeFormatInfo>(language, -1, -1, -1, std::string()));
    return *langs.back();
}

void TDateTimeFormatInfo::Assign(const TDateTimeFormatInfo& other) {
    langs.clear();
    for (const auto& l : other.langs) langs.push_back(std::make_unique<TLangDateTimeFormatInfo>(*l));
}

TDateTimeFormatInfo& DateTimeFormats() {
    static TDateTimeFormatInfo info;
    return info;
}
