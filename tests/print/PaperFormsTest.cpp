// Paper forms and the sheet's paper in the device mode: which form a size finds or adds, that added forms go
// again newest first, and what the device mode asks the driver for.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "print/PaperForms.h"
#include "print/SheetPaper.h"

namespace paperformstest {

namespace {

// A printer's form list; Add and Delete change it as the spooler would.
class TListedForms : public TPaperFormStore {
public:
    explicit TListedForms(std::vector<TPaperForm> forms) : forms_(std::move(forms)) {}
    std::vector<TPaperForm> Forms() override { return forms_; }
    bool Add(const TPaperForm& form) override {
        // Logged before the refusal is checked, so a refused attempt shows in the log as well.
        log += "+" + Narrow(form.name) + ";";
        if (refuse) return false;
        forms_.push_back(form);
        return true;
    }
    void Delete(const std::wstring& name) override {
        log += "-" + Narrow(name) + ";";
        std::erase_if(forms_, [&](const TPaperForm& f) { return f.name == name; });
    }
    // Copies character by character, which is right only for plain ASCII names such as those used
    // here.
    static std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
    std::string log;
    bool refuse = false;

private:
    std::vector<TPaperForm> forms_;
};

// Sizes are in thousandths of a millimetre, so 210000 is 210 mm. The order matters: the first
// entry is passed over when a size is looked up, which is why Letter's own size still adds a form
// below.
std::vector<TPaperForm> SomeForms() {
    return {{L"Letter", 215900, 279400}, {L"A4", 210000, 297000}, {L"A3", 297000, 420000}};
}

TEST(PaperForms, ASizeFindsAFormWithinOneMillimetreOrAddsOneOfItsOwn) {
    struct TCase {
        int32_t w, h;
        const char* name;  // the answer
        const char* log;   // what the printer saw
    } cases[] = {
        {210000, 297000, "A4", ""},
        {210999, 296001, "A4", ""},                                                 // 0.999 mm off both ways
        {211000, 297000, "_vrq_211000 x 297000", "+_vrq_211000 x 297000;"},         // 1 mm is too far
        {215900, 279400, "_vrq_215900 x 279400", "+_vrq_215900 x 279400;"},         // the first form is the default's
        {250000, 250000, "_vrq_250000 x 250000", "+_vrq_250000 x 250000;"},
    };
    // Each row gets a fresh store, so a form added for one size cannot be found by the next.
    for (const TCase& c : cases) {
        TListedForms store(SomeForms());
        TPaperForms forms(&store);
        EXPECT_EQ(c.name, TListedForms::Narrow(forms.FindOrAddPaperForm(c.w, c.h))) << c.w << "x" << c.h;
        // Read while forms is still alive; its destructor would add the deletions to the log.
        EXPECT_EQ(c.log, store.log) << c.w << "x" << c.h;
    }
}

TEST(PaperForms, AddedFormsAreFoundAgainAndDeletedNewestFirstWhenTheJobEnds) {
    TListedForms store(SomeForms());
    {
        // The inner block ends the life of forms before the log is checked, because the added
        // forms are deleted by its destructor.
        TPaperForms forms(&store);
        forms.FindOrAddPaperForm(250000, 250000);
        forms.FindOrAddPaperForm(100000, 150000);
        EXPECT_EQ(L"_vrq_250000 x 250000", forms.FindOrAddPaperForm(250000, 250000));  // no second copy
        EXPECT_EQ(2u, forms.Added().size());
    }
    EXPECT_EQ("+_vrq_250000 x 250000;+_vrq_100000 x 150000;-_vrq_100000 x 150000;-_vrq_250000 x 250000;", store.log);
    EXPECT_EQ(3u, store.Forms().size());  // the printer's own forms stay

    TListedForms refusing(SomeForms());
    refusing.refuse = true;
    TPaperForms forms(&refusing);
    // The store turns the form down, so the answer is an empty name and nothing is remembered for
    // deletion later.
    EXPECT_EQ(L"", forms.FindOrAddPaperForm(250000, 250000));  // no name of a form that does not exist
    EXPECT_TRUE(forms.Added().empty());
    // Without a store there is nowhere to look or add, and the answer is an empty name as well.
    EXPECT_EQ(L"", TPaperForms(nullptr).FindOrAddPaperForm(250000, 250000));
}

TEST(SheetPaper, TheSheetsSizeComesFirstAndTheBestInstalledPaperSecond) {
    // Installed papers are in tenths of a millimetre, while the sheet sizes in the table are in
    // twips, 1440 to the inch. For example 14173 twips / 1440 * 254 rounds to 2500, which is 250
    // mm.
    const std::vector<TPaperDims> installed{{2159, 2794}, {2100, 2970}, {2970, 4200}};  // Letter, A4, A3
    struct TCase {
        const char* name;
        int32_t w, h;  // twips
        bool best;
        int16_t chosen;
        TSheetPaper expected;
    } cases[] = {
        {"A4 page", 11905, 16838, false, 0, {2100, 2970, 9, true}},
        {"A4 landscape", 16838, 11905, false, 0, {2100, 2970, 9, true}},
        {"250 mm square, first try", 14173, 14173, false, 0, {2500, 2500, 0, false}},
        {"250 mm square, installed", 14173, 14173, true, 0, {2970, 4200, 8, false}},
        {"envelope 6 3/4 (3 5/8 x 6 1/2 in)", 9360, 5220, false, 0, {921, 1651, 38, false}},
        {"a paper chosen keeps its code", 12240, 15840, false, 5, {2159, 2794, 5, true}},
        {"larger than any paper", 40000, 40000, true, 0, {7056, 7056, 0, false}},
    };
    for (const TCase& c : cases) {
        // The result is upright whichever way the sheet lies: 16838 x 11905 gives 2100 x 2970.
        // With best set, the 250 mm square goes to A3, as Letter and A4 are both narrower than 250
        // mm. A sheet of 40000 twips fits none of the three and keeps its own measures, 7056 each
        // way, with code 0.
        const TSheetPaper p = SheetPaperFor(c.w, c.h, installed, c.best, c.chosen);
        EXPECT_EQ(c.expected.width, p.width) << c.name;
        EXPECT_EQ(c.expected.height, p.height) << c.name;
        EXPECT_EQ(c.expected.code, p.code) << c.name;
        EXPECT_EQ(c.expected.exact, p.exact) << c.name;
    }
}

TEST(SheetPaper, A4AndLetterGoByCodeAndEveryOtherPaperByItsMeasuresAndAForm) {
    struct TCase {
        const char* name;
        TSheetPaper paper;
        bool landscape;
        bool withStore;
        bool merge;
        DWORD fields;  // of paper and orientation
        short size;
        const char* form;
    } cases[] = {
        {"Letter", {2159, 2794, 1, true}, false, true, false, DM_ORIENTATION | DM_PAPERSIZE, 1, ""},
        {"A4 landscape", {2100, 2970, 9, true}, true, true, false, DM_ORIENTATION | DM_PAPERSIZE, 9, ""},
        {"A3 finds the printer's form", {2970, 4200, 8, true}, false, true, true,
         DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME, 8, "A3"},
        {"250 mm square adds a form", {2500, 2500, 0, false}, false, true, true,
         DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME, DMPAPER_USER,
         "_vrq_250000 x 250000"},
        {"no forms: measures only", {2500, 2500, 0, false}, false, false, false,
         DM_ORIENTATION | DM_PAPERWIDTH | DM_PAPERLENGTH, DMPAPER_USER, ""},
    };
    // The bits the function decides on. The check below masks with these and DM_COPIES, so other
    // fields it may set do not matter here.
    const DWORD paperFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME;
    for (const TCase& c : cases) {
        TListedForms store(SomeForms());
        // A null store stands for a printer whose forms cannot be used, which leaves the measures
        // as the only way to describe the paper.
        TPaperForms forms(c.withStore ? &store : nullptr);
        DEVMODEW mode{};
        mode.dmSize = sizeof(mode);
        // DM_COPIES has nothing to do with paper, and must still be set afterwards.
        mode.dmFields = DM_FORMNAME | DM_COPIES;  // a stale form from the printer's set-up goes
        wcscpy(mode.dmFormName, L"Tabloid");
        // The answer is true in the rows that name a form and false in the others.
        EXPECT_EQ(c.merge, ApplySheetPaper(mode, c.paper, c.landscape, forms)) << c.name;
        EXPECT_EQ(c.fields | DM_COPIES, mode.dmFields & (paperFields | DM_COPIES)) << c.name;
        EXPECT_EQ(c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT, mode.dmOrientation) << c.name;
        EXPECT_EQ(c.size, mode.dmPaperSize) << c.name;
        // Letter and A4 go by code alone, so their measures are not marked as set and are not
        // compared.
        if (mode.dmFields & DM_PAPERWIDTH) {
            EXPECT_EQ(c.paper.width, mode.dmPaperWidth) << c.name;
            EXPECT_EQ(c.paper.height, mode.dmPaperLength) << c.name;
        }
        // The form name counts only while its bit is set. Where the bit is cleared, the stale name
        // may remain in the buffer.
        if (mode.dmFields & DM_FORMNAME) EXPECT_EQ(c.form, TListedForms::Narrow(mode.dmFormName)) << c.name;
    }
}

}  // namespace

}  // namespace paperformstest
