// Preloaded into the program by sesion_larga.sh, for measuring only. A thread
// answers each request written to $SONDA_PETICION with what the process holds,
// written to $SONDA_RESPUESTA: glibc's allocator figures (bytes in use, free
// but kept, in mapped blocks) and, asked of the GUI thread, the picture
// cache's size and the widgets alive. The request "vacia" first empties the
// picture cache, "trim" first gives the allocator's free pages back.
#include <QApplication>
#include <QPixmapCache>
#include <QWidget>

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Exported by Qt but declared only for its own tests (megabytes, rounded up).
extern "C" int _ZN12QPixmapCache9totalUsedEv();

namespace {

void* Atiende(void*) {
    const std::string peticion = std::getenv("SONDA_PETICION");
    const std::string respuesta = std::getenv("SONDA_RESPUESTA");
    for (;;) {
        usleep(50000);
        FILE* f = std::fopen(peticion.c_str(), "r");
        if (!f) continue;
        char orden[32] = {};
        if (!std::fgets(orden, sizeof orden, f)) orden[0] = 0;
        std::fclose(f);
        unlink(peticion.c_str());
        int cache = -1, widgets = -1, ventanas = -1;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            const bool vaciar = std::strncmp(orden, "vacia", 5) == 0;
            QMetaObject::invokeMethod(
                app,
                [&] {
                    if (vaciar) QPixmapCache::clear();
                    cache = _ZN12QPixmapCache9totalUsedEv();
                    widgets = static_cast<int>(QApplication::allWidgets().size());
                    ventanas = static_cast<int>(QApplication::topLevelWidgets().size());
                },
                Qt::BlockingQueuedConnection);
        }
        if (std::strncmp(orden, "trim", 4) == 0) malloc_trim(0);
        const struct mallinfo2 m = mallinfo2();
        const std::string temporal = respuesta + ".tmp";
        FILE* o = std::fopen(temporal.c_str(), "w");
        if (!o) continue;
        std::fprintf(o, "vivo_kB=%zu libre_kB=%zu mapeado_kB=%zu cache_MB=%d widgets=%d ventanas=%d\n",
                     m.uordblks / 1024, m.fordblks / 1024, m.hblkhd / 1024, cache, widgets, ventanas);
        std::fclose(o);
        std::rename(temporal.c_str(), respuesta.c_str());
    }
    return nullptr;
}

__attribute__((constructor)) void Arranca() {
    if (!std::getenv("SONDA_PETICION") || !std::getenv("SONDA_RESPUESTA")) return;
    // Only in the program, not in the tools the script starts beside it.
    char exe[4096] = {};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return;
    const char* nombre = std::strrchr(exe, '/');
    if (!nombre || std::strcmp(nombre + 1, "ombrex") != 0) return;
    pthread_t t;
    if (pthread_create(&t, nullptr, Atiende, nullptr) == 0) pthread_detach(t);
}

} // namespace
