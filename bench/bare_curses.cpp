// For scale: the least memory a C++ program on ncursesw holds once it has drawn a line and waits
// for a key, as the game does at its title screen.
#include <curses.h>

#include <clocale>
#include <string>

int main() {
    std::setlocale(LC_CTYPE, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    const std::string prompt = "(press any key to continue)";
    mvaddstr(22, 26, prompt.c_str());
    refresh();
    getch();
    endwin();
}
