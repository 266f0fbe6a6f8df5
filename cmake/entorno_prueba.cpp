// Linked into every test program: gives each one a private work folder, the
// build's program folder, a Spanish numeric locale and the offscreen platform,
// whatever the environment of the runner (ctest, a debugger, a shell). The C
// library takes its locale from that environment, as the application object
// makes it do for the program, so a test program without one runs under the
// same locale as the program. A runner without a runtime folder (a CI job, a
// container) gets one beside the work folder: Qt would make one in the
// temporary folder and leave it there.
#include <clocale>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

struct EntornoPrueba {
    EntornoPrueba() {
        ::setenv("OMBREX_WORK_DIR", OMBREX_TEST_WORK_DIR, 0);
        ::setenv("OMBREX_PROGRAM_DIR", OMBREX_TEST_PROGRAM_DIR, 0);
        ::setenv("LC_NUMERIC", "es_ES.UTF-8", 0);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (const char* r = std::getenv("XDG_RUNTIME_DIR"); !r || !*r) {
            const std::string runtime = std::string(OMBREX_TEST_WORK_DIR) + ".runtime";
            ::mkdir(runtime.c_str(), 0700);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        std::setlocale(LC_ALL, "");
    }
};

const EntornoPrueba entorno;

} // namespace

// Leaks inside system libraries the program does not own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\nleak:libglib\nleak:libdbus\nleak:libEGL\nleak:libGLX\n";
}
