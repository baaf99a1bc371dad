#pragma once
// Files in and out, for a tool that must never damage a file by surprise.
//
// Inputs are only ever read, only when they are regular files (or "-", standard input), and
// never past what the command needs.
//
// An output that is a regular file, or a name not yet taken, appears whole or not at all: it
// is written to a temporary file in its own directory, given the old file's owner, group,
// permissions, ACL and user extended attributes (or refused, saying which it cannot keep),
// flushed to the disk and renamed over the name. A hard link to the old file keeps the old
// contents. A character device or a FIFO (/dev/null, /dev/stdout, a pipe) is written in
// place, as any Unix tool writes into it, and only when the file opened is the one checked.
// A symbolic link, in any part of the name, is followed only where the kernel's
// protected-symlinks rule would follow it; a dangling one is refused. The path is followed
// one directory at a time and every step after it goes from the directory reached, so a
// link swapped in later is never followed.
// SIGINT, SIGTERM and SIGHUP while a temporary file exists remove it before the tool ends.
//
// A game file that a command changes is locked from its read to its replace, as the editor
// locks it (fileio/file_lock.hpp), and is never replaced when it changed since it was read.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/unique_fd.hpp"

namespace murvo::tool {

// The name that means standard input (or output, where the command allows it).
inline constexpr std::string_view kStandardStream = "-";

// The path a name means, letter case ignored as the editor ignores it (an exact spelling
// wins). ToolError for a name that cannot name a file.
std::string ResolveName(ByteView name);

// At most `most` bytes of an input: the rest, if any, is not read. ToolError naming the file
// when it cannot be read or is not a regular file (a FIFO, a device, a directory).
ByteString ReadInput(const std::string& path, std::size_t most);
// The whole input, refused when it is longer than `most` bytes.
ByteString ReadWholeInput(const std::string& path, std::size_t most);
// The whole of a regular file, for inputs of the build's own (the demo sources).
ByteString ReadWholeFile(const std::string& path);

// A regular file opened for positioned reads (1-based positions, bytes past the end read as
// zero), so that only the bytes a command needs are ever read of a large file.
class InputFile final : public BinaryFile {
 public:
  // kChange: a game file that the command goes on to change. Its name is followed as an
  // output's is; it is refused unless it can be written in place, as the editor writes it;
  // and it stays locked against every other writer until this is destroyed. `on_wait` is
  // called before waiting for another writer to finish.
  enum class Purpose { kRead, kChange };

  // ToolError naming the file when it cannot be opened or is not a regular file.
  explicit InputFile(const std::string& path, Purpose purpose = Purpose::kRead,
                     const std::function<void()>& on_wait = {});

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  // An input is never written: ToolError.
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

  ByteString Read(std::int64_t position, std::size_t count);
  std::int64_t size() const { return size_; }
  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }
  // Whether `now` (the file that the name names now) is the file read, unchanged since.
  bool IsUnchanged(const struct stat& now) const;

 private:
  std::string path_;
  UniqueFd fd_;
  struct stat opened_ {};
  std::int64_t size_ = 0;
  std::int64_t next_ = 1;
};

// ToolError naming the file when it cannot be written; the temporary file is removed then.
// A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
void WriteFileAtomically(const std::string& path, ByteView bytes);

// Bytes to put at a 1-based position.
struct Patch {
  std::int64_t position = 0;
  ByteString bytes;
};

// Replaces the regular file `path` by a copy of `source` (the same file, already open) with
// the patches written into it. The copy keeps the holes of a sparse file. Refused when the
// name no longer names the file read, or the file changed since.
void ReplaceWithPatches(const std::string& path, const InputFile& source,
                        const std::vector<Patch>& patches);

// Writes bytes into an existing regular file in place at a 1-based position: for a change
// of a few bytes that the editor itself makes in place (the blood amount). The name is
// followed as an output's is, and the file is locked while it is written; `on_wait` is called
// before waiting for another writer to finish, `before_write` once the lock is held and
// before the bytes are written (a backup, then of the file as it is under the lock).
void PatchInPlace(const std::string& path, const Patch& patch,
                  const std::function<void()>& on_wait = {},
                  const std::function<void()>& before_write = {});

// Once at start: a write past a file size limit (ulimit -f) then fails with EFBIG, which is
// reported and the temporary file removed, where the system's signal would end the tool
// without a word. Nothing to do where the system has no such signal.
void ReportFileSizeLimitAsError();

// Whether both names lead to one file (both must exist).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace murvo::tool
