/*
 * Turns a failure number and a source place into the line a stopped program reports, and throws it
 * as an exception. StopWithError constructs a RunTimeFailure, whose constructor formats the place
 * first and then the report around it. The finished text therefore travels with the exception, and
 * what() only hands it out. No state is kept between calls.
 */
#include "fileio/failure.hpp"

#include <array>
#include <utility>

namespace murvo {

std::string_view FailureText(int number) {
  static constexpr std::array<std::pair<int, std::string_view>, 20> kTexts{{
      {failure::kIllegalFunctionCall, "Illegal function call"},
      {failure::kOverflow, "Overflow"},
      {failure::kOutOfMemory, "Out of memory"},
      {failure::kTypeMismatch, "Type mismatch"},
      {failure::kOutOfStringSpace, "Out of string space"},
      {failure::kDeviceFault, "Device fault"},
      {failure::kBadFileNameOrNumber, "Bad file name or number"},
      {failure::kFileAlreadyOpen, "File already open"},
      {failure::kDeviceIoError, "Device I/O error"},
      {failure::kDiskFull, "Disk full"},
      {failure::kInputPastEndOfFile, "Input past end of file"},
      {failure::kBadRecordNumber, "Bad record number"},
      {failure::kBadFileName, "Bad file name"},
      {failure::kTooManyFiles, "Too many files"},
      {failure::kDeviceUnavailable, "Device unavailable"},
      {failure::kPermissionDenied, "Permission denied"},
      {failure::kDiskNotReady, "Disk not ready"},
      {failure::kDiskMediaError, "Disk-media error"},
      {failure::kPathFileAccessError, "Path/File access error"},
      {failure::kPathNotFound, "Path not found"},
  }};
  // A number missing from the table, such as 1, runs through the loop to the fallback text.
  for (const auto& [code, text] : kTexts) {
    if (code == number) return text;
  }
  return "Unprintable error";
}

std::string FormatFailurePlace(const SourcePlace& where) {
  // Keep the last two components (folder/file) so the place reads the same in every build.
  std::string_view file = where.file_name();
  auto last = file.find_last_of('/');
  // The test for last > 0 keeps last - 1 from wrapping round. In "/src/fileio/a.cpp" the last
  // slash is at 11 and the one before it at 4, so five characters go and "fileio/a.cpp" remains.
  if (last != std::string_view::npos && last > 0) {
    auto before = file.find_last_of('/', last - 1);
    if (before != std::string_view::npos) file.remove_prefix(before + 1);
  }
  return std::string(file) + ":" + std::to_string(where.line());
}

std::string FormatFailureReport(int number, std::string_view place) {
  std::string report(FailureText(number));
  report += " in module ";
  report += kModuleName;
  report += " at address ";
  report += place;
  return report;
}

// Members are initialised in the order of their declaration, and report_ reads place_, so place_
// must stay declared before report_.
RunTimeFailure::RunTimeFailure(int number, SourcePlace where)
    : number_(number),
      place_(FormatFailurePlace(where)),
      report_(FormatFailureReport(number, place_)) {}

void StopWithError(int number, SourcePlace where) {
  throw RunTimeFailure(number, where);
}

}  // namespace murvo
