// Fields made for a test and named in the paragraph notation by their handles.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"

// Lets a test make fields, name them in paragraph notation through S and E, and normalise that
// notation. Make keeps ownership in fields_, whose unique_ptr elements leave earlier field
// pointers valid as the vector grows.
class FieldsFixture : public testing::Test {
protected:
    TField* Make(uint8_t kind, uint8_t type = 0) {
        fields_.push_back(std::make_unique<TField>());
        fields_.back()->Kind = kind;
        fields_.back()->Type = type;
        return fields_.back().get();
    }
    static std::string S(const TField* f) { return "[" + std::to_string(f->Handle()); }
    static std::string E(const TField* f) { return "]" + std::to_string(f->Handle()); }
    static std::string Normalized(const std::string& notation) {
        TPar par(nullptr);
        doctest::Append(par, notation);
        par.NormalizeContent();
        std::string once = doctest::Dump(par);
        // Normalising again after a reported change must give the same stream, so the result is a
        // fixed point.
        par.ContentChanged();
        par.NormalizeContent();
        EXPECT_EQ(doctest::Dump(par), once) << "not idempotent: " << notation;
        return once;
    }

    std::vector<std::unique_ptr<TField>> fields_;
};
