// The tool's files on Windows. The same promises as on POSIX systems (file_access.hpp): an
// output appears whole or not at all, through a temporary file beside it that is flushed and
// renamed over the name; a device (NUL, CON) or a pipe is written in place; an input is read
// only when it is a file on a disk. Every file is opened through fileio's Windows side, so in
// binary mode. A file that is open cannot be replaced by a rename on Windows, so an input is
// held open only while it is read: the game executable is closed when its patched copy is
// committed over it.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "fileio/failure.hpp"
#include "fileio/file_positions.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/positioned_io.hpp"
#include "fileio/system_files.hpp"
#include "fileio/whole_file.hpp"
#include "fileio/windows/windows_handles.hpp"
#include "tools/files/bounded_read.hpp"
#include "tools/files/file_access.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error_number) {
  throw ToolError(WithErrno(path + ": " + what, error_number));
}
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw ToolError(path + ": " + why);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos)
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a name is, as the POSIX side names the kinds it refuses.
enum class Kind { kMissing, kFile, kDirectory, kDevice, kPipe };

Kind KindOfHandle(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return Kind::kFile;
    case FILE_TYPE_PIPE:
      return Kind::kPipe;
    default:
      return Kind::kDevice;
  }
}

// The open says what a name is (NUL and CON have attributes like a file's on some
// Windows); what cannot be opened is told by its attributes.
Kind KindOfPath(const std::string& path) {
  if (const OpenAttempt opened = OpenPath(path, OpenMode::kReadOnly); opened.fd.valid()) {
    return KindOfHandle(windows::HandleOf(opened.fd.get()));
  }
  const DWORD attributes = ::GetFileAttributesW(windows::WideName(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::kMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::kDirectory;
  return Kind::kFile;  // one that the opens to come will refuse, saying why
}

// Another program (DOSBox, the game) holds the file without sharing it.
[[noreturn]] void FailOpen(const std::string& path, int error_number) {
  if (error_number == EBUSY) Refuse(path, "cannot open: in use by another program");
  Fail(path, "cannot open", error_number);
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kDirectory:
      return "a directory";
    case Kind::kPipe:
      return "a FIFO";
    case Kind::kDevice:
      return "a character device";
    default:
      return "not a regular file";
  }
}

void WriteAllAt(int fd, ByteView bytes, std::int64_t offset, const std::string& path) {
  const TransferResult put = WriteAtOffset(fd, bytes, offset);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

// A device or a pipe takes the bytes as a stream.
void WriteAllStreamed(int fd, ByteView bytes, const std::string& path) {
  const HANDLE handle = windows::HandleOf(fd);
  while (!bytes.empty()) {
    DWORD put = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!::WriteFile(handle, bytes.data(), want, &put, nullptr)) {
      Fail(path, "cannot write", windows::LastErrorAsErrno());
    }
    bytes.remove_prefix(put);
  }
}

// ---- the temporary file that Ctrl-C must not leave behind ----

// The name is kept where the control handler (on a thread of its own) finds it whole.
wchar_t g_temporary_path[MAX_PATH + 1];
std::atomic<bool> g_temporary_set{false};

BOOL WINAPI RemoveTemporaryAndEnd(DWORD event) {
  if (g_temporary_set.exchange(false)) ::DeleteFileW(g_temporary_path);
  // The status a signal would have given: 128 + SIGINT's number, or SIGHUP's for a closed
  // window.
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  ::ExitProcess(interrupt ? 130 : 129);
}

class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& final_path) {
    const std::string base = DirectoryOf(final_path) + "/." + BaseNameOf(final_path) + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      path_ = base + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
      if (path_.size() > MAX_PATH) Refuse(final_path, "name too long");
      OpenAttempt created = OpenPath(path_, OpenMode::kCreateNew);
      if (created.fd.valid()) {
        fd_ = std::move(created.fd);
        break;
      }
      if (created.error != EEXIST) {
        Fail(final_path, "cannot create a temporary file beside it", created.error);
      }
    }
    if (!fd_.valid()) Fail(final_path, "cannot create a temporary file beside it", EEXIST);
    const std::wstring wide = windows::WideName(path_);
    std::copy(wide.begin(), wide.end(), g_temporary_path);
    g_temporary_path[wide.size()] = L'\0';
    g_temporary_set = true;
    ::SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE);
  }
  ~TemporaryFile() {
    Forget();
    fd_.Close();
    if (!renamed_) ::DeleteFileW(windows::WideName(path_).c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_.get(); }

  // Flushed, closed, then renamed over the name, through to the disk.
  void Commit(const std::string& final_path) {
    if (const int error = FlushToDisk(fd_.get()); error != 0)
      Fail(final_path, "cannot write", error);
    if (const int error = fd_.Close(); error != 0) Fail(final_path, "cannot write", error);
    if (!::MoveFileExW(windows::WideName(path_).c_str(), windows::WideName(final_path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail(final_path, "cannot replace", windows::LastErrorAsErrno());
    }
    renamed_ = true;
    Forget();
  }

 private:
  void Forget() {
    if (!g_temporary_set.exchange(false)) return;
    ::SetConsoleCtrlHandler(RemoveTemporaryAndEnd, FALSE);
  }

  std::string path_;
  UniqueFd fd_;
  bool renamed_ = false;
};

UniqueFd OpenRegularInput(const std::string& path, std::int64_t& size) {
  if (path == kStandardStream) {
    const int fd = ::_dup(0);
    if (fd < 0) Fail("standard input", "cannot read", errno);
    size = 0;
    return UniqueFd(fd);
  }
  // Looked at before the open: a pipe's open could wait for a writer.
  const Kind kind = KindOfPath(path);
  if (kind == Kind::kMissing) Fail(path, "cannot open", ENOENT);
  if (kind != Kind::kFile) Refuse(path, std::string("is ") + KindName(kind) + "; not read");
  OpenAttempt opened = OpenPath(path, OpenMode::kReadOnly);
  if (!opened.fd.valid()) FailOpen(path, opened.error);
  const HANDLE handle = windows::HandleOf(opened.fd.get());
  if (KindOfHandle(handle) != Kind::kFile) {
    Refuse(path, std::string("is ") + KindName(KindOfHandle(handle)) + "; not read");
  }
  LARGE_INTEGER bytes{};
  if (!::GetFileSizeEx(handle, &bytes)) Fail(path, "cannot read", windows::LastErrorAsErrno());
  size = bytes.QuadPart;
  return std::move(opened.fd);
}

// Writes into a device, a pipe or the standard output in place; true when the name is one.
bool WroteInPlace(const std::string& name, ByteView bytes) {
  if (name == kStandardStream) {
    WriteAllStreamed(1, bytes, "standard output");
    return true;
  }
  const Kind kind = KindOfPath(name);
  if (kind == Kind::kDirectory) Refuse(name, "is a directory; not written");
  if (kind != Kind::kDevice && kind != Kind::kPipe) return false;
  OpenAttempt opened = OpenPath(name, OpenMode::kWriteOnly);
  if (!opened.fd.valid()) FailOpen(name, opened.error);
  WriteAllStreamed(opened.fd.get(), bytes, name);
  if (const int error = opened.fd.Close(); error != 0) Fail(name, "cannot write", error);
  return true;
}

}  // namespace

ByteString ReadBoundedInput(const std::string& path, std::size_t most, bool& more) {
  std::int64_t size = 0;
  const UniqueFd fd = OpenRegularInput(path, size);
  DescriptorRead read = ReadUpTo(fd.get(), most);
  if (read.error != 0) {
    Fail(path == kStandardStream ? std::string("standard input") : path, "cannot read", read.error);
  }
  more = read.more;
  return std::move(read.bytes);
}

// Windows takes no advisory locks (fileio/windows/file_lock.cpp), so a game file to change
// waits for nobody; one that cannot be written is refused as the editor refuses it.
InputFile::InputFile(const std::string& path, Purpose purpose, const std::function<void()>&)
    : path_(path) {
  if (path == kStandardStream)
    Refuse("-", "the game executable must be a file, not standard input");
  OpenRegularInput(path, size_);  // checked and measured, then closed again
  if (purpose == Purpose::kChange) {
    OpenAttempt writable = OpenPath(path, OpenMode::kReadWrite);
    if (!writable.fd.valid()) FailOpen(path, writable.error);
  }
}

ByteString InputFile::Read(std::int64_t position, std::size_t count) {
  ByteString bytes(count, '\0');
  const auto present = static_cast<std::size_t>(
      std::clamp<std::int64_t>(size_ - (position - 1), 0, static_cast<std::int64_t>(count)));
  if (present == 0) return bytes;
  std::int64_t size_now = 0;
  const UniqueFd fd = OpenRegularInput(path_, size_now);
  const TransferResult got = ReadAtOffset(fd.get(), std::span(bytes.data(), present), position - 1);
  if (got.error != 0) Fail(path_, "cannot read", got.error);
  return bytes;
}

void WriteFileAtomically(const std::string& name, ByteView bytes) {
  if (WroteInPlace(name, bytes)) return;
  TemporaryFile temporary(name);
  WriteAllAt(temporary.fd(), bytes, 0, name);
  temporary.Commit(name);
}

void ReplaceWithPatches(const std::string& name, const InputFile& source,
                        const std::vector<Patch>& patches) {
  if (KindOfPath(name) != Kind::kFile) Refuse(name, "not a regular file; not replaced");
  TemporaryFile temporary(name);
  {
    std::int64_t size_now = 0;
    const UniqueFd from = OpenRegularInput(source.path(), size_now);
    std::vector<char> buffer(std::size_t{1} << 16);
    for (std::int64_t offset = 0; offset < source.size();) {
      const auto want = static_cast<std::size_t>(
          std::min<std::int64_t>(source.size() - offset, static_cast<std::int64_t>(buffer.size())));
      const TransferResult got = ReadAtOffset(from.get(), std::span(buffer.data(), want), offset);
      if (got.error != 0) Fail(source.path(), "cannot read", got.error);
      if (got.done == 0) break;
      WriteAllAt(temporary.fd(), ByteView(buffer.data(), got.done), offset, name);
      offset += static_cast<std::int64_t>(got.done);
    }
  }  // the input is closed before its copy replaces it
  for (const Patch& patch : patches) {
    WriteAllAt(temporary.fd(), patch.bytes, patch.position - 1, name);
  }
  temporary.Commit(name);
}

void PatchInPlace(const std::string& path, const Patch& patch, const std::function<void()>&,
                  const std::function<void()>& before_write) {
  const Kind kind = KindOfPath(path);
  if (kind == Kind::kMissing) Fail(path, "cannot open", ENOENT);
  if (kind != Kind::kFile) Refuse(path, std::string("is ") + KindName(kind) + "; not written");
  OpenAttempt opened = OpenPath(path, OpenMode::kWriteOnly);
  if (!opened.fd.valid()) FailOpen(path, opened.error);
  if (before_write) before_write();
  WriteAllAt(opened.fd.get(), patch.bytes, patch.position - 1, path);
  if (const int error = FlushToDisk(opened.fd.get()); error != 0) Fail(path, "cannot write", error);
  if (const int error = opened.fd.Close(); error != 0) Fail(path, "cannot write", error);
}

// Windows has no file size limit signal: a write past a quota fails as any write does.
void ReportFileSizeLimitAsError() {}

// By the volume and the file index: st_ino is 0 for every file on Windows.
bool SameFile(const std::string& a, const std::string& b) {
  const OpenAttempt first = OpenPath(a, OpenMode::kReadOnly);
  const OpenAttempt second = OpenPath(b, OpenMode::kReadOnly);
  if (!first.fd.valid() || !second.fd.valid()) return false;
  FileIdentity one;
  FileIdentity other;
  if (IdentifyOpenFile(first.fd.get(), one) != 0 || IdentifyOpenFile(second.fd.get(), other) != 0) {
    return false;
  }
  return one == other;
}

}  // namespace murvo::tool
