#pragma once

#include <ostream>
#include <string>

// The sink that every composition writes its proof to. The base class is the plain text
// stream: text goes straight to the destination and the layout requests are ignored.
// Page-description streams override the virtual operations.
class Stream {
public:
    enum Font { HelveticaBold = 0, Helvetica = 1, Courier = 2, TimesRoman = 3 };

    explicit Stream(std::ostream& destination);
    virtual ~Stream();

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual void setFont(int fontIndex);
    virtual void setSize(double points);
    // Asks for a break before the next block of text.
    virtual void newLine();
    // Asks for the following lines to be spaced that many points apart, starting lower.
    virtual void moveDown(int points);

    virtual Stream& operator<<(int value);
    virtual Stream& operator<<(char c);
    virtual Stream& operator<<(const std::string& text);
    // Literals would otherwise need a std::string conversion at every call site.
    Stream& operator<<(const char* text) { return *this << std::string(text); }

    // Width in points in the current font and size, by the StandardEncoding widths.
    double charWidth(char c) const;
    double textWidth(const std::string& text) const;
    // The same in thousandths of a point, whole for whole sizes. Widths added up in these
    // units stay exact, where adding each character's rounded width in points drifts and
    // a width that should be whole then truncates or rounds up the wrong way.
    double textUnits(const std::string& text) const;

    int font() const { return font_; }
    double size() const { return size_; }

protected:
    std::ostream& destination() { return *destination_; }

private:
    int font_ = HelveticaBold;
    double size_ = 10.0;
    std::ostream* destination_;  // not owned
};
