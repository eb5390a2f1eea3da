// The files a scenario row starts with: documents written by other programs and the project's own, compiled
// into the runner, and the few made here (long, empty, damaged, in another code page).
#include <windows.h>

#include <algorithm>
#include <string>

#include "ScenarioRun.h"

namespace scenario {

namespace {

bool ResourceBytes(const std::string& name, std::string& bytes) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c == '-' || c == '.' ? '_' : static_cast<char>(std::toupper(c)); });
    HRSRC found = FindResourceA(nullptr, upper.c_str(), "SCENFILE");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data) return false;
    bytes.assign(data, SizeofResource(nullptr, found));
    return true;
}

// "pages<N>.rtf": N pages of a few lines each, one section.
bool LongDocument(const std::string& name, std::string& bytes) {
    int pages = 0;
    if (std::sscanf(name.c_str(), "pages%d.rtf", &pages) != 1 || pages < 1 || pages > 5000) return false;
    bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
    for (int page = 1; page <= pages; ++page) {
        bytes += "Page " + std::to_string(page) + " begins here.\\par Its second line.\\par";
        if (page < pages) bytes += "\\page ";
    }
    bytes += "}";
    return true;
}

// Every settings file a row hands the program is a returning user's: a store with no earlier run would stop the
// start with the first-run question.
constexpr const char* kReturningUser = "[\\Software\\Velmoran Word Processor\\Internal]\r\nRunCount=1\r\n";

