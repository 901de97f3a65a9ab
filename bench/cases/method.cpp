/*
 * Builds the place notation of one unit of each method in its plain, bob and single forms. The
 * changes in these strings must agree with unitChanges, from which course lengths are worked out.
 */
#include "cases/method.h"

#include <stdexcept>

namespace {

// Counts places from zero, up to 15, so the last place is bells - 1: symbol(6) is 7 and symbol(11)
// is T.
char symbol(int place) {
    return "1234567890ETABCD"[place];
}

}  // namespace

int Method::unitChanges() const {
    // A six end and five changes, or a lead of twice as many changes as bells.
    return family == Family::Stedman ? 6 : 2 * bells;
}

const std::string& Method::call(char c) const {
    switch (c) {
        case 'p': return plain;
        case 'b': return bob;
        case 's': return single;
        default: throw std::invalid_argument(std::string("no call ") + c);
    }
}

Method stedman(int bells) {
    Method m;
    m.family = Method::Family::Stedman;
    m.bells = bells;
    m.name = "Stedman";
    m.courseUnits = 2 * bells;
    m.plain = std::string(1, symbol(bells - 1));
    m.bob = std::string(1, symbol(bells - 3));
    m.single = std::string{symbol(bells - 3), symbol(bells - 2), symbol(bells - 1)};
    return m;
}

Method grandsire(int bells) {
    Method m;
    m.family = Method::Family::Grandsire;
    m.bells = bells;
    m.name = "Grandsire";
    m.courseUnits = bells - 2;
    const std::string hunt = std::string(".") + symbol(bells - 1) + ".1";
    std::string body = "3.1";
    // On seven bells this makes twelve changes, and the endings below add the last two of
    // fourteen.
    for (int i = 0; i < bells - 2; ++i) body += hunt;
    m.plain = body + hunt;
    m.bob = body + ".3.1";
    m.single = body + ".3.123";
    return m;
}

Method plainBob(int bells) {
    Method m;
    m.family = Method::Family::PlaceNotation;
    m.bells = bells;
    m.name = "Plain Bob";
    m.courseUnits = bells - 1;
    const std::string hunt = std::string("x1") + symbol(bells - 1);
    std::string body;
    // On six bells, five times x16 is ten changes; the ending makes twelve.
    for (int i = 0; i < bells - 1; ++i) body += hunt;
    m.plain = body + "x12";
    m.bob = body + "x14";
    m.single = body + "x1234";
    m.bobEnd = ".14";
    m.singleEnd = ".1234";
    return m;
}
