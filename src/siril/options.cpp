/*
 * Reads a command line into variables that the caller owns, and prints the help text from the same
 * option objects. The caller builds options around references to those variables and hands them to
 * an option_parser with add, before parse, which looks them up by letter or by name. parse walks
 * the arguments and calls process on the option each one selects; that call stores the value, or
 * prints and exits. A false from process or from a parsing method ends the walk at once, and
 * targets already set keep their new values.
 */
#include "siril/options.h"

#include <cctype>
#include <cstdlib>

#include "ringing/lexical_cast.h"

namespace {

// The cast is needed because std::isspace is undefined for a negative char other than EOF.
bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Writes text word by word from the given column, breaking lines so that no line passes
// width; continuation lines start with indent blanks. Returns the column reached.
int writeWrapped(std::ostream& out, const std::string& text, int indent, int width, int column) {
    // The longest run that fits on a continuation line, and at least 1 so that each pass of the
    // loop consumes a character. With indent 25 and width 78 it is 53, and a longer run is cut
    // into pieces of 53.
    const std::size_t longest = static_cast<std::size_t>(width > indent ? width - indent : 1);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (isSpace(text[i])) ++i;  // a word carries the white space before it
        const std::size_t runStart = i;
        while (i < text.size() && !isSpace(text[i]) && i - runStart < longest) ++i;
        std::string word = text.substr(start, i - start);
        // The word is measured with its leading white space, but that is dropped after a break, so
        // a full run of width - indent characters ends exactly at width.
        if (column + static_cast<int>(word.size()) > width) {
            out << '\n' << std::string(static_cast<std::size_t>(indent), ' ');
            if (!word.empty() && isSpace(word.front())) word.erase(0, 1);
            column = indent;
        }
        out << word;
        column += static_cast<int>(word.size());
    }
    return column;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Option classes

option::option(char letter, std::string name, std::string description, std::string argument_name,
               int argument_kind)
    : letter_(letter),
      name_(std::move(name)),
      description_(std::move(description)),
      argument_name_(std::move(argument_name)),
      argument_kind_(argument_kind) {}

option::~option() = default;

// Reached only for an option whose class does not override process; it fails the parse with a
// message.
bool option::process(const std::string&, const option_parser& parser) const {
    parser.error("Unprocessed argument.  This is a bug in the program.");
    return false;
}

// The value is what the option stores when it is given, so an option built with false switches its
// target off.
boolean_opt::boolean_opt(char letter, std::string name, std::string description, bool& target,
                         bool value)
    : option(letter, std::move(name), std::move(description)), target_(target), value_(value) {}

bool boolean_opt::process(const std::string&, const option_parser&) const {
    target_ = value_;
    return true;
}

integer_opt::integer_opt(char letter, std::string name, std::string description,
                         std::string argument_name, int& target)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             required_argument),
      target_(target) {}

// Taking a default is what makes the argument optional; the other constructor makes it required,
// and process then never reads default_value_.
integer_opt::integer_opt(char letter, std::string name, std::string description,
                         std::string argument_name, int& target, int default_value)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             optional_argument),
      target_(target),
      default_value_(default_value) {}

bool integer_opt::process(const std::string& argument, const option_parser& parser) const {
    // An empty argument stands for none given, so "--name" and "--name=" both store the default.
    // Where the argument is required, the empty text goes on to the conversion instead.
    if (argument_optional() && argument.empty()) {
        target_ = default_value_;
        return true;
    }
    try {
        target_ = ringing::lexical_cast<int>(argument);
    } catch (const ringing::bad_lexical_cast&) {
        parser.error("Invalid integer argument: \"" + argument + "\"");
        return false;
    }
    return true;
}

string_opt::string_opt(char letter, std::string name, std::string description,
                       std::string argument_name, std::string& target)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             required_argument),
      target_(target) {}

string_opt::string_opt(char letter, std::string name, std::string description,
                       std::string argument_name, std::string& target, std::string default_value)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             optional_argument),
      target_(target),
      default_value_(std::move(default_value)) {}

bool string_opt::process(const std::string& argument, const option_parser&) const {
    // With an optional argument an empty string selects the default, so only the form with a
    // required argument can store an empty string.
    target_ = (argument_optional() && argument.empty()) ? default_value_ : argument;
    return true;
}

strings_opt::strings_opt(char letter, std::string name, std::string description,
                         std::string argument_name, std::vector<std::string>& target)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             required_argument),
      target_(target) {}

// Repeated uses add up in order, whereas the options with a single target keep the last value.
bool strings_opt::process(const std::string& argument, const option_parser&) const {
    target_.push_back(argument);
    return true;
}

