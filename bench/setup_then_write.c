/* The limit plus locale and terminal set-up: a static program that sets up the locale and
 * curses as a curses program does (what MurvoEd does before its first frame), then writes the
 * recorded first frame in one write() instead of drawing it, and waits, blocked, for a key.
 *
 *     setup_then_write FRAME_FILE
 *
 * Its time minus the limit's is the set-up; MurvoEd's time minus this one is composing and
 * drawing the frame. */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <unistd.h>

#include "recorded_frame.h"

int main(int argc, char** argv) {
  static char frame[1 << 16];
  if (argc != 2) {
    fputs("usage: setup_then_write FRAME_FILE\n", stderr);
    return 2;
  }
  const ssize_t size = ReadRecordedFrame(argv[1], frame, sizeof frame);
  if (size < 0) return 1;

  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLACK);

  if (write(STDOUT_FILENO, frame, (size_t)size) != size) return 1;
  char key = 0;
  return read(STDIN_FILENO, &key, 1) < 0;
}
