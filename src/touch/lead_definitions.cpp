/*
 * Builds and stores the changes of a lead as one string per call letter. Both public functions
 * share the context's table of definitions: defineLead writes the user's lead there, while
 * leadChanges returns the stored one or builds and stores it. A stored lead is not rebuilt here,
 * so defining 'p' later leaves leads already made from the old one unchanged.
 */
#include "touch/lead_definitions.h"

#include <string_view>

#include "touch/change_table.h"
#include "touch/place_notation_cache.h"
#include "touch/prover_context.h"

namespace {

// The Grandsire plain lead without its last two changes: 3.1 then n.1 repeated.
const std::string& plainLead(ProverContext& context) {
    if (!context.meldun.plainLead) {
        // On 5 bells the loop runs three times and gives 31p1p1p1, eight changes; leadChanges adds
        // the last two.
        std::string lead = "31";
        for (int i = 2; i < context.rows.bells(); ++i) lead += "p1";
        context.meldun.plainLead = lead;
    }
    return *context.meldun.plainLead;
}

}  // namespace

void defineLead(ProverContext& context, const std::string& definition) {
    if (definition.size() < 2 || definition[1] != ':') return;
    const char call = definition[0];
    std::string_view rest(definition);
    rest.remove_prefix(2);
    const bool replacesEnd = !rest.empty() && rest.front() == '.';
    const bool replacesBeginning = !rest.empty() && rest.back() == '.';
    std::string given;
    appendPlaceNotation(context.rows, rest, given);
    if (replacesEnd || replacesBeginning) {
        // The plain lead stays where it is while the new lead is made from it.
        const std::string& plain = leadChanges(context, 'p');
        // A given part at least as long as the plain lead stands alone.
        if (given.size() < plain.size()) {
            std::string lead;
            lead.reserve(plain.size());
            if (replacesEnd) {
                // With ten plain changes and two given, the first eight stay. Full stops at both
                // ends count as replacing the end.
                lead.append(plain, 0, plain.size() - given.size());
                lead += given;
            } else {
                lead = given;
                lead.append(plain, given.size());
            }
            given = std::move(lead);
        }
    }
    context.meldun.leadDefinitions[call] = std::move(given);
}

const std::string& leadChanges(ProverContext& context, char call) {
    auto& definitions = context.meldun.leadDefinitions;
    if (const std::string* found = definitions.find(call)) return *found;
    std::string lead;
    if (call == 'p') {
        lead = plainLead(context);
    } else {
        // Works on a copy, so cutting the last two changes leaves the stored plain lead whole.
        lead = leadChanges(context, 'p');
        lead.resize(lead.size() >= 2 ? lead.size() - 2 : 0);
    }
    lead += (call == 'p' || call == 'q') ? 'p' : '3';
    switch (call) {
        case 's': lead += '2'; break;
        case 'h':
        case 'q': lead += 'h'; break;
        case 'x': lead += 'x'; break;
        case 'z': lead += 'z'; break;
        default: lead += '1'; break;
    }
    return definitions[call] = std::move(lead);
}
