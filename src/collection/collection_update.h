#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/proof_outcome.h"

// `velmora update`: a collection file with the lengths, principles and stages that the
// proofs give, as the desktop program stores them when it shows each composition.
struct CollectionUpdate {
    std::string bytes;  // the collection file, updated
    // Positions (1 for the first) of compositions whose proof gave new values that their
    // record cannot hold so that it reads back the same; they keep their stored values.
    std::vector<std::size_t> kept;
    std::size_t updated = 0;  // records that were rewritten
};

// Reads the compositions of a collection file's bytes as loading does, proves each on
// `jobs` workers (0: one per core) and rewrites only the `t` field (length, principle and
// stage) of each record whose proof changed them: every other byte of the file stays as
// it was, field order, older separators and a cut-off last record included. A record in
// which that field cannot be replaced so that it reads back as the proved composition is
// written whole in the current format instead, or kept as it was when even that would not
// read back. Other and Text compositions are not proved and keep their values. The
// observer is told of every proof, in collection order.
CollectionUpdate updateCollection(const std::string& file, unsigned jobs,
                                  const ProofObserver& observer = {});
