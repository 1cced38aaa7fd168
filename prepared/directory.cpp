/*
 * Answers questions about a directory from one constant LoadedDirectory, which the path
 * constructor loads or directory_of receives ready-made. Lookups go by Lagestatus, and an unknown
 * one gives null or an empty optional, not an exception. References and pointers handed out lead
 * into the shared data and last only as long as something holds it.
 */
#include "core/system_type.h"
#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"
#include "text_encoding.h"

namespace lagetrans {

namespace detail {

// data must not be null, because the accessors dereference data_ without a test.
Directory directory_of(std::shared_ptr<const LoadedDirectory> data) {
    Directory directory;
    directory.data_ = std::move(data);
    return directory;
}

}  // namespace detail

Directory::Directory(const std::string &path)
    : data_(std::make_shared<const detail::LoadedDirectory>(path)) {}

const std::string &Directory::path() const noexcept { return data_->path; }

std::string Directory::catalogue_path() const { return detail::library_path(data_->path, "DEFAULT"); }

const std::vector<System> &Directory::systems() const noexcept { return data_->systems; }

const System *Directory::find(std::int32_t lagestatus) const noexcept {
    const detail::CatalogueSystem *entry = data_->find(lagestatus);
    return entry == nullptr ? nullptr : &entry->info;
}

std::optional<Definition> Directory::definition(std::int32_t lagestatus, Role role) const {
    const detail::CatalogueSystem *entry = data_->find(lagestatus);
    if (entry == nullptr) return std::nullopt;
    // An entry keeps a separate reading for each role, so code and record can differ between
    // source and target.
    const detail::DefinitionRead &read = role == Role::source ? entry->as_source : entry->as_target;
    Definition definition;
    definition.code = read.code;
    // The texts are kept in Latin-1 and converted on the way out; the tests for kind and ellipsoid
    // below use the unconverted ones.
    definition.name = encoding::latin1_to_utf8(read.system_name);
    definition.ellipsoid = encoding::latin1_to_utf8(read.ellipsoid_name);
    definition.type = encoding::latin1_to_utf8(read.projection_type);
    definition.kind = detail::system_kind(read.projection_type);
    definition.zone_number = read.zone_number;
    definition.hub_datum = is_bessel_ellipsoid(read.ellipsoid_name);
    // The record is copied only after a reading with code 0; otherwise it stays empty and code
    // tells why.
    if (read.code == 0) definition.record.assign(read.record, read.record + kDefinitionRecordSize);
    return definition;
}

std::int32_t Directory::scrambled_flag() const noexcept { return data_->scrambled_flag; }

const std::vector<LoadNote> &Directory::notes() const noexcept { return data_->notes; }

std::optional<std::string> Directory::crs(std::int32_t lagestatus) const {
    const auto found = data_->crs.find(lagestatus);
    if (found == data_->crs.end()) return std::nullopt;
    return found->second;
}

std::optional<Extent> Directory::extent(std::int32_t lagestatus) const {
    const auto found = data_->extents.find(lagestatus);
    if (found == data_->extents.end()) return std::nullopt;
    return found->second;
}


}  // namespace lagetrans
