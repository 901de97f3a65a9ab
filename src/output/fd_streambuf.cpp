/*
 * Gathers output in a fixed array and passes it to a file descriptor. overflow, xsputn and sync
 * empty the array through drain, which relies on writeAll to write and to record the first error;
 * after that writeAll refuses further output. Destruction flushes nothing, so the owner must flush
 * before reading error() or closing the descriptor.
 */
#include "output/fd_streambuf.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr long long kWriteBackChunk = 1 << 20;

}  // namespace

FdStreamBuf::FdStreamBuf(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool FdStreamBuf::writeAll(const char* data, std::size_t size) {
    if (error_ != 0) return false;
    while (size > 0) {
        // write may take only part of the data, so the loop advances by what was accepted.
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        if (written == 0) {
            // Zero progress sets no errno and could repeat forever, so it is recorded as an I/O
            // error.
            error_ = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        written_ += written;
    }
    startWriteBack();
    return true;
}

void FdStreamBuf::startWriteBack() {
#if defined(SYNC_FILE_RANGE_WRITE)
    // Rounds down to whole chunks: 2,500,000 bytes give 2,097,152. The counts serve as file
    // offsets, which presumes a descriptor that started at offset 0.
    const long long whole = written_ - written_ % kWriteBackChunk;
    if (whole <= writtenBack_) return;
    // Only a hint: where it fails (a pipe, a file system without it) nothing is lost.
    (void)::sync_file_range(fd_, writtenBack_, whole - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = whole;
#endif
}

bool FdStreamBuf::drain() {
    // Must be read before setp, which moves pptr back to the start.
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return writeAll(buffer_.data(), pending);
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    // An eof argument asks only for a flush, and not_eof reports its success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdStreamBuf::xsputn(const char_type* s, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    if (size <= room) {
        traits_type::copy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // A large piece goes straight to the file once what is buffered is out.
    if (!drain()) return 0;
    // A piece shorter than the emptied array is buffered; from 64 KiB up it is written directly.
    if (size < buffer_.size()) {
        traits_type::copy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return count;
    }
    return writeAll(s, size) ? count : 0;
}

int FdStreamBuf::sync() {
    return drain() ? 0 : -1;
}

#endif
