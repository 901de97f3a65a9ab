#pragma once

#include <array>
#include <istream>
#include <list>
#include <memory>
#include <ostream>
#include <stop_token>
#include <string>

#include "model/proof_outcome.h"

class Stream;

// The notation a composition's figures are written in, and so how it is proved.
enum class ProverKind : int { Korvit = 0, Meldun = 1, Siril = 2, Other = 3, Text = 4 };

// Each prover kind by the name the command line and the Command Summary give it, in kind
// order.
struct ProverKindEntry {
    ProverKind kind;
    const char* name;
};
inline constexpr std::array<ProverKindEntry, 5> kProverKinds = {{
    {ProverKind::Korvit, "korvit"},
    {ProverKind::Meldun, "meldun"},
    {ProverKind::Siril, "siril"},
    {ProverKind::Other, "other"},
    {ProverKind::Text, "text"},
}};

// The output forms of Comp::output.
enum OutputForm : int { FormText = 0, FormXml = 1, FormXhtml = 2, FormPdf = 3 };

// The forms that show one composition on its own, by name; a PDF page only exists inside
// the book that the PDF export lays out.
struct OutputFormEntry {
    OutputForm form;
    const char* name;
};
inline constexpr std::array<OutputFormEntry, 3> kSingleCompositionForms = {{
    {FormText, "text"},
    {FormXml, "xml"},
    {FormXhtml, "xhtml"},
}};

// One composition: every field the collection file keeps, its record format, and the
// texts and orders that lists, indexes and exports use. Subclasses prove it.
class Comp {
public:
    // Identity source: every construction takes the next value, and reading raises it to
    // the largest id read, so new ids are larger than any read and serials unique per run.
    static int counter;

    Comp();
    // Reads one record (fields up to the closing '|') from the stream.
    explicit Comp(std::istream& in);
    Comp(const Comp& from);
    Comp& operator=(const Comp&) = delete;
    virtual ~Comp();

    virtual int prover() const = 0;
    // Proves the composition and writes its figures and result in the given form; answers
    // what the proof found.
    virtual ProofOutcome output(Stream& out, int form) = 0;
    // The same for a proof that its starter may abandon (the Figures dialog's, which a
    // keystroke makes stale): once a stop is requested it ends as soon as it can, in error.
    // A kind whose proof cannot be stopped (an outside program) proves to its end.
    virtual ProofOutcome outputStoppable(Stream& out, int form, std::stop_token stop);
    // A composition of the same kind with the same fields, id and serial, for proving away
    // from the collection (on a worker thread, say).
    virtual std::unique_ptr<Comp> clone() const = 0;

    void write(std::ostream& out) const;

    std::string fullComposer() const;
    std::string methodTitle() const;
    std::string summaryLine() const;
    bool hasLength() const { return length > 0; }
    bool hasComposer() const { return !surname.empty() || !forenames.empty(); }

    // Collection order (the Sort command). Not a strict weak ordering: compositions of two
    // different principles other than 'S' compare equal whatever their stages.
    bool sortsBefore(const Comp& b) const;
    // Index order (the XHTML index): a proper ordering.
    bool indexBefore(const Comp& b) const;
    // The same with both method titles worked out already.
    bool indexBefore(const Comp& b, const std::string& title, const std::string& titleOfB) const;

    double number = 0.0;  // 0: no number
    int pdfBody = 0;      // PDF export bookkeeping: object numbers and page size
    int pdfHeading = 0;
    int pdfPage = 0;
    int pdfWidth = 0;
    int pdfHeight = 0;
    int id = 0;  // persistent identity, written to the file
    std::string comments;
    std::string surname;  // until the split rule has run: the whole composer text
    std::string forenames;
    std::string figures;     // the composition in its prover kind's notation
    std::string identifier;  // short reference shown after the length
    int length = 0;          // number of changes
    int serial = 0;          // unique in one run; XHTML anchor; never stored
    char principle = 'S';    // first letter of the proved touch's title
    std::string methodClass;
    std::string method;
    std::string program;  // outside prover to run; empty but for the Other kind
    std::string source;   // where it was published
    int stage = 11;       // number of bells

private:
    void readRecord(std::istream& in);
    void splitComposer();
    void applyIdRule();
};

// What the index orders a composition by, copied out of its record: many are sorted
// quicker by keys side by side in memory than by visiting every record. Keys that are
// equal in all of these are told apart by the record's trailing texts, as indexBefore
// does; `before` gives the same order as indexBefore.
struct IndexKey {
    explicit IndexKey(const Comp& comp);
    bool before(const IndexKey& b) const;

    const Comp* comp;
    int stage;
    std::string title;  // the method title
    std::string surname;
    std::string forenames;
    int length;
    double number;
};

// A collection's compositions in collection order; what the document keeps and the
// writers export.
using CompList = std::list<std::unique_ptr<Comp>>;

// "Doubles" to "Twenty" for 5 to 20 bells, three names beyond, digits otherwise.
std::string stageName(int bells);
