#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "collection/list_entry.h"
#include "model/comp.h"
#include "model/proof_outcome.h"

// A range of stored lengths; either end may be open.
struct LengthRange {
    std::optional<long long> min;
    std::optional<long long> max;
    bool contains(long long length) const {
        return (!min || length >= *min) && (!max || length <= *max);
    }
};

// Which compositions of a collection a command shows, proves or exports, or the desktop
// list shows. For the command line every test but the verdict reads the stored fields, so
// that the same filter chooses the same compositions whether or not they are proved; the
// list tests what it shows, corrected by each composition's last proof. An empty filter
// chooses everything. Filters choose; they never change what a composition writes.
struct CompositionFilter {
    std::string match;     // in title, composer, identifier, comments or figures, any case
    std::string composer;  // in the full composer name, any case
    std::optional<ProverKind> kind;
    std::optional<int> stage;
    std::optional<LengthRange> length;
    std::optional<Verdict> verdict;

    // The tests of the stored fields.
    bool chooses(const Comp& comp) const;
    // The verdict test, once the composition is proved.
    bool choosesVerdict(Verdict proved) const { return !verdict || *verdict == proved; }
    // The tests of the list: the text in what the entry shows (title, composer,
    // identifier) and in the comments and figures, the entry's stage and verdict.
    bool matches(const Comp& comp, const ListEntry& entry) const;
    bool empty() const;
};

// The text in lower case, for Latin-1: A-Z and the accented capitals.
std::string foldCase(std::string text);

// "MIN..MAX", "MIN..", "..MAX" or a single "N" (exactly N); none when the text is not one
// or MIN exceeds MAX.
std::optional<LengthRange> parseLengthRange(std::string_view text);

// A whole decimal number with an optional minus sign and nothing else; none otherwise.
std::optional<long long> parseWholeNumber(std::string_view text);

// The verdicts by the names a filter gives them, one word each: "true", "false",
// "not-round", "error" and "not-proved".
struct VerdictFilterEntry {
    Verdict verdict;
    const char* name;
};
inline constexpr std::array<VerdictFilterEntry, 5> kVerdictFilterNames = {{
    {Verdict::True, "true"},
    {Verdict::False, "false"},
    {Verdict::NotRound, "not-round"},
    {Verdict::Error, "error"},
    {Verdict::NotProved, "not-proved"},
}};

// The composition's title as the stored fields give it (no proof is run): the method
// title, with the principle named also where the method title leaves it out (Carter,
// Titanic, or a method name that begins with the principle's letter).
std::string storedTitle(const Comp& comp);
// The composer's forenames and surname, without the blank that a missing part leaves.
std::string composerName(const Comp& comp);
