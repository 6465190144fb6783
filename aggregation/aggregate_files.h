// The files of the aggregation tools: the aggregate definition (.agd), the workload period
// shape (.wsh); the aggregate itself is written as a bandwidth trace (.wrk) by WriteNumbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarve {

// One line of an .agd file: "%s\t%u\t%f\t%f\t%u\n" with name, N, duration, start and the
// exponential flag (0 or 1).
struct SAggregateDefinition {
  std::string strName;
  uint32_t uN = 0;
  double dDuration = 0.0;  // s, single precision when read back
  double dStart = 0.0;     // s, single precision when read back
  bool bExponential = false;
};

// The line written for one definition, its line feed included.
std::string AggregateDefinitionLine(const SAggregateDefinition& definition);

// Reads one line as "%s %u %f %f %u" (fields separated by blanks; text after the fifth is
// ignored): the name, N, the duration and the start in single precision, the flag (nonzero
// is exponential). nullopt for a line that does not hold the five fields.
std::optional<SAggregateDefinition> ParseAggregateDefinition(const std::string& strLine);

struct SAgdReading {
  bool bOpened = false;
  std::vector<SAggregateDefinition> definitions;
  std::vector<uint32_t> definitionLines;  // line number (from 1) of each definition
  std::vector<uint32_t> skippedLines;  // line numbers (from 1) that did not match
};

// Every line of the file; a line feed ends a line, a carriage return before it is dropped.
SAgdReading ReadAggregateDefinitions(const std::string& strPath);

// Writes one line per definition; false if the file cannot be created or written.
bool WriteAggregateDefinitions(const std::string& strPath, const std::vector<SAggregateDefinition>& definitions);

// A name of an .agd file resolved against the folder of that file: backslashes become the
// platform's separator and a relative name is taken from the folder.
std::string ResolveAggregateName(const std::string& strAgdPath, const std::string& strName);

// The .wsh shape: n = CountTraceLines values read by ReadTraceSamples. False (shape empty)
// when no value can be read.
bool ReadWorkloadShape(const std::string& strPath, std::vector<double>& shape, uint32_t* puCounted = nullptr);

}  // namespace tarve
