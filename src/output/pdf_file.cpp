#include "output/pdf_file.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

PdfFile::PdfFile(std::ostream& out) : out_(out) {
    pending_.reserve(kBlock + 1024);
}

PdfFile::~PdfFile() {
    flush();
}

void PdfFile::flush() {
    if (pending_.empty()) return;
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

PdfFile& PdfFile::operator<<(std::string_view text) {
    position_ += static_cast<std::int64_t>(text.size());
    // A block's worth or more (the page objects, gathered while the pages came) goes to the
    // stream as it is, not copied into the block first.
    if (text.size() >= kBlock) {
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

void pdfWriteXref(PdfFile& file, int catalog) {
    const std::int64_t start = file.position();
    const auto& offsets = file.offsets();
    file << "xref\n0 " << static_cast<long long>(offsets.size()) << "\n";
    file << "0000000000 65535 f \n";
    // Entries are formatted into a block and handed over a block at a time.
    constexpr std::size_t kEntries = 512;
    constexpr std::size_t kEntryRoom = 32;
    char block[kEntries * kEntryRoom];
    std::size_t used = 0;
    for (std::size_t object = 1; object < offsets.size(); ++object) {
        // The offset in ten digits, with leading zeros (more digits past 9,999,999,999).
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, offsets[object]).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        char* entry = block + used;
        const std::size_t zeros = length < 10 ? 10 - length : 0;
        std::memset(entry, '0', zeros);
        std::memcpy(entry + zeros, digits, length);
        std::memcpy(entry + zeros + length, " 00000 n \n", 10);
        used += zeros + length + 10;
        if (used > sizeof block - kEntryRoom) {
            file << std::string_view(block, used);
            used = 0;
        }
    }
    file << std::string_view(block, used);
    file << "trailer\n<< /Size " << static_cast<long long>(offsets.size()) << "\n/Root " << catalog
         << " 0 R\n>>\nstartxref\n"
         << static_cast<long long>(start) << "\n%%EOF";
    file.flush();
}

void pdfAppendEscapedLiteral(std::string& to, std::string_view text) {
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') to += '\\';
        to += c;
    }
}
