#include "music/OpenMpThreads.h"

#include <dlfcn.h>

namespace tavorine {

void keepOpenMpToThisThread()
{
    // Looked up, not linked: only a runtime that is already loaded matters.
    void* runtime = ::dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!runtime)
        return;
    using SetThreads = void (*)(int);
    if (const auto setThreads = reinterpret_cast<SetThreads>(::dlsym(runtime, "omp_set_num_threads")))
        setThreads(1);
    ::dlclose(runtime);
}

}  // namespace tavorine
