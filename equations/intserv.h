// The IntServ delay bounds: the IETF Guaranteed Service formula and the Parekh-Gallager (GPS)
// bound, each as delay for a reservation and reservation for a delay, for a flow's token
// bucket (b, r, p) over a path (Ctot, Dtot, M). Rates in b/s; b, sigma, M and Ctot in bits;
// delays and Dtot in seconds. The Parekh-Gallager bound takes the bucket's depth as sigma.
#pragma once

#include "equations/network_path.h"
#include "equations/token_bucket.h"

namespace tarve {

double IetfDelay(double dR, const STokenBucket& bucket, const SNetworkPath& path);
// Reservation for delay D; 0 when there is none.
double IetfRate(double dD, const STokenBucket& bucket, const SNetworkPath& path);
// (M + Ctot) / (D - Dtot); 0 when that is negative.
double BurstFreeRate(double dD, const SNetworkPath& path);
// (sigma + Ctot) / R + Dtot below the peak, (M + Ctot) / R + Dtot at or above it.
double PgDelay(double dR, const STokenBucket& bucket, const SNetworkPath& path);
// (sigma + Ctot) / (D - Dtot) when sigma > 0, else 0.
double PgRate(double dD, const STokenBucket& bucket, const SNetworkPath& path);

// PgDelay when bPg, else IetfDelay.
double DelayBound(double dR, const STokenBucket& bucket, const SNetworkPath& path, bool bPg);
// PgRate when bPg, else IetfRate.
double RequiredRate(double dD, const STokenBucket& bucket, const SNetworkPath& path, bool bPg);

}  // namespace tarve
