/*
 * Finds the vector-file module relative to the running executable, loads it with dlopen and hands
 * out its functions by name. The three loaders share one search and differ only in the name looked
 * up and the pointer type given back. In builds without the module they fail with a message
 * instead.
 */
#include "transform/vector_module.h"

#if defined(LAGETRANS_VECTOR_MODULE)

#include <dlfcn.h>

#include "app/data_directory.h"

namespace {

constexpr const char *kModuleName = "lagetrans_vector.so";

// The entry of the module of this name, loaded from the first place it is.
void *module_entry(const char *name, std::string *error) {
    // An empty directory leaves count at 0: no place is tried, and the error says so instead of
    // listing reasons.
    const std::string beside = executable_directory();
    std::string places[2];
    int count = 0;
    if (!beside.empty()) {
        places[count++] = beside + "/" + kModuleName;
#if defined(LAGETRANS_INSTALL_RELATIVE_MODULE_DIR)
        places[count++] = beside + "/" LAGETRANS_INSTALL_RELATIVE_MODULE_DIR "/" + kModuleName;
#endif
    }
    std::string reasons;
    for (int i = 0; i < count; ++i) {
        // RTLD_LOCAL: GDAL's symbols stay the module's. A handle that is
        // loaded stays loaded; dlopen of a loaded module only counts it.
        void *handle = dlopen(places[i].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when it is read, so it is called once and the result
            // kept.
            const char *reason = dlerror();
            reasons += "\n  " + places[i] + ": " + (reason != nullptr ? reason : "not loaded");
            continue;
        }
        void *entry = dlsym(handle, name);
        if (entry == nullptr) {
            reasons += "\n  " + places[i] + ": no " + name;
            // A library without the wanted entry is released again, and the next place gets its
            // turn.
            dlclose(handle);
            continue;
        }
        // The handle is left open on success, since closing it could unload the code that entry
        // points into.
        return entry;
    }
    *error = "cannot load the vector-file support " + std::string(kModuleName) +
             (count == 0 ? std::string(": the tool's own directory is unknown") : reasons);
    return nullptr;
}

}  // namespace

// The cast is unchecked: VectorModuleEntry has to match the function the module exports under this
// name. A nullptr passes through as nullptr.
VectorModuleEntry load_vector_module(std::string *error) {
    return reinterpret_cast<VectorModuleEntry>(module_entry(kVectorModuleEntry, error));
}

PointLayerModuleEntry load_point_layer_module(std::string *error) {
    return reinterpret_cast<PointLayerModuleEntry>(module_entry(kPointLayerModuleEntry, error));
}

VertexSampleModuleEntry load_vertex_sample_module(std::string *error) {
    return reinterpret_cast<VertexSampleModuleEntry>(module_entry(kVertexSampleModuleEntry, error));
}

#else

VectorModuleEntry load_vector_module(std::string *error) {
    *error = "this lagetrans has no vector-file module";
    return nullptr;
}

PointLayerModuleEntry load_point_layer_module(std::string *error) {
    *error = "this lagetrans has no vector-file module";
    return nullptr;
}

VertexSampleModuleEntry load_vertex_sample_module(std::string *error) {
    *error = "this lagetrans has no vector-file module";
    return nullptr;
}

#endif
