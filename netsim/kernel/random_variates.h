// Random variates of the simulations: uniform real and integer, exponential, Erlang,
// hyperexponential and normal, over the system's 15-bit source.
//
// Each generator owns its source and its spare normal value, so generators of simulations
// that run side by side never share a number. A new generator is seeded with the calendar
// time in whole seconds; a run that must repeat seeds it with Seed (the admission-test
// simulation seeds 0 at every run). An argument error goes to the bound kernel's SimError
// with error number 0, which throws CSimulationError and ends the run, not the program.
#pragma once

#include <cstdint>

#include "base/random15.h"

namespace tarve {

class CSmplKernel;

class CRandomVariates {
 public:
  // Bound to the kernel whose SimError reports argument errors (not owned).
  explicit CRandomVariates(CSmplKernel& kernel);
  CRandomVariates(const CRandomVariates&) = delete;
  CRandomVariates& operator=(const CRandomVariates&) = delete;

  // Restarts the source at the seed and forgets the spare normal value.
  void Seed(uint32_t uSeed);

  // One source value / 32767.0, in [0, 1] with both ends included.
  double ranf();
  // a + (b - a) u; a > b is an argument error.
  double uniform(double a, double b);
  // i + integer part of (n - i + 1) u: in [i, n], or n + 1 when u = 1; i > n is an error.
  int random(int i, int n);
  // Exponential of mean x; a zero draw counts as 1e-10.
  double expntl(double x);
  // Erlang of mean x and standard deviation s (s <= x): k = floor((x / s)^2) draws.
  double erlang(double x, double s);
  // Two-stage hyperexponential of mean x and standard deviation s (s > x).
  double hyperx(double x, double s);
  // Normal of mean x and standard deviation s (polar method; every other call takes the
  // spare value of the pair without drawing).
  double normal(double x, double s);

 private:
  CSmplKernel& mKernel;
  CRandom15 mSource;
  double mdSpare = 0.0;  // 0 when there is none
};

}  // namespace tarve
