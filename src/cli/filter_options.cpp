/*
 * Turns the filter options of a command line into a CompositionFilter in two stages. The
 * constructor registers the options, each bound to a member that stays empty until the parse
 * stores its text; filter() then checks those texts and converts them. A command therefore builds
 * the object first, parses the line next and asks for the filter last. The names offered in help,
 * synopsis and error messages come from the same tables that the lookups use, so a new table entry
 * shows up in all of them.
 */
#include "cli/filter_options.h"

#include <limits>

#include "cli/given_text_option.h"
#include "model/comp.h"

namespace {

// Joins the names of a table. The separator goes before every name but the first, so entries a and
// b with "|" give "a|b" with nothing at either end.
template <typename Table>
std::string namesOf(const Table& table, const char* between) {
    std::string names;
    for (const auto& entry : table) {
        if (!names.empty()) names += between;
        names += entry.name;
    }
    return names;
}

}  // namespace

// Each option keeps a reference to a member of this object, so the object must stay alive and in
// place until the parse is over; a copy made earlier would not receive the values.
FilterOptions::FilterOptions(CommandLine& line, Verdicts verdicts) {
    line.add<given_text_opt>('\0', "match",
                             "Only compositions whose title, composer, identifier, comments "
                             "or figures contain TEXT, in any case",
                             "TEXT", match_);
    line.add<given_text_opt>('\0', "composer",
                             "Only compositions whose composer's name contains TEXT, "
                             "in any case",
                             "TEXT", composer_);
    line.add<given_text_opt>(
        '\0', "kind", "Only compositions of this kind: " + choiceList(kProverKinds), "KIND", kind_);
    line.add<given_text_opt>('\0', "stage", "Only compositions on N bells", "N", stage_);
    line.add<given_text_opt>('\0', "length",
                             "Only compositions whose stored length lies from MIN to MAX; "
                             "either may be left out (MIN.. or ..MAX), and N alone is N..N",
                             "MIN..MAX", length_);
    // Without this registration verdict_ can never be filled, and the filter then carries no
    // verdict.
    if (verdicts == Verdicts::Yes)
        line.add<given_text_opt>(
            '\0', "verdict",
            "Only compositions whose proof gives this verdict: " + choiceList(kVerdictFilterNames),
            "VERDICT", verdict_);
}

// Needs the same argument as the constructor, or the usage line would disagree with the options
// the command accepts.
std::string FilterOptions::synopsis(Verdicts verdicts) {
    std::string text = "[--match TEXT] [--composer TEXT] [--kind " + namesOf(kProverKinds, "|") +
                       "] [--stage N] [--length MIN..MAX]";
    if (verdicts == Verdicts::Yes) text += " [--verdict " + namesOf(kVerdictFilterNames, "|") + "]";
    return text;
}

// Stops at the first value it cannot take, in the order kind, stage, length, verdict, so one usage
// error is reported at a time.
std::optional<CompositionFilter> FilterOptions::filter(const CommandLine& line) const {
    CompositionFilter filter;
    // For the two text searches a missing option and an empty one come to the same thing, an empty
    // string.
    filter.match = match_.value_or("");
    filter.composer = composer_.value_or("");
    // The test is for presence, not for text, so an empty --kind is looked up like any other name
    // and not taken as absent.
    if (kind_) {
        const ProverKindEntry* kind = choiceNamed(kProverKinds, *kind_);
        if (kind == nullptr) {
            line.usageError("unknown kind '" + *kind_ + "' (expected " + choiceList(kProverKinds) +
                            ")");
            return std::nullopt;
        }
        filter.kind = kind->kind;
    }
    if (stage_) {
        const std::optional<long long> stage = parseWholeNumber(*stage_);
        // The range is checked on the long long before the cast. With a 32-bit int, 3000000000
        // parses but is above 2147483647 and is refused here, where the cast alone would change
        // its value.
        if (!stage || *stage < 1 || *stage > std::numeric_limits<int>::max()) {
            line.usageError("invalid --stage '" + *stage_ + "' (expected a number of bells)");
            return std::nullopt;
        }
        filter.stage = static_cast<int>(*stage);
    }
    if (length_) {
        filter.length = parseLengthRange(*length_);
        // An unset length means no limit on length, so without this check a mistyped range would
        // quietly list compositions of every length.
        if (!filter.length) {
            line.usageError("invalid --length '" + *length_ +
                            "' (expected MIN..MAX, MIN.., ..MAX or N, with MIN at most MAX)");
            return std::nullopt;
        }
    }
    if (verdict_) {
        const VerdictFilterEntry* verdict = choiceNamed(kVerdictFilterNames, *verdict_);
        if (verdict == nullptr) {
            line.usageError("unknown verdict '" + *verdict_ + "' (expected " +
                            choiceList(kVerdictFilterNames) + ")");
            return std::nullopt;
        }
        filter.verdict = verdict->verdict;
    }
    return filter;
}
