#pragma once

#include <cstddef>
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
// Objects formatted away from the file (on another thread), and where each begins in the
// bytes; appended whole, each noted at its offset, in order of their numbers.
struct PdfObjectRun {
    std::string bytes;
    std::vector<std::size_t> starts;
};
void pdfAppendObjects(PdfFile& file, const PdfObjectRun& objects);

// The cross-reference entry ("0000012345 00000 n \n", 20 bytes) of an object at the offset.
void pdfAppendXrefEntry(std::string& to, std::int64_t offset);
// The cross-reference table of every object started, and the trailer naming the catalog;
// the end of the file, which it flushes. `formatted` holds the entries of the first
// `formattedCount` objects (from object 1), made as they were placed; the rest are made here.
void pdfWriteXref(PdfFile& file, int catalog, std::string_view formatted = {},
                  std::size_t formattedCount = 0);

// Appends a literal string's bytes: parentheses and backslashes escaped, nothing else
// changed.
void pdfAppendEscapedLiteral(std::string& to, std::string_view text);
