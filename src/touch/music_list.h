#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RowStore;
class Stream;

// One named set of musical rows of a stage.
struct MusicItem {
    std::string name;
    std::vector<std::string> patterns;  // bell symbols, 'x' for any bell where left wild
    int threshold = 0;                  // the least count that is reported
    long long possible = 0;             // distinct rows the item describes
};

// The music definitions: per number of bells, named row patterns in file order. A true
// touch reports how many of its rows match each item of its stage.
class MusicList {
public:
    // Reads a music definitions file ('#' and a number start a stage's section; a quoted
    // name, a threshold and pattern words make an item). Never fails: what cannot be read
    // ends the list there.
    static MusicList load(std::istream& in);

    // One line without a line end: "[count ]name; " for every item that reaches its
    // threshold ("all name; " when every row it describes occurs).
    void report(Stream& out, const RowStore& store) const;

    // The items of a stage, or none.
    const std::vector<std::unique_ptr<MusicItem>>* section(int bells) const;

private:
    std::map<int, std::vector<std::unique_ptr<MusicItem>>> sections_;
};

// The music list the application has loaded, or nullptr.
const MusicList* loadedMusicList();
// Replaces the loaded list; nullptr discards it.
void setLoadedMusicList(std::unique_ptr<MusicList> list);
