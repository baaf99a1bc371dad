#pragma once
// What the Windows files of this folder share: the C runtime descriptor's handle, the last
// error as errno, names as UTF-16.
#include <windows.h>

#include <string>

namespace murvo::windows {

// The handle under a C runtime descriptor; the descriptor still owns it.
HANDLE HandleOf(int fd);

// GetLastError as the errno value it stands for.
int LastErrorAsErrno();

// A name's bytes are code page 437, as the DOS game wrote them; the W functions take UTF-16,
// whatever the ANSI code page of the machine is.
std::wstring WideName(const std::string& path);
std::string NameBytes(const wchar_t* wide);

}  // namespace murvo::windows
