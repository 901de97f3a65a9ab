#include "siril/siril_comp.h"

#include "output/stream.h"

void SirilComp::output(Stream& out, int) { out << figures; }
