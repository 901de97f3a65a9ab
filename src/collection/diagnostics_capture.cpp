/*
 * Replaces a stream's buffer with one that sorts writes by thread: text goes into the string of
 * the thread's innermost Scope, or on to the former buffer under a mutex. The constructor swaps
 * buffer and tie, and the destructor puts both back, so the stream must outlive the object.
 */
#include "collection/diagnostics_capture.h"

namespace {

// One pointer per thread, so a captured write needs no lock; null means that the thread's writes
// pass through.
thread_local std::string* capturing = nullptr;

}  // namespace

DiagnosticsCapture::DiagnosticsCapture(std::ostream& stream)
    : stream_(stream), tied_(stream.tie(nullptr)), next_(stream.rdbuf(this)) {}

DiagnosticsCapture::~DiagnosticsCapture() {
    stream_.rdbuf(next_);
    stream_.tie(tied_);
}

void DiagnosticsCapture::flushTied() {
    if (tied_ != nullptr) tied_->flush();
}

DiagnosticsCapture::Scope::Scope(std::string& into) : previous_(capturing) {
    capturing = &into;
}

// Restoring the former target, not null, lets scopes nest on one thread.
DiagnosticsCapture::Scope::~Scope() {
    capturing = previous_;
}

DiagnosticsCapture::int_type DiagnosticsCapture::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (capturing != nullptr) {
        capturing->push_back(traits_type::to_char_type(c));
        return c;
    }
    flushTied();
    std::lock_guard<std::mutex> lock(mutex_);
    return next_->sputc(traits_type::to_char_type(c));
}

std::streamsize DiagnosticsCapture::xsputn(const char* text, std::streamsize count) {
    if (capturing != nullptr) {
        capturing->append(text, static_cast<std::size_t>(count));
        return count;
    }
    flushTied();
    std::lock_guard<std::mutex> lock(mutex_);
    return next_->sputn(text, count);
}

int DiagnosticsCapture::sync() {
    // Captured text is already in its string, so there is nothing to flush.
    if (capturing != nullptr) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return next_->pubsync();
}
