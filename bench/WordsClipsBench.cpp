// Benchmarks of the writing tools' word and clip work: the word frequencies of the 1,000-page document, the
// repetition search over 2,000 words without repetitions, rescanning an unchanged library of 2,000 clips, the
// thumbnail of a 4,000 x 3,000 photo and capturing 1 MB of text into the clipboard history.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/paragraphs/Par.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "layout/LayoutEngine.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clips/ClipLibrary.h"
#include "tools/clips/InlinePreviewCache.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/FrequencyList.h"
#include "tools/words/RepetitionSearch.h"

namespace {

// A word of consonants only (no s, no y): no rule finds another form of it, so a text of them repeats nothing.
std::string UniqueWord(uint32_t n) {
    static const char kLetters[] = "bcdfghjklmnpqrtvwxz";
    std::string word = "k";
    for (int i = 0; i < 6; ++i) {
        // Writes n in base 19, lowest digit first: 0 gives "kbbbbbb" and 20 gives "kccbbbb". Six
        // digits keep the words distinct for n below 19^6, about 47 million.
        word += kLetters[n % 19];
        n /= 19;
    }
    return word;
}

std::string BenchFolder(const char* name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so the name follows directly. The process id
    // keeps two runs at the same time out of each other's folder.
    const std::string folder = std::string(temp) + name + std::to_string(GetCurrentProcessId()) + "\\";
    ForceFolder(folder);
    return folder;
}

void RunWordsClipsBenchmarks() {
    InitLayoutEngine();
    {
        TDoc doc(true);
        docbench::BuildProse(doc);  // about 1,000 pages
        Bench("Words: frequency list of 1,000 pages (collection)", 1, [&] {
            TDocChangeScope change(doc);
            // The list built further down reads doc.WordFrequencies, so the collection has to come
            // first.
            gBenchSink = doc.CollectWordFrequencies();
        });
        // The window's list from that collection: numerals and phrases kept, forms grouped by their rules.
        const TOverusedWords_LangData english(9);
        const uint8_t options = ooNumerals | ooPhrases | ooGroupForms | ooUnwantedFirst;
        // Declared outside the timed steps because the re-sort works on the entries the build
        // leaves here.
        TFrequencyEntries entries;
        Bench("Words: frequency list of 1,000 pages (list built, forms grouped)", 1, [&] {
            entries = BuildFrequencyList(*doc.WordFrequencies, options, 1033, english);
            OrderFrequencyList(entries, options, 1033);
            gBenchSink = entries.size();
        });
        Bench("Words: frequency list re-sorted alphabetically", 1, [&] {
            OrderFrequencyList(entries, options | ooAlphabetical, 1033);
            gBenchSink = entries.size();
        });
    }
    {
        TDoc doc(true);
        // Runs on across the paragraphs, so the 100 x 20 words are all different.
        uint32_t n = 0;
        for (int p = 0; p < 100; ++p) {
            std::string text = "<22=1033>";
            for (int w = 0; w < 20; ++w) text += UniqueWord(n++) + (w == 19 ? ".{2}" : " ");
            // The new document already has paragraph 0, which is filled in place; only the later
            // ones are made here and appended.
            TPar* par = p == 0 ? doc.GetPar(0) : new TPar(&doc);
            doctest::Append(*par, text);
            if (p > 0) doc.AppendPar(par);
        }
        Bench("Words: Next repetition over 2,000 words with none", 1, [&] {
            // Each pass starts again from the top, so that the search has the whole text before
            // it.
            SetDocPos(0, 0, doc.CaretPos);
            doc.Select(0, 0, 0, 0);
            gBenchSink = FindRepetition(doc, true, {});
        });
    }
    {
        const std::string root = BenchFolder("ClipLibBench") + "Clip Library\\";
        for (int f = 0; f < 20; ++f) {
            const std::string folder = root + "Folder" + std::to_string(f) + "\\";
            ForceFolder(folder);
            for (int c = 0; c < 100; ++c) SaveStringToFile(folder + "Clip" + std::to_string(c) + ".rtf", "{\\rtf1 }");
        }
        TClipLibrary library;
        // This first scan, untimed, takes in the 2,000 files, so the timed one finds nothing
        // changed.
        library.Rescan(root);
        Bench("Clips: rescan an unchanged library of 2,000 clips", 1, [&] { gBenchSink = library.Rescan(root); });
    }
    {
        const std::string path = BenchFolder("ThumbBench") + "Photo.jpg";
        {
            TBitmap photo;
            photo.SetPixelFormat(pf24bit);
            photo.SetSize(4000, 3000);
            photo.GetCanvas()->Brush().SetColor(0x3080C0);
            photo.GetCanvas()->FillRect({0, 0, 4000, 3000});
            const std::vector<uint8_t> jpeg = EncodeJpeg(photo, 90);
            SaveStringToFile(path, std::string(jpeg.begin(), jpeg.end()));
        }
        Bench("Clips: thumbnail of a 4,000 x 3,000 JPEG", 1, [&] {
            // A cache of its own for each pass, so no thumbnail kept in it by an earlier pass can
            // answer.
            TInlinePreviewCache cache;
            gBenchSink = reinterpret_cast<uintptr_t>(cache.GetThumbnail(path, nullptr));
        });
    }
    {
        // A message-only window: it can own the clipboard but never shows on the screen.
        HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        TClipboardManager* manager = CreateClipboardManager(window);
        const std::string text(1 << 20, 'a');
        // If another program holds the clipboard this is skipped, and the capture below works on
        // whatever is there.
        if (OpenClipboard(window)) {
            // Emptying also makes this window the clipboard's owner, so it comes before
            // SetClipboardData.
            EmptyClipboard();
            // CF_TEXT ends at a zero byte, hence the one byte more; the clipboard asks for movable
            // memory.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
            std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            // Once this succeeds the block belongs to the system and must not be freed here.
            SetClipboardData(CF_TEXT, block);
            CloseClipboard();
        }
        Bench("Clips: capture 1 MB of text into the history", 1, [&] {
            TClipboardOpenScope open(*manager, 1000);
            ClipboardContentChanged(*manager);
            // Empties the history inside the timed part, so each pass adds to an empty one and the
            // same text never meets its earlier copy.
            ClipHistory().Clear();
            ClipHistory().Add(*manager, 10, false);
            gBenchSink = ClipHistory().items.size();
        });
        ClipHistory().Clear();
        // The manager was created on this window, so it goes before the window does.
        FreeClipboardManager();
        DestroyWindow(window);
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("words", RunWordsClipsBenchmarks);
