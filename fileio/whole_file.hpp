#pragma once
// A whole file read into memory through one descriptor, for the tool and the tests; the
// editor itself reads only through channels.
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo {

struct WholeFileRead {
  enum class Step { kNone, kOpen, kRead };
  ByteString bytes;
  Step failed_step = Step::kNone;  // where it went wrong, with the errno's value in error
  int error = 0;

  bool ok() const { return failed_step == Step::kNone; }
};

// A directory fails at the read step with EISDIR.
WholeFileRead ReadWholeFile(const std::string& path);

}  // namespace murvo
