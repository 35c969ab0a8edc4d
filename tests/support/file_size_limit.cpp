/*
 * Lowers only the soft RLIMIT_FSIZE for the object's lifetime; the destructor restores both saved
 * limits.
 */
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

namespace corvane::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
}

}  // namespace corvane::test
