// RTF written by other programs: what the reader makes of it, and a mutation loop over it with fixed seeds.
#include <gtest/gtest.h>

#include <string>

#include "foundation/Mutate.h"
#include "RtfReaderSupport.h"
#include "WordsInOrder.h"
#include "document/DocInvariants.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "foundation/files/Files.h"
#include "foundation/program/Resources.h"

using namespace rtftest;

namespace {

std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "RTFFIX");
}

// Hand-made, beside the fixtures: every destination the reader builds something from, in one document.
const char kEverything[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fcharset2 Symbol;}{\\f2{\\*\\panose 0}Ar\\'e9al;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
    "{\\stylesheet{\\s0\\qj Normal;}{\\s1\\b\\fs32\\sbasedon0\\snext0{\\*\\keycode \\alt \\fn3} heading 1;}"
    "{\\*\\cs10\\ul\\cf2 Hyperlink;}{\\s2{\\*\\stloverrides\\i}\\i\\sbasedon1 Sub;}}"
    "{\\*\\listtable{\\list\\listhybrid{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\fi-360\\li720\\tx720}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid5}}"
    "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount1{\\lfolevel\\listoverridestartat"
    "\\levelstartat9}\\ls1}}"
    "{\\info{\\title The title}{\\author Me}{\\creatim\\yr2021\\mo5\\dy6}\\nofpages3}\\deftab360\\widowctrl"
    "\\paperw12240\\paperh15840\\margl1440 {\\header\\pard\\qc Head {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
    "{\\footerf\\pard first foot\\par}\\titlepg"
    "\\pard\\s1\\keepn Heading{\\*\\bkmkstart h1}\\par{\\*\\bkmkend h1}"
    "\\pard\\ls1\\ilvl0 item {\\b bold}{\\i\\u8364?} {\\cs10\\ul\\cf2 link}\\par"
    "\\pard\\ls1\\ilvl1 bullet\\tab x\\chftn{\\footnote\\pard\\chftn note {\\b text}\\par}\\par"
    "\\pard\\brdrb\\brdrs\\brdrw15\\brsp20\\cbpat1 bordered {\\xe {Main\\:Sub}\\bxe}"
    "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt }}\\par"
    "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clvmgf\\cellx3000\\clcbpat2\\cellx6000"
    "\\pard\\intbl one\\cell two\\par lines\\cell\\row"
    "\\trowd\\clvmrg\\cellx3000\\cellx6000\\pard\\intbl\\cell four\\cell\\row"
    "\\pard after {\\pict\\pngblip\\picwgoal300\\pichgoal150 89504e470d0a1a0a0000000d494844520000000100000001080200000090"
    "7753de0000000c4944415408d763f8ffff3f0005fe02fea73581840000000049454e44ae426082}"
    "{\\shp{\\*\\shpinst\\shpleft100\\shptop100\\shpright900\\shpbottom500\\shpwr2{\\sp{\\sn shapeType}{\\sv 202}}"
    "{\\shptxt boxed text\\par}}}\\par"
    "\\sect\\sectd\\sbknone\\cols2\\colsx720\\pgnrestart\\pgnlcrm two columns\\column more\\par"
    "{\\*\\ftnsep \\chftnsep}\\pard\\dropcapli2\\dropcapt1 D\\par\\pard rop cap\\par}";

TEST(RtfReaderFixtures, PandocTables) {
    const TReadResult r = ReadRtfText(Fixture("PANDOC_TABLES"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(5, r.Doc->TableRows.Count());  // header and two rows, then two rows
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("Apple|#4")) << text;
    EXPECT_NE(std::string::npos, text.find("After the tables.|"));
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
}

// LibreOffice's nested table: each nested cell a paragraph, as LibreOffice's own text of the file has them on
// lines of their own, in its order.
TEST(RtfReaderFixtures, LibreOfficeNestedTable) {
    const TReadResult r = ReadRtfText(Fixture("LO_NESTED_TABLE"));
    ASSERT_TRUE(r.Ok);
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("Alpha|Beta|")) << text;
    formatstest::ExpectWordsInOrder(Fixture("LO_NESTED_TABLE_TXT"), text);
    EXPECT_EQ(1, r.Doc->TableRows.Count());
}

TEST(RtfReaderFixtures, PandocNotesLinksAndUnicode) {
    const TReadResult r = ReadRtfText(Fixture("PANDOC_NOTES"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(2, formatstest::CountFields(*r.Doc, fkNoteReference));
    EXPECT_EQ(5, r.Doc->StoryParCounts[stFootnotes]);  // each note ends with a paragraph of its own
    int links = 0;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(r.Doc->Fields[i]);
        links += f->Kind == fkField && f->Type == ftHyperlink;
    }
    EXPECT_EQ(1, links);
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("code {braces} \\\\ back")) << text;
    EXPECT_NE(std::string::npos, text.find("\x93quotes\x94 #14 dashes #13 and \x80 signs")) << text;
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
}

TEST(RtfReaderFixtures, EverythingAtOnce) {
    const TReadResult r = ReadRtfText(kEverything);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(2, r.Doc->Sections.Count());
    EXPECT_EQ(2, r.Doc->TableRows.Count());
    EXPECT_EQ(2, r.Doc->StoryParCounts[stFootnotes]);  // the note's paragraph and its closing one
    EXPECT_EQ(2, r.Doc->StoryParCounts[stHeadersFooters]);
    EXPECT_EQ(1, r.Doc->Shapes.Count());
    EXPECT_EQ(1, r.Doc->AutoLists.Count());
    EXPECT_EQ(L"The title", r.Doc->DocProps.Title);
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("boxed text|")) << text;
    EXPECT_NE(std::string::npos, text.find("bordered \xb7|")) << text;
}

