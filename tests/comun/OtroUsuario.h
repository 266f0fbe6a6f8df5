#pragma once
// The calling thread as an ordinary user for a while: the tests may run as
// root, whom no permission stops, and a read-only file or folder is only
// read-only to someone else. Only the real and effective user ids of this
// thread change (the system call itself, not the library's, which would
// change every thread); the saved id stays root's, so that the thread gets
// its ids and its rights back at the end of the scope.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace ombrex::prueba {

class ComoOtroUsuario {
  public:
    // Nobody's id: it owns no file and belongs to no group.
    static constexpr uid_t kUid = 65534;

    ComoOtroUsuario() : root_(::geteuid() == 0) {
        cambiado_ = root_ && ::syscall(SYS_setresuid, kUid, kUid, -1) == 0;
    }
    ~ComoOtroUsuario() {
        if (cambiado_) ::syscall(SYS_setresuid, 0, 0, -1);
    }
    ComoOtroUsuario(const ComoOtroUsuario&) = delete;
    ComoOtroUsuario& operator=(const ComoOtroUsuario&) = delete;

    // True when permissions stop the thread: it was never root, or it is
    // nobody now.
    bool Listo() const { return cambiado_ || !root_; }

  private:
    bool root_;
    bool cambiado_ = false;
};

} // namespace ombrex::prueba
