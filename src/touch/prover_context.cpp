/*
 * Owns the named blocks of one proof and hands out raw pointers to them, throws when a stop has
 * been asked for, and queues elements whose rows must be worked out before the change table is
 * replaced.
 */
#include "touch/prover_context.h"

#include "model/proof_failure.h"
#include "touch/row_store.h"
#include "touch/touch_tree.h"

// The context passes itself on before named_ and the members after it are built, so the
// constructor of Under must not use them.
ProverContext::ProverContext(std::string_view figures, std::stop_token stop)
    : problems_(figures), stop_(std::move(stop)), under_(std::make_unique<Under>(*this)) {}

void ProverContext::checkStop() const {
    if (stop_.stop_requested()) throw ProofStopped();
}

ProverContext::~ProverContext() {
    // Blocks refer to each other and to the underline; drop them before the rest.
    positions.reset();
    named_.clear();
    replaced_.clear();
}

Block* ProverContext::addNamedBlock(std::unique_ptr<Block> block) {
    Block* raw = block.get();
    auto& slot = named_[block->name()];
    if (slot) replaced_.push_back(std::move(slot));
    slot = std::move(block);
    return raw;
}

Block* ProverContext::findNamedBlock(char name) const {
    const auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second.get();
}

std::vector<Block*> ProverContext::namedBlocks() const {
    std::vector<Block*> blocks;
    for (const auto& [name, block] : named_) blocks.push_back(block.get());
    return blocks;
}

void ProverContext::pushUnderline(std::vector<std::string>& lines) {
    if (!underlineShown) lines.push_back(underlineText);
    underlineShown = true;
}

void ProverContext::settleRows() {
    for (const Touch* element : unsettledRows_) element->row();
    unsettledRows_.clear();
}

void ProverContext::countCourseChanges(std::size_t changes) {
    // Added before the check, so once the limit is passed the total stays above it and later calls
    // fail too.
    courseChanges_ += changes;
    RowStore::checkChangeCount(courseChanges_);
}
