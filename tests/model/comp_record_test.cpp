/*
 * Checks how a composition is read from its tagged text record, written back, and turned into
 * titles and summary lines. A record is a run of fields, each a tag letter and a value closed by a
 * bar, and an empty field ends it. Tests parse a record, look at the members and often compare the
 * rewritten text. Making a composition also moves the global Comp::counter, which the whole
 * program run shares, so the id tests compare against a value taken beforehand or use lower
 * bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "collection/comp_factory.h"
#include "model/comp.h"
#include "support/record_helpers.h"

namespace {

using testing_support::read;
using testing_support::written;

TEST(CompRecord, NewCompositionTakesTheDefaultsAndTheNextCounter) {
    // Taken before the composition is made, because tests that ran earlier have already moved the
    // counter and no fixed number could be expected.
    const int before = Comp::counter;
    currentProverKind = 0;
    auto comp = makeComp(static_cast<const Comp*>(nullptr));
    EXPECT_EQ(Comp::counter, before + 1);
    EXPECT_EQ(comp->id, before + 1);
    EXPECT_EQ(comp->serial, before + 1);
    EXPECT_EQ(comp->length, 0);
    EXPECT_EQ(comp->principle, 'S');
    EXPECT_EQ(comp->stage, 11);
    EXPECT_EQ(comp->summaryLine(), "0: ");
    // Empty texts and a number of 0 are left out, so a new composition writes just kind, id and
    // length field. The first of the two closing bars ends the length field, the second ends the
    // record.
    EXPECT_EQ(written(*comp), "p0|a" + std::to_string(comp->id) + "|t0S11||");
}

TEST(CompRecord, ReadsEveryTag) {
    auto comp = read(
        "a77|n2.5|t5040G7|cSmith|gA B|ff1\nf2|iP12|mPlain Bob|dPlain|qprover x|"
        "sRW 1990|xtwo\nlines||");
    EXPECT_EQ(comp->id, 77);
    EXPECT_DOUBLE_EQ(comp->number, 2.5);
    EXPECT_EQ(comp->length, 5040);
    EXPECT_EQ(comp->principle, 'G');
    EXPECT_EQ(comp->stage, 7);
    EXPECT_EQ(comp->surname, "Smith");
    EXPECT_EQ(comp->forenames, "A B");
    EXPECT_EQ(comp->figures, "f1\nf2");
    EXPECT_EQ(comp->identifier, "P12");
    EXPECT_EQ(comp->method, "Plain Bob");
    EXPECT_EQ(comp->methodClass, "Plain");
    EXPECT_EQ(comp->program, "prover x");
    EXPECT_EQ(comp->source, "RW 1990");
    EXPECT_EQ(comp->comments, "two\nlines");
}

TEST(CompRecord, ReadingEdgeCases) {
    struct Case {
        const char* name;
        const char* record;
        const char* surname;
        const char* forenames;
        int length;
        char principle;
        int stage;
    };
    // A surname is split only when no forenames were read: "John A Smith" gives "John A" and
    // "Smith", but stays whole after a g field. In "c Smith" the blank belongs to the value, and
    // the split there leaves the forenames empty. A length field that breaks off keeps the
    // defaults for what is missing, so "t84" still has principle S and stage 11.
    const Case cases[] = {
        {"surname only", "cSmith||", "Smith", "", 0, 'S', 11},
        {"forenames present: no split", "gJohn|cJohn Smith||", "John Smith", "John", 0, 'S', 11},
        {"split at the last blank", "cJohn A Smith||", "Smith", "John A", 0, 'S', 11},
        {"unknown tag skipped", "zfoo|cSmith||", "Smith", "", 0, 'S', 11},
        {"blanks and line breaks before a tag", " \n cSmith|\t t84S7||", "Smith", "", 84, 'S', 7},
        {"blank after a tag is part of the value", "c Smith||", "Smith", "", 0, 'S', 11},
        {"later tag wins", "cJones|cSmith||", "Smith", "", 0, 'S', 11},
        {"p field ignored", "p3|cSmith||", "Smith", "", 0, 'S', 11},
        {"a t field that does not parse keeps the fields after it", "tx|cSmith||", "Smith", "",
         0, 'S', 11},
        {"partial t field keeps what was read", "t84", "", "", 84, 'S', 11},
        {"value cut by end of input", "cSmi", "Smi", "", 0, 'S', 11},
        {"principle after blank", "t84 E7|", "", "", 84, 'E', 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto comp = read(c.record);
        EXPECT_EQ(comp->surname, c.surname);
        EXPECT_EQ(comp->forenames, c.forenames);
        EXPECT_EQ(comp->length, c.length);
        EXPECT_EQ(comp->principle, c.principle);
        EXPECT_EQ(comp->stage, c.stage);
    }
}

TEST(CompRecord, NulInTheMiddleOfAStreamEndsOnlyThatRecord) {
    // The length 16 has to be given: 7 characters, the NUL and 8 more. Built from the bare
    // literal, the string would stop at the NUL and the second record would be lost.
    std::istringstream in(std::string("cSmith|\0cJones||", 16));
    currentProverKind = 0;
    auto first = makeComp(in);
    auto second = makeComp(in);
    EXPECT_EQ(first->surname, "Smith");
    EXPECT_EQ(second->surname, "Jones");
}

TEST(CompRecord, IdRule) {
    auto withoutId = read("cSmith||");
    EXPECT_EQ(withoutId->id, withoutId->serial);

    // Read only for its effect on the counter, which must reach at least the id it met. Earlier
    // tests may have pushed it further, hence the lower bound.
    read("a250|cSmith||");
    EXPECT_GE(Comp::counter, 250);
    currentProverKind = 0;
    auto fresh = makeComp(static_cast<const Comp*>(nullptr));
    EXPECT_GT(fresh->id, 250);

    // A smaller id never lowers the counter.
    const int counter = Comp::counter;
    // The composition still uses up one serial, so the counter goes up by one and does not fall to
    // 3.
    read("a3||");
    EXPECT_EQ(Comp::counter, counter + 1);
}

TEST(CompRecord, IdsAtTheLimitsOfTheRangeAreSafe) {
    // Put back at the end, since later tests would otherwise start from a counter at INT_MAX. The
    // checks are EXPECT and not ASSERT, so a failed one does not return before the restore.
    const int saved = Comp::counter;
    auto highest = read("a2147483647||");
    EXPECT_EQ(highest->id, INT_MAX);
    EXPECT_EQ(Comp::counter, INT_MAX);
    currentProverKind = 0;
    auto next = makeComp(static_cast<const Comp*>(nullptr));  // must not overflow
    // Which id follows the highest one is left open; it just may not be INT_MAX again.
    EXPECT_NE(next->id, INT_MAX);
    auto negative = read("a-2147483648||");
    EXPECT_EQ(negative->id, INT_MIN);
    auto tooLarge = read("a99999999999|cSmith||");  // unreadable: the id is passed over
    EXPECT_EQ(tooLarge->surname, "Smith");
    EXPECT_EQ(tooLarge->id, tooLarge->serial);
    Comp::counter = saved;
}

TEST(CompRecord, WritesFieldsInOrder) {
    auto comp = read("p1|a12|t5040G7|cSmith|gA B|f1 2 3||");
    EXPECT_EQ(comp->prover(), 1);
    EXPECT_EQ(written(*comp), "p1|a12|t5040G7|cSmith|gA B|f1 2 3||");

    // The fields are given in nearly the reverse of the writing order, which shows that the output
    // order is fixed and not taken from the input. The end of the input closes this record, as the
    // final bar is absent.
    auto full = read("p3|a5|dPlain|mBob|sRW|iP1|xnote|ffig|gJ|cS|qprog|t720O6|n12|");
    EXPECT_EQ(written(*full), "p3|a5|qprog|t720O6|cS|gJ|ffig|xnote|iP1|sRW|n12|mBob|dPlain||");
}

// 1234567 comes out as 1.23457e+06, which reads back as 1234570, so digits after the sixth do not
// survive a rewrite.
TEST(CompRecord, NumberIsWrittenInSixSignificantDigitsAndOnlyWhenSet) {
    EXPECT_EQ(written(*read("a9|n0|")), "p0|a9|t0S11||");
    EXPECT_EQ(written(*read("a9|n2.5|")), "p0|a9|t0S11|n2.5||");
    EXPECT_EQ(written(*read("a9|n1234567|")), "p0|a9|t0S11|n1.23457e+06||");
}

TEST(CompRecord, RoundTripKeepsTheRecord) {
    // These records already have the writer's field order and leave out empty fields; otherwise
    // the text could not come back identical. They also hold line breaks inside values, a comment
    // of line breaks alone and negative numbers.
    const std::string records[] = {
        "p0|a1|t0S11||",
        "p1|a12|t5040G7|cSmith|gA B|f1 2 3||",
        "p2|a40|t-70S7|cS|ffig\r\nline|x\n\n|n-3.25|mm|dd||",
        "p4|a2|t1E5|iid|ss||",
    };
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        EXPECT_EQ(written(*read(record)), record);
    }
}

TEST(CompTexts, StageNames) {
    // Stages without a name, such as 4, 22 or -3, fall back to their decimal digits.
    const std::pair<int, const char*> cases[] = {
        {5, "Doubles"},     {6, "Minor"},     {7, "Triples"},     {8, "Major"},
        {9, "Caters"},      {10, "Royal"},    {11, "Cinques"},    {12, "Maximus"},
        {13, "Sextuples"},  {14, "Fourteen"}, {15, "Septuples"},  {16, "Sixteen"},
        {17, "Octuples"},   {18, "Eighteen"}, {19, "Nonuples"},   {20, "Twenty"},
        {21, "Decuples"},   {22, "22"},       {23, "Undecuples"}, {24, "24"},
        {25, "Dodecuples"}, {26, "26"},       {4, "4"},           {0, "0"},
        {-3, "-3"}};
    for (const auto& [bells, name] : cases) EXPECT_EQ(stageName(bells), name) << bells;
}

TEST(CompTexts, ComposerTitleAndSummary) {
    auto comp = read("t5040S11|gA B|cSmith|iP12||");
    EXPECT_EQ(comp->fullComposer(), "A B Smith");
    EXPECT_EQ(comp->summaryLine(), "5040:A B Smith (P12)");
    EXPECT_EQ(comp->methodTitle(), "Stedman Cinques");
    // The blank between forenames and surname is written even when either is empty. It is also the
    // blank after the colon in "-70: ", since the summary puts no blank of its own there, as
    // "5040:A B Smith (P12)" shows.
    EXPECT_EQ(read("cSmith||")->fullComposer(), " Smith");
    EXPECT_EQ(read("||")->fullComposer(), " ");
    EXPECT_EQ(read("t-70S7||")->summaryLine(), "-70: ");

    // The method text counts for principle O alone. A principle letter without a title leaves the
    // first word empty but keeps the blank, so X at stage 8 gives " Major" although a method is
    // set.
    const std::pair<const char*, const char*> titles[] = {{"t1E9|", "Erin Caters"},
                                                          {"t1G7|", "Grandsire Triples"},
                                                          {"t1O6|mPlain Bob|", "Plain Bob Minor"},
                                                          {"t1C7|", " Triples"},
                                                          {"t1T22|", " 22"},
                                                          {"t1X8|mIgnored|", " Major"}};
    for (const auto& [record, title] : titles) EXPECT_EQ(read(record)->methodTitle(), title);
    EXPECT_TRUE(read("t1S7|")->hasLength());
    EXPECT_FALSE(read("t0S7|")->hasLength());
    EXPECT_FALSE(read("t-5S7|")->hasLength());
}

}  // namespace
