/*
 * Judges a sample of an input's points against the source system and, when fewer than half fit,
 * builds the text that refuses the run. Points of a text file come through add_points and thinned,
 * and exchange_option supplies the hint for exchanged axes; wrong_vector_source reads vertices
 * itself and passes an empty hint. Both ways end in wrong_source, where an empty string means that
 * the run may go on. The functions keep no state and print nothing, so the caller reports the text
 * and stops.
 */
#include "transform/source_check.h"

#include <cmath>

#include "transform/vector_dispatch.h"

namespace {

// Suggestions named at most.
constexpr size_t kMostSuggestions = 3;

// Rounds down, so 999 of 1000 points show as 99 % and not as 100 %. The small addend keeps whole
// percentages whole: 0.29 * 100.0 is slightly below 29 in binary and would otherwise show as 28 %.
std::string percent(double share) {
    return std::to_string(static_cast<int>(std::floor(share * 100.0 + 1e-9))) + " %";
}

// "EPSG:31467" from the entry code or crs.txt, "" without.
std::string epsg_name(const lagetrans::Directory &directory, const lagetrans::System &system) {
    // The catalogue's own code wins; crs.txt is asked only when the entry code is negative.
    if (system.entry_code >= 0) return "EPSG:" + std::to_string(system.entry_code);
    const std::optional<std::string> crs = directory.crs(system.lagestatus);
    // A reference system in another form, or a bare prefix without a code, gives no name. Lower
    // case is accepted and returned as it stands.
    if (crs && crs->size() > 5 && (crs->compare(0, 5, "EPSG:") == 0 || crs->compare(0, 5, "epsg:") == 0)) {
        return *crs;
    }
    return "";
}

}  // namespace

// Appends, so several blocks can be gathered in one sample. The three arrays must grow together:
// size() looks at x alone, and thinned indexes all three by it.
void add_points(const Block &block, PointSample *sample) {
    for (const Chunk &chunk : block.chunks) {
        const ChunkPoints &points = chunk.points;
        sample->x.insert(sample->x.end(), points.x.begin(), points.x.end());
        sample->y.insert(sample->y.end(), points.y.begin(), points.y.end());
        sample->h.insert(sample->h.end(), points.h.begin(), points.h.end());
    }
}

PointSample thinned(const PointSample &sample, size_t most) {
    if (sample.size() <= most) return sample;
    PointSample thin;
    for (size_t k = 0; k < most; ++k) {
        // Multiplying before dividing spreads the picks over the whole sample: of 2500 points with
        // most 1000, the indices are 0, 2, 5 and so on up to 2497. As the sample is larger than
        // most here, no index comes twice.
        const size_t i = k * sample.size() / most;
        thin.x.push_back(sample.x[i]);
        thin.y.push_back(sample.y[i]);
        thin.h.push_back(sample.h[i]);
    }
    return thin;
}

std::string exchange_option(const FileLayout &layout, const std::vector<std::string> &header) {
    if (layout.mode != FileMode::table) {
        return layout.points.easting_first ? "--order xy" : "--order yx";
    }
    const ColumnChoice &columns = layout.table.columns;
    const auto name = [&](int column) {
        if (layout.table.has_header && column >= 0 && static_cast<size_t>(column) < header.size()) {
            return header[static_cast<size_t>(column)];
        }
        // Columns count from 0 inside and from 1 on the command line.
        return std::to_string(column + 1);
    };
    // Crossed on purpose: with x read from the first column and y from the second, a table without
    // a header gives "--columns x=2,y=1".
    return "--columns x=" + name(columns.y) + ",y=" + name(columns.x);
}

std::string system_label(const lagetrans::Directory &directory, const lagetrans::System &system) {
    const std::string epsg = epsg_name(directory, system);
    return system.name + (epsg.empty() ? "" : ", " + epsg);
}

std::string named_system(const lagetrans::Directory &directory, const lagetrans::System &system) {
    return "Lagestatus " + std::to_string(system.lagestatus) + " (" +
           system_label(directory, system) + ")";
}

