// TODO(terminal front end): ncurses presentation of the screen and the keyboard.
namespace cap {}
