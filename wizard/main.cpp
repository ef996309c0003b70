// The wizard `mosaiquarium`: one window that writes a puzzle file from a picture.
int main() { return 0; }
