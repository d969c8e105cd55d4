#pragma once

// The wide-character curses interface (wget_wch, cchar_t), whatever the include path.
// No function-like macros: they would clash with methods such as Screen::clear.
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif
