#pragma once

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// GNU-style command-line options: option objects bound to settings, read by a parser
// that also writes the usage, help and error texts.

class option_parser;

class option {
public:
    enum argument_kind { no_argument = 0, required_argument = 1, optional_argument = 3 };

    option(char letter, std::string name, std::string description, std::string argument_name = {},
           int argument_kind = no_argument);
    virtual ~option();

    // Takes the argument text (empty when there is none); false when not accepted, after
    // reporting through the parser.
    virtual bool process(const std::string& argument, const option_parser& parser) const;

    char letter() const { return letter_; }
    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    const std::string& argument_name() const { return argument_name_; }
    bool takes_argument() const { return (argument_kind_ & 1) != 0; }
    bool argument_optional() const { return (argument_kind_ & 2) != 0; }
    // Letters below 32 mean the option has no short form.
    bool has_letter() const { return static_cast<unsigned char>(letter_) >= 32; }

private:
    char letter_;
    std::string name_;
    std::string description_;
    std::string argument_name_;
    int argument_kind_;
};

class boolean_opt : public option {
public:
    boolean_opt(char letter, std::string name, std::string description, bool& target,
                bool value = true);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    bool& target_;
    bool value_;
};

class integer_opt : public option {
public:
    integer_opt(char letter, std::string name, std::string description, std::string argument_name,
                int& target);
    // The argument may be left out; then the default is stored.
    integer_opt(char letter, std::string name, std::string description, std::string argument_name,
                int& target, int default_value);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    int& target_;
    int default_value_ = 0;
};

class string_opt : public option {
public:
    string_opt(char letter, std::string name, std::string description, std::string argument_name,
               std::string& target);
    string_opt(char letter, std::string name, std::string description, std::string argument_name,
               std::string& target, std::string default_value);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    std::string& target_;
    std::string default_value_;
};

class strings_opt : public option {
public:
    strings_opt(char letter, std::string name, std::string description, std::string argument_name,
                std::vector<std::string>& target);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    std::vector<std::string>& target_;
};

// Writes the help text and ends the process.
class help_opt : public option {
public:
    help_opt();
    bool process(const std::string& argument, const option_parser& parser) const override;
};

// Writes the program version and ends the process.
class version_opt : public option {
public:
    version_opt();
    bool process(const std::string& argument, const option_parser& parser) const override;
};

class option_parser {
public:
    option_parser(const std::string& argument0, std::string description, std::string synopsis);
    ~option_parser();
    option_parser(const option_parser&) = delete;
    option_parser& operator=(const option_parser&) = delete;

    // Takes ownership. A letter or name already taken keeps its first option.
    void add(std::unique_ptr<option> opt);
    // Receives the arguments that are not options; without one, an operand fails the parse.
    void set_operand_handler(std::unique_ptr<option> handler);

    bool parse(int argc, const char* const* argv) const;

    // Off by default: "--name VALUE" then also gives VALUE to an option whose argument is
    // required, as "-n VALUE" does. The velmora subcommands switch it on.
    void set_long_argument_may_follow(bool allowed) { long_argument_may_follow_ = allowed; }

    void error(const std::string& message) const;
    void usage() const;
    void help() const;

    const std::string& program_name() const { return program_name_; }

    // Where help goes (standard output) and where errors and usage go (standard error).
    void set_streams(std::ostream& out, std::ostream& err) {
        out_ = &out;
        err_ = &err;
    }
    std::ostream& out() const { return *out_; }

private:
    bool parse_long(const std::string& argument, int& index, int argc,
                    const char* const* argv) const;
    bool parse_short(const std::string& argument, int& index, int argc,
                     const char* const* argv) const;
    bool process_operand(const std::string& argument) const;
    std::string synopsis_lines() const;

    std::vector<std::unique_ptr<option>> options_;
    std::map<char, const option*> by_letter_;
    std::map<std::string, const option*> by_name_;
    std::unique_ptr<option> operand_handler_;
    std::string program_name_;
    std::string description_;
    std::string synopsis_;
    std::ostream* out_ = &std::cout;
    std::ostream* err_ = &std::cerr;
    bool long_argument_may_follow_ = false;
};
