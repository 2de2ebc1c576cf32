// Linked with whole layer libraries and nothing above them: fails to link when a layer
// calls into one above it.
int main() { return 0; }
