#include "collection/collection_doc.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "collection/comp_factory.h"
#include "collection/document_host.h"

CVelmoraDoc::CVelmoraDoc(DocumentHost& host) : host_(host), current(compList.end()) {}

CVelmoraDoc::~CVelmoraDoc() = default;

bool CVelmoraDoc::takeScrollPending() {
    const bool pending = scrollPending;
    scrollPending = false;
    return pending;
}

bool CVelmoraDoc::takeReprovePending() {
    const bool pending = reprovePending;
    reprovePending = false;
    return pending;
}

void CVelmoraDoc::setPending() {
    scrollPending = true;
    reprovePending = true;
}

long long CVelmoraDoc::clampToCollection(long long target) const {
    const long long last = static_cast<long long>(compList.size()) - 1;
    return std::clamp(target, 0LL, last);
}

void CVelmoraDoc::stepTo(long long target) {
    // One element at a time, so moving by n costs n steps.
    while (position < target) {
        ++current;
        ++position;
    }
    while (position > target) {
        --current;
        --position;
    }
}

void CVelmoraDoc::goTo(long long target, bool fromStart) {
    if (fromStart) {
        position = 0;
        current = compList.begin();
    }
    if (!compList.empty()) stepTo(clampToCollection(target));
    setPending();
    host_.updateAllViews();
}

void CVelmoraDoc::moveCurrentTo(long long target) {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    target = clampToCollection(target);

    // Moving down, the node goes in before the element after the target, which may be
    // the end.
    const CompList::iterator moving = current;
    const bool movingDown = position < target;
    stepTo(movingDown ? target + 1 : target);
    if (movingDown) --position;
    // Relink the node rather than copy the composition.
    compList.splice(current, compList, moving);
    current = moving;

    host_.setModified(true);
    goTo(position);
}

void CVelmoraDoc::newComposition() {
    compList.push_back(makeNewComp(currentComp()));
    current = std::prev(compList.end());
    position = count() - 1;
    editCurrent();
}

void CVelmoraDoc::editCurrent() {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    const int kind = host_.runCompositionDialog(**current);
    currentProverKind = kind;
    if (kind != (*current)->prover()) *current = makeComp(current->get());
    host_.setModified(true);
    setPending();
    host_.updateAllViews();
}

void CVelmoraDoc::deleteCurrent() {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    current = compList.erase(current);
    if (current == compList.end() && !compList.empty()) {
        --current;
        --position;
    }
    if (compList.empty()) position = 0;
    setPending();
    host_.updateAllViews();
}

void CVelmoraDoc::sort() {
    // The collection order is not a strict weak ordering, so only a merge sort that
    // merges adjacent runs is safe with it; the list's own sort is one, and stable.
    compList.sort([](const std::unique_ptr<Comp>& a, const std::unique_ptr<Comp>& b) {
        return a->sortsBefore(*b);
    });
    goTo(position, true);
}

void CVelmoraDoc::save(std::ostream& file) const {
    for (const auto& comp : compList) comp->write(file);
}

void CVelmoraDoc::load(std::istream& file) {
    clear();
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string record;
    bool afterTerminator = false;
    for (char byte : bytes) {
        const bool terminator = byte == '|' || byte == '\0';
        record += terminator ? '|' : byte;
        if (terminator && afterTerminator) {
            compList.push_back(makeComp(record));
            record.clear();
            afterTerminator = false;
        } else {
            afterTerminator = terminator;
        }
    }
    // A record that the end of the file cuts off is dropped.
    position = 0;
    current = compList.begin();
    setPending();
}

void CVelmoraDoc::clear() {
    compList.clear();
    position = 0;
    current = compList.end();
    setPending();
}

void CVelmoraDoc::append(std::unique_ptr<Comp> comp) {
    const bool wasEmpty = compList.empty();
    compList.push_back(std::move(comp));
    if (wasEmpty) {
        current = compList.begin();
        position = 0;
    }
}

void CVelmoraDoc::selectLast() {
    if (!compList.empty()) {
        current = std::prev(compList.end());
        position = count() - 1;
    }
    setPending();
}
