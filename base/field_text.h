// The one rule by which every window reads the numbers typed into its fields.
//
// A field's text, blanks before and after it left aside, must be wholly a number: a number
// field holds a finite decimal number written with a decimal point ("12", "-0.5", "1e3",
// "+7"; not "12abc", "1,5", "inf", "nan" or a hexadecimal number); an unsigned field holds a
// whole number from 0 to 4294967295 written with digits only (an optional "+" before them).
// An empty field holds no number. A field that breaks the rule is refused with a message that
// names it by its label; it is never read as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarve {

std::optional<double> FieldNumber(std::string_view strText);
std::optional<uint32_t> FieldUnsigned(std::string_view strText);

// A member as its field shows it: the shorter of "%.15g" and "%.17g" that FieldNumber reads
// back as the same value; "-" for a value that is not a finite number.
std::string FieldText(double dValue);
// A member shown with at most iDigits significant digits ("%.*g"), for a field that reads
// better short (0.00252 rather than 0.0025199999999999997) and keeps its member exact another
// way; a value that is not finite prints as "%g" prints it.
std::string FieldTextDigits(double dValue, int iDigits);

// The label as the message names it: the window's label without its closing ":" or "=" and
// blanks ("Delay (s) :" is named "Delay (s)").
std::string FieldName(std::string_view strLabel);
// Please, enter a number in "Delay (s)"
std::string FieldNumberMessage(std::string_view strLabel);
// Please, enter a number from 0 up in "Tangent rate (b/s)"
std::string FieldNonNegativeMessage(std::string_view strLabel);
// Please, enter a whole number from 0 to 4294967295 in "Frames/s"
std::string FieldUnsignedMessage(std::string_view strLabel);

// Reads a window's fields in order. A field that is refused leaves its value as it was; the
// first refusal is kept (its label and message) and the later fields are still read, so a
// window can read all of them and then ask whether any was refused.
class CFieldReader {
 public:
  bool Number(std::string_view strText, std::string_view strLabel, double& dValue);
  bool NonNegative(std::string_view strText, std::string_view strLabel, double& dValue);
  bool Unsigned(std::string_view strText, std::string_view strLabel, uint32_t& uValue);

  bool Refused() const { return mbRefused; }
  const std::string& RefusedLabel() const { return mstrLabel; }  // as given, e.g. "Delay (s) :"
  const std::string& Message() const { return mstrMessage; }

 private:
  void Refuse(std::string_view strLabel, std::string strMessage);
  bool mbRefused = false;
  std::string mstrLabel, mstrMessage;
};

}  // namespace tarve
