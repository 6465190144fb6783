// The IntServ delay bounds: the IETF Guaranteed Service formula and the Parekh-Gallager (GPS)
// bound, each as delay for a reservation and reservation for a delay. Rates in b/s; b, sigma,
// M and Ctot in bits; delays and Dtot in seconds. Argument orders are the system's own: the
// two selectors take theirs in a different order from the functions they call.
#pragma once

namespace tarve {

double IetfDelay(double pdR, double pdB, double pdP, double pdR0, double pdCtot, double pdDtot, double pdM);
// Reservation for delay D; 0 when there is none.
double IetfRate(double pdD, double pdB, double pdP, double pdR0, double pdCtot, double pdDtot, double pdM);
// (M + Ctot) / (D - Dtot); 0 when that is negative.
double BurstFreeRate(double pdD, double pdCtot, double pdDtot, double pdM);
double PgDelay(double pdR, double pdSigma, double pdCtot, double pdDtot, double pdM, double pdP);
double PgRate(double pdD, double pdSigma, double pdCtot, double pdDtot);

// PgDelay (R, b, Ctot, Dtot, M, p) when bPg, else IetfDelay (R, b, p, r, Ctot, Dtot, M).
double DelayBound(double pdR, double pdB, double pdR0, double pdM, double pdP, double pdCtot, double pdDtot, bool pbPg);
// PgRate (D, b, Ctot, Dtot) when bPg, else IetfRate (D, b, p, r, Ctot, Dtot, M).
double RequiredRate(double pdD, double pdB, double pdR0, double pdM, double pdP, double pdCtot, double pdDtot,
                    bool pbPg);

}  // namespace tarve
