#include "fileio/system_files.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "fileio/windows/windows_handles.hpp"
#include "fileio/windows_errors.hpp"

namespace murvo {

namespace windows {

HANDLE HandleOf(int fd) {
  // The C runtime hands its handles out as integers.
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

int LastErrorAsErrno() {
  return ErrnoForWindowsError(static_cast<std::uint32_t>(::GetLastError()));
}

namespace {
// Code page 437 as Windows itself has it: the program's glyph table (text/cp437.*, a layer
// above this one) has the same characters for every byte that a file name may hold, but
// byte 7F, which Windows takes for a control character and the program shows as a house;
// text/windows/cp437_names_test.cpp holds the two to each other.
constexpr UINT kNameCodePage = 437;
constexpr wchar_t kHouse = 0x2302;
constexpr char kHouseByte = 0x7F;
}  // namespace

std::wstring WideName(const std::string& path) {
  if (path.empty()) return {};
  const int size = ::MultiByteToWideChar(kNameCodePage, 0, path.data(),
                                         static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(kNameCodePage, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                        size);
  std::replace(wide.begin(), wide.end(), static_cast<wchar_t>(kHouseByte), kHouse);
  return wide;
}

std::string NameBytes(const wchar_t* wide) {
  std::wstring name = wide;
  std::replace(name.begin(), name.end(), kHouse, static_cast<wchar_t>(kHouseByte));
  BOOL lost = FALSE;
  const int size =
      ::WideCharToMultiByte(kNameCodePage, 0, name.c_str(), -1, nullptr, 0, nullptr, &lost);
  // A name with a character that code page 437 lacks cannot be typed here: it matches nothing.
  if (size <= 1 || lost) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(kNameCodePage, 0, name.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating NUL
  return bytes;
}

}  // namespace windows

namespace {

struct FindCloser {
  void operator()(HANDLE find) const { ::FindClose(find); }
};

DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(windows::WideName(path.empty() ? "." : path).c_str());
}

}  // namespace

OpenAttempt OpenPath(const std::string& path, OpenMode mode) {
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  int flags = _O_BINARY | _O_NOINHERIT;
  switch (mode) {
    case OpenMode::kReadWrite:
      flags |= _O_RDWR;
      break;
    case OpenMode::kWriteOnly:
      access = GENERIC_WRITE;
      flags |= _O_WRONLY;
      break;
    case OpenMode::kReadOnly:
      access = GENERIC_READ;
      flags |= _O_RDONLY;
      break;
    case OpenMode::kCreateNew:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags |= _O_WRONLY;
      break;
  }
  // Shared in every way, as open(2) is: DOSBox may keep the game's files open meanwhile, and
  // a backup may be renamed beside a file that is open.
  const HANDLE handle = ::CreateFileW(windows::WideName(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {UniqueFd(), windows::LastErrorAsErrno()};
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    ::CloseHandle(handle);
    return {UniqueFd(), EMFILE};
  }
  return {UniqueFd(fd), 0};
}

int FlushToDisk(int fd) {
  const HANDLE handle = windows::HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  if (::FlushFileBuffers(handle)) return 0;
  // A console or a pipe has nothing to flush, as fsync's EINVAL says.
  if (::GetLastError() == ERROR_INVALID_HANDLE || ::GetLastError() == ERROR_INVALID_FUNCTION) {
    return EINVAL;
  }
  return windows::LastErrorAsErrno();
}

int IdentifyOpenFile(int fd, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(windows::HandleOf(fd), &info)) {
    return windows::LastErrorAsErrno();
  }
  identity = {info.dwVolumeSerialNumber,
              (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return 0;
}

int IdentifyNamedFile(const std::string& path, FileIdentity& identity) {
  // No access asked: the handle only reads the file's index, and refuses no other opener.
  const HANDLE handle = ::CreateFileW(windows::WideName(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return windows::LastErrorAsErrno();
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  const int error = known ? 0 : windows::LastErrorAsErrno();
  ::CloseHandle(handle);
  if (!known) return error;
  identity = {info.dwVolumeSerialNumber,
              (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return 0;
}

bool EntryExists(const std::string& path) {
  return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool PathLeadsSomewhere(const std::string& path) {
  return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsExistingDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int ListDirectoryNames(const std::string& directory, std::vector<std::string>& names) {
  std::string pattern = directory.empty() ? "." : directory;
  if (pattern.back() != '/' && pattern.back() != ':') pattern += '/';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  const HANDLE first = ::FindFirstFileW(windows::WideName(pattern).c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return windows::LastErrorAsErrno();
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    const std::string name = windows::NameBytes(found.cFileName);
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileW(first, &found));
  return ::GetLastError() == ERROR_NO_MORE_FILES ? 0 : windows::LastErrorAsErrno();
}

PathLimits SystemPathLimits() {
  return {MAX_PATH, 255, true};
}

}  // namespace murvo
