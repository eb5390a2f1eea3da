// Paper forms for sheets no installed paper matches: a driver that takes a size only by a form name gets a
// form of that size, added to the printer for the job and deleted again when the job ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPaperForm {
    std::wstring name;
    int32_t width = 0, height = 0;  // thousandths of a millimetre
};

// The printer's forms; the spooler's in the program, a list in tests.
class TPaperFormStore {
public:
    virtual ~TPaperFormStore() = default;
    virtual std::vector<TPaperForm> Forms() = 0;
    virtual bool Add(const TPaperForm& form) = 0;  // false: the printer refused it
    virtual void Delete(const std::wstring& name) = 0;
};

// The name a form of our own gets: "_vrq_<width> x <height>".
std::wstring PaperFormName(int32_t width, int32_t height);

// The forms one job (or one margin lookup) added; they are deleted, newest first, when it ends.
class TPaperForms {
public:
    explicit TPaperForms(TPaperFormStore* store) : store_(store) {}
    ~TPaperForms() { DeletePaperForms(); }
    TPaperForms(const TPaperForms&) = delete;
    TPaperForms& operator=(const TPaperForms&) = delete;

    // A form within 1 mm each way of width x height (the printer's first form, its default, left out), else one
    // added under PaperFormName. Empty when there is no store or the printer refuses the form.
    std::wstring FindOrAddPaperForm(int32_t width, int32_t height);
    void DeletePaperForms();
    const std::vector<std::wstring>& Added() const { return added_; }

private:
    TPaperFormStore* store_;
    std::vector<std::wstring> added_;
};

// The forms of a printer through the spooler; nothing when the printer cannot be opened.
class TSpoolerForms : public TPaperFormStore {
public:
    explicit TSpoolerForms(const std::wstring& printer);
    ~TSpoolerForms() override;
    TSpoolerForms(const TSpoolerForms&) = delete;
    TSpoolerForms& operator=(const TSpoolerForms&) = delete;
    std::vector<TPaperForm> Forms() override;
    bool Add(const TPaperForm& form) override;
    void Delete(const std::wstring& name) override;

private:
    void* printer_ = nullptr;
};
