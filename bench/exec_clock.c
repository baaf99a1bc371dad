/* Starts the start-up clock from a small process: reads CLOCK_MONOTONIC, sends it down the
 * given pipe, closes it and execs the program measured.
 *
 *     exec_clock FD PROGRAM [ARG]...
 *
 * The harness could stamp the time itself just before execve, but its forked child carries
 * the Python interpreter's whole address space, and tearing that down is part of the exec:
 * a cost of the harness that would be added to every program and push every ratio toward 1.
 * Linked static, this process has next to nothing to tear down. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: exec_clock FD PROGRAM [ARG]...\n", stderr);
    return 127;
  }
  const int fd = atoi(argv[1]);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t stamp = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  if (write(fd, &stamp, sizeof stamp) != (ssize_t)sizeof stamp) return 127;
  close(fd);
  execvp(argv[2], argv + 2);
  perror(argv[2]);
  return 127;
}
