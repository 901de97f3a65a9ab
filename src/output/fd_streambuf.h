#pragma once

#include <array>
#include <streambuf>

// An output buffer over an open file descriptor (POSIX): a file is written through the
// descriptor that created it, with no second open of its name. A failed write makes the
// stream bad and keeps the system's reason in error(). The descriptor stays the caller's.
// Where the system can, each whole MiB written is handed to the disk at once, without
// waiting for it: a large new file renamed over an old one would otherwise be written out
// all at once in the rename (ext4 does that, so that a crash cannot leave it empty).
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
    void startWriteBack();

    int fd_;
    int error_ = 0;
    long long written_ = 0;      // bytes written to the descriptor
    long long writtenBack_ = 0;  // of them, handed to the disk
    std::array<char, 64 * 1024> buffer_;
};
