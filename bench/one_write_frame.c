/* The practical limit for a first frame: a static program that writes a recorded frame to
 * the terminal in one write() and then waits, blocked, for a key.
 *
 *     one_write_frame FRAME_FILE
 *
 * The frame is read before anything is written, so the figure is exec, one small file read
 * and one write: what any program must at least do to put the same bytes on the screen. */
#include <stdio.h>
#include <unistd.h>

#include "recorded_frame.h"

int main(int argc, char** argv) {
  static char frame[1 << 16];
  if (argc != 2) {
    fputs("usage: one_write_frame FRAME_FILE\n", stderr);
    return 2;
  }
  const ssize_t size = ReadRecordedFrame(argv[1], frame, sizeof frame);
  if (size < 0) return 1;
  if (write(STDOUT_FILENO, frame, (size_t)size) != size) return 1;
  char key = 0;
  return read(STDIN_FILENO, &key, 1) < 0;
}
