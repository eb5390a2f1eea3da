// The formats layer's start-up for every formats test (after the editing engine's).
#include <gtest/gtest.h>

#include "formats/FormatsEngine.h"

namespace {

class TFormatsEngineEnvironment : public testing::Environment {
public:
    void SetUp() override { InitFormatsEngine(); }
};

[[maybe_unused]] testing::Environment* const gFormatsEnvironment =
    testing::AddGlobalTestEnvironment(new TFormatsEngineEnvironment);

}  // namespace
