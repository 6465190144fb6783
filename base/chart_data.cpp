/*
 * Thins long curves for drawing, writes a chart as CSV text and scales numbers and axis titles to
 * SI prefixes. The functions keep no state and can be called in any order. Labels and axes choose
 * their prefix through the same two helpers, PrefixExponent and PrefixOf, so both follow one rule.
 */
#include "base/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/format.h"

namespace tarve {

// Keeps the first and last points and, for each column between, the lowest and highest, so narrow
// peaks survive. With x = 0..8 and 2 columns, points 1 to 3 share column 0 and points 4 to 7
// column 1, giving at most 6 points.
SDecimated DecimateMinMax(std::span<const double> x, std::span<const double> y, size_t uColumns) {
  SDecimated out;
  const size_t n = std::min(x.size(), y.size());
  // Thinning would gain little here. The early return also ensures at least 3 points below, so
  // x[0], x[n - 1] and the division by n - 1 are valid.
  if (uColumns == 0 || n <= 2 * uColumns) {
    out.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    out.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
  }
  const bool bAscending = std::is_sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  const double dX0 = x[0], dSpan = x[n - 1] - x[0];
  // Columns follow x only if x ascends over a positive, finite span; otherwise, as for a closed or
  // vertical curve, the index takes its place.
  const bool bByX = bAscending && dSpan > 0.0 && std::isfinite(dSpan);
  out.x.reserve(2 * uColumns + 2);
  out.y.reserve(2 * uColumns + 2);
  auto push = [&](size_t i) {
    out.x.push_back(x[i]);
    out.y.push_back(y[i]);
  };
  auto column = [&](size_t i) -> size_t {
    double dPos = bByX ? (x[i] - dX0) / dSpan : static_cast<double>(i) / static_cast<double>(n - 1);
    double dCol = std::floor(dPos * static_cast<double>(uColumns));
    // Written as a negation so that NaN lands in column 0 too and is never cast to an integer.
    if (!(dCol >= 0.0)) return 0;
    // A point whose x equals the last x has position 1, which would give column uColumns, one too
    // many.
    return dCol >= static_cast<double>(uColumns) ? uColumns - 1 : static_cast<size_t>(dCol);
  };
  push(0);
  size_t i = 1;
  while (i < n - 1) {
    const size_t uCol = column(i);
    size_t iMin = i, iMax = i;
    size_t j = i + 1;
    for (; j < n - 1 && column(j) == uCol; ++j) {
      if (y[j] < y[iMin]) iMin = j;
      if (y[j] > y[iMax]) iMax = j;
    }
    if (iMin == iMax) {
      push(iMin);
    } else {
      // The lower index goes first, whichever extreme it is, so the curve keeps its order.
      push(std::min(iMin, iMax));
      push(std::max(iMin, iMax));
    }
    i = j;
  }
  push(n - 1);
  return out;
}

namespace {

// The shortest "%.*g" that reads back as the same double.
std::string ExactNumber(double d) {
  // Handled first because NaN never equals itself and would fail the read-back test below.
  if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
  for (int iPrecision = 1; iPrecision < 17; ++iPrecision) {
    std::string str = Format("%.*g", iPrecision, d);
    if (std::strtod(str.c_str(), nullptr) == d) return str;
  }
  // 17 significant digits identify any double, so no read-back is needed.
  return Format("%.17g", d);
}

std::string CsvField(const std::string& str) {
  if (str.find_first_of(",\"\n\r") == std::string::npos) return str;
  std::string strOut = "\"";
  for (char c : str) {
    // A quote inside a quoted field is doubled: a "b" becomes "a ""b""".
    if (c == '"') strOut += '"';
    strOut += c;
  }
  return strOut + "\"";
}

struct SPrefix {
  int iExp;
  const char* psz;
};
constexpr SPrefix PREFIXES[] = {{-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "\xC2\xB5"}, {-3, "m"}, {0, ""},
                                {3, "k"},   {6, "M"},   {9, "G"},  {12, "T"},       {15, "P"}};

// Rounds down to a multiple of 3: 0.00025 has log10 of about -3.6, giving -6, so it shows as 250
// with that prefix. The clamp keeps to the exponents in PREFIXES; zero and NaN give 0.
int PrefixExponent(double dAbs) {
  if (!(dAbs > 0.0)) return 0;
  int iExp = static_cast<int>(std::floor(std::log10(dAbs) / 3.0)) * 3;
  return std::clamp(iExp, -15, 15);
}

const char* PrefixOf(int iExp) {
  for (const SPrefix& p : PREFIXES)
    if (p.iExp == iExp) return p.psz;
  return "";
}

}  // namespace

// Each series gets its own block, a name line, a header and its rows, with a blank line between
// blocks, since series may differ in x and length. Rows stop at the shorter of x and y.
std::string ChartCsv(const SChart& chart) {
  std::string strOut;
  for (size_t s = 0; s < chart.series.size(); ++s) {
    const SChartSeries& series = chart.series[s];
    if (s > 0) strOut += "\n";
    strOut += "# " + series.strName + "\n";
    strOut += CsvField(chart.strXTitle.empty() ? "x" : chart.strXTitle) + "," +
              CsvField(chart.strYTitle.empty() ? "y" : chart.strYTitle) + "\n";
    const size_t n = std::min(series.x.size(), series.y.size());
    for (size_t i = 0; i < n; ++i) strOut += ExactNumber(series.x[i]) + "," + ExactNumber(series.y[i]) + "\n";
  }
  return strOut;
}

std::string SiLabel(double dValue, const char* pszUnit, int iDigits) {
  if (!std::isfinite(dValue)) return "-";
  std::string strUnit = pszUnit ? pszUnit : "";
  iDigits = std::clamp(iDigits, 1, 15);
  int iExp = PrefixExponent(std::fabs(dValue));
  // Seconds from 1000 up are written out without a prefix: 1234.56 with 6 digits has 4 before the
  // point, leaving 2 decimals, "1234.56 s".
  if (strUnit == "s" && iExp > 0) {
    std::string strNum = Format("%.*f", std::max(0, iDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(dValue))))), dValue);
    return strNum + " s";
  }
  double dScaled = dValue / std::pow(10.0, iExp);
  // A value that rounds up to 1000 in the digits asked for moves to the next prefix.
  std::string strNum = Format("%.*g", iDigits, dScaled);
  // The printed text is read back since rounding decides: 999.9 with 3 digits prints as 1e+03, so
  // it becomes "1 k".
  if (std::fabs(std::strtod(strNum.c_str(), nullptr)) >= 1000.0 && iExp < 15) {
    iExp += 3;
    dScaled = dValue / std::pow(10.0, iExp);
    strNum = Format("%.*g", iDigits, dScaled);
  }
  if (strNum == "-0") strNum = "0";
  std::string strSep = strUnit.empty() && iExp == 0 ? "" : " ";
  return strNum + strSep + PrefixOf(iExp) + strUnit;
}

