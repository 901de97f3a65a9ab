#include "extprove/prog_comp.h"

#include "output/stream.h"

void ProgComp::output(Stream& out, int) { out << figures; }
