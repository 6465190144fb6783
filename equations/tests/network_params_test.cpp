/*
 * Checks the network parameters without a window: the tests write text into mFields or numbers
 * into the members, call the dialog's methods, and compare members, fields, warnings and log
 * lines. Text travels from fields to members through FieldsToMembers() and back through
 * MembersToFields(), and the tests fill the fields from the members before typing, because an
 * empty field is refused. UpdateParameters() derives the totals from the rows, while
 * OnNetworkUpdate() takes the totals as typed and logs the table. The settings tests save to and
 * load from a temporary file, where whole-number keys lose their fraction and totals keep ten
 * digits. CRecordingPrompts and CLogCapture stand in for the user and the log.
 */
#include "equations/network_params.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "base/log.h"
#include "base/prompts.h"
#include "base/settings.h"

namespace tarve {
namespace {

// A settings file of its own in the temporary folder, removed at the end.
class CTempSettings {
 public:
  // With bCreate false the path is reserved but no file exists, which is the state of a first
  // start.
  explicit CTempSettings(const std::string& strContents = {}, bool bCreate = true) {
    static int iCount = 0;
    // The process id keeps test programs running at the same time apart, and the counter keeps the
    // files of one process apart.
    mPath = std::filesystem::temp_directory_path() /
            ("tarve_netpar_" + std::to_string(::getpid()) + "_" + std::to_string(++iCount) + ".ini");
    std::filesystem::remove(mPath);
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // a test reads them. Binary mode keeps the bytes as given.
    if (bCreate) std::ofstream(mPath, std::ios::binary) << strContents;
  }
  ~CTempSettings() { std::filesystem::remove(mPath); }
  // Builds a new object from the path on every call, so a test that saves through one object and
  // loads through another call reads what reached the file.
  CSettings Settings() const { return CSettings(mPath.string()); }
  std::string Contents() const {
    std::ifstream in(mPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path mPath;
};

// The packet size M is added to Ctot once per hop, and the row's MTU divided by its bandwidth to
// Dtot: 100 + 8000 = 8100 bits and 0.5 + 0.0012 s.
TEST(AccumulateHop, AddsTheTransmissionTimeAndThePacketSize) {
  const SPathTerms terms = AccumulateHop({100.0, 0.5}, {10000000.0, 12000.0}, 8000.0);
  EXPECT_EQ(terms.dCtot, 8100.0);
  EXPECT_EQ(terms.dDtot, 0.5 + 12000.0 / 10000000.0);
}

// Dividing 12000 by a bandwidth of 0 would make Dtot infinite. The term is left out instead, but M
// still counts towards Ctot.
TEST(AccumulateHop, LinkOfBandwidthZeroAddsNoDelayTerm) {
  const SPathTerms terms = AccumulateHop({0.0, 0.25}, {0.0, 12000.0}, 8000.0);
  EXPECT_EQ(terms.dCtot, 8000.0);
  EXPECT_EQ(terms.dDtot, 0.25);
}

// One set of typed rows with the totals expected from it. dDtot is the expected value of both Dtot
// and Etot, since an update sets them alike.
struct SUpdateCase {
  const char* pszName;
  std::array<const char*, NETWORK_ROWS> bw, mtu;
  const char* pszM;
  double dCtot, dDtot;
  uint32_t uHops;
  bool bWarning;
};

// GoogleTest finds this by name when it prints a parameter. Without it a failure would show the
// bytes of the struct.
void PrintTo(const SUpdateCase& c, std::ostream* pOut) { *pOut << c.pszName; }

class UpdateParameters : public ::testing::TestWithParam<SUpdateCase> {};

TEST_P(UpdateParameters, DerivesTheTotalsFromTheRowsTaken) {
  const SUpdateCase& c = GetParam();
  CNetworkParamsDlg dlg;
  // Fills the fields from the zero members first, so that those the case does not set hold "0" and
  // not an empty text, which would be refused.
  dlg.MembersToFields();
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    dlg.mFields.strBW[i] = c.bw[i];
    dlg.mFields.strMTU[i] = c.mtu[i];
  }
  dlg.mFields.strM = c.pszM;
  // Totals typed before are replaced, not added to.
  dlg.mFields.strCtot = "777";
  // These totals are valid numbers on purpose: the fields are read before anything is computed, so
  // a refused one would stop the update.
  dlg.mFields.strDtot = "9";
  dlg.mFields.strEtot = "8";
  dlg.mFields.strHops = "6";
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.UpdateParameters(prompts);

  EXPECT_EQ(dlg.GetHops(), c.uHops);
  EXPECT_EQ(dlg.GetCtot(), c.dCtot);
  EXPECT_EQ(dlg.GetDtot(), c.dDtot);
  EXPECT_EQ(dlg.GetEtot(), c.dDtot);
  // An update computes and shows but does not log the table. That is left to OnNetworkUpdate() and
  // Create().
  EXPECT_TRUE(log.Texts().empty());
  if (c.bWarning) {
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "The value M is required");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  } else {
    EXPECT_TRUE(prompts.Records().empty());
  }
  // The members are copied back into the fields, and reading them again changes nothing.
  EXPECT_EQ(dlg.mFields.strHops, std::to_string(c.uHops));
  // A second object starts with zero members, so its totals can come from the copied text alone.
  // The exact comparison works because the totals in these cases survive ten digits.
  CNetworkParamsDlg again;
  again.mFields = dlg.mFields;
  again.FieldsToMembers();
  EXPECT_EQ(again.GetCtot(), c.dCtot);
  EXPECT_EQ(again.GetDtot(), c.dDtot);
  EXPECT_EQ(again.GetEtot(), c.dDtot);
}

// The delay term of one worked row: 12000 bits at 10000000 b/s take 0.0012 s.
constexpr double HOP = 12000.0 / 10000000.0;

INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateParameters,
    ::testing::Values(
        SUpdateCase{"WorkedExample",
                    {"10000000", "10000000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    {"12000", "12000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    "12000", 24000.0, HOP + HOP, 2, false},
        SUpdateCase{"OnlyRowOne",
                    {"10000000", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                    {"12000", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                    "12000", 12000.0, HOP, 1, false},
        // Row 2 has no bandwidth (its MTU does not matter); row 3 still counts.
        SUpdateCase{"RowThreeAfterEmptyRowTwo",
                    {"10000000", "0", "20000000", "0", "0", "0", "0", "0", "0", "0"},
                    {"12000", "9999", "4000", "0", "0", "0", "0", "0", "0", "0"},
                    "1500", 3000.0, HOP + 4000.0 / 20000000.0, 2, false},
        SUpdateCase{"AllTenRows",
                    {"1000", "2000", "4000", "8000", "1000", "2000", "4000", "8000", "1000", "2000"},
                    {"1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000"},
                    "100", 1000.0,
                    1.0 + 0.5 + 0.25 + 0.125 + 1.0 + 0.5 + 0.25 + 0.125 + 1.0 + 0.5, 10, false},
        // M = 0 warns, and the computation goes on with M = 0.
        SUpdateCase{"MissingM",
                    {"10000000", "10000000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    {"12000", "12000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    "0", 0.0, HOP + HOP, 2, true},
        // Row 1 is always taken: without a bandwidth it is a hop without a delay term.
        SUpdateCase{"RowOneWithoutBandwidth",
                    {"0", "10000000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    {"12000", "12000", "0", "0", "0", "0", "0", "0", "0", "0"},
                    "12000", 24000.0, HOP, 2, false}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Every field is read by the fields' rule: a text that is not wholly a number is refused by
// the label of its field, and then no member changes.
TEST(NetworkParamsFields, AreReadByTheFieldRule) {
  // An empty value means the text is refused. Spaces around a number are accepted, while a unit, a
  // decimal comma, an infinity, "nan" and a number too large for a double are not.
  struct {
    const char* pszText;
    std::optional<double> value;
  } const cases[] = {
      {"12000", 12000.0}, {" 12000 ", 12000.0}, {"1.5e6", 1500000.0}, {"-3.25", -3.25}, {"0.0024", 0.0024},
      {"", std::nullopt}, {"abc", std::nullopt}, {"12000bits", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e999", std::nullopt}, {"0,5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszText);
    CNetworkParamsDlg dlg;
    // Seven tells an unchanged member from one set to zero. The other members start at 0, where
    // the two would look the same.
    dlg.mdCtot = 7.0;
    dlg.MembersToFields();
    // Indexes count from 0 and labels from 1, so index 4 is reported as row 5.
    dlg.mFields.strBW[4] = c.pszText;
    dlg.mFields.strMTU[9] = c.pszText;
    dlg.mFields.strM = c.pszText;
    dlg.mFields.strCtot = c.pszText;
    dlg.mFields.strDtot = c.pszText;
    dlg.mFields.strEtot = c.pszText;
    EXPECT_EQ(dlg.FieldsToMembers(), c.value.has_value());
    const double dExpected = c.value.value_or(0.0);
    EXPECT_EQ(dlg.mdBW[4], dExpected);
    EXPECT_EQ(dlg.mdMTU[9], dExpected);
    EXPECT_EQ(dlg.mdM, dExpected);
    // On refusal Ctot keeps its 7, which shows that the bad text was not turned into 0.
    EXPECT_EQ(dlg.mdCtot, c.value.value_or(7.0));
    EXPECT_EQ(dlg.mdDtot, dExpected);
    EXPECT_EQ(dlg.mdEtot, dExpected);
    // The first field read is the bandwidth of row 5.
    EXPECT_EQ(dlg.RefusedField(), c.value ? "" : "BW (b/s), row 5");
    EXPECT_EQ(dlg.RefusedMessage(), c.value ? "" : "Please, enter a number in \"BW (b/s), row 5\"");
  }
  // Hops is held in 32 unsigned bits, so a fraction, a sign below zero and 5000000000, which is
  // above 4294967295, are refused rather than cut or wrapped.
  struct {
    const char* pszText;
    std::optional<uint32_t> hops;
  } const hops[] = {{"3", 3u}, {" 4294967295", 4294967295u}, {"3.9", std::nullopt}, {"-2", std::nullopt},
                    {"x", std::nullopt}, {"5000000000", std::nullopt}};
  for (const auto& c : hops) {
    CNetworkParamsDlg dlg;
    // Two is the value that must survive a refusal. It differs from the default 0 and from the
    // numbers typed here.
    dlg.muHops = 2;
    dlg.MembersToFields();
    dlg.mFields.strHops = c.pszText;
    EXPECT_EQ(dlg.FieldsToMembers(), c.hops.has_value()) << c.pszText;
    EXPECT_EQ(dlg.GetHops(), c.hops.value_or(2u)) << c.pszText;
    if (!c.hops) {
      EXPECT_EQ(dlg.RefusedMessage(), "Please, enter a whole number from 0 to 4294967295 in \"Hops\"");
    }
  }
  // The message names each field by its own label.
  const std::pair<std::string CNetworkParamsDlg::SFields::*, const char*> named[] = {
      {&CNetworkParamsDlg::SFields::strM, "M(bits)"},     {&CNetworkParamsDlg::SFields::strCtot, "Ctot (bits)"},
      {&CNetworkParamsDlg::SFields::strDtot, "Dtot (s)"}, {&CNetworkParamsDlg::SFields::strEtot, "Etot (s)"}};
  for (const auto& [pField, pszName] : named) {
    // A new object for each label, so that the field under test is the one bad field and no
    // earlier one is reported in its place.
    CNetworkParamsDlg dlg;
    dlg.MembersToFields();
    dlg.mFields.*pField = "12abc";
    EXPECT_FALSE(dlg.FieldsToMembers());
    EXPECT_EQ(dlg.RefusedMessage(), std::string("Please, enter a number in \"") + pszName + "\"");
  }
  CNetworkParamsDlg dlg;
  dlg.MembersToFields();
  // Index 0 gives row 1, the lower end of the numbering that the bandwidth check above tests with
  // row 5.
  dlg.mFields.strMTU[0] = "x";
  EXPECT_FALSE(dlg.FieldsToMembers());
  EXPECT_EQ(dlg.RefusedField(), "MTU (bits), row 1");
}

// The fields show ten significant digits; a field left as shown, or typed again as the same
// number, keeps its member exact for the tools.
TEST(NetworkParamsFields, ShowTenDigitsAndKeepTheMembersExact) {
  CNetworkParamsDlg dlg;
  dlg.mdBW[0] = 10000000.0;
  dlg.mdMTU[0] = 12000.0;
  dlg.mdM = 1500.5;
  dlg.mdCtot = 36000.0;
  // Ten digits cut this to 0.00252, a different double, so a plain read-back of the field would
  // change the member.
  dlg.mdDtot = 12000.0 / 10000000.0 + 13200.0 / 10000000.0;  // 0.0025199999999999997
  dlg.mdEtot = 0.1 + 0.2;                                     // 0.30000000000000004
  dlg.muHops = 3;
  dlg.MembersToFields();
  EXPECT_EQ(dlg.mFields.strBW[0], "10000000");
  EXPECT_EQ(dlg.mFields.strBW[1], "0");
  EXPECT_EQ(dlg.mFields.strMTU[0], "12000");
  EXPECT_EQ(dlg.mFields.strM, "1500.5");
  EXPECT_EQ(dlg.mFields.strCtot, "36000");
  EXPECT_EQ(dlg.mFields.strDtot, "0.00252");
  EXPECT_EQ(dlg.mFields.strEtot, "0.3");
  EXPECT_EQ(dlg.mFields.strHops, "3");
  // Fields are compared as numbers, not as text: 3e-1 equals the 0.3 that was shown, so the member
  // keeps 0.30000000000000004.
  dlg.mFields.strEtot = " 3e-1 ";  // the number shown, typed again
  ASSERT_TRUE(dlg.FieldsToMembers());
  // The untouched field still reads 0.00252, yet the member holds the exact sum.
  EXPECT_EQ(dlg.mdDtot, 12000.0 / 10000000.0 + 13200.0 / 10000000.0);
  EXPECT_EQ(dlg.mdEtot, 0.1 + 0.2);
  EXPECT_EQ(dlg.mdM, 1500.5);
  // A field changed to another number takes it.
  dlg.mFields.strDtot = "0.0025";
  ASSERT_TRUE(dlg.FieldsToMembers());
  EXPECT_EQ(dlg.mdDtot, 0.0025);
  // Changing Dtot must not disturb its neighbour: Etot was left alone and stays exact.
  EXPECT_EQ(dlg.mdEtot, 0.1 + 0.2);
  // Values that need all ten digits, or an exponent, still read back as shown.
  dlg.mdCtot = 1234567.891;
  // Too long for ten digits written out, so the field shows an exponent, and that form must be
  // accepted when it is read back.
  dlg.mdBW[2] = 1e20;
  dlg.MembersToFields();
  EXPECT_EQ(dlg.mFields.strCtot, "1234567.891");
  EXPECT_EQ(dlg.mFields.strBW[2], "1e+20");
  ASSERT_TRUE(dlg.FieldsToMembers());
  EXPECT_EQ(dlg.mdCtot, 1234567.891);
}

// A refused field is named before anything is computed: no "The value M is required", the
// members and the fields as they were.
TEST(NetworkParamsFields, ARefusedFieldStopsUpdateAndNetworkUpdate) {
  CNetworkParamsDlg dlg;
  dlg.mdBW[0] = 10000000.0;
  dlg.mdMTU[0] = 12000.0;
  // With a total of 5 beforehand, a recomputation or a reset would be visible in both the member
  // and its field.
  dlg.mdCtot = 5.0;
  dlg.MembersToFields();
  dlg.mFields.strM = "abc";
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.UpdateParameters(prompts);
  // Exactly one warning. Going on with M = 0 would have added a second one about the missing M.
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "Please, enter a number in \"M(bits)\"");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  EXPECT_EQ(dlg.mFields.strM, "abc");
  EXPECT_EQ(dlg.mFields.strCtot, "5");
  EXPECT_EQ(dlg.GetCtot(), 5.0);
  // Row 1 counts as a hop in any update that runs, so 0 hops shows that none was computed.
  EXPECT_EQ(dlg.GetHops(), 0u);
  // OnNetworkUpdate() and TakeFields() read the fields by the same rule. Each gives its own
  // warning and returns false, which makes three messages with the one from the update.
  EXPECT_FALSE(dlg.OnNetworkUpdate(prompts));
  EXPECT_FALSE(dlg.TakeFields(prompts));
  EXPECT_EQ(prompts.Messages().size(), 3u);
  // OnNetworkUpdate() logs the table when it succeeds, so the empty log shows that it stopped at
  // the refused field.
  EXPECT_TRUE(log.Texts().empty());
  dlg.mFields.strM = "12000";
  // Once the text is corrected the same object accepts it, and the name of the refused field is
  // cleared with it.
  EXPECT_TRUE(dlg.TakeFields(prompts));
  EXPECT_EQ(dlg.GetM(), 12000u);
  EXPECT_TRUE(dlg.RefusedField().empty());
}

// The member is a double and the result 32 unsigned bits. Values outside the range go to its
// nearest end, -5 to 0 and 1e12 to 4294967295, where a bare cast would be undefined.
TEST(NetworkParams, GetMIsTheIntegerPart) {
  CNetworkParamsDlg dlg;
  const std::pair<double, uint32_t> cases[] = {
      {12000.9, 12000u}, {0.7, 0u}, {-5.0, 0u}, {1e12, std::numeric_limits<uint32_t>::max()}};
  for (auto [dM, uM] : cases) {
    dlg.mdM = dM;
    EXPECT_EQ(dlg.GetM(), uM) << dM;
  }
}

// The path the tools compute with: the totals as held, M as GetM() gives it, the hop count.
TEST(NetworkParams, PathHoldsTheTotalsTheWholeMAndTheHops) {
  CNetworkParamsDlg dlg;
  dlg.mdCtot = 36000.5;
  dlg.mdDtot = 0.0031;
  dlg.mdEtot = 0.0042;
  dlg.mdM = 12000.9;
  dlg.muHops = 3;
  // Path() returns a value made at this moment. A tool that needs later changes has to ask for a
  // new one.
  const SNetworkPath path = dlg.Path();
  EXPECT_EQ(path.dCtot, 36000.5);
  EXPECT_EQ(path.dDtot, 0.0031);
  EXPECT_EQ(path.dEtot, 0.0042);
  EXPECT_EQ(path.uM, 12000u);
  EXPECT_EQ(path.uHops, 3u);
  // A copy: a later change of the parameters does not reach it.
  dlg.mdDtot = 1.0;
  EXPECT_EQ(path.dDtot, 0.0031);
}

// The eight log lines for parameters that are all zero, shared by the tests for a missing and for
// an unreadable settings file. Columns are twelve wide behind a bar, and Dtot has eight decimals.
// Etot does not appear in the table.
const std::vector<std::string> FRESH_TABLE = {
    "Network parameters...",
    "  M =          0bits",
    "  Node      |           1|           2|           3|           4|           5|           6|           7|"
    "           8|           9|          10",
    "  ----------|------------|------------|------------|------------|------------|------------|------------|"
    "------------|------------|------------",
    "  BW (b/s)  |           0|           0|           0|           0|           0|           0|           0|"
    "           0|           0|           0",
    "  MTU(bits) |           0|           0|           0|           0|           0|           0|           0|"
    "           0|           0|           0",
    "  Ctot =        0  Dtot = 0.00000000   Hops = 0",
    "",
};

TEST(NetworkParamsCreate, FreshSettingsGiveZerosAndTheirTable) {
  CTempSettings file({}, false);  // no file at all
  CNetworkParamsDlg dlg;
  CLogCapture log;
  // Create() loads the settings, logs the table and fills the fields, so the checks below cover
  // the three results of one call.
  dlg.Create(file.Settings());
  EXPECT_EQ(log.Texts(), FRESH_TABLE);
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    EXPECT_EQ(dlg.mdBW[i], 0.0);
    EXPECT_EQ(dlg.mdMTU[i], 0.0);
    // The fields already hold "0" without a call to MembersToFields(), so they can be read at
    // once.
    EXPECT_EQ(dlg.mFields.strBW[i], "0");
  }
  EXPECT_EQ(dlg.GetM(), 0u);
  EXPECT_EQ(dlg.GetCtot(), 0.0);
  EXPECT_EQ(dlg.GetDtot(), 0.0);
  EXPECT_EQ(dlg.GetEtot(), 0.0);
  EXPECT_EQ(dlg.GetHops(), 0u);
  EXPECT_EQ(dlg.mFields.strDtot, "0");
}

// The totals match the rows: 3 x 12000 = 36000 bits, and 0.0012 + 0.0012 + 12000 / 155000000 gives
// 0.0024774194 s. Row 10 has an MTU but no bandwidth and is still kept and logged.
TEST(NetworkParamsCreate, FilledSettingsAreLoggedAsTheTable) {
  CTempSettings file(
      "[Network]\n"
      "BW1=10000000\nBW2=10000000\nBW3=155000000\n"
      "MTU1=12000\nMTU2=12000\nMTU3=12000\nMTU10=9000\n"
      "M=12000\nHOPS=3\nCTOT=36000\nDTOT=0.0024774194\nETOT=0.0024774194\n");
  CNetworkParamsDlg dlg;
  CLogCapture log;
  dlg.Create(file.Settings());
  const std::vector<std::string> expected = {
      "Network parameters...",
      "  M =      12000bits",
      "  Node      |           1|           2|           3|           4|           5|           6|           7|"
      "           8|           9|          10",
      "  ----------|------------|------------|------------|------------|------------|------------|------------|"
      "------------|------------|------------",
      "  BW (b/s)  |    10000000|    10000000|   155000000|           0|           0|           0|           0|"
      "           0|           0|           0",
      "  MTU(bits) |       12000|       12000|       12000|           0|           0|           0|           0|"
      "           0|           0|        9000",
      "  Ctot =    36000  Dtot = 0.00247742   Hops = 3",
      "",
  };
  EXPECT_EQ(log.Texts(), expected);
  // The log rounds Dtot to 0.00247742, but the members and the field keep the digits of the file.
  EXPECT_EQ(dlg.GetEtot(), 0.0024774194);
  EXPECT_EQ(dlg.mFields.strDtot, "0.0024774194");
}

// The typed Ctot of 5 and 7 hops contradict the single row on purpose. An update from the rows
// would give 12000 bits and 1 hop, so keeping 5 and 7 proves that the totals were taken as typed.
TEST(NetworkParamsLog, NetworkUpdateTakesTheFieldsAndRecomputesNothing) {
  CNetworkParamsDlg dlg;
  dlg.MembersToFields();
  dlg.mFields.strBW[0] = "10000000";
  dlg.mFields.strMTU[0] = "12000";
  dlg.mFields.strM = "12000.5";
  dlg.mFields.strCtot = "5";
  dlg.mFields.strDtot = "0.125";
  dlg.mFields.strHops = "7";
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnNetworkUpdate(prompts));
  EXPECT_TRUE(prompts.Records().empty());
  // Checked with ASSERT because the lines below index into the list, which must hold the whole
  // table.
  ASSERT_EQ(log.Texts().size(), 8u);
  // The log rounds M where GetM() cuts it, so the same 12000.5 is 12000 for the tools.
  EXPECT_EQ(log.Texts()[1], "  M =      12001bits");  // halves away from zero
  EXPECT_EQ(log.Texts()[4].substr(0, 25), "  BW (b/s)  |    10000000");
  EXPECT_EQ(log.Texts()[6], "  Ctot =        5  Dtot = 0.12500000   Hops = 7");
  EXPECT_EQ(dlg.GetCtot(), 5.0);
  EXPECT_EQ(dlg.GetHops(), 7u);
}

// 1e300 has 301 digits before the point, far beyond the column width of twelve, so a fixed line
// buffer or a cut column would show in the length.
TEST(NetworkParamsLog, VeryLargeValuesAreLoggedWhole) {
  CNetworkParamsDlg dlg;
  dlg.mdBW.fill(1e300);
  CLogCapture log;
  dlg.LogNetworkParameters();
  ASSERT_EQ(log.Texts().size(), 8u);
  // Ten columns of 301 digits each behind the row title, none cut.
  EXPECT_EQ(log.Texts()[4].size(), 12u + 10u * 302u);
  // The last column starts 302 characters from the end, a bar and 301 digits. The bar directly
  // before the first digit shows that no padding or cut came between.
  EXPECT_EQ(log.Texts()[4].substr(log.Texts()[4].size() - 302, 2), "|1");
}

// Whole-number keys and totals are written by different rules, and the expected text fixes these
// as well as the order of the keys.
TEST(NetworkParamsSettings, AreWrittenInTheirFormatsAndReadBack) {
  CTempSettings file;
  CNetworkParamsDlg dlg;
  dlg.mdBW[0] = 10000000.0;
  // Written as 1500, cut and not rounded, although the log would show 1501.
  dlg.mdBW[1] = 1500.7;  // integer part
  dlg.mdMTU[0] = 12000.0;
  dlg.mdMTU[9] = 9000.0;
  dlg.mdM = 12000.0;
  dlg.muHops = 2;
  dlg.mdCtot = 1234567.0;             // seven significant digits, kept by "%.10g"
  dlg.mdDtot = 0.001234567890123;     // "%.10g"
  dlg.mdEtot = 0.5;
  CSettings settings = file.Settings();
  // The file is compared right after this call, so saving must have reached the disk by the time
  // it returns.
  dlg.SaveNetworkSettings(settings);
  EXPECT_EQ(file.Contents(),
            "[Network]\n"
            "BW1=10000000\nBW2=1500\nBW3=0\nBW4=0\nBW5=0\nBW6=0\nBW7=0\nBW8=0\nBW9=0\nBW10=0\n"
            "MTU1=12000\nMTU2=0\nMTU3=0\nMTU4=0\nMTU5=0\nMTU6=0\nMTU7=0\nMTU8=0\nMTU9=0\nMTU10=9000\n"
            "M=12000\nHOPS=2\nCTOT=1234567\nDTOT=0.00123456789\nETOT=0.5\n");

  // A new object, so that the values checked can come from the file alone.
  CNetworkParamsDlg back;
  back.LoadNetworkSettings(file.Settings());
  EXPECT_EQ(back.mdBW[0], 10000000.0);
  EXPECT_EQ(back.mdBW[1], 1500.0);
  EXPECT_EQ(back.mdMTU[9], 9000.0);
  EXPECT_EQ(back.mdM, 12000.0);
  EXPECT_EQ(back.GetHops(), 2u);
  EXPECT_EQ(back.GetCtot(), 1234567.0);
  // Ten digits are what the file holds, so the tail of 0.001234567890123 is gone after a save and
  // a load.
  EXPECT_EQ(back.GetDtot(), 0.00123456789);
  EXPECT_EQ(back.GetEtot(), 0.5);

  // Saving again over the file replaces the values in place.
  back.mdM = 8000.0;
  // The second save goes through the same settings object. The key must be overwritten: a second M
  // line would leave the old M=12000 in the file.
  back.SaveNetworkSettings(settings);
  EXPECT_NE(file.Contents().find("\nM=8000\n"), std::string::npos);
  EXPECT_EQ(file.Contents().find("M=12000"), std::string::npos);
}

// Each value sits beyond what a 32-bit integer holds, or at its limit as Hops does, so a narrower
// type on the way out or back would wrap or clamp it.
TEST(NetworkParamsSettings, ValuesBeyondThirtyTwoBitsComeBackWhole) {
  CTempSettings file;
  CNetworkParamsDlg dlg;
  dlg.mdBW[0] = 40000000000.0;       // 40 Gb/s
  // The largest power of two up to which a double holds each whole number, so both conversions
  // must be exact.
  dlg.mdBW[1] = 9007199254740992.0;  // 2^53
  dlg.mdMTU[0] = 5000000000.5;
  // A negative row value is stored and read back with its sign. Loading refuses negative totals,
  // not negative rows.
  dlg.mdMTU[1] = -3000000000.0;
  dlg.mdM = 4294967296.0;  // 2^32
  dlg.mdBW[2] = 1e30;      // beyond 64 bits: the largest integer is stored
  dlg.muHops = 4294967295u;
  CSettings settings = file.Settings();
  dlg.SaveNetworkSettings(settings);
  const std::string strText = file.Contents();
  for (const char* psz : {"BW1=40000000000\n", "BW2=9007199254740992\n", "MTU1=5000000000\n",
                          "MTU2=-3000000000\n", "M=4294967296\n", "BW3=9223372036854775807\n",
                          "HOPS=4294967295\n"})
    EXPECT_NE(strText.find(psz), std::string::npos) << psz;

  CNetworkParamsDlg back;
  back.LoadNetworkSettings(file.Settings());
  EXPECT_EQ(back.mdBW[0], 40000000000.0);
  EXPECT_EQ(back.mdBW[1], 9007199254740992.0);
  EXPECT_EQ(back.mdMTU[0], 5000000000.0);
  EXPECT_EQ(back.mdMTU[1], -3000000000.0);
  EXPECT_EQ(back.mdM, 4294967296.0);
  // The literal rounds to 2^63 as a double, and the stored integer 2^63 - 1 rounds to the same
  // value when it is loaded, so the comparison is exact.
  EXPECT_EQ(back.mdBW[2], 9223372036854775807.0);
  EXPECT_EQ(back.GetHops(), 4294967295u);
  // M itself comes back as 4294967296, one more than 32 bits hold, and GetM() gives the largest
  // value instead of wrapping to 0.
  EXPECT_EQ(back.GetM(), std::numeric_limits<uint32_t>::max());
}

// Damaged lines must neither stop the load nor spoil the keys after them. The header without its
// closing bracket does not open the section, but [NETWORK] does, so section and key names are
// matched without regard to case.
TEST(NetworkParamsSettings, GarbageIsReadAsTheLeadingNumberOrZero) {
  CTempSettings file(
      "garbage line without equals\n"
      "[Other]\nBW3=999\n"
      "[network\n"
      "=5\n"
      "[NETWORK]\n"
      "; a comment\n"
      "bw1=abc\n"
      "BW2 = 20000 \n"
      "BW4=1e5\n"
      "BW5=99999999999999999999999\n"
      "BW6=-99999999999999999999999\n"
      "MTU1=12000xyz\n"
      "MTU2=\"3000\"\n"
      "M=  7000.9\n"
      "HOPS=-3\n"
      "CTOT=nan\n"
      "DTOT=1e999\n"
      "ETOT=0.5junk\n"
      "\x01\x02\xff binary\n");
  CNetworkParamsDlg dlg;
  CLogCapture log;
  dlg.Create(file.Settings());
  // No leading digits means 0. The key is written bw1 here, so the next check, with a number, is
  // the one that shows a value being found.
  EXPECT_EQ(dlg.mdBW[0], 0.0);
  EXPECT_EQ(dlg.mdBW[1], 20000.0);
  EXPECT_EQ(dlg.mdBW[2], 0.0);  // other section
  EXPECT_EQ(dlg.mdBW[3], 1.0);  // an integer key takes the leading digits
  // Too many digits for 64 bits end at the largest integer, and the negative one below at the
  // smallest, instead of wrapping.
  EXPECT_EQ(dlg.mdBW[4], 9223372036854775807.0);
  // The literal already rounds to -2^63, and taking 1 away changes nothing at that size, so this
  // is the smallest 64-bit integer.
  EXPECT_EQ(dlg.mdBW[5], -9223372036854775807.0 - 1.0);
  EXPECT_EQ(dlg.mdMTU[0], 12000.0);
  // A pair of quotes around the value is removed before the number is read. Otherwise it would
  // start with no digit and give 0.
  EXPECT_EQ(dlg.mdMTU[1], 3000.0);
  EXPECT_EQ(dlg.mdM, 7000.0);
  // A negative hop count becomes 0 and does not wrap to a huge unsigned number.
  EXPECT_EQ(dlg.GetHops(), 0u);
  EXPECT_EQ(dlg.GetCtot(), 0.0);
  EXPECT_EQ(dlg.GetDtot(), 0.0);
  // A total also takes its leading number and ignores what follows, so 0.5junk is accepted where
  // nan is refused.
  EXPECT_EQ(dlg.GetEtot(), 0.5);
  // The two refused totals are logged before the table.
  ASSERT_EQ(log.Texts().size(), 10u);
  EXPECT_EQ(log.Texts()[0], file.Settings().Path() + ": CTOT=nan is refused: Ctot must be a finite number, not below 0");
  EXPECT_EQ(log.Texts()[1], file.Settings().Path() + ": DTOT=1e999 is refused: Dtot must be a finite number, not below 0");
  EXPECT_EQ(log.Texts()[8], "  Ctot =        0  Dtot = 0.00000000   Hops = 0");
  // Starts at the third line because the first refusal quotes the nan from the file. The table
  // itself must show zeros.
  for (const auto& strLine : std::vector<std::string>(log.Texts().begin() + 2, log.Texts().end())) {
    EXPECT_EQ(strLine.find("nan"), std::string::npos) << strLine;
    EXPECT_EQ(strLine.find("inf"), std::string::npos) << strLine;
  }
}

// A folder given as the settings file exists but cannot be read as one. Create() reports that and
// goes on with zeros, so the table matches the one for a missing file.
TEST(NetworkParamsCreate, ARefusedSettingsFileIsLoggedBeforeTheTableOfDefaults) {
  const std::string strFolder = std::filesystem::temp_directory_path().string();
  CNetworkParamsDlg dlg;
  CLogCapture log;
  dlg.Create(CSettings(strFolder));
  std::vector<std::string> expected = {"File error reading the settings: " + strFolder + ": it is a directory"};
  expected.insert(expected.end(), FRESH_TABLE.begin(), FRESH_TABLE.end());
  EXPECT_EQ(log.Texts(), expected);
}

// Refusal is judged on the parsed number: 1e999 overflows to infinity and -0 is not below 0, so
// the first is refused and the second taken.
TEST(NetworkParamsSettings, TotalsThatAreNotFiniteOrBelowZeroAreRefused) {
  struct {
    const char* pszEntry;
    const char* pszRefused;  // the message after the path, or nullptr when the value is taken
    double dCtot, dDtot, dEtot;
  } cases[] = {
      {"CTOT=nan", ": CTOT=nan is refused: Ctot must be a finite number, not below 0", 0.0, 0.0, 0.0},
      {"CTOT=-12000", ": CTOT=-12000 is refused: Ctot must be a finite number, not below 0", 0.0, 0.0, 0.0},
      {"DTOT=-0.001", ": DTOT=-0.001 is refused: Dtot must be a finite number, not below 0", 0.0, 0.0, 0.0},
      {"DTOT=1e999", ": DTOT=1e999 is refused: Dtot must be a finite number, not below 0", 0.0, 0.0, 0.0},
      {"ETOT=-inf", ": ETOT=-inf is refused: Etot must be a finite number, not below 0", 0.0, 0.0, 0.0},
      {"DTOT=0", nullptr, 0.0, 0.0, 0.0},
      {"DTOT=-0", nullptr, 0.0, 0.0, 0.0},
      {"CTOT=1.23457e+06", nullptr, 1234570.0, 0.0, 0.0},  // written by "%g" before: still read
      {"ETOT=0.0024", nullptr, 0.0, 0.0, 0.0024},
  };
  for (const auto& c : cases) {
    // One key per file, so the other two totals are absent and must stay 0, and a message can come
    // from this entry alone.
    CTempSettings file(std::string("[Network]\n") + c.pszEntry + "\n");
    CNetworkParamsDlg dlg;
    // Loading returns the refusals and leaves the logging to Create(), so they can be checked here
    // without capturing a log.
    const std::vector<std::string> refused = dlg.LoadNetworkSettings(file.Settings());
    if (c.pszRefused) {
      // ASSERT stops the test here when the list is empty, before its first element is read.
      ASSERT_EQ(refused.size(), 1u) << c.pszEntry;
      EXPECT_EQ(refused[0], file.Settings().Path() + c.pszRefused);
    } else {
      EXPECT_TRUE(refused.empty()) << c.pszEntry;
    }
    // A refused total leaves 0 in its member, so the tools never receive the infinite, negative or
    // undefined value from the file.
    EXPECT_EQ(dlg.GetCtot(), c.dCtot) << c.pszEntry;
    EXPECT_EQ(dlg.GetDtot(), c.dDtot) << c.pszEntry;
    EXPECT_EQ(dlg.GetEtot(), c.dEtot) << c.pszEntry;
  }
}

}  // namespace
}  // namespace tarve
