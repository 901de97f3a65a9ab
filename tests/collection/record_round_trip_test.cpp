// A collection saved and opened again is the collection that was saved: random records of
// every kind, with every field set to values a record can hold, are written, read back and
// written again, and neither the bytes nor any field change.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "collection/collection_doc.h"
#include "collection/comp_factory.h"
#include "support/scripted_host.h"

namespace {

using testing_support::ScriptedHost;

class RandomRecords {
public:
    explicit RandomRecords(unsigned seed) : random_(seed) {}

    std::unique_ptr<Comp> composition() {
        const auto kind = static_cast<ProverKind>(below(5));
        std::unique_ptr<Comp> comp = makeComp(kind);
        comp->id = nonZero();
        comp->number = below(3) == 0 ? 0.0 : number();
        comp->forenames = text();
        comp->surname = text();
        // The composer split would move the words of a surname into empty forenames.
        if (comp->forenames.empty()) std::erase(comp->surname, ' ');
        comp->comments = text();
        comp->figures = text();
        comp->identifier = text();
        comp->methodClass = text();
        comp->method = text();
        comp->source = text();
        // The program tells Other (a program) from Text (none); the others may hold one.
        comp->program = text();
        if (kind == ProverKind::Other && comp->program.empty()) comp->program = "p";
        if (kind == ProverKind::Text) comp->program.clear();
        comp->length = integer();
        comp->principle = principle();
        comp->stage = integer();
        return comp;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    int integer() {
        switch (below(4)) {
            case 0: return below(6000);
            case 1: return -below(100);
            case 2:
                return below(2) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
            default: return std::uniform_int_distribution<int>()(random_);
        }
    }

    int nonZero() {
        const int value = integer();
        return value != 0 ? value : 1;
    }

    // Written in six significant digits, so a number of at most six reads back exactly.
    double number() {
        const int mantissa = std::uniform_int_distribution<int>(-999999, 999999)(random_);
        const std::string text =
            std::to_string(mantissa == 0 ? 7 : mantissa) + "e" + std::to_string(below(21) - 10);
        return std::stod(text);
    }

    // Any byte but the two that end a field ('|' and NUL, which reads as '|').
    char byte() {
        static const std::string kAwkward = " \t\r\n\v\f0123456789'\"-+.e";
        if (below(2) == 0) return kAwkward[static_cast<std::size_t>(below(kAwkward.size()))];
        for (;;) {
            const char c = static_cast<char>(below(256));
            if (c != '|' && c != '\0') return c;
        }
    }

    std::string text() {
        if (below(3) == 0) return {};
        std::string value;
        for (int n = below(12) + 1; n > 0; --n) value += byte();
        return value;
    }

    // A principle may be any byte a record can hold, the bar included.
    char principle() { return below(8) == 0 ? '|' : byte(); }

    std::mt19937 random_;
};

std::string saved(const CVelmoraDoc& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

void expectSameFields(const Comp& a, const Comp& b) {
    EXPECT_EQ(a.prover(), b.prover());
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.forenames, b.forenames);
    EXPECT_EQ(a.surname, b.surname);
    EXPECT_EQ(a.comments, b.comments);
    EXPECT_EQ(a.figures, b.figures);
    EXPECT_EQ(a.identifier, b.identifier);
    EXPECT_EQ(a.methodClass, b.methodClass);
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.principle, b.principle);
    EXPECT_EQ(a.stage, b.stage);
}

TEST(RecordRoundTrip, EveryRecordReadsBackAsWritten) {
    const int savedCounter = Comp::counter;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRecords random(seed);
        ScriptedHost host;
        CVelmoraDoc original(host);
        for (int n = static_cast<int>(seed % 4) + 1; n > 0; --n)
            original.append(random.composition());
        const std::string bytes = saved(original);

        CVelmoraDoc reopened(host);
        std::istringstream in(bytes);
        reopened.load(in);
        ASSERT_EQ(reopened.count(), original.count()) << bytes;
        EXPECT_EQ(saved(reopened), bytes);
        auto read = reopened.compositions().begin();
        for (const auto& comp : original.compositions()) expectSameFields(**read++, *comp);
        if (HasFailure()) break;  // one seed's failures say it all
    }
    Comp::counter = savedCounter;
}

}  // namespace
