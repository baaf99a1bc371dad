/*
 * Runs WithErrno with and without an error number, including an empty text, and compares the whole
 * message.
 */
#include "tools/text/tool_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace murvo::tool {
namespace {

TEST(WithErrno, AFailedCallSaysWhyAndNoCallSaysNothing) {
  struct Case {
    const char* text;
    int error_number;
    const char* message;
  };
  const Case cases[] = {
      {"standard output: cannot write", 0, "standard output: cannot write"},
      {"demo: cannot make the directory", EACCES,
       "demo: cannot make the directory: Permission denied"},
      {"out.csv: cannot write", ENOSPC, "out.csv: cannot write: No space left on device"},
      {"", ENOENT, ": No such file or directory"},
  };
  // WithErrno returns a std::string, so comparing it with the const char* compares characters, not
  // addresses.
  for (const Case& c : cases) EXPECT_EQ(WithErrno(c.text, c.error_number), c.message);
}

}  // namespace
}  // namespace murvo::tool
