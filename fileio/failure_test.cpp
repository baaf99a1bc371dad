/*
 * Pins the wording of the report, the fallback text for numbers outside the table, and the place
 * recorded when a caller passes none.
 */
#include "fileio/failure.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(FailureStop, ReportHasTheFixedShape) {
  EXPECT_EQ(FormatFailureReport(55, "x.cpp:1"),
            "File already open in module CFGREAD  at address x.cpp:1");
}

TEST(FailureStop, TextsAndTheUnprintableOnes) {
  EXPECT_EQ(FailureText(5), "Illegal function call");
  EXPECT_EQ(FailureText(62), "Input past end of file");
  EXPECT_EQ(FailureText(75), "Path/File access error");
  EXPECT_EQ(FailureText(13), "Type mismatch");
  EXPECT_EQ(FailureText(1), "Unprintable error");
  EXPECT_EQ(FailureText(99), "Unprintable error");
}

TEST(FailureStop, StopWithErrorThrowsWithTheCallersPlace) {
  try {
    StopWithError(failure::kDiskFull);
    FAIL() << "StopWithError returned";
  } catch (const RunTimeFailure& stop) {
    EXPECT_EQ(stop.number(), 61);
    // Searching backwards from index 0 can match only at the start, so this tests a prefix and
    // leaves the line number open to change.
    EXPECT_EQ(stop.place().rfind("fileio/failure_test.cpp:", 0), 0u) << stop.place();
  }
}

}  // namespace
}  // namespace murvo
