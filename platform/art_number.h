// Decimal numbers of the art read without strtod where that is exact: a whole number of at
// most 15 digits and a power of ten within 22 of 1 are both exact doubles, so one division or
// multiplication rounds once, to the very double strtod gives. Anything else is left to strtod.
#pragma once
#include <cstdint>

namespace plat::art {

// `mantissa` holds `count` digits (leading zeros counted); the number is mantissa * 10^power.
// False when the quick way would not be exact.
inline bool exactDecimal(uint64_t mantissa, int count, int power, bool minus, double& out) {
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (count > 15 || power < -22 || power > 22) return false;
  double v = power < 0 ? static_cast<double>(mantissa) / kTens[-power] : static_cast<double>(mantissa) * kTens[power];
  out = minus ? -v : v;
  return true;
}

}  // namespace plat::art
