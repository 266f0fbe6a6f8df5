// Leaks inside the system's font and window libraries are not the program's;
// the test environment's suppression file does not always reach the tests.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\nleak:libglib\nleak:libdbus\nleak:libfreetype\n";
}
