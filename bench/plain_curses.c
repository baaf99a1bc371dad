/* A minimal ncursesw program that draws the same first screen as MurvoEd: the 25 rows of
 * text the harness captured from it, grey on black, cursor hidden; then it waits for keys
 * until Esc. It is what the least curses program pays for locale, terminfo and drawing.
 *
 *     plain_curses SCREEN_FILE      (UTF-8 text, one row a line) */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

enum { kRows = 25, kRowBytes = 4 * 80 + 2 };

int main(int argc, char** argv) {
  static char rows[kRows][kRowBytes];
  if (argc != 2) {
    fputs("usage: plain_curses SCREEN_FILE\n", stderr);
    return 2;
  }
  FILE* in = fopen(argv[1], "r");
  if (!in) return 1;
  int count = 0;
  while (count < kRows && fgets(rows[count], kRowBytes, in)) {
    rows[count][strcspn(rows[count], "\n")] = '\0';
    ++count;
  }
  fclose(in);

  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLACK);
  bkgd(COLOR_PAIR(1));
  for (int r = 0; r < count; ++r) mvaddstr(r, 0, rows[r]);
  refresh();
  while (getch() != 27) {
  }
  endwin();
  return 0;
}
