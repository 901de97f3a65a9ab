#include "touch/music_list.h"

#include <algorithm>
#include <limits>

#include "output/stream.h"
#include "touch/row_settings.h"
#include "touch/row_store.h"

namespace {

// The one list of the process, owned here on the application's behalf.
std::unique_ptr<MusicList>& theLoadedList() {
    static std::unique_ptr<MusicList> list;
    return list;
}

constexpr long long kMostPossible = std::numeric_limits<long long>::max() / 2;

long long factorial(int k) {
    long long value = 1;
    for (int i = 2; i <= k; ++i) {
        if (value > kMostPossible / i) return kMostPossible;
        value *= i;
    }
    return value;
}

constexpr std::size_t kLongestName = 99;

void addWord(MusicItem& item, const std::string& word, int bells) {
    if (bells < 0 || word.size() != static_cast<std::size_t>(bells)) return;
    const int wild = static_cast<int>(std::count(word.begin(), word.end(), 'x'));
    item.possible = std::min(kMostPossible, item.possible + factorial(wild));
    if (wild < 1 || wild > 4) {
        item.patterns.push_back(word);
        return;
    }
    // A few wild places are spelt out as explicit rows, which count by a single look-up.
    const std::string& symbols = bellSymbolsFor(bells);
    std::string missing;
    for (std::size_t i = 0; i < symbols.size() && i < static_cast<std::size_t>(bells); ++i)
        if (word.find(symbols[i]) == std::string::npos) missing += symbols[i];
    if (static_cast<int>(missing.size()) != wild) return;
    std::sort(missing.begin(), missing.end());
    do {
        std::string row = word;
        std::size_t next = 0;
        for (char& c : row)
            if (c == 'x') c = missing[next++];
        item.patterns.push_back(row);
    } while (std::next_permutation(missing.begin(), missing.end()));
}

// A line feed, or the end of the file, ends an item's line. Files written on Windows end
// their lines with a carriage return and a line feed; the pair is one line end, or every
// item would run on to the end of the file and swallow the items after it.
bool endsLine(std::istream& in, int c) {
    if (c == '\r' && in.peek() == '\n') c = in.get();
    return c == '\n' || c == std::char_traits<char>::eof();
}

}  // namespace

MusicList MusicList::load(std::istream& in) {
    MusicList list;
    std::vector<std::unique_ptr<MusicItem>>* section = nullptr;
    int bells = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '#') {
            if (!(in >> bells)) break;
            section = &list.sections_[bells];
        } else if (c == '"') {
            auto item = std::make_unique<MusicItem>();
            int n = in.get();
            for (; n != std::char_traits<char>::eof() && n != '"'; n = in.get()) {
                if (item->name.size() == kLongestName) return list;
                item->name += static_cast<char>(n);
            }
            if (!(in >> item->threshold)) break;
            // The words run to the end of the line; a blank before the line end carries the
            // item on to the next line.
            for (int next = in.get(); !endsLine(in, next); next = in.get()) {
                std::string word;
                if (!(in >> word)) break;
                addWord(*item, word, section != nullptr ? bells : -1);
            }
            if (section != nullptr) section->push_back(std::move(item));
        }
    }
    return list;
}

const std::vector<std::unique_ptr<MusicItem>>* MusicList::section(int bells) const {
    const auto found = sections_.find(bells);
    return found == sections_.end() ? nullptr : &found->second;
}

void MusicList::report(Stream& out, const RowStore& store) const {
    const auto* items = section(store.settings().bells());
    if (items == nullptr) return;
    for (const auto& item : *items) {
        long long total = 0;
        for (const std::string& pattern : item->patterns) total += store.countMatches(pattern);
        if (total < item->threshold) continue;
        if (total != item->possible) out << std::to_string(total) << ' ';
        if (total == item->possible && total > 1) out << "all ";
        out << item->name << "; ";
    }
}

const MusicList* loadedMusicList() {
    return theLoadedList().get();
}

void setLoadedMusicList(std::unique_ptr<MusicList> list) {
    theLoadedList() = std::move(list);
}
