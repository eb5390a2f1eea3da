// The document engine's start-up for every document test (after the foundation's, which the shared main runs).
#include <gtest/gtest.h>

#include "document/DocEngine.h"

namespace {

class TDocumentEngineEnvironment : public testing::Environment {
public:
    void SetUp() override { InitDocumentEngine(); }
};

[[maybe_unused]] testing::Environment* const gDocumentEnvironment =
    testing::AddGlobalTestEnvironment(new TDocumentEngineEnvironment);

}  // namespace
