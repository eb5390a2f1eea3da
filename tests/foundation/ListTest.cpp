#include <gtest/gtest.h>
#include "foundation/List.h"
TEST(List, Smoke) { TList l; l.Add(nullptr); EXPECT_EQ(l.Count(), 1); }
