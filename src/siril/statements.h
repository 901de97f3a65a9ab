#pragma once

#include <istream>
#include <memory>
#include <string>

#include "ringing/row.h"
#include "siril/expression.h"
#include "siril/statement.h"

// The statements other than "prove", as the parser makes them.

// Reads a file of SIRIL, or gives null when there is none to open (no such file, a
// folder). A file that opens but cannot be read whole (too large, a read error) is an
// error.
std::unique_ptr<std::istream> open_source_file(const std::string& path);

// "name = expression".
class definition_stmt : public statement::impl {
public:
    explicit definition_stmt(definition d) : defn_(std::move(d)) {}
    void execute(run_context& context) const override;

private:
    definition defn_;
};

// "name ?= expression": defines the name only while it has no expression.
class default_defn_stmt : public statement::impl {
public:
    explicit default_defn_stmt(definition d) : defn_(std::move(d)) {}
    void execute(run_context& context) const override;

private:
    definition defn_;
};

// "N bells".
class bells_stmt : public statement::impl {
public:
    explicit bells_stmt(int bells) : bells_(bells) {}
    void execute(run_context& context) const override;

private:
    int bells_;
};

// "N extents".
class extents_stmt : public statement::impl {
public:
    explicit extents_stmt(int extents) : extents_(extents) {}
    void execute(run_context& context) const override;

private:
    int extents_;
};

// "rounds 'ROW'".
class rounds_stmt : public statement::impl {
public:
    explicit rounds_stmt(const ringing::row& rounds) : rounds_(rounds) {}
    void execute(run_context& context) const override;

private:
    ringing::row rounds_;
};

// "import NAME": runs another file in the same context.
class import_stmt : public statement::impl {
public:
    explicit import_stmt(std::string name) : name_(std::move(name)) {}
    void execute(run_context& context) const override;

private:
    std::string name_;
};
