/*
 * Decides by file extension whether a path is a vector dataset, and passes the vector operations
 * on to the code that carries them out. The preprocessor picks one of three bodies for the same
 * functions: calls through entries of a module loaded at run time, direct calls into GDAL code
 * linked in, or refusals with a message. Callers handle the three builds alike, through an exit
 * status, a pointer that may be null, or false with error set.
 */
#include "transform/vector_dispatch.h"

#include <cctype>

#include "app/report.h"

#include "transform/point_layer_output.h"

#if defined(LAGETRANS_VECTOR_MODULE)
#include "transform/vector_module.h"
#elif defined(LAGETRANS_HAVE_GDAL)
#include "vector/point_layer.h"
#include "vector/vector_transform.h"
#include "vector/vertex_sample.h"
#endif

namespace {

// Extensions of the vector formats that surveying offices and GIS
// software exchange. Delimited text (".csv", ".txt") is read by the tool
// itself.
const char *const kVectorExtensions[] = {
    ".gpkg", ".shp", ".shz", ".geojson", ".json",     ".fgb",      ".dxf",
    ".gml",  ".xml", ".nas", ".kml",     ".kmz",      ".sqlite",   ".gpx",
    ".tab",  ".mif", ".gdb", ".dgn",     ".geojsonl", ".geojsons", ".shp.zip",
};

// Only text is lowered, so end must be given in lower case, as in kVectorExtensions. For "A.SHP"
// and ".shp" the comparison starts at index 5 - 4 = 1. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which a plain char of a non-ASCII name can have.
bool ends_with_ignoring_case(const std::string &text, const std::string &end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(text[text.size() - end.size() + i]);
        if (std::tolower(a) != end[i]) return false;
    }
    return true;
}

}  // namespace

// Goes by the name alone, so the file need not exist. "roads.shp.zip" matches through ".shp.zip",
// while "roads.zip" matches nothing.
bool is_vector_path(const std::string &path) {
    for (const char *extension : kVectorExtensions) {
        if (ends_with_ignoring_case(path, extension)) return true;
    }
    return false;
}

#if defined(LAGETRANS_VECTOR_MODULE)

// Says that this build uses the module, not that the module can be loaded: that shows only when
// one of the functions below is called.
bool vector_files_supported() { return true; }

// GDAL is loaded here, with the module, and only here.
int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &directory,
                          const lagetrans::Transformation &transformation, std::FILE *err) {
    std::string error;
    const VectorModuleEntry entry = load_vector_module(&error);
    if (entry == nullptr) {
        report_to(err, "transform", request.input + ": " + error);
        return kExitUsage;
    }
    return entry(&request, &directory, &transformation, err);
}

// The entry gives a raw pointer, which the unique_ptr takes over at once. A nullptr from a failed
// entry becomes an empty unique_ptr.
std::unique_ptr<PointLayerOutput> open_point_layer(const PointLayerRequest &request,
                                                   std::FILE *err, std::string *error) {
    const PointLayerModuleEntry entry = load_point_layer_module(error);
    if (entry == nullptr) {
        *error = request.path + ": " + *error;
        return nullptr;
    }
    return std::unique_ptr<PointLayerOutput>(entry(&request, err, error));
}

bool read_vector_vertices(const std::string &path, size_t most, bool geocentric,
                          std::vector<double> *points, std::FILE *err, std::string *error) {
    // The loader's message does not name the file that was asked for, so path is put in front of
    // it.
    const VertexSampleModuleEntry entry = load_vertex_sample_module(error);
    if (entry == nullptr) {
        *error = path + ": " + *error;
        return false;
    }
    return entry(&path, most, geocentric, points, err, error);
}

#elif defined(LAGETRANS_HAVE_GDAL)

bool read_vector_vertices(const std::string &path, size_t most, bool geocentric,
                          std::vector<double> *points, std::FILE *err, std::string *error) {
    return read_vertex_sample(path, most, geocentric, points, err, error);
}

bool vector_files_supported() { return true; }

int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &directory,
                          const lagetrans::Transformation &transformation, std::FILE *err) {
    return transform_vector_dataset(request, directory, transformation, err);
}

std::unique_ptr<PointLayerOutput> open_point_layer(const PointLayerRequest &request,
                                                   std::FILE *err, std::string *error) {
    return create_point_layer(request, err, error);
}

#else

// Built without GDAL: vector files cannot be read.

bool read_vector_vertices(const std::string &path, size_t, bool, std::vector<double> *,
                          std::FILE *, std::string *error) {
    *error = path + ": this lagetrans was built without GDAL and reads no vector files";
    return false;
}

bool vector_files_supported() { return false; }

int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &,
                          const lagetrans::Transformation &, std::FILE *err) {
    report_to(err, "transform",
              request.input + ": this lagetrans was built without GDAL and reads no vector files");
    return kExitUsage;
}

// Reports through error alone, whereas transform_vector_file writes its message to err itself, so
// the caller has to show this one.
std::unique_ptr<PointLayerOutput> open_point_layer(const PointLayerRequest &request, std::FILE *,
                                                   std::string *error) {
    *error = "the output \"" + request.path +
             "\" is a GIS vector file: this lagetrans was built without GDAL and writes none "
             "(give a text output such as .csv)";
    return nullptr;
}

#endif
