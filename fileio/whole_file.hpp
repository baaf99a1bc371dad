#pragma once
// A descriptor's contents read into memory, for the tool and the tests; the editor itself
// reads only through channels.
#include <cstddef>

#include "fileio/byte_string.hpp"

namespace murvo {

// Up to `most` bytes read from an open descriptor; `more` tells whether at least one byte
// lay beyond them (it is read, never kept), `error` the errno of a read that failed.
struct DescriptorRead {
  ByteString bytes;
  bool more = false;
  int error = 0;
};
DescriptorRead ReadUpTo(int descriptor, std::size_t most);

}  // namespace murvo
