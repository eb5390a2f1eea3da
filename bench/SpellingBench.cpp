// Benchmarks of spelling: loading Debian's en_US and de_DE dictionaries into the engine, checking every word of
// the 1,000-page benchmark document (cold, then with the found-word caches, then after the caches were
// invalidated), suggestions for 100 misspellings per language (median and worst) beside Hunspell's own suggest for
// the same words, and one word checked per keystroke. The dictionaries are copied into a spellcheck folder of the
// benchmark's own; the program's folder, which the background pass needs, is left as it was found.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/words/Words.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutEngine.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/HunspellEngine.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/RadedEzavNearby.h"
#include "tools/spelling/SpellcheckServices.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The words of the benchmark document, in order.
std::vector<std::string> DocumentWords() {
    InitLayoutEngine();
    TDoc doc(true);
    docbench::BuildProse(doc);
    std::vector<std::string> words;
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        TWordRec all{};
        SetDocPos(p, 0, all.Pos);
        all.Length = doc.GetPar(p)->GetCharCount();
        std::string text;
        doc.GetPlainText(all, text);
        std::string word;
        for (const char c : text + ' ') {
            if (IsCharAlpha(c) || c == '\'') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    return words;
}

void Describe(const std::string& folder, const char* base, int language) {
    for (const char* ext : {".aff", ".dic"})
        CopyFileA((std::string("Z:\\usr\\share\\hunspell\\") + base + ext).c_str(), (folder + base + ext).c_str(), FALSE);
    SaveStringToFile(folder + base + ".vqc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                 "\r\nEngine=hunspell\r\nUTF=1\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" +
                                                 base + ".dic\r\n");
}

void Suggestions(TSpellchecker& s, const char* what, const std::vector<std::string>& misspellings) {
    std::vector<double> ms;
    std::vector<std::string> list;
    for (const std::string& w : misspellings) {
        const auto start = TClock::now();
        s.CheckWord(w, false, &list);
        ms.push_back(MillisecondsSince(start));
    }
    std::sort(ms.begin(), ms.end());
    const std::string name = std::string("Spelling: suggestions, ") + what + " (per misspelling)";
    std::printf("%-66s median %7.2f ms  worst %7.2f ms  (%zu words)\n", name.c_str(), ms[ms.size() / 2], ms.back(),
                ms.size());
    NoteFigure(name.c_str(), ms[ms.size() / 2]);
}

// The engine's own suggest for the same misspellings, without the spellchecker around it: what of the time above
// is Hunspell's and what is ours.
void EngineSuggestions(const std::string& folder, const char* base, const std::vector<std::string>& misspellings) {
    const auto engine = THunspellEngine::Create(folder + base + ".aff", folder + base + ".dic", true, 1252);
    if (!engine) return;
    std::vector<double> ms;
    std::vector<std::string> list;
    for (const std::string& w : misspellings) {
        list.clear();
        const auto start = TClock::now();
        engine->Suggest(w, list);
        ms.push_back(MillisecondsSince(start));
    }
    std::sort(ms.begin(), ms.end());
    const std::string name = std::string("Spelling: Hunspell's suggest alone, ") + base + " (per misspelling)";
    std::printf("%-66s median %7.2f ms  worst %7.2f ms  (%zu words)\n", name.c_str(), ms[ms.size() / 2], ms.back(),
                ms.size());
    NoteFigure(name.c_str(), ms[ms.size() / 2]);
}

// The dictionary's own case of words met for the first time, as the word lists of the word frequencies ask it: a
// German noun's lower-case form is no word, so the engine is asked for its suggestions.
void DictionaryCase(TSpellchecker& s, const char* what, const std::vector<std::string>& words) {
    std::vector<double> ms;
    size_t length = 0;
    for (const std::string& w : words) {
        const auto start = TClock::now();
        length += s.GetDictionaryCase(w).size();
        ms.push_back(MillisecondsSince(start));
    }
    gBenchSink = length;
    std::sort(ms.begin(), ms.end());
    const std::string name = std::string("Spelling: dictionary case, ") + what + " (per new word)";
    std::printf("%-66s median %7.2f ms  worst %7.2f ms  (%zu words)\n", name.c_str(), ms[ms.size() / 2], ms.back(),
                ms.size());
    NoteFigure(name.c_str(), ms[ms.size() / 2]);
}

// 100 misspellings made from real words: a letter doubled, dropped or swapped.
std::vector<std::string> Misspell(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (size_t i = 0; out.size() < 100; ++i) {
        std::string w = words[i % words.size()];
        if (w.size() < 4) continue;
        const size_t at = 1 + i % (w.size() - 2);
        switch (i % 3) {
            case 0: w.insert(at, 1, w[at]); break;
            case 1: w.erase(at, 1); break;
            default: std::swap(w[at], w[at + 1]); break;
        }
        out.push_back(w);
    }
    return out;
}

// One pass of the document's background check in slices of 9 ms, as timer 9 runs them: the whole time, the
// longest slice and the words checked per second.
void BackgroundPass(const char* label, TDoc& doc, size_t words) {
    RestartDocumentSpellCheck(doc);
    double longest = 0;
    int slices = 0, over = 0;
    int32_t longestPar = 0;  // where the longest slice started: a slow paragraph shows again at the same place
    const auto start = TClock::now();
    for (bool more = true; more; ++slices) {
        const int32_t par = DocSpellState(doc).CurrentPar;
        const auto tick = TClock::now();
        more = SpellcheckBackgroundStep(doc, 9);
        const double ms = MillisecondsSince(tick);
        over += ms > 10;
        if (ms > longest) longestPar = par;
        longest = std::max(longest, ms);
    }
    const double total = MillisecondsSince(start);
    std::printf("%-66s %9.0f ms  %d slices, longest %.1f ms at paragraph %d, %d over 10 ms  (%.0f words/s, state %d)\n",
                label, total, slices, longest, longestPar, over, words / (total / 1000), DocSpellState(doc).State);
    NoteFigure(label, total);
    NoteFigure((std::string(label) + ", longest slice").c_str(), longest);
}

// Word completion as typing asks for it: the vocabulary holds every word of Debian's en_US dictionary, and the
// caret stands after the third letter of 1,000 longer words of the document in turn (median and worst).
void RadedEzavPerKeystroke(TDoc& doc) {
    TSpellchecker* en = SpellcheckManager().GetSpellchecker(1033, true);
    if (!en) return;
    std::ifstream in("Z:\\usr\\share\\hunspell\\en_US.dic", std::ios::binary);
    const std::string dic((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = dic.find('\n');
    while (start != std::string::npos && start + 1 < dic.size()) {
        const size_t end = dic.find('\n', start + 1);
        std::string line = dic.substr(start + 1, (end == std::string::npos ? dic.size() : end) - start - 1);
        line = line.substr(0, line.find('/'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        en->CountDictionaryWord(line);
        start = end;
    }
    auto placesIn = [](TDoc& d, size_t most) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t p = 0; p < d.GetParCount() && out.size() < most; ++p) {
            std::wstring text;
            d.GetParTextW(p, text);
            for (size_t i = 0; i + 5 < text.size() && out.size() < most; ++i) {
                const bool starts = (i == 0 || !IsCharAlphaW(text[i - 1])) && i >= 3;
                if (starts && IsCharAlphaW(text[i]) && IsCharAlphaW(text[i + 1]) && IsCharAlphaW(text[i + 2]) &&
                    IsCharAlphaW(text[i + 3]) && IsCharAlphaW(text[i + 4]))
                    out.emplace_back(p, static_cast<int32_t>(i + 3));
            }
        }
        return out;
    };
    const std::vector<std::pair<int32_t, int32_t>> places = placesIn(doc, 1000);
    const uint32_t flags = Options().optionFlags;
    Options().optionFlags |= kRadedEzavEnabled;
    std::vector<double> ms;
    std::vector<std::string> candidates;
    int32_t wordStart = 0;
    size_t offered = 0;
    {
        // The spellchecker's own first use (its word data) is not the completion's: one keystroke in a short
        // document first.
        TDoc small(true);
        docbench::TProseOptions few;
        few.paragraphs = 3;
        docbench::BuildProse(small, few);
        for (const auto& [par, at] : placesIn(small, 1)) {
            SetDocPos(par, at, small.CaretPos);
            UpdateRadedEzav(small, candidates, wordStart);
        }
    }
    for (const auto& [par, at] : places) {
        doc.ClearSelection();
        SetDocPos(par, at, doc.CaretPos);
        const auto tick = TClock::now();
        offered += UpdateRadedEzav(doc, candidates, wordStart) ? 1 : 0;
        ms.push_back(MillisecondsSince(tick));
        if (ms.size() == 1)
            std::printf("Spelling: Raded Ezav's first keystroke read %d of %d paragraphs around the caret\n",
                        RadedEzavNearbyUse().ParagraphsReadLastTime(), doc.GetParCount());
    }
    Options().optionFlags = flags;
    if (ms.empty()) return;
    // The first keystroke reads the text around for the first time; the rest find it remembered.
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    const char* name = "Spelling: Raded Ezav candidates per keystroke, en_US vocabulary";
    std::printf("%-66s median %7.3f ms  95%% %7.3f ms  worst %7.2f ms  first %7.2f ms  (%zu keystrokes, %zu offered, "
                "%d words)\n", name, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), first, ms.size(), offered,
                en->RadedEzavDictionaryWords().Count());
    NoteFigure(name, ms[ms.size() / 2]);
}

// The files of the user's spellcheck folder the benchmark writes over, as they were before it: put back afterwards,
// or deleted when the benchmark made them.
class TKeptFiles {
public:
    TKeptFiles(const std::string& folder, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            std::ifstream in(folder + name, std::ios::binary);
            kept_.push_back({folder + name, in.is_open(),
                             std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
        }
    }
    ~TKeptFiles() {
        for (const TKept& k : kept_) {
            if (k.existed) SaveStringToFile(k.path, k.bytes);
            else DeleteFileA(k.path.c_str());
        }
    }
    TKeptFiles(const TKeptFiles&) = delete;
    TKeptFiles& operator=(const TKeptFiles&) = delete;

private:
    struct TKept {
        std::string path;
        bool existed;
        std::string bytes;
    };
    std::vector<TKept> kept_;
};

// The program's own service over en_US described in its spellcheck folder: the background pass of the 1,000-page
// document, with its marks, then again after every stored check was invalidated.
void RunBackgroundBenchmarks(size_t words) {
    const std::string folder = GetAppFolder(kAppFolderSpellcheck);
    CreateDirectoryA(folder.c_str(), nullptr);
    const TKeptFiles kept(folder, {"en_US.aff", "en_US.dic", "en_US.vqc", "en_US.cache"});
    Describe(folder, "en_US", 1033);
    FreeSpellcheckManager();
    InstallSpellcheckServices();  // the paragraphs' stored checks follow the service's change counter
    {
        TDoc doc(true);
        docbench::BuildProse(doc);
        SpellcheckManager().GetSpellchecker(1033, true);  // loaded before the clock starts, as a running program has it
        BackgroundPass("Spelling: background check of 1,000 pages in 9 ms slices", doc, words);
        SpellcheckManager().InvalidateChecks();
        BackgroundPass("Spelling: background check again after InvalidateChecks", doc, words);
        // The typing path's question per keystroke: the word at the caret found and checked in the document.
        const int32_t pars = std::min<int32_t>(doc.GetParCount(), 1000);
        Bench("Spelling: the word at the caret in the document, found and checked (per keystroke)", 1000, [&] {
            uintptr_t bad = 0;
            for (int i = 0; i < 1000; ++i) {
                doc.ClearSelection();
                SetDocPos(i % pars, (i * 7) % std::max<int32_t>(1, doc.GetParLength(i % pars) - 1), doc.CaretPos);
                bad += IsWordAtCaretMisspelt(doc);
            }
            gBenchSink = bad;
        });
        RadedEzavPerKeystroke(doc);
    }
    RemoveSpellcheckServices();
    FreeSpellcheckManager();  // its cache is written now, before the folder is put back
}

void RunSpellingBenchmarks() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "VrqSpellBench\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    Describe(folder, "en_US", 1033);
    Describe(folder, "de_DE", 1031);
    const uint16_t flags = Options().misc.spellFlags;
    Options().misc.spellFlags = 0x1F0;
    {
        TSpellcheckManager manager(folder);
        manager.ScanSpellcheckers();
        TSpellchecker* en = nullptr;
        TSpellchecker* de = nullptr;
        Bench("Spelling: loading en_US (per load)", 1, [&] {
            en = manager.GetSpellchecker(1033, false);
            en->Load();
        });
        Bench("Spelling: loading de_DE (per load)", 1, [&] {
            de = manager.GetSpellchecker(1031, false);
            de->Load();
        });

        const std::vector<std::string> words = DocumentWords();
        std::printf("Spelling: the benchmark document has %zu words\n", words.size());
        auto checkAll = [&] {
            uintptr_t bad = 0;
            for (const std::string& w : words) bad += en->CheckWord(w, true, nullptr) != srCorrect;
            gBenchSink = bad;
        };
        auto start = TClock::now();
        checkAll();
        const double cold = MillisecondsSince(start);
        std::printf("%-66s %9.0f ms  (%.0f words/s)\n", "Spelling: every word of 1,000 pages, caches empty", cold,
                    words.size() / (cold / 1000));
        NoteFigure("Spelling: every word of 1,000 pages, caches empty", cold);
        Bench("Spelling: every word of 1,000 pages, caches filled (per word)", static_cast<long>(words.size()), checkAll);
        manager.InvalidateChecks();
        start = TClock::now();
        checkAll();
        const double again = MillisecondsSince(start);
        std::printf("%-66s %9.0f ms\n", "Spelling: every word of 1,000 pages after InvalidateChecks", again);
        NoteFigure("Spelling: every word of 1,000 pages after InvalidateChecks", again);

        Bench("Spelling: the word at the caret, one keystroke (per check)", 1000, [&] {
            uintptr_t bad = 0;
            for (int i = 0; i < 1000; ++i) bad += en->CheckWord(words[static_cast<size_t>(i) * 7 % words.size()], false, nullptr);
            gBenchSink = bad;
        });

        Suggestions(*en, "en_US", Misspell(words));
        EngineSuggestions(folder, "en_US", Misspell(words));
        const std::vector<std::string> german = {"Haus", "Stra\xDF" "e", "Wohnung", "Fenster", "Schule", "Arbeit",
                                                 "M\xE4" "dchen", "Kinder", "Zeitung", "Fr\xFChling", "Nachbar",
                                                 "Geschichte", "B\xFC" "cher", "Sprache", "Wissenschaft"};
        Suggestions(*de, "de_DE", Misspell(german));
        EngineSuggestions(folder, "de_DE", Misspell(german));
        DictionaryCase(*de, "de_DE nouns", german);
        RunBackgroundBenchmarks(words.size());
    }
    Options().misc.spellFlags = flags;
    for (const char* f : {"en_US.aff", "en_US.dic", "en_US.vqc", "de_DE.aff", "de_DE.dic", "de_DE.vqc", "en_US.cache",
                          "de_DE.cache"})
        DeleteFileA((folder + f).c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

VELMORAN_BENCH_GROUP("spelling", RunSpellingBenchmarks);
