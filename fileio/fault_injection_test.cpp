// Input/output errors injected into the real system calls of a separate process: the probe
// runs under libfiu's fiu-run, which makes chosen POSIX calls fail or come up short.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace murvo::testing;

// Wraps a word for the shell that popen starts. A single quote inside closes the quoting, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'. Without this, the spaces in a fault
// point would split it into several arguments.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The status stays -1 unless the command ran and exited normally, so a failed popen or a killed
// process cannot pass for success.
struct ProbeRun {
  int status = -1;
  std::string output;
};

// Each fault point becomes a -c option of fiu-run and each operation one argument of the probe.
// Standard error is merged in because the pipe carries only standard output.
ProbeRun RunProbe(const std::vector<std::string>& fault_points,
                  const std::vector<std::string>& operations) {
  std::string command = "fiu-run -x";
  for (const std::string& point : fault_points) command += " -c " + Quoted(point);
  command += " " + Quoted(MURVO_CHANNEL_PROBE);
  for (const std::string& operation : operations) command += " " + Quoted(operation);
  command += " 2>&1";
  ProbeRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[512];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
  // The pipe is read to its end first, so the process can write everything before pclose waits for
  // it. The result is a wait status, not yet an exit code.
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct InjectionCase {
  const char* label;
  std::vector<std::string> fault_points;
  std::vector<std::string> operations;
  std::string output;
  ByteString bytes_after;
};

// GoogleTest finds this by its name and prints the label in messages instead of the raw bytes of
// the parameter.
void PrintTo(const InjectionCase& c, std::ostream* out) {
  *out << c.label;
}

class FaultInjectionTest : public TempDirTest,
                           public ::testing::WithParamInterface<InjectionCase> {};

// Ends after the folder so that a case can append the file expected to report the failure; the
// line number stays unchecked.
const std::string kIoError = "stop 57 Device I/O error in module CFGREAD  at address fileio/";
// Written at position 5, right behind the four bytes of "keep", it makes a file of 304 bytes, the
// count that the reading cases ask for.
const std::string kLong(300, 'w');

// Each case starts from a data.bin holding "keep". The last field shows what reached the file: a
// failed pwrite leaves it untouched, while a failed fsync or close comes after the bytes were
// written.
const InjectionCase kCases[] = {
    {"pread_eio",
     {"enable name=posix/io/rw/pread,failinfo=5"},
     {"open:DATA.BIN:1", "readat:1:1:4"},
     kIoError + "channel_probe.cpp",
     "keep"},
    {"pwrite_eio",
     {"enable name=posix/io/rw/pwrite,failinfo=5"},
     {"open:data.bin:1", "writeat:1:2:lost"},
     kIoError + "channel_probe.cpp",
     "keep"},
    {"fsync_eio",
     {"enable name=posix/io/sync/fsync,failinfo=5"},
     {"open:data.bin:1", "writeat:1:1:new!", "close:1"},
     kIoError + "channel_probe.cpp",
     "new!"},
    {"close_eio",
     {"enable name=posix/io/oc/close,failinfo=5"},
     {"open:data.bin:1", "open:data.bin:2", "writeat:2:5:!", "close:1"},
     kIoError + "channel_probe.cpp",
     "keep!"},
    // Interrupted and short transfers are carried on, never taken for an end or a full disk.
    {"interrupted",
     {"enable_random name=posix/io/rw/pread,probability=0.5,failinfo=4",
      "enable_random name=posix/io/rw/pwrite,probability=0.5,failinfo=4"},
     {"open:data.bin:1", "writeat:1:5:" + kLong, "readat:1:1:304"},
     "read keep" + kLong + "\nopen 0",
     "keep" + kLong},
    {"short",
     {"enable name=posix/io/rw/pread/reduce", "enable name=posix/io/rw/pwrite/reduce"},
     {"open:data.bin:1", "writeat:1:5:" + kLong, "readat:1:1:304"},
     "read keep" + kLong + "\nopen 0",
     "keep" + kLong},
};

TEST_P(FaultInjectionTest, ReportsOrRecovers) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "libfiu's preloaded wrappers crash a probe built with AddressSanitizer";
#endif
  const InjectionCase& c = GetParam();
  MakeFile("data.bin", "keep");
  const ProbeRun run = RunProbe(c.fault_points, c.operations);
  // 127 is the shell's status for a command it cannot find. This must come before the assertion
  // below, which would turn a missing tool into a failed test.
  if (run.status == 127) GTEST_SKIP() << "fiu-run is not installed (Debian package fiu-utils)";
  // Status 0 is expected even where a fault stops an operation; the stop shows in the output
  // instead.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with("open 0\n")) << run.output;
  EXPECT_EQ(FileBytes("data.bin"), c.bytes_after);
}

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FaultInjectionTest, ::testing::ValuesIn(kCases),
                         [](const auto& case_info) { return std::string(case_info.param.label); });

}  // namespace
}  // namespace murvo
