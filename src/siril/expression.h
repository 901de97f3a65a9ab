#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class running_proof;

// A shared handle to an expression node; it may be null.
class expression {
public:
    // The base of all expression nodes. Nodes are immutable once made and are shared
    // between the statements, symbol tables and other nodes that hold them.
    class node {
    public:
        virtual ~node();
        virtual void print(std::ostream& out) const = 0;
        virtual void execute(running_proof& state) const = 0;
        // Throws: most nodes give no true/false value.
        virtual bool evaluate(running_proof& state) const;
        virtual bool isnop() const { return false; }
        virtual int type() const { return 1; }
    };

    // The base of the nodes that give a true/false value; run as a statement, the value
    // is dropped.
    class bnode : public node {
    public:
        void execute(running_proof& state) const override;
        int type() const override { return 0; }
    };

    expression() = default;
    explicit expression(std::shared_ptr<const node> n) : node_(std::move(n)) {}

    bool isnull() const { return !node_; }
    void print(std::ostream& out) const;
    // Both count against the run's limits; a null handle does nothing.
    void execute(running_proof& state) const;
    bool evaluate(running_proof& state) const;
    bool isnop() const { return !node_ || node_->isnop(); }
    int type() const { return node_ ? node_->type() : 1; }

    const node* get() const { return node_.get(); }
    // Hands over the node, leaving the handle null.
    std::shared_ptr<const node> take() { return std::move(node_); }
    // The printed form, as error messages quote it.
    std::string text() const;

private:
    std::shared_ptr<const node> node_;
};

// Steers a running proof; never an error.
struct script_exception {
    enum code_type { do_abort = 0, do_break = 2 };
    int code = do_abort;
};

// A name and the expression it stands for.
struct definition {
    std::string name;
    expression value;
};
