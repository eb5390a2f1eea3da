// Entry of every test executable: the process start-up the tests rely on, then the tests.
#include <gtest/gtest.h>

#include "foundation/Startup.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InitFoundation();
    int result = RUN_ALL_TESTS();
    DoneFoundation();
    return result;
}
