#include "output/pdf_file.h"

#include <cstdio>

PdfFile::PdfFile(std::ostream& out) : out_(out) {}

PdfFile& PdfFile::operator<<(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    position_ += static_cast<std::int64_t>(text.size());
    return *this;
}

PdfFile& PdfFile::operator<<(long long value) {
    return *this << std::to_string(value);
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
    char entry[32];
    for (std::size_t object = 1; object < offsets.size(); ++object) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(offsets[object]));
        file << entry;
    }
    file << "trailer\n<< /Size " << static_cast<long long>(offsets.size()) << "\n/Root " << catalog
         << " 0 R\n>>\nstartxref\n"
         << static_cast<long long>(start) << "\n%%EOF";
}

std::string pdfEscapeLiteral(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