std::string wrong_source(const lagetrans::Directory &directory, const lagetrans::System &source,
                         const PointSample &sample, const std::string &exchange) {
    // Without points there is nothing to judge, so an empty input is not refused.
    if (sample.size() == 0) return "";
    const lagetrans::SystemFit fit =
        directory.fit(source.lagestatus, sample.size(), sample.x.data(), sample.y.data(),
                      sample.h.data());
    // Exactly half is enough: 500 of 1000 points pass, 499 do not.
    if (fit.share() >= kLeastFittingShare) return "";

    std::string text = "most points do not fit the source system " +
                       named_system(directory, source) + ": " + std::to_string(fit.fitting) +
                       " of " + std::to_string(fit.points) +
                       " points looked at pass its checks" +
                       (fit.has_extent ? " and lie in its area of use" : "") + ".";
    if (fit.swapped_share() >= kLeastFittingShare) {
        text += " With x and y exchanged " + percent(fit.swapped_share()) + " of them fit it" +
                (exchange.empty()
                     ? " (the file holds them exchanged: GIS files hold the easting or longitude "
                       "in x)."
                     : ": " + exchange + ".");
    }
    std::vector<std::string> given;
    std::vector<std::string> exchanged;
    for (const lagetrans::SystemFit &other :
         directory.fits(sample.size(), sample.x.data(), sample.y.data(), sample.h.data())) {
        // The source has failed as given, and its exchanged fit is already reported above.
        if (other.lagestatus == source.lagestatus) continue;
        const lagetrans::System *system = directory.find(other.lagestatus);
        if (system == nullptr) continue;
        // A system that fits both ways is listed as given while that list has room. Each list
        // keeps the first systems in the order of fits, not the best ones.
        if (other.share() >= kLeastFittingShare && given.size() < kMostSuggestions) {
            given.push_back(named_system(directory, *system) + ", " + percent(other.share()) +
                            ": -s " + std::to_string(other.lagestatus));
        } else if (other.swapped_share() >= kLeastFittingShare &&
                   exchanged.size() < kMostSuggestions) {
            exchanged.push_back(named_system(directory, *system) + ", " +
                                percent(other.swapped_share()) + ": -s " +
                                std::to_string(other.lagestatus) +
                                (exchange.empty() ? "" : " " + exchange));
        }
    }
    if (!given.empty()) {
        text += " They fit ";
        for (size_t i = 0; i < given.size(); ++i) text += (i > 0 ? "; " : "") + given[i];
        text += ".";
    }
    if (!exchanged.empty()) {
        text += " With x and y exchanged they fit ";
        for (size_t i = 0; i < exchanged.size(); ++i) text += (i > 0 ? "; " : "") + exchanged[i];
        text += ".";
    }
    // The source is skipped in the loop, so its own exchanged fit must be tested here; otherwise
    // this sentence would contradict the hint given above.
    if (given.empty() && exchanged.empty() && fit.swapped_share() < kLeastFittingShare) {
        text += " No system of the catalogue fits them.";
    }
    // Holds only if the caller asks before it opens or creates any output.
    text += " Nothing was written; --force transforms them all the same.";
    return text;
}

PointSample vertex_points(const std::vector<double> &vertices) {
    PointSample points;
    // Comparing k + 2 avoids subtracting from an unsigned size, which would wrap around on an
    // empty vector. An incomplete last triple is left out: 7 values give 2 points.
    for (size_t k = 0; k + 2 < vertices.size(); k += 3) {
        points.x.push_back(vertices[k]);
        points.y.push_back(vertices[k + 1]);
        points.h.push_back(vertices[k + 2]);
    }
    return points;
}

std::string wrong_vector_source(const lagetrans::Directory &directory,
                                const lagetrans::System &source, const std::string &path) {
    std::vector<double> vertices;
    std::string ignored;
    const bool geocentric = source.kind == lagetrans::SystemKind::geocentric;
    // The read error is dropped, and an unreadable file counts as not refused.
    if (!read_vector_vertices(path, kVectorSampleVertices, geocentric, &vertices, nullptr,
                              &ignored)) {
        return "";
    }
    // A vector file has no option that exchanges its axes: the geometry's
    // x is the easting or longitude.
    return wrong_source(directory, source, thinned(vertex_points(vertices), kSourceSamplePoints),
                        "");
}
