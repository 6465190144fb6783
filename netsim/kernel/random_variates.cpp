/*
 * Turns uniform draws into variates. Each method reads the source through ranf, so after Seed the
 * same calls in the same order repeat the same values. Argument checks come before any draw, so a
 * rejected call consumes nothing.
 */
#include "netsim/kernel/random_variates.h"

#include <cmath>
#include <ctime>

#include "base/numbers.h"
#include "netsim/kernel/smpl_kernel.h"

namespace tarve {

CRandomVariates::CRandomVariates(CSmplKernel& kernel)
    : mKernel(kernel), mSource(static_cast<uint32_t>(std::time(nullptr))) {}

void CRandomVariates::Seed(uint32_t uSeed) {
  mSource.Seed(uSeed);
  // A spare left over from the old sequence would otherwise be the first normal after reseeding.
  mdSpare = 0.0;
}

double CRandomVariates::ranf() { return static_cast<double>(mSource.Next()) / 32767.0; }

double CRandomVariates::uniform(double a, double b) {
  if (a > b) mKernel.SimError(0, "uniform Argument Error: a > b");
  return a + (b - a) * ranf();
}

int CRandomVariates::random(int i, int n) {
  if (i > n) mKernel.SimError(0, "random argument error: i > n");
  // Widened to 64 bits first, since n - i can overflow an int.
  const double dSpan = static_cast<double>(static_cast<int64_t>(n) - i + 1);
  return static_cast<int>(i + TruncI64(dSpan * ranf()));
}

double CRandomVariates::expntl(double x) {
  double u = ranf();
  if (u == 0.0) u = 1e-10;
  // A draw of 1 gives -x x 0, a zero with its sign set; it is the time 0 and is shown as 0.
  const double dValue = -x * std::log(u);
  return dValue == 0.0 ? 0.0 : dValue;
}

double CRandomVariates::erlang(double x, double s) {
  if (s > x) mKernel.SimError(0, "erlang argument error: s > x");
  const double dRatio = x / s;
  // With x = 10 and s = 4, 6.25 becomes 6 stages of mean 10 / 6, so the deviation obtained is
  // about 4.08.
  const int32_t k = TruncI32(std::floor(dRatio * dRatio));
  double z = 1.0;
  for (int32_t i = 0; i < k; ++i) z *= ranf();
  if (z == 0.0) z = 1e-10;
  return -(x / k) * std::log(z);
}

double CRandomVariates::hyperx(double x, double s) {
  if (s <= x) mKernel.SimError(0, "hiperex Argument Error: s not > x");
  const double cv = s / x;
  const double z = cv * cv;
  const double p = 0.5 * (1.0 - std::sqrt((z - 1.0) / (z + 1.0)));
  // Each branch contributes x / 2 to the mean once halved below, whatever p is.
  const double m = ranf() > p ? x / (1.0 - p) : x / p;
  double u = ranf();
  if (u == 0.0) u = 1e-10;
  return -0.5 * m * std::log(u);
}

double CRandomVariates::normal(double x, double s) {
  double z1;
  if (mdSpare != 0.0) {
    z1 = mdSpare;
    mdSpare = 0.0;
  } else {
    double e1, e2, w;
    do {
      e1 = 2.0 * ranf() - 1.0;
      e2 = 2.0 * ranf() - 1.0;
      w = e1 * e1 + e2 * e2;
    } while (w >= 1.0);
    w = std::sqrt(-2.0 * std::log(w) / w);
    z1 = e1 * w;
    // Stored unscaled, so the next call applies its own x and s.
    mdSpare = e2 * w;
  }
  return x + z1 * s;
}

}  // namespace tarve
