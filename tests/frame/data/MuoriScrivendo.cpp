// Loaded into another terminal (LD_PRELOAD), it kills that process at one point of its lock take:
// as it writes into a lock file whose name ends with SF_MUORI_SCRIVENDO, once the file is made and
// before its process is in it. A holder that dies there leaves the file empty.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void *dati, size_t quanti)
{
    using Scrivi = ssize_t (*)(int, const void *, size_t);
    static const auto vera = reinterpret_cast<Scrivi>(dlsym(RTLD_NEXT, "write"));
    const char *fine = std::getenv("SF_MUORI_SCRIVENDO");
    if (fine && *fine) {
        char collegamento[64];
        std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
        char percorso[4096];
        const ssize_t lungo = readlink(collegamento, percorso, sizeof percorso);
        const ssize_t lunga = ssize_t(std::strlen(fine));
        if (lungo >= lunga && std::memcmp(percorso + lungo - lunga, fine, size_t(lunga)) == 0)
            kill(getpid(), SIGKILL);
    }
    return vera(fd, dati, quanti);
}
