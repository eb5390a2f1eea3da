// The built-in font substitution table and the chain the manager follows through it.
//
// The table maps a face to the face that usually stands in for it (a printer face to its screen face, a
// Macintosh face to its Windows one, and back). Chains may loop (Arial -> Helvetica -> Arial): a face met
// before ends the chain without a result, so a lookup always ends after at most as many steps as the table
// has entries.
#include <memory>
#include <string>
#include <vector>

#include "document/fonts/FontManager.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"

namespace {

// Each text is a face, a comma and its replacement.
const char* const kSubstitutions[] = {
    "Arial,Helvetica",
    "Arial Narrow,Helvetica-Narrow",
    "Avant Garde,Century Gothic",
    "AvantGarde,Avant Garde",
    "Book Antiqua,Palatino",
    "Bookman,Bookman Old Style",
    "Bookman Old Style,Bookman",
    "Century Gothic,AvantGarde",
    "Century Schoolbook,NewCenturySchlbk",
    "CG Times,CG Times (W1)",
    "CG Times (W1),Times New Roman",
    "CGTimes_Scale,CG Times",
    "Chicago,Arial",
    "Courier 10cpi,Roman 10cpi",
    "Courier 12cpi,Roman 12cpi",
    "Courier 5cpi,Roman 5cpi",
    "Courier 6cpi,Roman 6cpi",
    "Courier New,Courier",
    "Courier PS,Roman PS",
    "Courier,Courier New",
    "CourierPC,MS LineDraw",
    "Elite,Roman 12cpi",
    "EliteD,Roman 6cpi",
    "Garamond MT,Garamond",
    "Geneva,Arial",
    "Gothic,Century Gothic",
    "Helv,Helvetica",
    "Helvetica,Arial",
    "Helvetica Narrow,Arial Narrow",
    "Helvetica-Narrow,Helvetica Narrow",
    "HGGothicE-PRO,HGPGothicE",
    "Kafisma,Arial",
    "Letter Gothic,Courier New",
    "Linedraw,Courier New",
    "London,Old English Text MT",
    "Los Angeles,Onyx",
    "Meiryo,MS Gothic",
    "Monaco,Courier New",
    "Monotype Corsiva,ZapfChancery",
    "Monotype Sorts,ZapfDingbats",
    "MS LineDraw,Courier New",
    "MT Symbol,Symbol",
    "New Century Schlbk,Century Schoolbook",
    "New York,Times New Roman",
    "NewCenturySchlbk,New Century Schlbk",
    "NLQ,Roman 10cpi",
    "NLQDblHigh,NLQII 10cpi",
    "Palatino,Book Antiqua",
    "Pica,Roman 10cpi",
    "PicaD,Roman 5cpi",
    "PS,Roman PS",
    "PSD,Roman PX",
    "PSNLQ,Courier PS",
    "Roman 10cpi,Courier 10cpi",
    "Roman 12cpi,Courier 12cpi",
    "Roman 5cpi,Courier 5cpi",
    "Roman 6cpi,Courier 6cpi",
    "Roman PS,Courier PS",
    "StarSymbol,OpenSymbol",
    "Times,Times Roman",
    "Times New Roman,Times",
    "Times Roman,Times New Roman",
    "TimesNewRoman,Times New Roman",
    "Tms Rmn,Times Roman",
    "Univers,Univers (W1)",
    "Univers (W1),Arial",
    "Univers_Scale,Univers",
    "Zapf Chancery,Monotype Corsiva",
    "Zapf Dingbats,Monotype Sorts",
    "ZapfChancery,Zapf Chancery",
    "ZapfDingbats,Zapf Dingbats",
};
static_assert(sizeof kSubstitutions / sizeof kSubstitutions[0] == 71);

// The faces, sorted without regard to case, each with the index of its replacement as object.
struct TSubstitutionTable {
    TStringList faces;
    std::vector<std::string> replacements;
};

const TSubstitutionTable& SubstitutionTable() {
    static const std::unique_ptr<TSubstitutionTable> table = [] {
        auto t = std::make_unique<TSubstitutionTable>();
        for (const char* text : kSubstitutions) {
            const std::string s = text;
            const size_t comma = s.find(',');
            t->faces.AddObject(s.substr(0, comma), TList::FromInt(static_cast<int32_t>(t->replacements.size())));
            t->replacements.push_back(s.substr(comma + 1));
        }
        t->faces.SetSorted(true);
        return t;
    }();
    return *table;
}

// The replacement of a face, or null when the table has none.
const std::string* ReplacementOf(const std::string& face) {
    const TSubstitutionTable& table = SubstitutionTable();
    int index;
    if (!table.faces.Find(face, index)) return nullptr;
    const auto r = static_cast<size_t>(reinterpret_cast<intptr_t>(table.faces.GetObject(index)));
    return &table.replacements[r];
}

bool Contains(const std::vector<std::string>& faces, const std::string& face) {
    for (const std::string& f : faces)
        if (SameTextLoc(f, face)) return true;
    return false;
}

}  // namespace

std::string TFontManager::ResolveSubstitute(const std::string& name, bool strict) const {
    std::vector<std::string> visited = {name};
    const std::string* current = &name;
    while (const std::string* replacement = ReplacementOf(*current)) {
        if (Contains(visited, *replacement)) break;
        if (IndexOfFamily(*replacement) >= 0) return *replacement;
        visited.push_back(*replacement);
        current = replacement;
    }
    if (strict) return {};
    for (const TObservation& o : observations_)
        if (SameTextLoc(o.requested, name)) return o.reported;
    return name;
}

// One observation per requested face: a face asked again and again (after reloads or when shared fonts are
// released and made again) must not grow the list.
void TFontManager::RecordSubstitution(const std::string& requested, const std::string& reported) {
    for (TObservation& o : observations_) {
        if (SameTextLoc(o.requested, requested)) {
            o.reported = reported;
            return;
        }
    }
    observations_.push_back({requested, reported});
}
