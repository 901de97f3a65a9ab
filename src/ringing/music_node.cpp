#include "ringing/music_node.h"

#include <algorithm>
#include <new>

#include "ringing/bell.h"

namespace ringing {

music_node::memory_error::memory_error()
    : std::overflow_error("Not enough memory to allocate to music_node item") {}

// Work still to do while adding a pattern: the pattern read from `position` at `node`.
struct music_node::pending {
    music_node* node;
    std::size_t position;
    int depth;
};

// A pattern text with what the star rule asks of it at every position, worked out once.
struct music_node::pattern_text {
    // positions_from[p] is music_details::count_positions of the text from p, worked out
    // in one pass from the back so that long patterns cost no more than their length.
    explicit pattern_text(std::string_view s)
        : text(s), positions_from(s.size() + 1, 0), last_star(s.rfind('*')) {
        std::size_t nextClose = std::string_view::npos;
        for (std::size_t p = s.size(); p-- > 0;) {
            switch (s[p]) {
                case ']':
                    positions_from[p] = 1 + positions_from[p + 1];
                    nextClose = p;
                    break;
                case '[':  // nothing counts up to the group's close, which counts once
                    positions_from[p] =
                        nextClose == std::string_view::npos ? 0 : positions_from[nextClose];
                    break;
                case '*': positions_from[p] = positions_from[p + 1]; break;
                default: positions_from[p] = 1 + positions_from[p + 1];
            }
        }
    }

    bool star_follows(std::size_t p) const {
        return last_star != std::string_view::npos && last_star > p;
    }

    std::string_view text;
    std::vector<int> positions_from;
    std::size_t last_star;
};

void music_node::add(std::string_view s, int k, std::size_t p, int d) {
    try {
        const pattern_text text(s);
        std::vector<pending> work{{this, p, d}};
        std::size_t steps = 0;
        while (!work.empty()) {
            const pending next = work.back();
            work.pop_back();
            if (++steps > max_add_steps) throw memory_error();
            next.node->step(text, k, next.position, next.depth, work);
        }
    } catch (const std::bad_alloc&) {
        throw memory_error();
    }
}

music_node& music_node::child(int key) {
    std::unique_ptr<music_node>& slot = children_[key];
    if (!slot) slot = std::make_unique<music_node>(bells_);
    return *slot;
}

void music_node::step(const pattern_text& text, int k, std::size_t p, int d,
                      std::vector<pending>& work) {
    const std::string_view s = text.text;
    if (p >= s.size()) {
        ends_.push_back(k);
        return;
    }
    if (d > bells_) return;
    // No row has a place below this depth, so a child made here could never be reached;
    // what ends at this node itself (a trailing star, a star standing for no bell) still
    // counts for the longest rows.
    const bool placesLeft = d < row::max_bells;

    // A fixed element takes one place; matching goes on after it, at `resume`.
    auto plainStep = [&](int key, std::size_t resume) {
        if (!placesLeft) return;
        work.push_back({&child(key), resume + 1, d + 1});
    };
    // A star takes one place and either goes on or, when exactly enough places are left
    // for the rest of the pattern, ends here.
    auto starStep = [&] {
        if (!placesLeft) return;
        music_node& next = child(0);
        const bool endsHere = static_cast<long long>(bells_) - d == text.positions_from[p] + 1LL &&
                              !text.star_follows(p);
        work.push_back({&next, endsHere ? p + 1 : p, d + 1});
    };

    const char c = s[p];
    if (bell::is_symbol(c)) {
        plainStep(bell::from_symbol(c) + 1, p);
    } else if (c == '?') {
        plainStep(0, p);
    } else if (c == '[') {
        std::size_t close = s.find(']', p + 1);
        if (close == std::string_view::npos) close = s.size();
        // Pushed in reverse so that the bells are taken in the order written.
        for (std::size_t q = close; q-- > p + 1;) {
            if (bell::is_symbol(s[q])) plainStep(bell::from_symbol(s[q]) + 1, close);
        }
    } else if (c == '*') {
        if (p + 1 == s.size()) {
            ends_.push_back(k);  // a trailing star matches whatever is left of the row
        } else if (!text.star_follows(p)) {
            starStep();
        } else {
            // Another star follows, so this one may also stand for no bell at all (taken
            // first, being pushed last); taking bells is only tried while the rest of the
            // pattern is at least as long as the places already consumed.
            if (static_cast<long long>(s.size() - p) >= d) {
                starStep();
            } else {
                plainStep(0, p);
            }
            work.push_back({this, p + 1, d});
        }
    }
}

void music_node::match(const row& r, int i, std::vector<music_details>& details, int t) const {
    for (const int k : ends_) {
        if (k >= 0 && static_cast<std::size_t>(k) < details.size()) {
            details[static_cast<std::size_t>(k)].increment(t);
        }
    }
    if (i >= r.bells()) return;
    if (const auto any = children_.find(0); any != children_.end()) {
        any->second->match(r, i + 1, details, t);
    }
    if (const auto exact = children_.find(r[i] + 1); exact != children_.end()) {
        exact->second->match(r, i + 1, details, t);
    }
}

void music_node::remove(int k) {
    std::erase(ends_, k);
    for (auto it = children_.begin(); it != children_.end();) {
        it->second->remove(k);
        if (it->second->ends_.empty() && it->second->children_.empty()) {
            it = children_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ringing
