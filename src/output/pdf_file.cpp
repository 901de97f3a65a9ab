/*
 * Writes the objects and cross-reference table of a PDF through a block buffer. PdfFile counts
 * every byte it is given, so offsets are known without asking the stream. An object's number is
 * its index in offsets(), which is why an object must be begun at the moment its bytes are due,
 * and why pdfWriteXref comes after all of them.
 */
#include "output/pdf_file.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

PdfFile::PdfFile(std::ostream& out) : out_(out) {
    // Pending text can pass kBlock by part of the last piece before it is flushed; the spare room
    // takes short pieces without reallocating.
    pending_.reserve(kBlock + 1024);
}

// Writes what is still pending, so the stream must outlive this object.
PdfFile::~PdfFile() {
    flush();
}

void PdfFile::flush() {
    if (pending_.empty()) return;
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

PdfFile& PdfFile::operator<<(std::string_view text) {
    // Counts bytes when they are handed in, not when they reach the stream, so position() is right
    // while text is pending.
    position_ += static_cast<std::int64_t>(text.size());
    // A block's worth or more (the page objects, gathered while the pages came) goes to the
    // stream as it is, not copied into the block first.
    if (text.size() >= kBlock) {
        // Earlier text must go out first, or the large piece would overtake it.
        flush();
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
    }
    pending_.append(text);
    if (pending_.size() >= kBlock) flush();
    return *this;
}

PdfFile& PdfFile::operator<<(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
}

int pdfBeginObject(PdfFile& file) {
    const int number = static_cast<int>(file.offsets().size());
    // Recorded before the header is written, so that the offset points at the object's number.
    file.offsets().push_back(file.position());
    file << number << " 0 obj\n";
    return number;
}

void pdfEndObject(PdfFile& file) {
    file << "endobj\n\n";
}

int pdfWriteFont(PdfFile& file, int resource, const std::string& baseFont) {
    const int number = pdfBeginObject(file);
    // WinAnsi, because collection text is Latin-1: MacRoman would show other letters.
    file << "<< /Type /Font\n/Subtype /Type1\n/Name /F" << resource << "\n/BaseFont /" << baseFont
         << "\n/Encoding /WinAnsiEncoding\n>>\n";
    pdfEndObject(file);
    return number;
}

int pdfWriteProcSet(PdfFile& file) {
    const int number = pdfBeginObject(file);
    file << "[/PDF /Text]\n";
    pdfEndObject(file);
    return number;
}

void pdfAppendObjects(PdfFile& file, const PdfObjectRun& objects) {
    // Starts count from the beginning of the run: at position 5000, starts 0 and 120 become 5000
    // and 5120. The bytes go out unchanged, so object numbers inside them must already continue
    // from offsets().size().
    const std::int64_t at = file.position();
    for (const std::size_t start : objects.starts)
        file.offsets().push_back(at + static_cast<std::int64_t>(start));
    file << objects.bytes;
}

void pdfAppendXrefEntry(std::string& to, std::int64_t offset) {
    // The offset in ten digits, with leading zeros (more digits past 9,999,999,999).
    char entry[40];
    // Digits start ten bytes in, leaving room for zeros. For 1234, the zeros fill bytes 4 to 9 and
    // the text begins at byte 4.
    const auto end = std::to_chars(entry + 10, entry + sizeof entry, offset).ptr;
    const auto length = static_cast<std::size_t>(end - (entry + 10));
    const char* digits = entry + 10;
    if (length < 10) {
        std::memset(entry + length, '0', 10 - length);
        digits = entry + length;
    }
    to.append(digits, static_cast<std::size_t>(end - digits));
    to.append(" 00000 n \n", 10);
}

// The formatted text must hold the entries of objects 1 to formattedCount, in order; the loop
// carries on from the next object. Entry 0, the head of the free list, is written here.
void pdfWriteXref(PdfFile& file, int catalog, std::string_view formatted,
                  std::size_t formattedCount) {
    constexpr std::size_t kEntry = 20;
    // Taken before the table is written, because startxref must give the place of the xref
    // keyword.
    const std::int64_t start = file.position();
    const auto& offsets = file.offsets();
    file << "xref\n0 " << static_cast<long long>(offsets.size()) << "\n";
    file << "0000000000 65535 f \n";
    file << formatted;
    // The rest are formatted into a block and handed over a block at a time.
    constexpr std::size_t kEntries = 4096;
    std::string block;
    block.reserve(kEntries * kEntry + 32);
    for (std::size_t object = 1 + formattedCount; object < offsets.size(); ++object) {
        pdfAppendXrefEntry(block, offsets[object]);
        // A full block is 81,920 bytes, more than kBlock, so PdfFile passes it to the stream
        // without copying it.
        if (block.size() >= kEntries * kEntry) {
            file << block;
            block.clear();
        }
    }
    file << block;
    file << "trailer\n<< /Size " << static_cast<long long>(offsets.size()) << "\n/Root " << catalog
         << " 0 R\n>>\nstartxref\n"
         << static_cast<long long>(start) << "\n%%EOF";
    file.flush();
}

// Adds only the backslashes: the caller writes the enclosing parentheses, and other bytes pass
// unchanged.
void pdfAppendEscapedLiteral(std::string& to, std::string_view text) {
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') to += '\\';
        to += c;
    }
}
