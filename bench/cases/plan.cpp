#include "cases/plan.h"

#include <map>
#include <stdexcept>

#include "limit/reference_proof.h"

namespace {

constexpr const char* kStedmanStart = "3.1";

std::string blockName(int block) {
    // Any letter but s, which Korvit and Meldun read as the start of a single.
    static const std::string letters = "ABCDEFGHIJKLMNOPQRTUVWXYZabcdefghijklmnopqrtuvwxyz";
    if (block < 0 || block >= static_cast<int>(letters.size()))
        throw std::length_error("too many blocks");
    return std::string(1, letters[static_cast<std::size_t>(block)]);
}

bool isStedman(const Plan& plan) {
    return plan.method.family == Method::Family::Stedman;
}

// The place notation of one Stedman six end and the six after it; sixes alternate
// between slow and quick, starting with slow after the first six end of a course.
std::string stedmanUnit(const Method& method, char call, int unit) {
    return method.call(call) + "." + (unit % 2 == 0 ? kSlowSix : kQuickSix);
}

}  // namespace

namespace {

// The changes of each kind of unit of a method, read from its place notation once.
class Units {
public:
    struct Unit {
        limit::Touch changes;
        limit::Places permutation;
    };

    explicit Units(const Method& method) : method_(method) {}

    // The unit at this index of a course, with this call.
    const Unit& at(char call, std::size_t index) {
        const int parity =
            method_.family == Method::Family::Stedman ? static_cast<int>(index % 2) : 0;
        auto found = units_.find({call, parity});
        if (found == units_.end()) {
            limit::Touch changes(method_.bells);
            changes.ring(method_.family == Method::Family::Stedman
                             ? stedmanUnit(method_, call, parity)
                             : method_.call(call));
            const limit::Places permutation = changes.endRow();
            found = units_.emplace(std::pair{call, parity}, Unit{std::move(changes), permutation})
                        .first;
        }
        return found->second;
    }

private:
    const Method& method_;
    std::map<std::pair<char, int>, Unit> units_;
};

}  // namespace

limit::Places blockPermutation(const Plan& plan, std::size_t block) {
    Units units(plan.method);
    limit::Places permutation = limit::rounds();
    for (const std::string& calls : plan.blocks.at(block))
        for (std::size_t i = 0; i < calls.size(); ++i)
            permutation = limit::applyChange(permutation, units.at(calls[i], i).permutation);
    return permutation;
}

limit::Touch bodyRows(const Plan& plan) {
    Units units(plan.method);
    std::vector<limit::Touch> blocks;
    for (const auto& courses : plan.blocks) {
        limit::Touch block(plan.method.bells);
        for (const std::string& calls : courses)
            for (std::size_t i = 0; i < calls.size(); ++i)
                block.ring(units.at(calls[i], i).changes);
        blocks.push_back(std::move(block));
    }
    limit::Touch body(plan.method.bells);
    for (std::size_t i = 0; i < plan.order.size();) {
        std::size_t run = 1;
        while (i + run < plan.order.size() && plan.order[i + run] == plan.order[i]) ++run;
        body.ring(blocks[static_cast<std::size_t>(plan.order[i])], run);
        i += run;
    }
    return body;
}

