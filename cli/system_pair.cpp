/*
 * Splits a transformation into setup and work per point. open_system_pair reads the catalogue and
 * both definitions into a SystemPair and derives the height flags and the directory units;
 * transform_point then passes these to transr_dll without changing the pair. A pair is complete
 * only when open_system_pair has returned 0, because each failure returns at once and leaves the
 * later members unfilled.
 */
#include "system_pair.h"

#include "data_directory.h"

namespace {

constexpr std::int32_t kNoParameterFile = 93;  // Lagestatus not in the catalogue

}  // namespace

std::int32_t open_system_pair(const std::string &directory, std::int32_t source_lagestatus,
                              std::int32_t target_lagestatus, HeightMode mode, SystemPair *pair,
                              SetupFailure *failure) {
    pair->source_lagestatus = source_lagestatus;
    pair->target_lagestatus = target_lagestatus;
    // The value -1 remains when a lookup finds nothing or is not reached.
    pair->source_entry_code = -1;
    pair->target_entry_code = -1;

    Catalogue catalogue;
    const std::int32_t catalogue_result = read_catalogue(directory, &catalogue);
    if (catalogue_result != 0) {
        failure->code = catalogue_result;
        failure->file = catalogue_path(directory);
        return catalogue_result;
    }

    const CatalogueEntry *source = find_system(catalogue, source_lagestatus);
    if (source == nullptr) {
        failure->code = kNoParameterFile;
        failure->file = catalogue_path(directory);
        // Set only when a lookup fails; the other failures leave lagestatus as the caller passed
        // it.
        failure->lagestatus = source_lagestatus;
        return kNoParameterFile;
    }
    pair->source_entry_code = source->entry_code;
    // Stored before the read, so that a failed read can name this file.
    pair->source_file = definition_path(directory, source->file_name, catalogue.scrambled_flag);
    const std::int32_t source_result = read_definition(
        directory, *source, catalogue.scrambled_flag, SystemRole::source, &pair->source);
    if (source_result != 0) {
        failure->code = source_result;
        failure->file = pair->source_file;
        return source_result;
    }

    // Looked up only after the source has been read: with an unreadable source file and an
    // unlisted target, the source's code is the one reported.
    const CatalogueEntry *target = find_system(catalogue, target_lagestatus);
    if (target == nullptr) {
        failure->code = kNoParameterFile;
        failure->file = catalogue_path(directory);
        failure->lagestatus = target_lagestatus;
        return kNoParameterFile;
    }
    pair->target_entry_code = target->entry_code;
    pair->target_file = definition_path(directory, target->file_name, catalogue.scrambled_flag);
    const std::int32_t target_result = read_definition(
        directory, *target, catalogue.scrambled_flag, SystemRole::target, &pair->target);
    if (target_result != 0) {
        failure->code = target_result;
        failure->file = pair->target_file;
        return target_result;
    }

    // A geocentric source carries a Z coordinate, not a height; every
    // target but a geocentric one gets its normal height computed.
    const bool source_geocentric = is_geocentric(pair->source.projection_type);
    const bool target_geocentric = is_geocentric(pair->target.projection_type);
    // mode affects the source alone: normal with a plane source gives -1, normal with a geocentric
    // source gives 0.
    pair->source_height_flag = (mode == HeightMode::normal && !source_geocentric) ? -1 : 0;
    pair->target_height_flag = target_geocentric ? 0 : -1;

    size_t i = 0;
    for (; i < directory.size() && i < LAGETRANS_FILE_NAME_SIZE - 1; ++i) {
        // Going through unsigned char keeps a byte such as 0xFC at 252; where char is signed, a
        // direct cast would extend the sign.
        pair->directory[i] = static_cast<lagetrans_char>(static_cast<unsigned char>(directory[i]));
    }
    // The copy stops one unit short of the array, so at least one terminating zero is written, and
    // a short directory leaves no unset units behind it.
    for (; i < LAGETRANS_FILE_NAME_SIZE; ++i) pair->directory[i] = 0;
    return 0;
}

std::int32_t transform_point(const SystemPair &pair, const double *in, double *out) {
    const std::int32_t result = transr_dll(
        in, pair.source.projection_type, pair.target.projection_type, out,
        pair.source.ellipsoid_name, pair.source.record, pair.target.ellipsoid_name,
        pair.target.record, pair.target.zone_number, pair.source_height_flag,
        pair.target_height_flag, pair.directory);
    if (result <= 0) return 0;
    // A result of 303 clears out and is returned; 1110 is returned too, but the coordinates stay,
    // so a caller must not take every nonzero result as a point without coordinates.
    if (result < 1000) {
        for (int k = 0; k < 4; ++k) out[k] = 0.0;
    }
    return result;
}
