#pragma once
// A whole file read into memory through one descriptor, for the tool and the tests; the
// editor itself reads only through channels.
#include <cstddef>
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

// Up to `most` bytes read from an open descriptor; `more` tells whether at least one byte
// lay beyond them (it is read, never kept), `error` the errno of a read that failed.
struct DescriptorRead {
  ByteString bytes;
  bool more = false;
  int error = 0;
};
DescriptorRead ReadUpTo(int descriptor, std::size_t most);

}  // namespace murvo
