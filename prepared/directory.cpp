#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"

namespace lagetrans {

Directory::Directory(const std::string &path)
    : data_(std::make_shared<const detail::LoadedDirectory>(path)) {}

const std::string &Directory::path() const noexcept { return data_->path; }

std::string Directory::catalogue_path() const { return detail::library_path(data_->path, "DEFAULT"); }

const std::vector<System> &Directory::systems() const noexcept { return data_->systems; }

const System *Directory::find(std::int32_t lagestatus) const noexcept {
    const detail::CatalogueSystem *entry = data_->find(lagestatus);
    return entry == nullptr ? nullptr : &entry->info;
}

std::int32_t Directory::scrambled_flag() const noexcept { return data_->scrambled_flag; }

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

const std::vector<LoadNote> &Directory::notes() const noexcept { return data_->notes; }

}  // namespace lagetrans
