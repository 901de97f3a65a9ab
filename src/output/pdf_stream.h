#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "output/stream.h"

class PdfFile;

// Turns what a composition writes into the text operators of one PDF content stream,
// measuring every line so the page can be made exactly as large as its text. The caller
// owns the content buffer and turns it into a stream object when the writer is done.
//
// Every font is used at 12 points. Text is measured by the WinAnsi widths, the encoding
// the fonts declare, not by the StandardEncoding widths of the other streams.
class PDFStream : public Stream {
public:
    explicit PDFStream(std::ostringstream& contentBuffer);

    using Stream::operator<<;
    void setFont(int fontIndex) override;
    void newLine() override;
    void moveDown(int points) override;
    Stream& operator<<(int value) override;
    Stream& operator<<(char c) override;
    Stream& operator<<(const std::string& text) override;

    // Shows only the lines whose baseline lies deeper than `from` and no deeper than `to`
    // below the top; the others keep their place and measure as before but show nothing:
    // one piece of a text that runs over several pages.
    void showOnly(double from, double to);

    // BT for true, ET for false. A line still open is shown before the text object ends,
    // so text written without a final line feed (an error message) is not lost.
    void textObject(bool begin);
    // Places the first baseline 12 points below the top of a page this high.
    void moveTo(int height, int x);
    void writeStreamObject(PdfFile& file) const;
    // The same bytes, for writing later.
    std::string streamObject() const;
    void appendStreamObject(std::string& to) const;
    // The bytes of the content so far.
    std::size_t contentSize() const;

    struct PageSize {
        int width = 0;
        int height = 0;
    };
    // Widest line (truncated to whole points) and the height the lines take. The heading
    // shares the first baseline, so the first line counts with the heading before it.
    PageSize pageSize(const std::string& heading = {}) const;
    // Width of the text on the first baseline, which the page's heading shares; 0 when
    // something moved the first line down.
    double firstLineWidth() const { return firstLineUnits_ / 1000; }
    // The baseline of every line shown, in order, as its depth below the top of the page:
    // where a page too short for the whole text may be cut.
    const std::vector<int>& baselines() const { return baselines_; }

private:
    // Widths are added up in thousandths of a point, which stay whole at 12 points; added
    // in points they drift, and a line of 35 Courier characters would truncate to 251.
    double pdfCharUnits(char c) const;
    void put(char c);
    void openLine();
    void closeSegment();
    void endLine();
    void writeDownward(int points);

    std::ostringstream& content_;
    bool gapWritten_ = false;
    bool showInPlace_ = true;
    int leading_ = 12;
    bool lineOpen_ = false;
    const char* lineOperator_ = ") Tj\n";  // how the open string will be shown
    double lineUnits_ = 0.0;
    int widest_ = 0;
    int height_ = 0;           // the leading of every line and half of it for every gap
    bool leadingSet_ = false;  // whether TL holds the leading (a TD sets it too)
    int textLeading_ = 0;      // what the ' operator moves down by
    // Where the current baseline lies below the top edge, and the lowest one any text
    // was shown on; the heading is always shown on the first, 12 points down.
    int depth_ = 12;
    int lowestBaseline_ = 12;
    bool anyLine_ = false;
    bool firstLineOnFirstBaseline_ = false;
    double firstLineUnits_ = 0.0;
    std::vector<int> baselines_;
    double showFrom_ = -1e300;
    double showTo_ = 1e300;
    bool lineShown_ = true;
};
