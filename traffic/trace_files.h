// Plain number files and the conversions applied to trace samples.
//
// Text files hold one number per line. A line is everything up to a line feed, however long;
// a carriage return before the line feed is not part of the line (CR LF files read as LF
// files). A line whose first character is "#" is a comment: neither counted nor read. Every
// other line is one sample whose value is the leading number of the line as the C library's
// strtod reads it in the "C" locale (leading blanks, optional sign, digits, decimal part and
// exponent, hexadecimal, "inf" and "nan" included; the rest of the line ignored); a line
// without a number, an empty line included, is a sample of value 0.
//
// Readers report failure only by their result; the calling window shows the message.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarve {

// The number of lines of the file whose first character is not "#"; 0 if the file cannot be
// opened or read (a directory, for instance).
uint32_t CountTraceLines(const std::string& strPath);

// Reads sample lines into values[0..n-1], n = values.size(), until n values are read or the
// file ends; values beyond the end of the file are left as they were. False if the file
// cannot be opened or a read fails, true otherwise. *puRead (when given) receives the number
// of values read.
bool ReadTraceSamples(const std::string& strPath, std::span<double> values, uint32_t* puRead = nullptr);

// The sample lines of a reading that hold no number (each read as 0).
struct SLinesWithoutNumber {
  uint32_t uCount = 0;
  uint64_t uFirstLine = 0;  // line number of the first of them, from 1, comment lines counted; 0 if none
};

// Reads at most uMax sample lines into a new vector (its size is the number read); the vector
// is not sized from uMax, so a large request costs nothing when the file is short. uReserve
// is a hint for the expected count. *pWithoutNumber (when given) receives the lines read that
// hold no number. False if the file cannot be opened or read.
bool ReadTraceSamplesUpTo(const std::string& strPath, uint32_t uMax, std::vector<double>& values,
                          uint32_t uReserve = 0, SLinesWithoutNumber* pWithoutNumber = nullptr);

// The line number (from 1, comment lines counted) of sample uIndex (from 0) of the file; 0 if
// the file holds fewer samples or cannot be read.
uint64_t SampleLineNumber(const std::string& strPath, uint32_t uIndex);

// Why a file gave no trace to load: the reason of FileProblem (base/file_problem.h), or "the
// file is not a trace: it holds no sample line" when it holds only comment lines.
std::string TraceFileProblem(const std::string& strPath);

// Like ReadTraceSamples for lines of two numbers separated by one or more blanks: first[i]
// is the leading number of the line, second[i] the number after the first blank-delimited
// word (0 when the line has none). n = min(first.size(), second.size()).
bool ReadNumberPairs(const std::string& strPath, std::span<double> first, std::span<double> second,
                     uint32_t* puRead = nullptr);

// Creates or truncates the file and writes the values: line format puts every value as
// "%.0f " on one line with no line end at all, column format writes "%.0f\n" per value.
// Values are rounded with halves away from zero. False if the file cannot be written.
bool WriteNumbers(const std::string& strPath, std::span<const double> values, bool bLineFormat);

// values[i] = integer part of values[i] / dInterval, as an unsigned 32-bit integer.
void FramesToBandwidth(std::span<double> values, double dInterval);
// values[i] = integer part of values[i] x 8, as an unsigned 32-bit integer.
void BytesToBits(std::span<double> values);
// values[i] = integer part of values[i] x dInterval, as an unsigned 32-bit integer.
void BandwidthToFrames(std::span<double> values, double dInterval);

// Peak and mean of the samples, in sample order: the peak is the first largest sample that
// is strictly above 0 (0 if none is; uPeakIndex is then left as the caller set it); the mean
// is accumulated as per-sample quotients, mean += values[i] / n. Returns the peak.
// At most 2^32 - 1 values.
double TraceStatistics(std::span<const double> values, double& dMean, uint32_t& uPeakIndex);

// One sample array shared by several slots of a table.
using SampleArrayPtr = std::shared_ptr<const std::vector<double>>;

// Reads a frame-size trace in bits, converts it to b/s at 25 frames per second (0.04 s) and
// stores the same array and its count into slots uFirst .. uFirst + uNumber - 1 of both
// tables. False, and no slot touched, if the file cannot be read, holds no sample, or the
// slots do not fit the tables.
bool LoadTraceIntoSlots(std::span<SampleArrayPtr> samples, std::span<uint32_t> counts, size_t uFirst,
                        size_t uNumber, const std::string& strPath);

// The text after the last "."; the whole path if it has no dot.
std::string PathExtension(const std::string& strPath);
// The path up to and including its last "." followed by the extension; a path without a dot
// gives the extension alone.
std::string ReplaceExtension(const std::string& strPath, const std::string& strExtension);
// The path up to its last "." (excluded); the whole path if it has no dot.
std::string StripExtension(const std::string& strPath);

// The path without its last three characters (the extension is taken to be three letters
// long): "C:\t\news." for "C:\t\news.wrt". Empty for a path shorter than three characters.
std::string TraceBaseName(const std::string& strPath);

// The leading number of one line (no line feed in it), bit for bit what strtod in the "C"
// locale returns for that text; 0 when there is none. A NUL byte ends the number.
double ParseLeadingNumber(std::string_view line);
// Whether the line begins with a number strtod takes (after blanks and one sign: a digit, a
// dot before a digit, "inf" or "nan" in any case).
bool HasLeadingNumber(std::string_view line);

}  // namespace tarve