namespace {

// A Stedman touch from Korvit's start to the end of its last course.
limit::Touch stedmanBody(const Plan& plan) {
    limit::Touch rung(plan.method.bells);
    rung.ring(kStedmanStart).ring(bodyRows(plan));
    return rung;
}

// Whether a Stedman touch comes round two changes before the end of its last course (in
// its last quick six, as a touch started like Korvit's does): SIRIL then stops there.
bool stedmanRoundsAtEnd(const limit::Touch& body) {
    limit::Touch upToRounds = body;
    upToRounds.truncate(body.changes() - 2);
    return upToRounds.endRow() == limit::rounds();
}

// Korvit's figures: the stage, then each course as the numbers of its called sixes or
// leads ('s' after a single) and its length, in named blocks.
std::string builtInFigures(const Plan& plan) {
    const Method& m = plan.method;
    std::string text = "#";
    text += std::to_string(m.bells);
    if (m.family == Method::Family::Grandsire) {
        text += " -" + std::to_string(m.courseUnits);
    } else if (m.family == Method::Family::PlaceNotation) {
        text += " ~o \"" + m.name + "\" 'p:" + m.plain + "' 'b:" + m.bobEnd +
                "' 's:" + m.singleEnd + "' -" + std::to_string(m.courseUnits);
    }
    text += '\n';
    std::vector<bool> written(plan.blocks.size(), false);
    int onLine = 0;
    for (const int block : plan.order) {
        if (written[static_cast<std::size_t>(block)]) {
            text += blockName(block);
            text += ++onLine % 32 == 0 ? '\n' : ' ';
            continue;
        }
        written[static_cast<std::size_t>(block)] = true;
        if (onLine != 0) text += '\n';
        onLine = 0;
        text += blockName(block) + "[";
        for (const std::string& calls : plan.blocks[static_cast<std::size_t>(block)]) {
            std::string course;
            for (std::size_t unit = 0; unit < calls.size(); ++unit) {
                if (calls[unit] == 'p') continue;
                course += std::to_string(unit + 1);
                if (calls[unit] == 's') course += 's';
                course += ' ';
            }
            text += course + "(" + std::to_string(calls.size()) + ")\n";
        }
        text += "]\n";
    }
    if (text.back() != '\n') text += '\n';
    return text;
}

std::string sirilFigures(const Plan& plan) {
    const Method& m = plan.method;
    const limit::Touch rung = rows(plan, Notation::Siril);
    std::string text = std::to_string(m.bells) + " bells\n";
    if (const int extents = limit::mostOccurrences(rung); extents > 1)
        text += std::to_string(extents) + " extents\n";

    const bool stedman = isStedman(plan);
    if (stedman) {
        for (const char call : {'p', 'b', 's'}) {
            text += std::string(1, call) + "s = +" + m.call(call) + "." + kSlowSix + "\n";
            text += std::string(1, call) + "q = +" + m.call(call) + "." + kQuickSix + "\n";
        }
        text += std::string("opening = +") + kStedmanStart + "\n";
    } else {
        for (const char call : {'p', 'b', 's'})
            text += std::string(1, call) + " = +" + m.call(call) + "\n";
    }
    auto unitName = [&](char call, std::size_t unit) {
        return stedman ? std::string(1, call) + (unit % 2 == 0 ? "s" : "q") : std::string(1, call);
    };
    auto unitList = [&](const std::string& calls, std::size_t count) {
        std::string list;
        for (std::size_t unit = 0; unit < count; ++unit)
            list += (unit ? ", " : "") + unitName(calls[unit], unit);
        return list;
    };
    for (std::size_t b = 0; b < plan.blocks.size(); ++b) {
        const auto& courses = plan.blocks[b];
        std::string block;
        for (std::size_t c = 0; c < courses.size(); ++c) {
            const std::string course = blockName(static_cast<int>(b)) + std::to_string(c + 1);
            text += course + " = " + unitList(courses[c], courses[c].size()) + "\n";
            block += (c ? ", " : "") + course;
        }
        text += blockName(static_cast<int>(b)) + " = " + block + "\n";
    }

    // A Stedman touch that comes round in its last six ends with that six cut short: the
    // last block is written out with the last course's last unit stopping at rounds.
    std::vector<int> order = plan.order;
    std::string ending;
    if (stedman && stedmanRoundsAtEnd(stedmanBody(plan)) && !order.empty()) {
        const int last = order.back();
        order.pop_back();
        const auto& courses = plan.blocks[static_cast<std::size_t>(last)];
        const std::string& calls = courses.back();
        text += "end_six = +" + m.call(calls.back()) + ".1.3.1\n";
        text += "end_course = " + unitList(calls, calls.size() - 1) + ", end_six\n";
        for (std::size_t c = 0; c + 1 < courses.size(); ++c)
            ending += blockName(last) + std::to_string(c + 1) + ", ";
        ending += "end_course";
    }
    std::string touch = stedman ? "opening" : "";
    for (std::size_t i = 0; i < order.size();) {
        std::size_t run = 1;
        while (i + run < order.size() && order[i + run] == order[i]) ++run;
        if (!touch.empty()) touch += ", ";
        touch += (run > 1 ? std::to_string(run) + " " : "") + blockName(order[i]);
        i += run;
    }
    if (!ending.empty()) touch += (touch.empty() ? "" : ", ") + ending;
    text += "prove " + touch + "\n";
    return text;
}

}  // namespace

Notation builtInNotation(const Method& method) {
    return method.family == Method::Family::Stedman ? Notation::Korvit : Notation::Meldun;
}

std::string figures(const Plan& plan, Notation notation) {
    if (notation == Notation::Siril) return sirilFigures(plan);
    if (notation != builtInNotation(plan.method))
        throw std::invalid_argument("this notation does not ring the method");
    return builtInFigures(plan);
}

limit::Touch rows(const Plan& plan, Notation notation) {
    if (!isStedman(plan)) return bodyRows(plan);
    limit::Touch rung = stedmanBody(plan);
    if (notation == Notation::Siril) {
        if (stedmanRoundsAtEnd(rung)) rung.truncate(rung.changes() - 2);
    } else {
        rung.ring(plan.method.plain + "." + kSlowSix);
    }
    return rung;
}
