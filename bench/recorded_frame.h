/* The recorded first frame, read whole before anything is written, for the programs that
 * write it in one write(). */
#pragma once
#include <fcntl.h>
#include <unistd.h>

/* The frame's size, or -1 when the file cannot be read or is empty. */
static ssize_t ReadRecordedFrame(const char* path, char* frame, size_t capacity) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t size = read(fd, frame, capacity);
  close(fd);
  return size > 0 ? size : -1;
}
