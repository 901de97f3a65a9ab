#include "touch/place_notation_cache.h"

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "touch/row_settings.h"

namespace {

// What is kept stays small whatever a collection holds: longer texts, and texts past the
// limit, are read afresh each time.
constexpr std::size_t kMaxKeptText = 512;
constexpr std::size_t kMaxKeptTexts = 2048;

// A text's changes in order, each its permutation and the place of its first occurrence
// in the text: a permutation met before takes the character it took there, so each
// distinct one is interned once.
struct ReadNotation {
    std::vector<Row> permutations;
    std::vector<std::uint16_t> firstOccurrence;
};

// A text reads differently on another stage or with the other symbol set. The texts are
// looked up by view, without a string made for each look-up.
struct NotationKey {
    int bells;
    bool longSymbols;
    std::string_view text;
    bool operator==(const NotationKey&) const = default;
};
struct StoredKey {
    int bells;
    bool longSymbols;
    std::string text;
    NotationKey view() const { return {bells, longSymbols, text}; }
};
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const NotationKey& key) const {
        return std::hash<std::string_view>{}(key.text) ^
               (static_cast<std::size_t>(key.bells) * 2 + (key.longSymbols ? 1 : 0)) *
                   0x9E3779B97F4A7C15u;
    }
    std::size_t operator()(const StoredKey& key) const { return (*this)(key.view()); }
};
struct KeyEqual {
    using is_transparent = void;
    static NotationKey viewOf(const NotationKey& key) { return key; }
    static NotationKey viewOf(const StoredKey& key) { return key.view(); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return viewOf(a) == viewOf(b);
    }
};

// One process-wide store, read by every proving thread: entries are never changed or
// removed once added, so a found entry is used after the lock is let go.
class NotationStore {
public:
    const ReadNotation* find(const NotationKey& key) const {
        std::shared_lock lock(mutex_);
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : found->second.get();
    }
    void add(const NotationKey& key, ReadNotation read) {
        std::unique_lock lock(mutex_);
        if (entries_.size() >= kMaxKeptTexts) return;
        entries_.try_emplace(StoredKey{key.bells, key.longSymbols, std::string(key.text)},
                             std::make_unique<const ReadNotation>(std::move(read)));
    }

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<StoredKey, std::unique_ptr<const ReadNotation>, KeyHash, KeyEqual> entries_;
};

NotationStore& store() {
    static NotationStore instance;
    return instance;
}

void parseAll(RowSettings& settings, std::string_view text, std::string& changes) {
    for (std::string_view cursor = text;;) {
        const char change = parseChange(settings, cursor);
        if (change == 0) return;
        changes += change;
    }
}

}  // namespace

void appendPlaceNotation(RowSettings& settings, std::string_view text, std::string& changes) {
    if (text.size() > kMaxKeptText) return parseAll(settings, text, changes);
    const NotationKey key{settings.bells(), settings.usesLongSymbols(), text};
    const std::size_t first = changes.size();
    if (const ReadNotation* read = store().find(key)) {
        ChangeTable& table = settings.changes();
        for (std::size_t i = 0; i < read->permutations.size(); ++i) {
            const std::size_t earlier = read->firstOccurrence[i];
            changes +=
                earlier == i ? table.intern(read->permutations[i]) : changes[first + earlier];
        }
        return;
    }
    parseAll(settings, text, changes);
    ReadNotation read;
    const ChangeTable& table = settings.changes();
    for (std::size_t i = first; i < changes.size(); ++i) {
        read.permutations.push_back(*table.find(changes[i]));
        std::size_t earlier = 0;
        while (changes[first + earlier] != changes[i]) ++earlier;
        read.firstOccurrence.push_back(static_cast<std::uint16_t>(earlier));
    }
    store().add(key, std::move(read));
}