TEST(RtfReaderFixtures, PandocListsAndPictures) {
    const TReadResult lists = ReadRtfText(Fixture("PANDOC_LISTS"));
    ASSERT_TRUE(lists.Ok);
    EXPECT_NE(std::string::npos, MainText(*lists.Doc).find("deep two|"));
    const TReadResult pictures = ReadRtfText(Fixture("PANDOC_PICTURE"));
    ASSERT_TRUE(pictures.Ok);
    EXPECT_EQ(2, pictures.Doc->Shapes.Count());
    EXPECT_EQ(nullptr, BrokenDocInvariant(*pictures.Doc));
}

// Damaged copies end in a document or a failure, never a crash or a hang; through files the fills cut them
// at other places.
TEST(RtfReaderFixtures, MutatedFixturesNeverCrash) {
    const char* names[] = {"PANDOC_TABLES",    "PANDOC_LISTS",     "PANDOC_NOTES",   "PANDOC_PICTURE",
                           "ABIWORD_SECTIONS", "ABIWORD_LISTTEXT", "ABIWORD_TABLES", "ABIWORD_NOTES"};
    // RTF_MUTATION_ROUNDS and RTF_MUTATION_SEED widen the loop for a soak run.
    const char* rounds = getenv("RTF_MUTATION_ROUNDS");
    const char* seed = getenv("RTF_MUTATION_SEED");
    TMutator m(seed ? static_cast<uint32_t>(atoi(seed)) : 20261212u);
    const int count = rounds ? atoi(rounds) : 100;
    std::vector<std::string> valid;
    for (const char* name : names) valid.push_back(Fixture(name));
    valid.push_back(kEverything);
    for (int round = 0; round < count / 2; ++round) {  // eight fixtures: half the rounds of four
        for (const std::string& good : valid) {
            std::string bad = good;
            for (int k = 1 + static_cast<int>(m.Below(3)); k > 0; --k) bad = m.Mutate(bad);
            if (getenv("RTF_MUTATION_DUMP")) SaveStringToFile("C:\\mut.rtf", bad);
            const TReadResult r = ReadRtfText(bad, round % 50 == 0);
            ASSERT_NE(nullptr, r.Doc);
        }
    }
}

}  // namespace

namespace {

TEST(RtfReaderFixtures, AbiWordDocuments) {
    const TReadResult sections = ReadRtfText(Fixture("ABIWORD_SECTIONS"));
    ASSERT_TRUE(sections.Ok);
    const TDoc& d = *sections.Doc;
    EXPECT_EQ(2, d.Sections.Count());
    EXPECT_EQ(2, d.TableRows.Count());
    EXPECT_EQ(1, d.StoryParCounts[stFootnotes]);
    EXPECT_EQ(4, d.StoryParCounts[stHeadersFooters]);  // a header and a footer for each section
    EXPECT_EQ(2, static_cast<const TSection*>(d.Sections[1])->Format.ColumnCount);
    const std::string text = MainText(d);
    EXPECT_NE(std::string::npos, text.find("a note#16 and \xdc" "n\xef" "c\xf6" "d\xe9 \xdf \x80.|")) << text;
    EXPECT_NE(std::string::npos, text.find("cell one#4cell two#4#5cell three#4cell four#4#5|")) << text;
    EXPECT_NE(std::string::npos, text.find("Page ? of ?.#3Second section|")) << text;  // fields without results

    // Paragraphs AbiWord wrote inside \listtext groups are skipped with them, and what follows is read.
    const TReadResult listText = ReadRtfText(Fixture("ABIWORD_LISTTEXT"));
    ASSERT_TRUE(listText.Ok);
    EXPECT_EQ(2, listText.Doc->Sections.Count());
    EXPECT_NE(std::string::npos, MainText(*listText.Doc).find("Second section|"));

    const TReadResult tables = ReadRtfText(Fixture("ABIWORD_TABLES"));
    ASSERT_TRUE(tables.Ok);
    EXPECT_EQ(5, tables.Doc->TableRows.Count());
    const TReadResult notes = ReadRtfText(Fixture("ABIWORD_NOTES"));
    ASSERT_TRUE(notes.Ok);
    EXPECT_EQ(2, formatstest::CountFields(*notes.Doc, fkNoteReference));
    // \uc0 Greek goes in as code page 1253 bytes; a surrogate pair as two Unicode records.
    EXPECT_NE(std::string::npos, MainText(*notes.Doc).find("\x80#17#17 signs")) << MainText(*notes.Doc);
}

}  // namespace
