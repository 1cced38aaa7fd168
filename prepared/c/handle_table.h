// The handles of the C interface (lagetrans/prepared.h): numbers that the
// interface issues for live objects, never addresses, so that a closed,
// forged or mistyped handle is found out without any memory being read
// through it.
#ifndef LAGETRANS_PREPARED_C_HANDLE_TABLE_H
#define LAGETRANS_PREPARED_C_HANDLE_TABLE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace lagetrans::c_interface {

enum class HandleKind : std::uint8_t { options, directory, transformation, error };

// The live handles of the process, each with its kind and object. Thread
// safe. A call takes a reference to the object for its duration, so that a
// handle closed meanwhile by another thread keeps its object until the call
// returns.
class HandleTable {
public:
    // A new handle number for object (never 0, never issued before).
    // Throws std::bad_alloc.
    std::uintptr_t add(HandleKind kind, std::shared_ptr<const void> object);

    // The object of a live handle of this kind; null with *status set to
    // LAGETRANS_ERROR_NULL_HANDLE or LAGETRANS_ERROR_INVALID_HANDLE.
    std::shared_ptr<const void> find(std::uintptr_t handle, HandleKind kind,
                               std::int32_t *status) const;

    // Takes a live handle of this kind out of the table: 0, or the code of
    // find. The object goes when the last call that holds it returns.
    std::int32_t remove(std::uintptr_t handle, HandleKind kind);

private:
    struct Entry {
        HandleKind kind;
        std::shared_ptr<const void> object;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::uintptr_t, Entry> entries_;
    std::uintptr_t last_ = 0;
};

// The one table of the process: the C interface's only state, there so that
// stale handles are errors rather than undefined behaviour.
HandleTable &handle_table();

// Handle values as the header declares them and back.
template <typename Handle>
std::uintptr_t handle_number(const Handle *handle) noexcept {
    return reinterpret_cast<std::uintptr_t>(handle);
}

template <typename Handle>
Handle *handle_pointer(std::uintptr_t number) noexcept {
    return reinterpret_cast<Handle *>(number);
}

// The object behind a handle of the kind that T lives under, or null with
// *status set.
template <typename T, typename Handle>
std::shared_ptr<const T> find_object(const Handle *handle, HandleKind kind, std::int32_t *status) {
    return std::static_pointer_cast<const T>(handle_table().find(handle_number(handle), kind, status));
}

}  // namespace lagetrans::c_interface

#endif
