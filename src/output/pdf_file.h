#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A PDF file being written: counts the bytes written so far (the cross-reference table
// needs each object's offset, whatever the destination stream can tell) and keeps the
// offset of every object started, indexed by object number. The many small pieces of a
// file are gathered and handed to the stream in large blocks; flush (or the end of the
// file) hands over the rest.
class PdfFile {
public:
    explicit PdfFile(std::ostream& out);
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;
    ~PdfFile();

    PdfFile& operator<<(std::string_view text);
    PdfFile& operator<<(const std::string& text) { return *this << std::string_view(text); }
    PdfFile& operator<<(const char* text) { return *this << std::string_view(text); }
    PdfFile& operator<<(char c) { return *this << std::string_view(&c, 1); }
    PdfFile& operator<<(long long value);
    PdfFile& operator<<(int value) { return *this << static_cast<long long>(value); }

    void flush();

    std::int64_t position() const { return position_; }
    // Entry 0 stands for object 0, so the next object's number is always the size.
    std::vector<std::int64_t>& offsets() { return offsets_; }

private:
    std::ostream& out_;
    std::string pending_;
    std::int64_t position_ = 0;
    std::vector<std::int64_t> offsets_{0};
};

// Starts the next object ("n 0 obj") and returns its number.
int pdfBeginObject(PdfFile& file);
void pdfEndObject(PdfFile& file);
// One of the four standard fonts, as resource /F<resource>.
int pdfWriteFont(PdfFile& file, int resource, const std::string& baseFont);
int pdfWriteProcSet(PdfFile& file);
// The cross-reference table of every object started, and the trailer naming the catalog;
// the end of the file, which it flushes.
void pdfWriteXref(PdfFile& file, int catalog);

// Appends a literal string's bytes: parentheses and backslashes escaped, nothing else
// changed.
void pdfAppendEscapedLiteral(std::string& to, std::string_view text);
