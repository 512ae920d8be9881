// Holds the precompiled header the test suites share (see tests/CMakeLists.txt).
int main() { return 0; }
