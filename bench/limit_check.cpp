// The premises of the benchmarks, checked as a test: the limit loop finds what it must
// (limit/self_check.h). Exit status 1 on any failure.
#include <iostream>
#include <string>

#include "limit/self_check.h"

int main() {
    const std::string failures = limit::selfCheck();
    if (!failures.empty()) {
        std::cerr << failures;
        return 1;
    }
    std::cout << "the limit loop finds what it must\n";
    return 0;
}
