// Every writer of the envelope tools asks before its output replaces the file its data were
// read from (the loaded trace or the envelope points file); a No writes and logs nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "envelope/reservation/backup_reservation.h"
#include "envelope/diffserv/ef_reservation_dlg.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/piecewise/envelope_function.h"
#include "envelope/points/envelope_points_dlg.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/reservation/optimal_shaper_dlg.h"
#include "envelope/reservation/reservation_dlg.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/tests/points_fixture.h"
#include "traffic/derived_files.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::ThreePoints;
using test::WriteBytes;

// Put into a file before a writer runs. Comparing the file with it afterwards shows whether the
// writer replaced it.
constexpr const char* EARLIER = "the file the data came from\n";

SNetworkPath Network() {
  SNetworkPath network;
  network.dCtot = 500.0;
  network.dDtot = 0.1;
  network.uM = 1000;
  network.uHops = 1;
  return network;
}

// The samples are set in memory and nothing is read from strPath, so the file there can hold any
// text. The fourth value lies beyond muNumFrames.
TracePtr Trace(const std::string& strPath) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mstrTracePath = strPath;
  pTrace->muNumFrames = 3;
  pTrace->mpdSamples = {100.0, 200.0, 150.0, 0.0};
  pTrace->mdInterval = 0.04;
  pTrace->mdPeak = 200.0;
  pTrace->mdMean = 150.0;
  return pTrace;
}

// One writer: runs its button with the base name "x." and the given input file of the
// points (the writers on a trace take the trace at strInput instead).
using Writer = std::function<bool(CPrompts&, const std::string& strBase, const SInputFile& input)>;

// One row of the table below. With bTrace set, the input is the path of the loaded trace and the
// output takes its name from that path; otherwise the input is passed as mInput or as an argument.
struct SWriter {
  const char* pszName;
  const char* pszSuffix;  // the output is base name + suffix
  bool bTrace;            // the input is the loaded trace
  Writer write;
};

const SNetworkPath NETWORK = Network();

// Each row builds a fresh dialog, fills in the least its handler needs, and returns the handler's
// own result, which the first test compares with the answer given. A new writer is covered by both
// tests once it has a row here.
const SWriter WRITERS[] = {
    {"Dump to file", "vpd", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CEnvelopePointsDlg dlg(ThreePoints(), b);
       dlg.mInput = in;
       return dlg.OnDumpToFile(p);
     }},
    {"Table generation", "pd", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CEnvelopePointsDlg dlg(ThreePoints(), b);
       dlg.mInput = in;
       return dlg.OnTableGeneration(p);
     }},
    {"Piecewise Linear Envelope", "PLE", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       return WritePiecewiseLinearEnvelope(p, ThreePoints(), b, false, in);
     }},
    {"Write Segments...", "PLR", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CReduceSegmentsDlg dlg(ThreePoints(), b);
       dlg.mInput = in;
       dlg.muSegments = 2;
       // The reduction gets prompts of its own, so that a message from it cannot land in p, whose
       // first record has to be the overwrite question.
       CRecordingPrompts reduce;
       if (!dlg.OnReduceSegments(reduce)) return false;
       return dlg.OnWriteSegments(p);
     }},
    {"Envelope function", "eft", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CEnvelopeFunctionDlg dlg(ThreePoints(), b);
       dlg.mInput = in;
       return dlg.OnGenerateFile(p);
     }},
    {"Sigma'(rho) table", "bfr", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CSigmaPrimeDlg dlg(ThreePoints(), b);
       dlg.mInput = in;
       // The range has to be given here, with Rho0 left at its default, because the handler is
       // called without a window to fill it in.
       dlg.mdRho1 = 200.0, dlg.mdIncRho = 50.0;
       return dlg.OnGenerate(p);
     }},
    {"Optimal reservation file", "rfd", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       COptimalReservationDlg dlg(ThreePoints(), b, NETWORK);
       dlg.mInput = in;
       // The delay range is set for the same reason in each of the reservation and shaper rows.
       dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.5;
       return dlg.OnGenerateFile(p);
     }},
    {"Optimal shaper file", "sfd", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       COptimalShaperDlg dlg(ThreePoints(), b, NETWORK);
       dlg.mInput = in;
       dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.5;
       return dlg.OnGenerateFile(p);
     }},
    {"Backup reservation", "rfb", false,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CBackupReservationDlg dlg(ThreePoints(), b, NETWORK);
       dlg.mInput = in;
       dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.5;
       return dlg.OnGenerateFile(p);
     }},
    {"EF reservation file", "rfd", true,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       // There is no mInput to set here: the trace carries its own path, and that path is what the
       // output is compared with.
       CDiffServEFDlg dlg(Trace(in.strPath.empty() ? b + "wrt" : in.strPath), NETWORK);
       dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.5;
       return dlg.OnGenerateFile(p);
     }},
    {"EF sequence file", "seq", true,
     [](CPrompts& p, const std::string& b, const SInputFile& in) {
       CDiffServEFDlg dlg(Trace(in.strPath.empty() ? b + "wrt" : in.strPath), NETWORK);
       dlg.mdSeqD = 1.0, dlg.muSegments = 1;
       return dlg.OnGenerateSequence(p);
     }},
};

