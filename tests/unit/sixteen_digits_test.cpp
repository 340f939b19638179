// Numbers stored in variables are rounded in integer arithmetic; the result
// must be exactly what the 16-digit text gives when it is read back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "double_samples.h"
#include "numeric/convert.h"
#include "numeric/number_text.h"

namespace tarvik {
namespace {

// The definition: format with "%.16g" and read back with strtod.
double throughText(double x) {
  char buf[kNumberTextCapacity];
  int len = libc_number_text::formatGeneral(x, 16, buf);
  return libc_number_text::parseNumberPrefix(std::string_view(buf, len));
}

// Bit for bit, except that a stored NaN keeps its payload (nothing shows it).
void expectRoundsLikeText(double x) {
  double rounded = roundTo16Digits(x), expected = throughText(x);
  if (std::isnan(x)) {
    ASSERT_TRUE(std::isnan(rounded));
    ASSERT_EQ(std::signbit(rounded), std::signbit(expected));
    return;
  }
  ASSERT_EQ(std::bit_cast<uint64_t>(rounded), std::bit_cast<uint64_t>(expected)) << std::hexfloat << x;
}

TEST(RoundTo16Digits, EqualsTheTextRoundTripOnEdgeNumbers) {
  for (double x : testing::edgeDoubles()) expectRoundsLikeText(x);
}

// Set TARVIK_NUMBER_SAMPLES for a longer run.
TEST(RoundTo16Digits, EqualsTheTextRoundTripOnRandomNumbers) {
  std::mt19937_64 rng(16);
  const size_t n = testing::sampleCount(2000000);
  for (size_t i = 0; i < n; ++i) expectRoundsLikeText(testing::randomDouble(rng));
  // Quotients of small numbers, as scripts make them.
  std::uniform_int_distribution<int> small(1, 100000);
  for (size_t i = 0; i < n / 4; ++i) expectRoundsLikeText(static_cast<double>(small(rng)) / small(rng));
}

}  // namespace
}  // namespace tarvik
