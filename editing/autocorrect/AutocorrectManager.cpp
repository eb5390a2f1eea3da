// The autocorrect manager and the answers it gives the lower folders.
#include "editing/autocorrect/AutocorrectManager.h"

#include <cstring>

#include "document/words/WritingToolsQueries.h"
#include "editing/commands/SmartSpacing.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/TextCodecs.h"

namespace {

constexpr char kManagerBaseKey[] = "\\Software\\Velmoran Word Processor\\";
// The highest language number SaveSettings looks for in the load store; a key above it is not
// picked up.
constexpr int32_t kLastStoredLanguage = 146;

// The functions below use this without a null check, so it must exist for as long as they are
// installed.
std::unique_ptr<TAutocorrectManager> gAutocorrectManager;

bool ListedAbbreviation(int32_t language, std::string_view word) {
    return gAutocorrectManager->GetLangOptions(language).IsCapSentException(word);
}

bool FoldsCapitalAccents(int primaryLanguage) {
    const TAutocorrectLangOptions& options = gAutocorrectManager->GetLangOptions(primaryLanguage);
    // The language test is needed because the default Flags set this bit for other languages too.
    return options.Language == kPrimaryLangFrench && (options.Flags & kFrenchUnaccentedCapitals) != 0;
}

void SpacingOptions(int32_t language, TSpacingLangOptions& spacing) {
    const TAutocorrectLangOptions& options = gAutocorrectManager->GetLangOptions(language);
    // Starting from a fresh value keeps leftovers of the caller's struct out of any field not
    // filled below.
    spacing = TSpacingLangOptions{};
    std::memcpy(spacing.SepL, options.SepL, sizeof spacing.SepL);
    std::memcpy(spacing.SepR, options.SepR, sizeof spacing.SepR);
    spacing.Quotes = options.Quotes;
    spacing.TwoSentSpcs = options.TwoSentSpcs;
}

bool OpeningQuoteMark(int32_t language, uint8_t ch) {
    return IsOpeningQuoteMark(gAutocorrectManager->GetLangOptions(language), ch);
}

}  // namespace

TAutocorrectManager::TAutocorrectManager(TSettingsStorage& (*loadStore)()) : loadStore_(loadStore) {}

// Without a callback one store is made on the first call and kept; its root is set again on every
// call, since callers move it.
TSettingsStorage& TAutocorrectManager::LoadStore() {
    if (loadStore_) return loadStore_();
    if (!defaults_) defaults_ = std::make_unique<TSettingsStorage>();
    defaults_->SetRoot(kManagerBaseKey);
    return *defaults_;
}

// Searched from the newest, which is the language asked for again most often.
TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t language) {
    // The low ten bits are the primary language: 0x0C0C becomes 12, so French Canadian shares the
    // French object.
    const int32_t primary = language & 0x3FF;
    for (auto it = Languages.rbegin(); it != Languages.rend(); ++it) {
        if ((*it)->Language == primary) return **it;
    }
    // Each object has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    Languages.push_back(std::make_unique<TAutocorrectLangOptions>(primary, LoadStore()));
    return *Languages.back();
}

void TAutocorrectManager::SaveSettings(TSettingsStorage& store, bool everyStored) {
    if (everyStored) {
        TSettingsStorage& load = LoadStore();
        for (int32_t n = 0; n <= kLastStoredLanguage; ++n) {
            load.SetRoot(std::string(kManagerBaseKey) + "Autocorrect\\");
            const bool stored = load.KeyExists(std::to_string(n));
            // The root must be back at the base key before GetLangOptions, whose constructor adds
            // "Autocorrect\" and the number itself.
            load.SetRoot(kManagerBaseKey);
            if (stored) GetLangOptions(n);
        }
    }
    // Runs only after all loading is done, because GetLangOptions may append to Languages and
    // would invalidate this loop.
    for (const auto& options : Languages) options->WriteSettings(store);
}

TAutocorrectManager* AutocorrectManager() {
    return gAutocorrectManager.get();
}

void CreateAutocorrectManager(TSettingsStorage& (*loadStore)()) {
    // The manager comes first, since the answers installed next dereference it. An earlier manager
    // is destroyed here, along with every options object it handed out.
    gAutocorrectManager = std::make_unique<TAutocorrectManager>(loadStore);
    Install<TWritingToolsServices>({ListedAbbreviation});
    Install<TCapitalAccentsServices>({FoldsCapitalAccents});
    Install<TSmartSpacingServices>({SpacingOptions, OpeningQuoteMark});
}

// Reverse order of creation: the answers are withdrawn before the object they use goes away.
void FreeAutocorrectManager() {
    Install<TSmartSpacingServices>({});
    Install<TCapitalAccentsServices>({});
    Install<TWritingToolsServices>({});
    gAutocorrectManager.reset();
}
