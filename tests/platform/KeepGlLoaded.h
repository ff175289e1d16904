#pragma once
#include <dlfcn.h>

// Mesa's GL keeps memory in its libraries past their unloading (SDL unloads them with the last
// GL window), which LeakSanitizer then reports from modules it can no longer name. A test that
// opens a GL window keeps them loaded for the whole process instead: their memory stays theirs.
inline void KeepGlLoaded() {
    for (const char* library : {"libGLdispatch.so.0", "libglapi.so.0", "libGL.so.1", "libGLX.so.0", "libEGL.so.1",
                                "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgbm.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // a library this machine lacks is simply not kept
    }
}
