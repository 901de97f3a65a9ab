/*
 * Keeps a list of patterns beside a tree that refers to each by its index there, so both must
 * change together.
 */
#include "ringing/music_set.h"

namespace ringing {

void music_set::add(const music_details& pattern) {
    const int index = static_cast<int>(details_.size());
    details_.push_back(pattern);
    try {
        root_.add(pattern.expression(), index, 0, 0);
    } catch (...) {
        details_.pop_back();
        // The next pattern reuses this index, so ends left behind would count for it.
        root_.remove(index);
        throw;
    }
}

void music_set::reset() noexcept {
    for (music_details& d : details_) d.reset_count();
}

long long music_set::score(int stroke) const noexcept {
    long long sum = 0;
    for (const music_details& d : details_) sum += d.total(stroke);
    return sum;
}

}  // namespace ringing
