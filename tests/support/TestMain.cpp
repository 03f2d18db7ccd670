#include <gtest/gtest.h>

#include "tests/support/LogCheck.h"

// The test program's own main: the log check must be listening before the
// first test starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quill::test::LogCheck::install();
    return RUN_ALL_TESTS();
}
