/*
 * Keeps the C interface's live objects in one map under counted numbers, with a mutex around each
 * access to it. An object enters through add, is borrowed as a shared reference through find, and
 * leaves through remove, which gives up only the table's own reference. Lookups must name the kind
 * the entry was added with.
 */
#include "handle_table.h"

#include "lagetrans/prepared.h"

namespace lagetrans::c_interface {

std::uintptr_t HandleTable::add(HandleKind kind, std::shared_ptr<const void> object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::uintptr_t number = last_ + 1;
    entries_.emplace(number, Entry{kind, std::move(object)});
    // Counted only once the entry is in: a failed insertion issues nothing.
    last_ = number;
    return number;
}

std::shared_ptr<const void> HandleTable::find(std::uintptr_t handle, HandleKind kind,
                                        std::int32_t *status) const {
    if (handle == 0) {
        *status = LAGETRANS_ERROR_NULL_HANDLE;
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(handle);
    // A number filed under another kind counts as unknown: if 5 was issued for options, asking for
    // 5 as a directory gives LAGETRANS_ERROR_INVALID_HANDLE. This keeps the cast in find_object to
    // the right type.
    if (found == entries_.end() || found->second.kind != kind) {
        *status = LAGETRANS_ERROR_INVALID_HANDLE;
        return nullptr;
    }
    *status = 0;
    // The returned copy is made before the lock guard is destroyed, so a concurrent remove cannot
    // erase the entry halfway through.
    return found->second.object;
}

std::int32_t HandleTable::remove(std::uintptr_t handle, HandleKind kind) {
    if (handle == 0) return LAGETRANS_ERROR_NULL_HANDLE;
    std::shared_ptr<const void> object;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = entries_.find(handle);
        if (found == entries_.end() || found->second.kind != kind) {
            return LAGETRANS_ERROR_INVALID_HANDLE;
        }
        // Released outside the lock: a directory's destructor frees a grid.
        object = std::move(found->second.object);
        entries_.erase(found);
    }
    return 0;
}

HandleTable &handle_table() {
    // Constructed on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static HandleTable table;
    return table;
}

}  // namespace lagetrans::c_interface
