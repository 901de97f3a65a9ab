#include "collection/collection_update.h"

#include <cctype>
#include <memory>
#include <optional>
#include <sstream>

#include "collection/collection_proof.h"
#include "collection/comp_factory.h"
#include "collection/proof_record.h"
#include "model/record_fields.h"

namespace {

bool isTerminator(char byte) {
    return byte == '|' || byte == '\0';
}

// The records of a collection file as loading frames them: each ends at the second of two
// terminators in a row, '|' or NUL. Bytes after the last complete record are the rest.
std::vector<std::string> splitRecords(const std::string& file, std::string& rest) {
    std::vector<std::string> records;
    std::string record;
    bool afterTerminator = false;
    for (char byte : file) {
        record += byte;
        const bool terminator = isTerminator(byte);
        if (terminator && afterTerminator) {
            records.push_back(std::move(record));
            record.clear();
            afterTerminator = false;
        } else {
            afterTerminator = terminator;
        }
    }
    rest = std::move(record);
    return records;
}

// A record as the composition reader takes it: NUL reads as '|'.
std::string readable(std::string record) {
    for (char& byte : record)
        if (byte == '\0') byte = '|';
    return record;
}

// The `t` field's value as Comp::write writes it, without the tag and the closing '|'.
std::string lengthField(const Comp& comp) {
    std::ostringstream out;
    writeLengthField(out, comp.length, comp.principle, comp.stage);
    const std::string field = out.str();
    return field.substr(1, field.size() - 2);
}

// The record with its last `t` field's value replaced (a tag read twice keeps the later
// value), or a `t` field added before the record's end when it has none. Fields are a tag
// after optional white space and a value up to the next terminator.
std::string withLengthField(const std::string& record, const std::string& value) {
    std::optional<std::pair<std::size_t, std::size_t>> found;
    std::size_t at = 0;
    for (;;) {
        while (at < record.size() && std::isspace(static_cast<unsigned char>(record[at]))) ++at;
        if (at >= record.size() || isTerminator(record[at])) break;
        const char tag = record[at];
        std::size_t end = at + 1;
        while (end < record.size() && !isTerminator(record[end])) ++end;
        if (tag == 't') found = std::make_pair(at + 1, end);
        at = end + 1;
    }
    if (found) return record.substr(0, found->first) + value + record.substr(found->second);
    return record.substr(0, record.size() - 1) + 't' + value + '|' + record.back();
}

// Whether the record reads back as the composition (its id aside: a record without one
// takes the next free number whenever it is read).
bool readsBackAs(const std::string& record, const Comp& comp) {
    const int savedKind = currentProverKind;
    const int savedCounter = Comp::counter;
    currentProverKind = comp.prover();  // for a record without a kind prefix
    const std::unique_ptr<Comp> read = makeComp(readable(record));
    currentProverKind = savedKind;
    Comp::counter = savedCounter;
    read->id = comp.id;
    std::ostringstream a;
    std::ostringstream b;
    read->write(a);
    comp.write(b);
    return a.str() == b.str();
}

std::string wholeRecord(const Comp& comp) {
    std::ostringstream out;
    comp.write(out);
    return out.str();
}

}  // namespace

CollectionUpdate updateCollection(const std::string& file, unsigned jobs,
                                  const ProofObserver& observer) {
    std::string rest;
    std::vector<std::string> records = splitRecords(file, rest);
    CompList compositions;
    for (const std::string& record : records) compositions.push_back(makeComp(readable(record)));

    CollectionUpdate update;
    proveCompositions(chooseCompositions(compositions, {}), {jobs, false},
                      [&](const ChosenComposition& chosen, CompositionProof& proof) {
                          if (observer) observer(proof.outcome);
                          if (!proof.proved) return;
                          Comp& comp = *chosen.comp;
                          const std::string before = lengthField(comp);
                          adoptProof(comp, *proof.proved, proof.outcome);
                          if (lengthField(comp) == before) return;
                          std::string& record = records[chosen.position - 1];
                          std::string replaced = withLengthField(record, lengthField(comp));
                          if (!readsBackAs(replaced, comp)) replaced = wholeRecord(comp);
                          if (!readsBackAs(replaced, comp)) {
                              update.kept.push_back(chosen.position);
                              return;
                          }
                          record = std::move(replaced);
                          ++update.updated;
                      });
    for (const std::string& record : records) update.bytes += record;
    update.bytes += rest;
    return update;
}
