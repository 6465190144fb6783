#include "equations/intserv.h"

#include <cmath>

namespace tarve {

double IetfDelay(double dR, const STokenBucket& bucket, const SNetworkPath& path) {
  const double dB = bucket.dB, dR0 = bucket.dR, dP = bucket.dP;
  const double dM = path.uM, dCtot = path.dCtot, dDtot = path.dDtot;
  if (dP > dR) return (dB - dM) * (dP - dR) / ((dP - dR0) * dR) + (dM + dCtot) / dR + dDtot;
  // At or above the peak rate the burst drains as it arrives: b and r do not enter.
  return (dM + dCtot) / dR + dDtot;
}

double IetfRate(double dD, const STokenBucket& bucket, const SNetworkPath& path) {
  const double dB = bucket.dB, dR0 = bucket.dR, dP = bucket.dP;
  const double dM = path.uM, dCtot = path.dCtot, dDtot = path.dDtot;
  // The burst-free reservation first; it also decides whether the peak-rate regime holds.
  double dR = (dM + dCtot) / (dD - dDtot);
  if (dR < 0.0 || std::isnan(dR)) return 0.0;
  // Below the peak the burst term enters: the p > R branch of the delay bound solved for R.
  if (dB > 0.0 && dR < dP) dR = ((dB - dM) * dP + (dM + dCtot) * (dP - dR0)) / ((dD - dDtot) * (dP - dR0) + dB - dM);
  if (dR < dR0 || std::isnan(dR)) return 0.0;
  return dR;
}

double BurstFreeRate(double dD, const SNetworkPath& path) {
  const double dM = path.uM;
  double dR = (dM + path.dCtot) / (dD - path.dDtot);
  return dR < 0.0 ? 0.0 : dR;
}

double PgDelay(double dR, const STokenBucket& bucket, const SNetworkPath& path) {
  const double dM = path.uM;
  if (bucket.dP > dR) return (bucket.dB + path.dCtot) / dR + path.dDtot;
  return (dM + path.dCtot) / dR + path.dDtot;
}

double PgRate(double dD, const STokenBucket& bucket, const SNetworkPath& path) {
  // Not clipped: a delay below Dtot gives a negative reservation.
  if (bucket.dB > 0.0) return (bucket.dB + path.dCtot) / (dD - path.dDtot);
  return 0.0;
}

double DelayBound(double dR, const STokenBucket& bucket, const SNetworkPath& path, bool bPg) {
  if (bPg) return PgDelay(dR, bucket, path);
  return IetfDelay(dR, bucket, path);
}

double RequiredRate(double dD, const STokenBucket& bucket, const SNetworkPath& path, bool bPg) {
  if (bPg) return PgRate(dD, bucket, path);
  return IetfRate(dD, bucket, path);
}

}  // namespace tarve
