// The statistics a channel keeps while a run goes on: messages generated, sent and received,
// the end-to-end delay (maximum, mean, minimum), its distribution over delay classes and, for
// sample-driven channels, the same figures per sample interval; and the run's table of
// channels by channel number, from which the reports are written (reports.h).
//
// Delays are nanoseconds of simulated time (double); the interval length and the delay bound
// are microseconds. Every count, size, rate and bit sum is an unsigned 32-bit integer and
// wraps as one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarve {

// The figures of one sample interval of a sample-driven channel.
struct SIntervalRecord {
  uint32_t muGenerated = 0, muSent = 0, muReceived = 0;
  double mdMaxDelay = 0.0, mdMeanDelay = 0.0, mdMinDelay = 1e20;  // ns
  uint32_t muBitsReceived = 0, muBitsSent = 0, muBitsGenerated = 0;
  uint32_t muBitsAllowed = 0;  // the interval's quota
};

// What a channel definition gives its statistics. A constant channel has no interval
// records (bIntervalRecords false, uIntervalLength 0); a sample-driven one has N + 10 of them
// (N = uSamples) unless the report switches said "T" when the channel was defined.
struct SChannelStatsSetup {
  uint32_t uChannel = 0;
  uint32_t uClass = 0;
  uint32_t uR = 0;    // b/s, as written in the file (0 until a RESV brings one)
  uint32_t uB = 0;    // bucket, bits
  uint32_t uP = 0;    // peak, b/s
  uint32_t uRho = 0;  // token rate, b/s
  uint32_t uDelayBound = 0;     // D, us: also the range of the delay distribution
  uint32_t uIntervalLength = 0; // T, us
  uint32_t uSamples = 0;        // N
  bool bIntervalRecords = false;
  uint32_t uClasses = 10;       // delay classes (the PDF_CLASSES value at definition)
};

class CChannelStats {
 public:
  // Number of interval records beyond the sample table: messages still in the network at
  // the end of the table are recorded in them.
  static constexpr uint32_t EXTRA_INTERVALS = 10;

  explicit CChannelStats(const SChannelStatsSetup& setup);

  // A message of uSize bits generated at time t (ns).
  void RecordGenerated(int64_t t, uint32_t uSize);
  // A message of uSize bits handed to the network at time t (data, or a 50-bit PATH).
  void RecordSent(int64_t t, uint32_t uSize);
  // A message of uSize bits received at time t after an end-to-end delay of dDelay ns. A
  // reception whose interval has no record (late messages of a sample-driven channel) counts
  // in the totals and the distribution only, and leaves the last interval as it was.
  void RecordReceived(double dDelay, int64_t t, uint32_t uSize);
  // The quota of interval uIndex, when the channel has that record.
  void SetIntervalQuota(uint32_t uIndex, uint32_t uBits);
  // The RESV arrived at time t with the reservation uR: intervals count from t on.
  void SetReservation(int64_t t, uint32_t uR);

  // The interval of a time: ((t - start) / 1000) / T, both divisions integer; with T = 0
  // every time falls in interval 0. May be negative, or beyond the records.
  int64_t IntervalIndex(int64_t t) const;
  bool HasIntervalRecords() const { return !mIntervals.empty(); }
  bool HasDistribution() const { return !mDistribution.empty(); }
  // The class of a delay: trunc(d / 1000 / D x classes), at most classes - 1. Needs a
  // distribution.
  uint32_t DelayClass(double dDelay) const;

  uint32_t muClass = 0;
  uint32_t muR = 0;
  uint32_t muB = 0, muP = 0, muRho = 0;  // bucket, peak, token rate (the signalling may set p and r)
  uint32_t muChannel = 0;
  uint32_t muSent = 0, muReceived = 0;
  uint32_t muIntervalLength = 0;  // T, us; 0 for a constant channel
  uint32_t muDelayBound = 0;      // D, us
  uint32_t muClasses = 0;
  double mdMaxDelay = 0.0, mdMeanDelay = 0.0, mdMinDelay = 0.0;  // ns
  int64_t miStart = 0;  // time of the RESV; 0 without signalling
  std::string mstrLabel;
  std::string mstrReport, mstrSummary;  // the texts the reports last produced
  std::vector<SIntervalRecord> mIntervals;  // empty when the channel has none
  uint32_t muLastInterval = 0;  // interval of the most recent reception that had a record
  std::vector<uint32_t> mDistribution;  // messages per delay class; empty with 0 classes

 private:
  SIntervalRecord* Record(int64_t t);
};

// The run's channels by channel number (0 to 19): each entry is empty or names the
// statistics of the channel most recently defined with that number. The entries do not own
// the statistics: the channels that do belong to the run's reader, and the table is emptied
// at the start of every run, before the previous run's reader is destroyed.
class CChannelTable {
 public:
  static constexpr uint32_t CHANNELS = 20;

  void Clear() { mEntries.fill(nullptr); }
  // False, and nothing stored, for a channel number of 20 or more.
  bool Set(uint32_t uChannel, CChannelStats* pStats);
  // The entry of a channel, nullptr when empty or out of range.
  CChannelStats* Entry(uint32_t uChannel) const { return uChannel < CHANNELS ? mEntries[uChannel] : nullptr; }

 private:
  std::array<CChannelStats*, CHANNELS> mEntries{};
};

}  // namespace tarve
