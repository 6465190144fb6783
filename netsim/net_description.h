// What the second pass of a network description file builds: one record per link, node,
// terminal and channel, with the values its statement gives, in the order the statements
// create them.
//
// A builder turns these records into the simulation objects of a run: it creates and attaches
// (PonObjeto) them in the order of SNetDescription::vOrder, so that link ends, trace lines
// and the channel table come out as the file reads. The reader has already checked
// everything the objects would refuse (a missing link, a third end, a bad channel): building
// a description never fails. After a failed pass the records created before the error are
// kept, as the objects would be, and a builder still turns them into objects (their report is
// what the "Statistics" window shows for that run).
//
// Repeated keys. A link number, node address or terminal address used again replaces the
// earlier entry in its map, yet the earlier record stays in its vector and in vOrder: the
// objects already joined to it keep it, so a builder keeps every object it created alive for
// the run and uses the maps only where the network is visited by key (start of a run, link
// reports).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/format.h"

namespace tarve {

struct SNetLinkDesc {
  uint32_t uNumber = 0;
  uint32_t uBandwidth = 0;   // b/s
  uint32_t uDelay = 0;       // propagation delay, us
  uint32_t uMtu = 0;         // bits
  uint32_t uSizeFlag = 0;    // 0: background packets of MTU bits; else MTU x load / 100
  std::string strWord;       // the word after the four numbers (conventionally "F"), no effect
  std::string strDiscipline = "WFQ";  // as written, at most 4 characters; "PQ" in any case selects PQ
  uint32_t uLoad = 0;        // background load, percent (0 = none)
  uint32_t uLine = 0;        // line of the statement's first token

  // "E%u" with the link number.
  std::string ObjectName() const { return Format("E%u", uNumber); }
  bool IsPriorityQueueing() const {
    return strDiscipline.size() == 2 && (strDiscipline[0] == 'P' || strDiscipline[0] == 'p') &&
           (strDiscipline[1] == 'Q' || strDiscipline[1] == 'q');
  }
};

struct SNetRouteDesc {
  std::string strPattern;    // at most 23 characters
  uint32_t uLinkNumber = 0;
};

struct SNetNodeDesc {
  std::string strName;       // the name as written, first 20 characters
  uint32_t uAddress = 0;     // NameToAddress of the name's first 23 characters
  std::vector<uint32_t> vuLinkNumbers;  // as written, at most 20
  std::vector<size_t> vuLinks;          // the link records they named then: indices into vLinks
  std::vector<SNetRouteDesc> vRoutes;   // the first 20 entries, in order
  uint32_t uLine = 0;

  std::string ObjectName() const { return "N[" + strName + "]"; }
};

struct SNetChannelDesc {
  // The kind, as the letter that chose it: 'C' constant, 'V' trace with a token bucket, 'P'
  // trace with the reservation computed from the trace.
  char cKind = 'C';
  std::string strDestination;      // the destination terminal's name as written
  uint32_t uDestination = 0;       // its address
  uint32_t uChannel = 0;           // 0 to 19
  uint32_t uDelayBound = 0;        // D, us
  std::string strClassWord;        // empty when none was written
  uint32_t uClass = 0;             // EF1/AF1 1, EF2/AF2 2, AF3 3, AF4 4, else 0

  // C: R B MIN MAX PERIOD END; V: R B MIN MAX P RHO then the samples; P: MIN MAX then the
  // samples. Fields a kind does not have stay 0.
  uint32_t uR = 0;                 // reserved rate, b/s (0 for V: obtained by signalling)
  uint32_t uBucket = 0;            // B, bits
  uint32_t uMinSize = 0;           // bits
  uint32_t uMaxSize = 0;           // bits
  uint32_t uPeriod = 0;            // C: us between messages
  uint32_t uEnd = 0;               // C: us after which the channel stops
  uint32_t uPeak = 0;              // V: p, b/s
  uint32_t uTokenRate = 0;         // V: RHO, b/s

  // V and P. The table has uSampleCount rates of uSamplePeriod us each. vuSamples holds the
  // values written: exactly uSampleCount from a sample file, at most uSampleCount from a
  // "(" list, whose missing last values are 0 rates. A list can be short while the count is
  // large: whatever is sized by the count (interval records) must be bounded by its user.
  uint32_t uSamplePeriod = 0;      // T, us
  uint32_t uSampleCount = 0;       // N
  std::vector<uint32_t> vuSamples; // b/s
  std::string strSampleFile;       // the file the samples were read from; empty for a list
  std::string strLabel;            // the "$" word after a sample file, without the "$"; no effect

  // What was in force when the channel was defined.
  uint32_t uPdfClasses = 10;       // PDF_CLASSES
  bool bSimInfoNoIntervals = false;  // SIM_INFO contained "T"
  uint32_t uLine = 0;              // line of the destination name

  // Kinds V and P keep interval records unless SIM_INFO had "T" at definition.
  bool HasIntervalRecords() const { return cKind != 'C' && !bSimInfoNoIntervals; }
};

struct SNetTerminalDesc {
  static constexpr size_t MAX_CHANNELS = 10;

  std::string strName;       // the name as written, first 20 characters
  uint32_t uAddress = 0;     // NameToAddress of the name's first 23 characters
  uint32_t uLinkNumber = 0;
  size_t uLink = 0;          // the link record it named then: index into vLinks
  bool bLeakyBucket = false; // LEAKYBUCKET > 0 when the terminal was read
  std::vector<SNetChannelDesc> vChannels;  // in the order of the file, at most 10
  uint32_t uLine = 0;

  std::string ObjectName() const { return "T[" + strName + "]"; }
};

enum class ENetObject { Link, Node, Terminal };

struct SNetObjectRef {
  ENetObject eKind = ENetObject::Link;
  size_t uIndex = 0;         // into the vector of its kind
};

struct SNetDescription {
  std::vector<SNetLinkDesc> vLinks;
  std::vector<SNetNodeDesc> vNodes;
  std::vector<SNetTerminalDesc> vTerminals;
  // Every object in the order it was created and attached to the simulator. A terminal's
  // channels belong to it and follow its attachment.
  std::vector<SNetObjectRef> vOrder;
  // The reader's maps (ascending keys): link number, node address and terminal address to the
  // latest record with that key.
  std::map<uint32_t, size_t> mLinks;
  std::map<uint32_t, size_t> mNodes;
  std::map<uint32_t, size_t> mTerminals;
};

}  // namespace tarve
