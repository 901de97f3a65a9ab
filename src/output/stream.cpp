/*
 * Passes text and numbers straight to the destination and keeps the font and size, which affect
 * only the width calculations here. Those look up each byte in the current font's table and scale
 * by the size. The destination is held by address, so it must outlive the stream.
 */
#include "output/stream.h"

#include "output/font_widths.h"

Stream::Stream(std::ostream& destination) : destination_(&destination) {}

Stream::~Stream() = default;

void Stream::setFont(int fontIndex) {
    font_ = fontIndex;
}

void Stream::setSize(double points) {
    size_ = points;
}

void Stream::newLine() {}

void Stream::moveDown(int) {}

Stream& Stream::operator<<(int value) {
    *destination_ << value;
    return *this;
}

Stream& Stream::operator<<(char c) {
    destination_->put(c);
    return *this;
}

Stream& Stream::operator<<(const std::string& text) {
    destination_->write(text.data(), static_cast<std::streamsize>(text.size()));
    return *this;
}

double Stream::charWidth(char c) const {
    // at() throws std::out_of_range for an unknown font; a negative index becomes a huge unsigned
    // one and throws too.
    const int width = fonts::kStandardEncodingWidths.at(
        static_cast<unsigned>(font_))[static_cast<unsigned char>(c)];
    return width * size_ / 1000.0;
}

double Stream::textUnits(const std::string& text) const {
    // Summed as integers and scaled once: widths of 500 and 250 at size 10 give 7500 units, or 7.5
    // points.
    long long units = 0;
    const auto& widths = fonts::kStandardEncodingWidths.at(static_cast<unsigned>(font_));
    for (char c : text) units += widths[static_cast<unsigned char>(c)];
    return static_cast<double>(units) * size_;
}

double Stream::textWidth(const std::string& text) const {
    return textUnits(text) / 1000.0;
}
