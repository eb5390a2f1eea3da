// The editing layer's start-up for every editing test (after the layout engine's).
#include <gtest/gtest.h>

#include "editing/EditingEngine.h"

namespace {

class TEditingEngineEnvironment : public testing::Environment {
public:
    void SetUp() override { InitEditingEngine(); }
};

[[maybe_unused]] testing::Environment* const gEditingEnvironment =
    testing::AddGlobalTestEnvironment(new TEditingEngineEnvironment);

}  // namespace
