// What an options handle of the C interface holds.
#ifndef LAGETRANS_PREPARED_C_OPTIONS_H
#define LAGETRANS_PREPARED_C_OPTIONS_H

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"

namespace lagetrans::c_interface {

// The C++ interface's options, as the setters build them.
using Options = TransformationOptions;

// The options behind a handle (which the table holds as const). Setters and the opens that read them may run
// on different threads: each takes the lock.
class OptionsHandle {
public:
    Options copy() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }
    template <typename Set>
    std::int32_t change(const Set &set) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return set(values_);
    }

private:
    mutable std::mutex mutex_;
    mutable Options values_;
};

}  // namespace lagetrans::c_interface

#endif
