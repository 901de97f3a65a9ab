#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

// Standard error while compositions are proved on several threads. The built-in provers
// report out-of-place tokens there as they read them; from workers proving at once those
// reports would interleave, even within a line. While a DiagnosticsCapture is installed,
// what a thread writes inside a Scope is kept in the scope's string, to be written later
// at that proof's turn; other writes pass straight through, one at a time. The stream is
// untied meanwhile (standard error flushes standard output first, which a worker must not
// do while the caller writes there); writes that pass through flush it instead.
class DiagnosticsCapture : public std::streambuf {
public:
    explicit DiagnosticsCapture(std::ostream& stream);
    ~DiagnosticsCapture() override;
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    // Keeps what this thread writes to the stream in `into` while the scope lasts.
    class Scope {
    public:
        explicit Scope(std::string& into);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string* previous_;
    };

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void flushTied();

    std::ostream& stream_;
    std::ostream* tied_;
    std::streambuf* next_;
    std::mutex mutex_;
};
