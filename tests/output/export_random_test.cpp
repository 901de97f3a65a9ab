// Collections made of random records: every export stays valid for the real tools.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "collection/comp_factory.h"
#include "output/collection_export.h"
#include "output/pdf_writer.h"
#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

// Any byte but the record's own terminators.
std::string randomBytes(std::mt19937& random, std::size_t most) {
    // The length runs from 0 to most, both included, so empty fields occur.
    std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
    for (char& c : text) {
        // The draw starts at 1, so a zero byte never occurs, and it is repeated while it gives a
        // bar, which would end the field early and shift all that follows.
        do c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
        while (c == '|');
    }
    return text;
}

// Figures that the built-in kinds, which write them into XML and XHTML unescaped today, keep
// well formed: printable text and line feeds, no markup characters.
std::string plainFigures(std::mt19937& random) {
    // The line feed is listed three times, which makes it three times as likely as any other
    // character. There is no bar either, so the record stays in one piece.
    static const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()[]-.,;:!?'\"\\/*+=\n\n\n";
    std::string text(std::uniform_int_distribution<std::size_t>(0, 200)(random), ' ');
    for (char& c : text)
        c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
}

// Records of the kinds that prove without outside programs, every field random.
std::string randomCollection(unsigned seed, bool plain) {
    // The seed alone decides the records, so a failure can be repeated with the same standard
    // library. Another library may draw other values, because the standard leaves the
    // distributions' method open.
    std::mt19937 random(seed);
    const auto number = [&random](int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
    };
    const char kinds[] = {'0', '1', '2', '4'};
    std::string collection;
    for (int i = 0; i < 10; ++i) {
        // The kinds take turns, so ten records hold kinds 0 and 1 three times and kinds 2 and 4
        // twice. The length may be zero or negative, which also tests the records that get no
        // picture.
        collection += std::string("p") + kinds[i % 4] + "|a" + number(-5, 100000) + "|t" +
                      number(-200, 20000) +
                      static_cast<char>(std::uniform_int_distribution<int>('A', 'Z')(random)) +
                      number(0, 40) + "|";
        // The tag is written even when the value is empty. Without it, two bars would meet and end
        // the record too soon.
        for (const char tag : {'c', 'g', 'i', 's', 'x', 'm', 'd'})
            collection += tag + randomBytes(random, 30) + "|";
        // Kind 4 gets random bytes in plain collections too; only the other kinds need the tame
        // figures.
        const bool builtIn = kinds[i % 4] != '4';
        collection +=
            "f" + (plain && builtIn ? plainFigures(random) : randomBytes(random, 300)) + "||";
    }
    return collection;
}

class RandomCollections : public ::testing::TestWithParam<unsigned> {
protected:
    // Each call of makeComp reads one record from the stream, and the loop runs until nothing is
    // left. The text must therefore end right after the last record.
    void load(bool plain) {
        comps.clear();
        std::istringstream in(randomCollection(GetParam(), plain));
        while (in.peek() != std::char_traits<char>::eof()) comps.push_back(makeComp(in));
    }

    CompList comps;
    TempDir dir;
};

TEST_P(RandomCollections, PdfPassesQpdfAndGivesItsTextBack) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    load(false);
    std::ostringstream out;
    writeCollectionPdf(out, comps);
    const std::string path = dir.file("random.pdf");
    testing_support::writeFile(path, out.str());
    EXPECT_EQ(export_testing::qpdfCheck(path), "");
    bool anyPage = false;
    // The page numbers are looked at after writing, to learn whether any record got a page. Text
    // is extracted only from a book that has one.
    for (const auto& comp : comps) anyPage = anyPage || comp->pdfPage != 0;
    if (anyPage) export_testing::pdfText(path);
}

TEST_P(RandomCollections, EpsPicturesStayInsideTheirBoxes) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    load(false);
    const auto failures = writeCollectionEps(comps, dir.file("random.eps"));
    EXPECT_TRUE(failures.empty());
    int count = 0;
    for (const auto& comp : comps) {
        if (comp->length <= 0) continue;
        // The count goes up only for records with a length, just as the writer numbers its files.
        // Counting the others would look for the wrong names.
        const std::string path = epsFileName(dir.file("random.eps"), ++count);
        const auto declared = export_testing::declaredBox(readFile(path));
        ASSERT_TRUE(declared) << path;
        // A picture may have no ink at all, but it must still declare its box.
        if (const auto ink = export_testing::inkBox(path)) {
            // A glyph such as "j" may reach a fraction of a point left of its origin.
            EXPECT_GE(ink->x0, -1.0) << path;
            EXPECT_GE(ink->y0, 0.0) << path;
            EXPECT_LE(ink->x1, declared->first) << path;
            EXPECT_LE(ink->y1, declared->second) << path;
        }
    }
}

TEST_P(RandomCollections, XmlAndXhtmlAreWellFormed) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    load(true);
    // The page title comes from a second generator and may hold any byte but the bar and zero,
    // markup included, because the writer has to escape it.
    std::mt19937 random(GetParam());
    std::ostringstream page;
    writeCollectionXhtml(page, comps, randomBytes(random, 40));
    std::ostringstream xml;
    writeCollectionXml(xml, comps);
    for (const auto& [name, text] :
         {std::pair{"random.htm", page.str()}, {"random.xml", xml.str()}}) {
        testing_support::writeFile(dir.file(name), text);
        EXPECT_EQ(export_testing::xmlWellFormed(dir.file(name)), "") << name;
    }
}

// Every test above runs once per seed. Another value here adds ten more records to each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomCollections, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
