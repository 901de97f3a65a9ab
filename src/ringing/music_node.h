#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ringing/music_details.h"
#include "ringing/row.h"

namespace ringing {

// One node of a pattern tree. The path from the root spells out, place by place, the bells
// a row must have there: key b + 1 for bell b, key 0 for any bell. A pattern is recorded
// (by its index) at every node where one of its expansions ends.
class music_node {
public:
    class memory_error : public std::overflow_error {
    public:
        memory_error();
    };

    using children_map = std::map<int, std::unique_ptr<music_node>>;

    // Adding one pattern may take at most this many steps. Music patterns need at most a
    // few thousand, even on 33 bells; a pattern of many stars could otherwise expand into
    // more nodes than any machine holds, so it is refused with memory_error instead.
    static constexpr std::size_t max_add_steps = 200000;

    explicit music_node(int bells) noexcept : bells_(bells) {}

    // Adds pattern text s, index k, read from position p at this node, which lies at depth
    // d (places of the row already consumed). Throws memory_error when the pattern needs
    // too many nodes; the tree may then hold part of it (music_set takes it out again).
    void add(std::string_view s, int k, std::size_t p, int d);

    // Counts, for stroke t, every pattern that ends on the path of row r from this node,
    // which stands at place i. Never looks beyond the row's last place.
    void match(const row& r, int i, std::vector<music_details>& details, int t) const;

    // Takes pattern k out of every node below and drops the nodes left with nothing.
    void remove(int k);

    int bells() const noexcept { return bells_; }
    const children_map& children() const noexcept { return children_; }
    const std::vector<int>& ends() const noexcept { return ends_; }

private:
    struct pending;
    struct pattern_text;

    void step(const pattern_text& text, int k, std::size_t p, int d, std::vector<pending>& work);
    music_node& child(int key);

    children_map children_;
    std::vector<int> ends_;
    int bells_;
};

}  // namespace ringing