// Takes the last pair of parentheses, so "Sigma(Rho) (b)" gives "b"; without a pair the result is
// empty.
std::string AxisUnit(const std::string& strTitle) {
  size_t uClose = strTitle.rfind(')');
  if (uClose == std::string::npos) return {};
  size_t uOpen = strTitle.rfind('(', uClose);
  if (uOpen == std::string::npos) return {};
  return strTitle.substr(uOpen + 1, uClose - uOpen - 1);
}

// Returns the retitled axis and the size of its new unit: "Rate (b/s)" with a largest magnitude of
// 2.5e6 gives "Rate (Mb/s)" and 1e6. Without a unit, or for percent, the title stays and the
// factor is 1.
SAxisScale SiAxisScale(const std::string& strTitle, double dMin, double dMax) {
  SAxisScale scale{strTitle, 1.0};
  std::string strUnit = AxisUnit(strTitle);
  if (strUnit.empty() || strUnit == "%") return scale;
  double dAbs = std::max(std::fabs(dMin), std::fabs(dMax));
  if (!std::isfinite(dAbs) || dAbs == 0.0) return scale;
  int iExp = PrefixExponent(dAbs);
  if (strUnit == "s" && iExp > 0) iExp = 0;
  if (iExp == 0) return scale;
  // AxisUnit returned a unit, so both parentheses exist and these searches find the same pair.
  size_t uClose = strTitle.rfind(')');
  size_t uOpen = strTitle.rfind('(', uClose);
  scale.strTitle = strTitle.substr(0, uOpen + 1) + PrefixOf(iExp) + strUnit + strTitle.substr(uClose);
  scale.dFactor = std::pow(10.0, iExp);
  return scale;
}

}  // namespace tarve
