#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ringing/change.h"
#include "ringing/row.h"
#include "siril/expression.h"

namespace ringing {
class music_set;
}

// The nodes of SIRIL expressions, as the parser makes them.

class nop_node : public expression::node {
public:
    void print(std::ostream& out) const override;
    void execute(running_proof&) const override {}
    bool isnop() const override { return true; }
};

// "a, b, c": at least two items, held in order, meaning the list nested to the right as
// "a, (b, c)". A last item that is a list itself runs on as the rest of this one. Lists
// run, print and free in a loop, so their length is not limited by the stack.
class list_node final : public expression::node {
public:
    explicit list_node(std::vector<expression> items) : items_(std::move(items)) {}
    ~list_node() override;
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;
    bool evaluate(running_proof& state) const override;
    int type() const override;

private:
    std::vector<expression> items_;
};

// "N child", "N * child", or "repeat child" (count -1) until a break.
class repeated_node : public expression::node {
public:
    repeated_node(int count, expression child) : count_(count), child_(std::move(child)) {}
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    int count_;
    expression child_;
};

class string_node : public expression::node {
public:
    explicit string_node(std::string text) : text_(std::move(text)) {}
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    std::string text_;
};

class symbol_node : public expression::node {
public:
    explicit symbol_node(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    std::string name_;
};

// "name = value" inside a touch: defines the name for the rest of the proof.
class assign_node : public expression::node {
public:
    assign_node(std::string name, expression value) : defn_{std::move(name), std::move(value)} {}
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    definition defn_;
};

// "break".
class exception_node : public expression::node {
public:
    explicit exception_node(int code) : code_(code) {}
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    int code_;
};

// One clause of a match block: the test runs on a silent copy of the proof, then the body
// or the clauses after it run on the proof itself.
class if_match_node final : public expression::node {
public:
    if_match_node(expression test, expression body, expression otherwise)
        : test_(std::move(test)), body_(std::move(body)), otherwise_(std::move(otherwise)) {}
    ~if_match_node() override;
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    expression test_, body_, otherwise_;
};

class pn_node : public expression::node {
public:
    pn_node(int bells, const std::string& notation);
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    // Shared with every node of the thread made from the same notation.
    std::shared_ptr<const std::vector<ringing::change>> changes_;
};

class transp_node : public expression::node {
public:
    transp_node(int bells, const std::string& text);
    void print(std::ostream& out) const override;
    void execute(running_proof& state) const override;

private:
    ringing::row row_;
};

class and_node : public expression::bnode {
public:
    and_node(expression left, expression right)
        : left_(std::move(left)), right_(std::move(right)) {}
    void print(std::ostream& out) const override;
    bool evaluate(running_proof& state) const override;

private:
    expression left_, right_;
};

class or_node : public expression::bnode {
public:
    or_node(expression left, expression right) : left_(std::move(left)), right_(std::move(right)) {}
    void print(std::ostream& out) const override;
    bool evaluate(running_proof& state) const override;

private:
    expression left_, right_;
};

// A row pattern: true when the current row matches it.
class pattern_node : public expression::bnode {
public:
    pattern_node(int bells, const std::string& pattern);
    ~pattern_node() override;
    void print(std::ostream& out) const override;
    bool evaluate(running_proof& state) const override;

private:
    std::string pattern_;
    std::unique_ptr<ringing::music_set> music_;
};