// Made files: each a name and its bytes (the damaged package is a sound one cut short).
bool MadeFile(const std::string& name, std::string& bytes) {
    if (LongDocument(name, bytes)) return true;
    if (name == "empty.rtf") {
        bytes.clear();
        return true;
    }
    if (name == "latin1.txt") {
        bytes = "Caf\xE9 cr\xE8me br\xFBl\xE9" "e, na\xEFve fa\xE7" "ade.\r\nSecond line of the letter.\r\n";
        return true;
    }
    if (name == "damaged.docx") {
        if (!ResourceBytes("lo-lists.docx", bytes)) return false;
        bytes.resize(bytes.size() / 2);
        return true;
    }
    if (name == "notes.rtf") {
        // Six automatically numbered footnotes, three on each page, each after the same word.
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
        for (int note = 1; note <= 6; ++note) {
            bytes += "Remark {\\super\\chftn{\\footnote\\pard\\plain\\f0\\fs20{\\super\\chftn} Said once.}}\\par ";
            if (note == 3) bytes += "\\page ";
        }
        bytes += "}";
        return true;
    }
    if (name == "link.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/velmoran/links\"}{\\fldrslt website}}\\par}";
        return true;
    }
    if (name == "table.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Before\\par "
                "\\trowd\\cellx3000\\cellx6000\\pard\\intbl One\\cell Two\\cell\\row\\pard After\\par}";
        return true;
    }
    // One row of two cells with black borders, 36 pt high, so its lines stand out on the screen.
    if (name == "bordered.rtf") {
        const std::string box = "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15"
                                "\\clbrdrr\\brdrs\\brdrw15";
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Before\\par "
                "\\trowd\\trrh720" + box + "\\cellx3000" + box + "\\cellx6000\\pard\\intbl One\\cell Two\\cell\\row"
                "\\pard After\\par}";
        return true;
    }
    // A black 32-pixel square picture in the text, at its natural size.
    if (name == "picture.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Before\\par "
                "Picture {\\pict\\pngblip\\picw32\\pich32\\picwgoal480\\pichgoal480 "
                "89504e470d0a1a0a0000000d4948445200000020000000200802000000fc18eda3000000194944415478daedc131010000"
                "00c2a0f54fed610da00000006e0c2000012132cdec0000000049454e44ae426082} here\\par After\\par}";
        return true;
    }
    // The same square as a floating picture an inch wide beside the first of six paragraphs, text wrapping round.
    if (name == "floating.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "{\\shp{\\*\\shpinst\\shpleft2880\\shptop0\\shpright4320\\shpbottom1440\\shpwr2\\shplid1"
                "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw32\\pich32 "
                "89504e470d0a1a0a0000000d4948445200000020000000200802000000fc18eda3000000194944415478daedc131010000"
                "00c2a0f54fed610da00000006e0c2000012132cdec0000000049454e44ae426082}}}}}Anchor line\\par "
                "Second line\\par Third line\\par Fourth line\\par Fifth line\\par Sixth line\\par "
                "Seventh line\\par Eighth line\\par Ninth line\\par}";
        return true;
    }
    if (name == "symbol-field.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "{\\field{\\*\\fldinst SYMBOL 169 \\\\f \"Courier New\"}{\\fldrslt \\'a9}} Alpha beta\\par}";
        return true;
    }
    if (name == "headings.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "\\pard\\outlinelevel0 Intro\\par \\pard Body one\\par \\pard\\outlinelevel1 Detail\\par "
                "\\pard Body two\\par \\pard\\outlinelevel0 Closing\\par \\pard Body three\\par}";
        return true;
    }
    // A heading far wider than the side panel.
    if (name == "long-heading.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "\\pard\\outlinelevel0 Intro\\par \\pard Body one\\par \\pard\\outlinelevel1 A second-level heading "
                "that is far too long for the side panel to show it whole\\par \\pard Body two\\par}";
        return true;
    }
    // Three pages: the second and third start with a page break before their paragraph.
    if (name == "pages.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "\\pard First page\\par \\pard\\pagebb Second page\\par \\pard\\pagebb Third page\\par}";
        return true;
    }
    // Two sections, a heading starting each.
    if (name == "section-headings.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "\\pard\\outlinelevel0 One\\par \\pard Body\\sect \\pard\\outlinelevel0 Two\\par \\pard Tail\\par}";
        return true;
    }
    // Two sections; the second has a first-page header with text but no first page of its own.
    if (name == "unused-header.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "\\pard One\\par \\pard Body\\sect \\sectd{\\headerf\\pard\\fs48 Preview of an unused header\\par}"
                "\\pard Two\\par \\pard Tail\\par}";
        return true;
    }
    // Two bold words among plain ones, all in the Normal style.
    if (name == "bold-words.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                "{\\stylesheet{\\s0\\f0\\fs24 Normal;}}\\f0\\fs24 "
                "\\pard\\s0 Plain {\\b bold} words {\\b here}\\par}";
        return true;
    }
    // A style no paragraph uses beside Normal.
    if (name == "unused-style.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\i\\f0\\fs24 Spare;}}\\f0\\fs24 "
                "\\pard\\s0 Alpha beta gamma\\par}";
        return true;
    }
    // An English paragraph whose long word does not fit at the end of its first line; no automatic hyphenation.
    if (name == "hyphen.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\hyphauto0\\f0\\fs24\\lang1033 "
                "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda omicron sigma "
                "internationalization and a few more words to end the paragraph\\par}";
        return true;
    }
    // English text with a word repeated close by and one overlong sentence (26 words).
    if (name == "repeats.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1033 "
                "The red car and the red bus. A red sign.\\par One two three four five six seven eight nine ten eleven "
                "twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty twentyone twentytwo "
                "twentythree twentyfour twentyfive words.\\par}";
        return true;
    }
    // English body text, correct, under a header with a misspelling: the spellcheck offers the header next.
    if (name == "header-spell.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1033 "
                "{\\header\\pard\\lang1033 Report Zebrra\\par}\\pard Alpha beta gamma\\par}";
        return true;
    }
    // German text marked as English: the background check finds misspelling after misspelling.
    if (name == "german-as-english.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1033 "
                "Der Hund schl\\'e4ft heute unter dem gro\\'dfen Tisch in der K\\'fcche. Die Katze sitzt daneben "
                "auf dem warmen Boden neben dem Fenster. Morgen fahren wir mit dem Zug nach Berlin und besuchen "
                "unsere Freunde. Sie wohnen seit vielen Jahren in einer kleinen Wohnung.\\par}";
        return true;
    }
    // French text with a word in capitals that no dictionary knows.
    if (name == "french-caps.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1036 "
                "Bonjour QUIMPERLOUX\\par}";
        return true;
    }
    // An English misspelling with a capital ligature, twice: Change All must meet it again.
    if (name == "ligature.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1033 "
                "The \\'8cuvrez and \\'8cuvrez again\\par}";
        return true;
    }
    // Text without any language: the spellcheck asks for one.
    if (name == "nolang.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\\lang1024 "
                "Alpha Zebrra gamma\\par}";
        return true;
    }
    // Big text, small text, big text again, under a header of small text: the caret's height follows them.
    if (name == "sizes.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                "{\\header\\pard\\f0\\fs16 Small head\\par}"
                "\\pard\\f0\\fs48 Big words\\par\\fs16 small words\\par\\fs48 Big again\\par}";
        return true;
    }
    if (name == "plain.rtf" || name == "second.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
        bytes += name == "plain.rtf" ? "Alpha beta gamma\\par Second paragraph\\par Last\\par}" : "Second document\\par}";
        return true;
    }
    // The same words with the second "beta" bold: a search for a bold "beta" passes the first one by.
    if (name == "boldword.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                "Alpha beta gamma\\par Second {\\b beta} paragraph\\par Last\\par}";
        return true;
    }
    // Three bookmarks, one on each of the last three words, for the pop-up list of bookmarks.
    if (name == "bookmarks.rtf") {
        bytes = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Alpha "
                "{\\*\\bkmkstart apple}one{\\*\\bkmkend apple} beta {\\*\\bkmkstart banana}two{\\*\\bkmkend banana} "
                "gamma {\\*\\bkmkstart cherry}three{\\*\\bkmkend cherry}\\par}";
        return true;
    }
    // A user's first start: no earlier run.
    if (name == "first-start.ini") {
        bytes = "[\\Software\\Velmoran Word Processor\\Internal]\r\nRunCount=0\r\n";
        return true;
    }
    // Clip names typed after asterisks are replaced as you type.
    if (name == "cliptyping.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\ClipLib]\r\nFlags=7\r\n";
        return true;
    }
    // The clipboard history switched on (the Edit flags' default with "Clipboard History").
    if (name == "cliphistory.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\Edit]\r\nFlags=2137535\r\n";
        return true;
    }
    // The Reveal Formatting pane on the selection (the internal flags' default without the whole-document bit).
    if (name == "reveal-selection.ini") {
        bytes = std::string(kReturningUser) + "Flags=80336\r\n";
        return true;
    }
    // A settings file holding one value; everything else takes its default.
    if (name == "options.ini" || name == "options7.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\General]\r\nDocsToKeep=";
        bytes += name == "options.ini" ? "12\r\n" : "7\r\n";
        return true;
    }
    // "Offer document prop&erties on saving" on (the load-and-save flags' default with 0x4).
    if (name == "offerprops.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\LoadSave]\r\nFlags=6839\r\n";
        return true;
    }
    // Backups every minute ("Back up every" is on by default), into the row's "Backup" folder.
    if (name == "backups.ini") {
        bytes = std::string(kReturningUser) +
                "[\\Software\\Velmoran Word Processor\\LoadSave]\r\nBackup_MinDiff=0\r\nBackupFolder={dir}\\Backup\r\n";
        return true;
    }
    // Settings that start the program in the row's folder, which is also its documents folder ({dir} becomes the
    // folder when the file is written).
    if (name == "batch.ini") {
        bytes = "[\\Software\\Velmoran Word Processor\\Internal]\r\nRunCount=1\r\nInitDir={dir}\r\n"
                "[\\Software\\Velmoran Word Processor\\LoadSave]\r\nDocFolder={dir}\r\n";
        return true;
    }
    // A contact manager's export for the address import: its columns arranged by the built-in choice.
    if (name == "contacts.csv") {
        bytes = "Name,Home Street,Home City,Home Postal Code,Home State,Home Country/Region\r\n"
                "\"Smith, Inc.\",Main Street 1,Oslo,0150,,Norway\r\n";
        return true;
    }
    // Two columns no built-in choice knows: the user ticks them and arranges them.
    if (name == "names.csv") {
        bytes = "Name,City\r\nAnn,Oslo\r\n";
        return true;
    }
    // A document project naming two documents beside it, the second one active.
    if (name == "proj.vdpr") {
        bytes = "plain.rtf\r\n*second.rtf";
        return true;
    }
    // Fonts saved and embedded in e-books, with two families never embedded, one of them named outside the ANSI code
    // page ("\u0410\u043a\u0430\u0434\u0435\u043c\u0438\u044f", kept as UTF-8).
    if (name == "ebook-exceptions.ini") {
        bytes = std::string(kReturningUser) +
                "[\\Software\\Velmoran Word Processor\\LoadSave]\r\nEbookFntSave=2\r\n"
                "EbookFntEmbedEx=\xD0\x90\xD0\xBA\xD0\xB0\xD0\xB4\xD0\xB5\xD0\xBC\xD0\xB8\xD1\x8F||Arial\r\n";
        return true;
    }
    // The editing flags by default less "Use Instead Of "Find/Replace" Dialog": Find opens the window.
    if (name == "findwindow.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\Edit]\r\nFlags=38335\r\n";
        return true;
    }
    // The tool bands' layout with only its background colour set: the darkest grey preset (0x202020).
    if (name == "dark-bars.ini") {
        bytes = std::string(kReturningUser) +
                "[\\Software\\Velmoran Word Processor\\Toolbars]\r\nCount=1\r\n0=5A00040020202000\r\n";
        return true;
    }
    // The document colours of "Cucumber Paradise", and the same colours saved by the user as "Mine".
    if (name == "own-scheme.ini") {
        const std::string colors = "00800000FFFFFFFF008000000094B8270000FFFF00EEC41C00808000007ABB4F00648870"
                                   "0086DF6C008000000000000000808080000000FF";
        const std::string key = "[\\Software\\Velmoran Word Processor\\ColorScheme";
        bytes = kReturningUser + key + "]\r\nColors2=" + colors + "\r\n" + key +
                "\\UsrSchemes2]\r\nCount=1\r\nName0=Mine\r\nData0=" +
                colors + "\r\n";
        return true;
    }
    // The default status bar items and the writing target's section.
    if (name == "target-bar.ini") {
        bytes = std::string(kReturningUser) + "[\\Software\\Velmoran Word Processor\\View]\r\nSBarPanels3=516213\r\n";
        return true;
    }
    return false;
}

}  // namespace

bool WriteScenarioFile(const std::string& folder, const std::string& name, std::string& why) {
    std::string bytes;
    if (!ResourceBytes(name, bytes)) {
        if (!MadeFile(name, bytes)) {
            why = "no file \"" + name + "\" in the runner";
            return false;
        }
        const std::string dir = folder.substr(0, folder.size() - 1);
        for (size_t at = bytes.find("{dir}"); at != std::string::npos; at = bytes.find("{dir}", at + dir.size()))
            bytes.replace(at, 5, dir);
    }
    const std::string path = folder + name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = "cannot write " + path;
        return false;
    }
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size()) why = "cannot write " + path;
    return why.empty();
}

}  // namespace scenario
