#include "touch/prover_comp.h"

#include "output/stream.h"

void SGComp::output(Stream& out, int) { out << figures; }
