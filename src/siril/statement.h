#pragma once

#include <memory>

class run_context;

// A shared handle to one statement; a null handle ends a source.
class statement {
public:
    class impl {
    public:
        virtual ~impl();
        virtual void execute(run_context& context) const = 0;
    };

    statement() = default;
    explicit statement(std::shared_ptr<const impl> s) : impl_(std::move(s)) {}

    bool isnull() const { return !impl_; }
    void execute(run_context& context) const { impl_->execute(context); }

private:
    std::shared_ptr<const impl> impl_;
};
