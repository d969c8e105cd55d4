// TODO(terminal front end): command line, the real terminal and the game loop.
int main() {
    return 0;
}
