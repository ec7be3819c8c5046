#pragma once
// PrimeHelper: hash table sizes. GetPrime(min) is the first entry of a fixed table of 72 primes
// that is at least min; beyond the table, the first odd prime p >= min (min made odd) with
// (p - 1) not a multiple of 101. A negative min is an argument error (std::invalid_argument
// "min < 0"). ExpandPrime(n) = GetPrime(2n), except that a doubling beyond MaxPrimeArrayLength
// gives MaxPrimeArrayLength.
#include <array>

namespace Tolvane {

struct PrimeHelper {
    static constexpr int HashPrime = 101;
    static constexpr int MaxPrimeArrayLength = 2146435069;
    static const std::array<int, 72> primes;

    static bool IsPrime(int candidate);
    static int GetPrime(int min);
    static int ExpandPrime(int oldSize);
};

}  // namespace Tolvane
