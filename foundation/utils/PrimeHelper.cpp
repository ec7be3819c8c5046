/*
 * Picks prime sizes for tables. A scan of an ascending list answers the smaller requests, and
 * trial division over odd numbers answers those beyond its last entry. ExpandPrime doubles a size
 * and then relies on the same search, unless the cap applies.
 */
#include "foundation/utils/PrimeHelper.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Tolvane {

const std::array<int, 72> PrimeHelper::primes{
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool PrimeHelper::IsPrime(int candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // A composite number has a divisor no larger than its square root: 25 gets the limit 5 and is
    // rejected at divisor 5.
    const int limit = static_cast<int>(std::sqrt(static_cast<double>(candidate)));
    for (int divisor = 3; divisor <= limit; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

int PrimeHelper::GetPrime(int min) {
    if (min < 0) throw std::invalid_argument("min < 0");
    for (int prime : primes) {
        if (prime >= min) return prime;
    }
    // Setting the lowest bit makes an even start odd, so 7199370 begins at 7199371, and steps of 2
    // skip the even numbers.
    for (std::int64_t i = min | 1; i < INT_MAX; i += 2) {
        const int candidate = static_cast<int>(i);
        if (IsPrime(candidate) && (candidate - 1) % HashPrime != 0) return candidate;
    }
    // Reached when no candidate below INT_MAX fits; INT_MAX itself skips the loop and comes back
    // unchanged.
    return min;
}

int PrimeHelper::ExpandPrime(int oldSize) {
    // Doubling in 64 bits avoids int overflow: 1500000000 becomes 3000000000, which exceeds the
    // cap and yields MaxPrimeArrayLength.
    const std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    if (newSize > MaxPrimeArrayLength && MaxPrimeArrayLength > oldSize) return MaxPrimeArrayLength;
    return GetPrime(static_cast<int>(newSize > INT_MAX ? INT_MAX : newSize));
}

}  // namespace Tolvane
