#pragma once

#include <array>
#include <streambuf>

// An output buffer over an open file descriptor (POSIX): a file is written through the
// descriptor that created it, with no second open of its name. A failed write makes the
// stream bad and keeps the system's reason in error(). The descriptor stays the caller's.
class FdStreamBuf : public std::streambuf {
public:
    explicit FdStreamBuf(int fd);
    FdStreamBuf(const FdStreamBuf&) = delete;
    FdStreamBuf& operator=(const FdStreamBuf&) = delete;

    // The errno of the first write that failed, 0 if none did.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize count) override;
    int sync() override;

private:
    bool writeAll(const char* data, std::size_t size);
    bool drain();

    int fd_;
    int error_ = 0;
    std::array<char, 64 * 1024> buffer_;
};
