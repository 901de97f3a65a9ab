/*
 * Stores each output or layout call as a kind plus a number or a string, so that the sequence can
 * be issued again later. Font and size also go to the base class, whose width measurements need
 * the current values while recording. Replaying walks the list from the front and leaves it
 * unchanged.
 */
#include "output/recording_stream.h"

#include <ostream>

namespace {

// Everything is kept in the calls: the base class's own destination is never written.
std::ostream& nowhere() {
    // Static because the base class keeps only the address of its destination.
    static std::ostream none(nullptr);
    return none;
}

}  // namespace

RecordingStream::RecordingStream() : Stream(nowhere()) {}

void RecordingStream::setFont(int fontIndex) {
    Stream::setFont(fontIndex);
    calls_.push_back({Call::Font, static_cast<double>(fontIndex), {}});
}

void RecordingStream::setSize(double points) {
    Stream::setSize(points);
    calls_.push_back({Call::Size, points, {}});
}

void RecordingStream::newLine() {
    calls_.push_back({Call::NewLine, 0, {}});
}

void RecordingStream::moveDown(int points) {
    calls_.push_back({Call::MoveDown, static_cast<double>(points), {}});
}

Stream& RecordingStream::operator<<(int value) {
    calls_.push_back({Call::Number, static_cast<double>(value), {}});
    return *this;
}

Stream& RecordingStream::operator<<(char c) {
    calls_.push_back({Call::Character, 0, std::string(1, c)});
    return *this;
}

Stream& RecordingStream::operator<<(const std::string& text) {
    calls_.push_back({Call::Text, 0, text});
    return *this;
}

// The target must be another stream: replaying into this one would append to calls_ while the loop
// walks it. The casts lose nothing, since a double holds every 32-bit int exactly.
void RecordingStream::replay(Stream& into) const {
    for (const Call& call : calls_) {
        switch (call.kind) {
            case Call::Font: into.setFont(static_cast<int>(call.value)); break;
            case Call::Size: into.setSize(call.value); break;
            case Call::NewLine: into.newLine(); break;
            case Call::MoveDown: into.moveDown(static_cast<int>(call.value)); break;
            case Call::Number: into << static_cast<int>(call.value); break;
            case Call::Character: into << call.text[0]; break;
            case Call::Text: into << call.text; break;
        }
    }
}
