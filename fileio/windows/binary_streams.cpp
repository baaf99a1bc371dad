// Compiled into each program (not into a library, from which the linker would leave it out):
// the standard streams in binary mode before main() writes a byte, since the C runtime
// starts them in text mode whatever the default for files is.
#include <fcntl.h>
#include <io.h>

namespace murvo {
namespace {

struct BinaryStandardStreams {
  BinaryStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) ::_setmode(descriptor, _O_BINARY);
  }
};
const BinaryStandardStreams kBinaryStandardStreams;

}  // namespace
}  // namespace murvo
