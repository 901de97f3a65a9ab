/*
 * Gives a composition its identity, its record format and its two sort orders. A record from a
 * stream goes through readRecord, splitComposer and applyIdRule, in that order, and write puts the
 * fields out under the same tags. Default and stream construction both advance the shared counter,
 * which supplies serials and missing ids. The compare helpers answer a signed number, 0 meaning
 * undecided, so an order is a chain of fields that ends at the first difference. IndexKey and
 * indexBefore share one template, which keeps their orders the same.
 */
#include "model/comp.h"

#include <array>
#include <cstring>

#include "model/record_fields.h"

// The first construction takes 1, which leaves 0 free to mean "no id" in applyIdRule.
int Comp::counter = 0;

namespace {

// The counter must never overflow into undefined behaviour, even after reading an id
// at the top of the range; it wraps like the 32-bit value it is stored in.
int nextCounter() {
    Comp::counter = static_cast<int>(static_cast<unsigned>(Comp::counter) + 1u);
    return Comp::counter;
}

// Shared by both orders: equal values do not decide; an empty value comes after every
// other; otherwise unsigned byte order with the shorter prefix first. Returns <0, 0, >0.
int compareText(const std::string& a, const std::string& b) {
    // "Lee" comes before "Leeds" (the common 3 bytes are equal, so the length decides), and both
    // come before "".
    if (a == b) return 0;
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    const std::size_t common = std::min(a.size(), b.size());
    const int bytes = std::memcmp(a.data(), b.data(), common);
    if (bytes != 0) return bytes;
    return a.size() < b.size() ? -1 : 1;
}

template <typename T>
int compareValue(const T& a, const T& b) {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

// Index order for numbers: 0 (no number) comes after every other value.
int compareNumber(double a, double b) {
    if (a == b) return 0;
    if (a == 0.0) return 1;
    if (b == 0.0) return -1;
    return compareValue(a, b);
}

int compareTrailingTexts(const Comp& a, const Comp& b) {
    if (int c = compareText(a.identifier, b.identifier)) return c;
    if (int c = compareText(a.source, b.source)) return c;
    if (int c = compareText(a.comments, b.comments)) return c;
    return compareText(a.figures, b.figures);
}

}  // namespace

// Members are initialised in the order the class declares them, id before serial, so serial reads
// the value that id has just taken. Declaring serial first would give it the previous value.
Comp::Comp() : id(nextCounter()), serial(Comp::counter) {}

// The token is ignored here, so a kind that does not override this, such as ProgComp, proves to
// its end.
ProofOutcome Comp::outputStoppable(Stream& out, int form, std::stop_token) {
    return output(out, form);
}

// The serial is taken before reading because applyIdRule falls back on the counter it leaves
// behind.
Comp::Comp(std::istream& in) : serial(nextCounter()) {
    readRecord(in);
    splitComposer();
    applyIdRule();
}

// Copies id and serial without advancing the counter, and leaves the PDF fields at 0. A new field
// must be added to this list by hand, or clones will silently carry its default.
Comp::Comp(const Comp& from)
    : number(from.number),
      id(from.id),
      comments(from.comments),
      surname(from.surname),
      forenames(from.forenames),
      figures(from.figures),
      identifier(from.identifier),
      length(from.length),
      serial(from.serial),
      principle(from.principle),
      methodClass(from.methodClass),
      method(from.method),
      program(from.program),
      source(from.source),
      stage(from.stage) {}

Comp::~Comp() = default;

// Each field is a one-letter tag, its value and a '|'. A '|' where a tag should stand closes the
// record, as does the end of the stream. Reading the tag skips white space, so line breaks between
// fields do no harm.
void Comp::readRecord(std::istream& in) {
    for (;;) {
        char tag = 0;
        if (!(in >> tag) || tag == '|' || tag == '\0') return;
        std::string* text = nullptr;
        switch (tag) {
            case 'c': text = &surname; break;
            case 'd': text = &methodClass; break;
            case 'f': text = &figures; break;
            case 'g': text = &forenames; break;
            case 'i': text = &identifier; break;
            case 'm': text = &method; break;
            case 'q': text = &program; break;
            case 's': text = &source; break;
            case 'x': text = &comments; break;
            case 'a': readNumberField(in, id); continue;
            case 'n': readNumberField(in, number); continue;
            // The kind is read only to get past it: the subclass being constructed already fixes
            // it, and prover() answers for it.
            case 'p': {
                int ignored = 0;
                readNumberField(in, ignored);
                continue;
            }
            case 't': readLengthField(in, length, principle, stage); continue;
            // An unknown tag is skipped up to its '|', so the fields after it are still read; its
            // value is not kept for write.
            default: {
                std::string dropped;
                std::getline(in, dropped, '|');
                continue;
            }
        }
        // Reached only by the text tags, which break out of the switch; the other cases have
        // consumed their own field and continue.
        std::getline(in, *text, '|');
    }
}

// "John A Smith" splits at its last blank into forenames "John A" and surname "Smith". A single
// word stays the surname, and a record that brought its own forenames is left alone.
void Comp::splitComposer() {
    if (!forenames.empty()) return;
    const std::size_t blank = surname.rfind(' ');
    if (blank == std::string::npos) return;
    forenames = surname.substr(0, blank);
    surname.erase(0, blank + 1);
}

// With the counter at 8 after the serial was taken, id 20 raises it to 20 and the next
// construction gets 21; id 3 is kept and the counter stays at 8; a missing id becomes 8.
void Comp::applyIdRule() {
    if (id != 0) {
        if (id > counter) counter = id;
    } else {
        id = counter;
    }
}

void Comp::write(std::ostream& out) const {
    const auto field = [&out](char tag, const std::string& value) {
        // Empty texts are left out, since a missing field reads back as its empty default.
        if (!value.empty()) out << tag << value << '|';
    };
    out << 'p' << prover() << '|';
    out << 'a' << id << '|';
    field('q', program);
    writeLengthField(out, length, principle, stage);
    field('c', surname);
    field('g', forenames);
    field('f', figures);
    field('x', comments);
    field('i', identifier);
    field('s', source);
    if (number != 0.0) out << 'n' << number << '|';
    field('m', method);
    field('d', methodClass);
    // This lone '|' stands where a tag would and ends the record for readRecord.
    out << '|';
}

std::string Comp::fullComposer() const {
    return forenames + ' ' + surname;
}

// The method field counts only for principle 'O'. Principle 'S' on 11 bells gives "Stedman
// Cinques".
std::string Comp::methodTitle() const {
    std::string name;
    switch (principle) {
        case 'S': name = "Stedman"; break;
        case 'E': name = "Erin"; break;
        case 'G': name = "Grandsire"; break;
        case 'O': name = method; break;
        default: break;
    }
    return name + ' ' + stageName(stage);
}

std::string Comp::summaryLine() const {
    std::string line = std::to_string(length) + ':' + fullComposer();
    if (!identifier.empty()) line += " (" + identifier + ')';
    return line;
}

bool Comp::sortsBefore(const Comp& b) const {
    const Comp& a = *this;
    if ((a.number == 0.0) != (b.number == 0.0)) return a.number != 0.0;
    // Differing principles settle the order here, so stage and the later fields count only within
    // one principle.
    if (a.principle != b.principle) return a.principle == 'S';
    if (int c = compareValue(a.stage, b.stage)) return c < 0;
    if (int c = compareValue(a.number, b.number)) return c < 0;
    if (int c = compareText(a.surname, b.surname)) return c < 0;
    if (int c = compareText(a.forenames, b.forenames)) return c < 0;
    if (int c = compareValue(a.length, b.length)) return c < 0;
    return compareTrailingTexts(a, b) < 0;
}

bool Comp::indexBefore(const Comp& b) const {
    return indexBefore(b, methodTitle(), b.methodTitle());
}

namespace {

// Index order of two records or of two keys, which name their fields alike.
template <typename Keys>
bool indexOrder(const Keys& a, const Keys& b, const std::string& titleOfA,
                const std::string& titleOfB, const Comp& recordOfA, const Comp& recordOfB) {
    if (int c = compareValue(a.stage, b.stage)) return c < 0;
    // Titles need no rule for empty text: methodTitle puts at least a blank and a stage name in
    // each.
    if (int c = compareValue(titleOfA, titleOfB)) return c < 0;
    if (int c = compareText(a.surname, b.surname)) return c < 0;
    if (int c = compareText(a.forenames, b.forenames)) return c < 0;
    if (int c = compareValue(a.length, b.length)) return c < 0;
    if (int c = compareNumber(a.number, b.number)) return c < 0;
    // Keys hold no trailing texts, so these are fetched from the records, and only when all else
    // is equal.
    return compareTrailingTexts(recordOfA, recordOfB) < 0;
}

}  // namespace

bool Comp::indexBefore(const Comp& b, const std::string& title, const std::string& titleOfB) const {
    return indexOrder(*this, b, title, titleOfB, *this, b);
}

// Keeps a pointer to the record, which must outlive the key; a later change to the record's copied
// fields does not reach it.
IndexKey::IndexKey(const Comp& record)
    : comp(&record),
      stage(record.stage),
      title(record.methodTitle()),
      surname(record.surname),
      forenames(record.forenames),
      length(record.length),
      number(record.number) {}

bool IndexKey::before(const IndexKey& b) const {
    return indexOrder(*this, b, title, b.title, *comp, *b.comp);
}

std::string stageName(int bells) {
    static const std::array<const char*, 16> names = {
        "Doubles",  "Minor",    "Triples",   "Major",    "Caters",    "Royal",
        "Cinques",  "Maximus",  "Sextuples", "Fourteen", "Septuples", "Sixteen",
        "Octuples", "Eighteen", "Nonuples",  "Twenty"};
    // 5 bells gives index 0, "Doubles", and 20 gives index 15, "Twenty". 22 and 24 have no name
    // and come out as digits.
    if (bells >= 5 && bells <= 20) return names[static_cast<std::size_t>(bells - 5)];
    if (bells == 21) return "Decuples";
    if (bells == 23) return "Undecuples";
    if (bells == 25) return "Dodecuples";
    return std::to_string(bells);
}
