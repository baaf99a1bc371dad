#pragma once
// How the platform's error numbers become the program's failure numbers.

namespace murvo {

// The system call that failed: some errors mean different things at different steps
// (no space while creating an entry is "Too many files", while writing "Disk full").
enum class FileStep { kOpen, kCreate, kClose, kRead, kWrite, kFlush };

int FailureForErrno(int error_number, FileStep step);

}  // namespace murvo
