#include "equations/intserv.h"

#include <cmath>

namespace tarve {

double IetfDelay(double pdR, double pdB, double pdP, double pdR0, double pdCtot, double pdDtot, double pdM) {
  if (pdP > pdR) return (pdB - pdM) * (pdP - pdR) / ((pdP - pdR0) * pdR) + (pdM + pdCtot) / pdR + pdDtot;
  // At or above the peak rate the burst drains as it arrives: b and r do not enter.
  return (pdM + pdCtot) / pdR + pdDtot;
}

double IetfRate(double pdD, double pdB, double pdP, double pdR0, double pdCtot, double pdDtot, double pdM) {
  // The burst-free reservation first; it also decides whether the peak-rate regime holds.
  double dR = (pdM + pdCtot) / (pdD - pdDtot);
  if (dR < 0.0 || std::isnan(dR)) return 0.0;
  // Below the peak the burst term enters: the p > R branch of the delay bound solved for R.
  if (pdB > 0.0 && dR < pdP)
    dR = ((pdB - pdM) * pdP + (pdM + pdCtot) * (pdP - pdR0)) / ((pdD - pdDtot) * (pdP - pdR0) + pdB - pdM);
  if (dR < pdR0 || std::isnan(dR)) return 0.0;
  return dR;
}

double BurstFreeRate(double pdD, double pdCtot, double pdDtot, double pdM) {
  double dR = (pdM + pdCtot) / (pdD - pdDtot);
  return dR < 0.0 ? 0.0 : dR;
}

double PgDelay(double pdR, double pdSigma, double pdCtot, double pdDtot, double pdM, double pdP) {
  if (pdP > pdR) return (pdSigma + pdCtot) / pdR + pdDtot;
  return (pdM + pdCtot) / pdR + pdDtot;
}

double PgRate(double pdD, double pdSigma, double pdCtot, double pdDtot) {
  // Not clipped: a delay below Dtot gives a negative reservation.
  if (pdSigma > 0.0) return (pdSigma + pdCtot) / (pdD - pdDtot);
  return 0.0;
}

double DelayBound(double pdR, double pdB, double pdR0, double pdM, double pdP, double pdCtot, double pdDtot,
                  bool pbPg) {
  if (pbPg) return PgDelay(pdR, pdB, pdCtot, pdDtot, pdM, pdP);
  return IetfDelay(pdR, pdB, pdP, pdR0, pdCtot, pdDtot, pdM);
}

double RequiredRate(double pdD, double pdB, double pdR0, double pdM, double pdP, double pdCtot, double pdDtot,
                    bool pbPg) {
  if (pbPg) return PgRate(pdD, pdB, pdCtot, pdDtot);
  return IetfRate(pdD, pdB, pdP, pdR0, pdCtot, pdDtot, pdM);
}

}  // namespace tarve
