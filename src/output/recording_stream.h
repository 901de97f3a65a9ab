#pragma once

#include <string>
#include <vector>

#include "output/stream.h"

// Keeps everything a composition writes, to be written into other streams afterwards,
// as often as needed, without proving again: the PDF pieces of a composition that runs
// over several pages.
class RecordingStream : public Stream {
public:
    RecordingStream();

    using Stream::operator<<;
    void setFont(int fontIndex) override;
    void setSize(double points) override;
    void newLine() override;
    void moveDown(int points) override;
    Stream& operator<<(int value) override;
    Stream& operator<<(char c) override;
    Stream& operator<<(const std::string& text) override;

    // Writes everything recorded, in order, into the stream.
    void replay(Stream& into) const;

    struct Call {
        enum Kind { Font, Size, NewLine, MoveDown, Number, Character, Text } kind;
        double value = 0;  // font index, size, points or number
        std::string text;  // character or text
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
};