// Runs each writer twice, first answering No and then Yes, on an output path that is also its
// input. A new directory for each run keeps the result of one from reaching the next, which
// matters as two rows share the suffix rfd.
TEST(OverwriteInput, EveryWriterAsksBeforeReplacingItsInput) {
  for (const SWriter& writer : WRITERS) {
    for (bool bYes : {false, true}) {
      SCOPED_TRACE(std::string(writer.pszName) + (bYes ? ", Yes" : ", No"));
      TempDir dir;
      const std::string strPath = dir.Path("x.") + writer.pszSuffix;
      WriteBytes(strPath, EARLIER);
      // The same file under another spelling (the writers on a trace name their output after
      // the trace's own spelling).
      const std::string strInput = dir.Path("./x.") + writer.pszSuffix;
      const SInputFile input = writer.bTrace ? SInputFile{strInput, OVERWRITE_TRACE_QUESTION}
                                             : PointsFileInput(strInput);
      CRecordingPrompts prompts;
      // The answer has to be queued before the writer runs, since the question is asked inside the
      // call.
      prompts.QueueAnswer(bYes);
      CLogCapture log;
      EXPECT_EQ(writer.write(prompts, dir.Path("x."), input), bYes);
      // Stops the test here when nothing was asked, as Records()[0] below would read an empty
      // vector.
      ASSERT_FALSE(prompts.Records().empty());
      const SPromptRecord& question = prompts.Records()[0];
      EXPECT_EQ(question.eKind, SPromptRecord::EKind::Question);
      EXPECT_EQ(question.eIcon, EIcon::Warning);
      // The question names the output as the writer spells it. For "Dump to file" that is x.vpd
      // without the "./" of the input, so the match cannot come from comparing the two strings. A
      // writer on a trace derives its output from the trace path and keeps the "./".
      EXPECT_EQ(question.strText,
                Format(writer.bTrace ? "The file %s is the loaded trace. Overwrite it?"
                                     : "The file %s is the envelope points file that was read. Overwrite it?",
                       (writer.bTrace ? strInput : strPath).c_str()));
      if (bYes) {
        EXPECT_NE(ReadBytes(strPath), EARLIER);
        EXPECT_FALSE(log.Texts().empty());
      } else {
        // One record means the question was the last thing shown: no message with the file name
        // and no error followed the No.
        EXPECT_EQ(prompts.Records().size(), 1u);
        EXPECT_EQ(ReadBytes(strPath), EARLIER);
        // Nothing is logged after the question (a reduction before it logs its own line).
        for (const std::string& strLine : log.Texts()) EXPECT_EQ(strLine, "  Segments reduced to : 2");
      }
    }
  }
}

// The counterpart of the test above: the input is x.wrt or x.points and the output has another
// suffix, so a question here would be a false alarm. No answer is queued.
TEST(OverwriteInput, AnOutputBesideTheInputIsWrittenWithoutAQuestion) {
  for (const SWriter& writer : WRITERS) {
    SCOPED_TRACE(writer.pszName);
    TempDir dir;
    const std::string strInput = dir.Path(writer.bTrace ? "x.wrt" : "x.points");
    WriteBytes(strInput, EARLIER);
    const SInputFile input = writer.bTrace ? SInputFile{strInput, OVERWRITE_TRACE_QUESTION}
                                           : PointsFileInput(strInput);
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_TRUE(writer.write(prompts, dir.Path("x."), input));
    // Other messages are allowed, such as the one that reports the name of the written file.
    for (const SPromptRecord& record : prompts.Records()) EXPECT_NE(record.eKind, SPromptRecord::EKind::Question);
    // The input must keep its bytes, and the output beside it must exist with some content.
    EXPECT_EQ(ReadBytes(strInput), EARLIER);
    EXPECT_NE(ReadBytes(dir.Path("x.") + writer.pszSuffix), "");
  }
}

}  // namespace
}  // namespace tarve
