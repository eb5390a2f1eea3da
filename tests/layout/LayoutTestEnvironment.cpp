// The layout engine's start-up for every layout test (after the foundation's, which the shared main runs).
#include <gtest/gtest.h>

#include "layout/LayoutEngine.h"

namespace {

class TLayoutEngineEnvironment : public testing::Environment {
public:
    void SetUp() override { InitLayoutEngine(); }
};

[[maybe_unused]] testing::Environment* const gLayoutEnvironment =
    testing::AddGlobalTestEnvironment(new TLayoutEngineEnvironment);

}  // namespace