help_opt::help_opt() : option('?', "help", "Print this help message") {}

// Ends the process from inside parse, so later arguments are not looked at. The flush comes first
// because std::exit does not destroy the callers' local objects, and a stream among them would not
// be flushed.
bool help_opt::process(const std::string&, const option_parser& parser) const {
    parser.help();
    parser.out().flush();
    std::exit(0);
}

version_opt::version_opt() : option('V', "version", "Print the program version") {}

bool version_opt::process(const std::string&, const option_parser& parser) const {
    parser.out() << parser.program_name() << " is from Velmora version 1.0.\n";
    parser.out().flush();
    std::exit(0);
}

// ---------------------------------------------------------------------------------------
// The parser

option_parser::option_parser(const std::string& argument0, std::string description,
                             std::string synopsis)
    : description_(std::move(description)), synopsis_(std::move(synopsis)) {
    // Either kind of slash ends the directory part, then a lower-case ".exe" is cut:
    // "C:\bin\siril.exe" gives "siril".
    const std::size_t slash = argument0.find_last_of("/\\");
    program_name_ = slash == std::string::npos ? argument0 : argument0.substr(slash + 1);
    const std::string exe = ".exe";
    if (program_name_.size() >= exe.size() &&
        program_name_.compare(program_name_.size() - exe.size(), exe.size(), exe) == 0)
        program_name_.erase(program_name_.size() - exe.size());
}

option_parser::~option_parser() = default;

// Takes ownership; opt must not be null. The lookup tables hold plain pointers, which stay valid
// because moving the unique_ptr does not move the option itself. An option with neither letter nor
// name is kept but can't be selected, and help passes over it.
void option_parser::add(std::unique_ptr<option> opt) {
    const option* entry = opt.get();
    if (entry->has_letter()) by_letter_.emplace(entry->letter(), entry);
    if (!entry->name().empty()) by_name_.emplace(entry->name(), entry);
    options_.push_back(std::move(opt));
}

void option_parser::set_operand_handler(std::unique_ptr<option> handler) {
    operand_handler_ = std::move(handler);
}

// Operands go through an ordinary option object, so a strings_opt as handler collects them.
// Without a handler an operand makes parse fail, with no message written here.
bool option_parser::process_operand(const std::string& argument) const {
    return operand_handler_ && operand_handler_->process(argument, *this);
}

// Starts at 1 to pass over the program's name. The helpers take index by reference and advance it
// when they use up the following argument as a value.
bool option_parser::parse(int argc, const char* const* argv) const {
    bool onlyOperands = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // An empty argument and a lone "-" count as operands, as does everything after "--". The
        // test for exactly "--" must come before the prefix test, which would take it for a long
        // option with an empty name.
        if (onlyOperands || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!process_operand(argument)) return false;
        } else if (argument == "--") {
            onlyOperands = true;
        } else if (argument.compare(0, 2, "--") == 0) {
            if (!parse_long(argument, index, argc, argv)) return false;
        } else if (!parse_short(argument, index, argc, argv)) {
            return false;
        }
    }
    return true;
}

namespace {

// An argument can serve as an option's argument unless it looks like an option itself.
bool usableAsArgument(int index, int argc, const char* const* argv) {
    if (index >= argc) return false;
    const std::string next = argv[index];
    // A lone "-" is accepted, but "-5" is not, so a negative number has to be attached, as in
    // "-n-5" or "--name=-5".
    return !(next.size() > 1 && next[0] == '-');
}

}  // namespace

bool option_parser::parse_long(const std::string& argument, int& index, int argc,
                               const char* const* argv) const {
    // Only the first '=' divides name from value. For "--bells=8" it is at 7, so the name is the 5
    // characters from 2, "bells", and the value starts at 8; a later '=' belongs to the value.
    const std::size_t equals = argument.find('=');
    const std::string name =
        argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const auto found = by_name_.find(name);
    if (found == by_name_.end()) {
        error("Unrecognised option: --" + name);
        return false;
    }
    const option& opt = *found->second;
    if (equals != std::string::npos) {
        if (!opt.takes_argument()) {
            error("Option --" + name + " does not take an argument.");
            return false;
        }
        return opt.process(argument.substr(equals + 1), *this);
    }
    if (opt.takes_argument() && !opt.argument_optional()) {
        // The value may stand in the next argument only when long_argument_may_follow_ is set;
        // otherwise it must come after '='.
        if (long_argument_may_follow_ && usableAsArgument(index + 1, argc, argv))
            return opt.process(argv[++index], *this);
        error("Option --" + name + " requires an argument.");
        return false;
    }
    // An option with an optional argument ends here too and never looks at the next argument,
    // which would be ambiguous with an operand.
    return opt.process(std::string(), *this);
}

