/*
 * Checks that a trace text, kept as a format and its values, renders later to what formatting at
 * once would give, and that a record joins its two texts into one line. The first test compares a
 * table of texts with Format's output or with literals; the second fills one record twice, as a
 * simulator does with its latest line.
 */
#include "netsim/trace_record.h"

#include <gtest/gtest.h>

#include "base/format.h"
#include "netsim/address.h"

namespace tarve {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

// The rows cover both ways of rendering: plain conversions padded by hand, and flags handed to
// Format. The value 4294967295 must print unsigned, not as -1, and 12345 under %3u must come out
// whole, since a width only pads.
TEST(TraceText, RendersAsFormatDoes) {
  const uint32_t uAddress = NameToAddress("10.0.0.2");
  const struct {
    CTraceText text;
    std::string strExpected;
  } cases[] = {
      {CTraceText(), ""},
      {CTraceText("%14I64d %10s %s ", int64_t{1234567}, "T[10.0.0.1]", "Dispatch"),
       Format("%14I64d %10s %s ", int64_t{1234567}, "T[10.0.0.1]", "Dispatch")},
      {CTraceText("%14I64d     SIMOBJ Schedule Evento = %u Tiempo = %10I64d Destino = %s", int64_t{-5}, 4294967295u,
                  int64_t{-9000000000}, "E1"),
       Format("%14I64d     SIMOBJ Schedule Evento = %u Tiempo = %10I64d Destino = %s", int64_t{-5}, 4294967295u,
              int64_t{-9000000000}, "E1")},
      {CTraceText("MSJ_PLANIFICADO Canal = %u TamMsj = %u Destino = Ter[%s] EnlaceSal = %s", 7u, 50u,
                  STraceAddress{uAddress}, ""),
       "MSJ_PLANIFICADO Canal = 7 TamMsj = 50 Destino = Ter[" + AddressText(uAddress) + "] EnlaceSal = "},
      {CTraceText("%10s|%3u|%I64d|%u", "E1", 12345u, int64_t{0}, 0u), Format("%10s|%3u|%I64d|%u", "E1", 12345u, int64_t{0}, 0u)},
      // Flags go the long way, through Format itself.
      {CTraceText("%-4s|%05u|%+I64d", "ab", 42u, int64_t{7}), Format("%-4s|%05u|%+I64d", "ab", 42u, int64_t{7})},
      {CTraceText("100%% of %u", 3u), "100% of 3"},
      {CTraceText("[%s]", "ABCDEFGHIJKLMNOPQRS"), "[ABCDEFGHIJKLMNOPQRS]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.Render(), c.strExpected);
}

#pragma GCC diagnostic pop

TEST(TraceRecord, TheLineIsTheHeadThenTheBodyAndTheTagIsKept) {
  STraceRecord record;
  record.pszTag = "N[1]";
  record.head.Set("%14I64d %10s %s ", int64_t{42}, "N[1]", "Dispatch");
  record.body.Set("MSJ_A_ENVIAR Canal = %u ", 3u);
  EXPECT_EQ(record.Tag(), "N[1]");
  EXPECT_EQ(record.Line(), "            42       N[1] Dispatch MSJ_A_ENVIAR Canal = 3 ");
  // A record is rewritten in place by the next line; an empty body adds nothing.
  record.head.Set("%14I64d %10s %s ", int64_t{43}, "SIMOBJ", "Inicio");
  // Clear drops only the format; that alone makes AppendTo return at once, so the old value 3
  // cannot show up in the new line.
  record.body.Clear();
  EXPECT_EQ(record.Line(), "            43     SIMOBJ Inicio ");
}

}  // namespace
}  // namespace tarve