// Letters without arguments may be run together, and the first that takes one claims the rest:
// with v a plain flag and n taking a number, "-vn8" sets v and gives n "8".
bool option_parser::parse_short(const std::string& argument, int& index, int argc,
                                const char* const* argv) const {
    for (std::size_t at = 1; at < argument.size(); ++at) {
        const char letter = argument[at];
        const auto found = by_letter_.find(letter);
        if (found == by_letter_.end()) {
            error("Unrecognised option: -" + argument.substr(at));
            return false;
        }
        const option& opt = *found->second;
        if (!opt.takes_argument()) {
            if (!opt.process(std::string(), *this)) return false;
            continue;
        }
        // The rest may be empty, which selects the default; the next argument is left alone.
        if (opt.argument_optional()) return opt.process(argument.substr(at + 1), *this);
        if (at + 1 < argument.size()) return opt.process(argument.substr(at + 1), *this);
        if (!usableAsArgument(index + 1, argc, argv)) {
            error(std::string("Option -") + letter + " requires an argument.");
            return false;
        }
        return opt.process(argv[++index], *this);
    }
    return true;
}

// Only writes the message; callers must return false themselves to stop the parse.
void option_parser::error(const std::string& message) const {
    *err_ << program_name_ << ": " << message << "\n";
}

std::string option_parser::synopsis_lines() const {
    std::string text;
    for (char c : synopsis_) {
        // Each newline in the synopsis starts another form of the command. "  or:  " is as wide as
        // "Usage: ", so the program names line up.
        if (c == '\n')
            text += "\n  or:  " + program_name_ + ' ';
        else
            text += c;
    }
    return text;
}

void option_parser::usage() const {
    *err_ << "Usage: " << program_name_ << ' ' << synopsis_lines() << "\nType `" << program_name_
          << " --help' for more information.\n";
}

void option_parser::help() const {
    std::ostream& out = *out_;
    // A vertical tab divides the description: the text before it heads the help and the rest
    // closes it. Without one, the whole text comes first.
    const std::size_t tab = description_.find('\v');
    const std::string leading = description_.substr(0, tab);
    const std::string trailing =
        tab == std::string::npos ? std::string() : description_.substr(tab);
    if (!leading.empty()) {
        writeWrapped(out, leading, 0, 78, 0);
        out << "\n\n";
    }
    out << "Usage: " << program_name_ << ' ' << synopsis_lines() << "\n\n";

    bool anyListed = false;
    bool namedWithArgument = false;
    bool anyWithArgument = false;
    for (const auto& opt : options_) {
        if (!opt->has_letter() && opt->name().empty()) continue;
        anyListed = true;
        std::string line = "  ";
        if (opt->has_letter()) {
            line += '-';
            line += opt->letter();
            if (!opt->name().empty()) line += ", ";
        }
        if (!opt->name().empty()) {
            line += "--" + opt->name();
            if (opt->takes_argument()) {
                namedWithArgument = true;
                if (opt->argument_optional()) line += '[';
                // Gives "--bells=N" for a required argument and "--bells[=N]" for an optional one.
                line += '=' + opt->argument_name();
                if (opt->argument_optional()) line += ']';
            }
        }
        if (opt->takes_argument()) anyWithArgument = true;
        out << line;
        int column = static_cast<int>(line.size());
        if (!opt->description().empty()) {
            // Descriptions start at column 25. "  -n, --bells=N" is 15 wide and gets 10 blanks; a
            // line of 24 to 30 gets a single blank and starts its description late, and a longer
            // one sends it to the next line.
            if (column <= 23) {
                out << std::string(static_cast<std::size_t>(25 - column), ' ');
                column = 25;
            } else if (column <= 30) {
                out << ' ';
                ++column;
            } else {
                out << '\n' << std::string(25, ' ');
                column = 25;
            }
            // The column reached is passed on so that the first line also breaks at 78.
            writeWrapped(out, opt->description(), 25, 78, column);
        }
        out << '\n';
    }
    if (anyListed) out << '\n';
    if (namedWithArgument)
        out << "Required or optional arguments to long options are also required or\n"
               "optional arguments to the corresponding short options.\n";
    if (!trailing.empty()) {
        writeWrapped(out, trailing, 0, 78, 0);
        out << "\n\n";
    } else if (anyWithArgument) {
        out << '\n';
    }
}
