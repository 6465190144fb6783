/*
 * Writes small network files to a temporary folder, reads them with CNetReader and checks the
 * description, variables, error texts and line numbers that result. A sweep takes several readers
 * that share one SIterationState: FirstPass finds the iteration variables and counts the runs,
 * then for each run a new reader calls NextIteration to set its values and BuildDescription to
 * read the file. That order matters, since a statement takes the value a variable has when it is
 * read. Other tests skip the first pass and go through the Build helper, with preset variables
 * where needed. The last test feeds cut and random files to both passes.
 */
#include "netsim/net_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/random15.h"

namespace tarve {
namespace {

// A fresh folder per test for the network files and their sample files.
class NetReaderTest : public ::testing::Test {
 protected:
  // mkdtemp writes the unique name over the X's in place, so it needs the string's own buffer. If
  // it fails it returns null, and mstrDir stays empty.
  NetReaderTest() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "tarve_netreader_XXXXXX").string();
    mstrDir = mkdtemp(strTemplate.data()) ? strTemplate : std::string();
  }
  // The overload with an error code keeps a failed removal from throwing out of the destructor. An
  // empty mstrDir means no folder was made, so there is nothing to remove.
  ~NetReaderTest() override {
    std::error_code ec;
    if (!mstrDir.empty()) std::filesystem::remove_all(mstrDir, ec);
  }

  // Binary mode keeps CR LF and zero bytes exactly as given, which the line-end and garbage tests
  // rely on. A file of the same name is replaced, and the stream closes on return, so a reader
  // opened on the returned path sees the full content.
  std::string Write(const std::string& strName, const std::string& strContent) {
    const std::string strPath = mstrDir + "/" + strName;
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(strContent.data(), static_cast<std::streamsize>(strContent.size()));
    return strPath;
  }

  // Reads the text as a network file with the second pass, with the variables of mPreset set
  // as an iteration would set them.
  uint32_t Build(const std::string& strText) {
    // Each call writes the same net.net and replaces the previous reader, while mState carries on.
    // The preset variables go in before the pass, because statements look them up while the file
    // is being read.
    mpReader = std::make_unique<CNetReader>(Write("net.net", strText), mState);
    for (const auto& [strName, strValue] : mPreset) mpReader->SetVariable(strName, strValue);
    return mpReader->BuildDescription();
  }
  // Needs an earlier Build. The reference points into the current reader, so the next Build ends
  // its life.
  const SNetDescription& Desc() const { return mpReader->Description(); }

  std::string mstrDir;
  // Shared by the readers of a test: it holds the iteration variables with their values and the
  // number of runs started, and so carries the position in a sweep from one reader to the next.
  SIterationState mState;
  std::unique_ptr<CNetReader> mpReader;
  // Empty unless a test fills it, in which case each later Build starts with these values.
  std::map<std::string, std::string> mPreset;
};

const char* const EXAMPLE =
    "/ two terminals and one node\n"
    "@ DURATION = 1000000\n"
    "@ FILEOUT = result.txt\n"
    "# LOAD = ( 10 50 90 )\n"
    "L ( 1 ) , ( 10000000 100 12000 0 F WFQ ) , ( @ LOAD )\n"
    "L ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
    "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\n"
    "T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 0 20000 C 1000000 0 1000 12000 1000 100000 }\n"
    "T ( 10.0.0.2 ) , ( 2 )\n";

TEST_F(NetReaderTest, ExampleNetworkGivesThreeRunsAndItsRecords) {
  const std::string strPath = Write("example.net", EXAMPLE);
  uint32_t uRuns = 0;
  // This reader is a temporary; what the runs need afterwards remains in mState.
  EXPECT_EQ(CNetReader(strPath, mState).FirstPass(uRuns), 0u);
  EXPECT_EQ(uRuns, 3u);
  ASSERT_EQ(mState.uCount, 1u);
  EXPECT_EQ(mState.astrName[0], "LOAD");
  EXPECT_EQ(mState.avValues[0], (std::vector<std::string>{"10", "50", "90"}));

  // The first run, as the run logic reads it: a new reader, its iteration values, the file.
  CNetReader reader(strPath, mState);
  std::string strText;
  ASSERT_TRUE(reader.NextIteration(strText));
  EXPECT_EQ(strText, "LOAD=10");
  ASSERT_EQ(reader.BuildDescription(), 0u);
  const SNetDescription& d = reader.Description();

  ASSERT_EQ(d.vLinks.size(), 2u);
  const SNetLinkDesc& l1 = d.vLinks[0];
  EXPECT_EQ(l1.uNumber, 1u);
  EXPECT_EQ(l1.ObjectName(), "E1");
  EXPECT_EQ(l1.uBandwidth, 10000000u);
  EXPECT_EQ(l1.uDelay, 100u);
  EXPECT_EQ(l1.uMtu, 12000u);
  EXPECT_EQ(l1.uSizeFlag, 0u);
  EXPECT_EQ(l1.strWord, "F");
  EXPECT_EQ(l1.strDiscipline, "WFQ");
  EXPECT_FALSE(l1.IsPriorityQueueing());
  EXPECT_EQ(l1.uLoad, 10u);
  EXPECT_EQ(l1.uLine, 5u);
  const SNetLinkDesc& l2 = d.vLinks[1];
  EXPECT_EQ(l2.ObjectName(), "E2");
  // Link 2 names no discipline and has no load group, so it gets WFQ and a load of 0.
  EXPECT_EQ(l2.strDiscipline, "WFQ");
  EXPECT_EQ(l2.uLoad, 0u);
  EXPECT_EQ(l2.uLine, 6u);

  ASSERT_EQ(d.vNodes.size(), 1u);
  const SNetNodeDesc& n = d.vNodes[0];
  EXPECT_EQ(n.ObjectName(), "N[1]");
  EXPECT_EQ(n.uAddress, 1u);
  EXPECT_EQ(n.vuLinkNumbers, (std::vector<uint32_t>{1, 2}));
  // These are positions in vLinks, not link numbers: links 1 and 2 are at 0 and 1. The numbers as
  // written stay in vuLinkNumbers.
  EXPECT_EQ(n.vuLinks, (std::vector<size_t>{0, 1}));
  ASSERT_EQ(n.vRoutes.size(), 2u);
  EXPECT_EQ(n.vRoutes[0].strPattern, "10.0.0.2");
  EXPECT_EQ(n.vRoutes[0].uLinkNumber, 2u);
  EXPECT_EQ(n.vRoutes[1].strPattern, "10.*");
  EXPECT_EQ(n.vRoutes[1].uLinkNumber, 1u);
  EXPECT_EQ(n.uLine, 7u);

  ASSERT_EQ(d.vTerminals.size(), 2u);
  const SNetTerminalDesc& t1 = d.vTerminals[0];
  EXPECT_EQ(t1.ObjectName(), "T[10.0.0.1]");
  // The four parts fold into 32 bits: 10 x 2^24 + 1 = 167772161.
  EXPECT_EQ(t1.uAddress, 167772161u);
  EXPECT_EQ(t1.uLinkNumber, 1u);
  EXPECT_EQ(t1.uLink, 0u);
  EXPECT_FALSE(t1.bLeakyBucket);
  EXPECT_EQ(t1.uLine, 8u);
  ASSERT_EQ(t1.vChannels.size(), 1u);
  const SNetChannelDesc& c = t1.vChannels[0];
  EXPECT_EQ(c.cKind, 'C');
  EXPECT_EQ(c.strDestination, "10.0.0.2");
  EXPECT_EQ(c.uDestination, 167772162u);
  EXPECT_EQ(c.uChannel, 0u);
  EXPECT_EQ(c.uDelayBound, 20000u);
  // No class word stands before the C, which gives class 0.
  EXPECT_EQ(c.uClass, 0u);
  // The six numbers after C fill, in order, the rate, the bucket, the smallest and largest size,
  // the period and the end.
  EXPECT_EQ(c.uR, 1000000u);
  EXPECT_EQ(c.uBucket, 0u);
  EXPECT_EQ(c.uMinSize, 1000u);
  EXPECT_EQ(c.uMaxSize, 12000u);
  EXPECT_EQ(c.uPeriod, 1000u);
  EXPECT_EQ(c.uEnd, 100000u);
  EXPECT_EQ(c.uPdfClasses, 10u);
  EXPECT_FALSE(c.HasIntervalRecords());
  EXPECT_EQ(c.uLine, 8u);
  const SNetTerminalDesc& t2 = d.vTerminals[1];
  EXPECT_EQ(t2.uAddress, 167772162u);
  EXPECT_EQ(t2.uLink, 1u);
  EXPECT_TRUE(t2.vChannels.empty());

  // Links, nodes and terminals live in separate vectors, and vOrder keeps the order in which the
  // file declared them. Each entry's index counts within its own kind, so the node and the first
  // terminal are both 0.
  ASSERT_EQ(d.vOrder.size(), 5u);
  const ENetObject kinds[] = {ENetObject::Link, ENetObject::Link, ENetObject::Node, ENetObject::Terminal,
                              ENetObject::Terminal};
  const size_t indices[] = {0, 1, 0, 0, 1};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.vOrder[i].eKind, kinds[i]) << i;
    EXPECT_EQ(d.vOrder[i].uIndex, indices[i]) << i;
  }
  // The maps lead from a link number or an address to a position in the matching vector.
  EXPECT_EQ(d.mLinks, (std::map<uint32_t, size_t>{{1, 0}, {2, 1}}));
  EXPECT_EQ(d.mNodes, (std::map<uint32_t, size_t>{{1, 0}}));
  EXPECT_EQ(d.mTerminals, (std::map<uint32_t, size_t>{{167772161u, 0}, {167772162u, 1}}));

  EXPECT_EQ(reader.Duration(), 1000000);
  EXPECT_EQ(reader.FileOut(), std::optional<std::string>("result.txt"));
  EXPECT_EQ(reader.Load(), 10u);
  // A variable the file doesn't set has a default: 0 for the delay and 10 for the classes.
  EXPECT_EQ(reader.Delay(), 0u);
  EXPECT_EQ(reader.PdfClasses(), 10u);
  EXPECT_EQ(reader.SimInfo(), "");
  // The report is sorted by name, and the iteration variable appears in it like an ordinary one,
  // with its value for this run.
  EXPECT_EQ(reader.VariablesReport(), "@DURATION = 1000000\n@FILEOUT = result.txt\n@LOAD = 10\n");

  // The other two runs, then the end of the sweep.
  const struct {
    const char* pszText;
    uint32_t uLoad;
  } runs[] = {{"LOAD=50", 50}, {"LOAD=90", 90}};
  for (const auto& run : runs) {
    CNetReader next(strPath, mState);
    ASSERT_TRUE(next.NextIteration(strText));
    EXPECT_EQ(strText, run.pszText);
    ASSERT_EQ(next.BuildDescription(), 0u);
    EXPECT_EQ(next.Description().vLinks[0].uLoad, run.uLoad);
  }
  CNetReader last(strPath, mState);
  EXPECT_FALSE(last.NextIteration(strText));
  // The call that finds no run left is counted too, so the counter ends one above the number of
  // runs.
  EXPECT_EQ(mState.uRunsStarted, 4u);  // three runs and the end of the sweep
}


// Every error of the second pass with its text and line.
TEST_F(NetReaderTest, ErrorsOfTheSecondPassGiveTheirTextAndLine) {
  // Sample files for the cases below: two.txt has fewer lines than the 3 asked for, and the line
  // of 80 characters in long.txt is one longer than the longest accepted.
  Write("two.txt", "1\n2\n");
  Write("long.txt", std::string(80, '7') + "\n");
  const std::string L1 = "L (1),(1000000 0 1000 0 F);\n";
  std::string strEleven = L1 + "T (1),(1) {\n";
  for (int i = 0; i < 11; ++i) strEleven += Format("2 : %d 1000 C 0 0 1 1 1 1 ,\n", i);
  // Names link 1 twenty-one times. The limit of 20 links per node is reported rather than the
  // repeated use of one link, which has an error of its own.
  std::string strTwentyOne = L1 + "N (1),(";
  for (int i = 0; i < 21; ++i) strTwentyOne += "1 ";
  strTwentyOne += ")\n";
  std::string strValues = "# A = (";
  for (int i = 1; i <= 101; ++i) strValues += Format(" %d", i);
  strValues += " )\n";

  const struct {
    std::string strText;
    const char* pszError;
  } cases[] = {
      {"Q\n", "3:Sintax error in line 1"},
      // Without a separator the first link swallows the second one's "L".
      {"L ( 1 ) , ( 1 2 3 0 F )\nL ( 2 ) , ( 1 2 3 0 F ) ;\n", "3:Sintax error in line 2"},
      {"@ X = 5\nL ( @ Y ) , ( 1 2 3 0 F ) ;\n", "11:Variable does not exits in line 2"},
      {"L (1),(1000000 0 1000 0 F) , ( @ Z )\n", "11:Variable does not exits in line 1"},
      {strTwentyOne, "7:Maximal number of link for a node exceeded in line 2"},
      {L1 + "T (1),(1)\nT (2),(1)\n\nT (3),(1)\n", "8:Link error in line 5"},
      {L1 + "N (1),(1 1)\nT (1),(1)\n", "8:Link error in line 3"},
      {"T (1),(7)\n", "6:Link does not exist in line 1"},
      {L1 + "N (1),(1 2)\n", "6:Link does not exist in line 2"},
      {L1 + "N (1),(1) { 10.* 1 }\n", "3:Sintax error in line 2"},
      {L1 + "T (1),(1) {\n 2 : 0 1000 C 0 0 2000 1000 10 10\n}\n", "9:Workload definition error in line 3"},
      {strEleven, "9:Workload definition error in line 13"},
      {L1 + "T (1),(1) { 2 : 20 1000 C 0 0 1 1 1 1 }\n", "9:Workload definition error in line 2"},
      {L1 + "T (1),(1) { 2 : 0 1000 P 1 2 1000 2 ( 1 2 3 ) }\n", "9:Workload definition error in line 2"},
      // A table or a distribution too large to keep statistics for.
      {L1 + "T (1),(1) { 2 : 0 1000 P 1 2 1000 1000001 ( 1 ) }\n", "9:Workload definition error in line 2"},
      {L1 + "@ PDF_CLASSES = 10001\nT (1),(1) { 2 : 0 1000 C 0 0 1 1 1 1 }\n", "9:Workload definition error in line 3"},
      {L1 + "T (1),(1) { 2 : 0 1000 v 0 0 1 1 1 1 }\n", "3:Sintax error in line 2"},
      // The first letter of a class word is compared as written.
      {L1 + "T (1),(1) { 2 : 0 1000 ef1 C 0 0 1 1 1 1 }\n", "3:Sintax error in line 2"},
      {L1 + "T (1),(1) { 2 : 0 1000 P 1 2 1000 2 # }\n", "3:Sintax error in line 2"},
      {L1 + "T (1),(1) {\n2 : 0 1000 P 1 2 1000 2 $./absent.txt }\n", "14:Cannot read the workload file in line 3"},
      {L1 + "T (1),(1) { 2 : 0 1000 P 1 2 1000 3 $./two.txt }\n", "14:Cannot read the workload file in line 2"},
      {L1 + "T (1),(1) { 2 : 0 1000 P 1 2 1000 1 $./long.txt }\n", "14:Cannot read the workload file in line 2"},
      {L1 + "T (1),(1) { 2 : @ CH 1000 C 0 0 1 1 1 1 }\n", "11:Variable does not exits in line 2"},
      {L1 + "T (1),(1) { 2 : 0 1000 C 0 0 1 1 1 1 \n", "3:Sintax error in line 3"},
      {Format("@ A = 1\n@ X = %s\n", std::string(100, 'a').c_str()), "2:Token error in line 2"},
      {Format("@ A = 1\n@ X = \"%s\"\n", std::string(100, 'b').c_str()), "2:Token error in line 2"},
      // The 101st value ends the list; its ")" then starts a statement.
      {strValues, "3:Sintax error in line 1"},
      // A word cut by the end of the file is no token.
      {"@ X = 5", "3:Sintax error in line 1"},
      {"L ( 1 ) , (", "3:Sintax error in line 1"},
      {"@ X = \"abc\n\n", "3:Sintax error in line 3"},
      // A comment takes at most 255 characters; the rest of a longer line is read as tokens.
      {Format("/%s\n", std::string(300, 'a').c_str()), "3:Sintax error in line 2"},
      // A lone carriage return is a token of its own; CR LF is one line end.
      {"@ A = 1\r@ B = 2\n", "3:Sintax error in line 1"},
      {"@ A = 1\r\n@ B = 2\r\nQ\r\n", "3:Sintax error in line 3"},
  };
  for (const auto& c : cases) {
    const uint32_t uCode = Build(c.strText);
    // atoi stops at the colon, so the expected code comes from the text itself: \"11:Variable...\"
    // gives 11.
    EXPECT_EQ(uCode, static_cast<uint32_t>(std::atoi(c.pszError))) << c.strText;
    EXPECT_EQ(mpReader->ErrorText(), c.pszError) << c.strText;
  }
}

// The first pass looks for iteration variables, and its errors carry the line as well. Code 12
// with an empty text means that none was found, which isn't reported as an error of the file.
TEST_F(NetReaderTest, ErrorsOfTheFirstPass) {
  const struct {
    std::string strText;
    uint32_t uCode;
    const char* pszError;
  } cases[] = {
      {"# A = ( 1 )\n# B = ( 2 )\n/ c\n# C = ( 3 )\n", 13, "13:Only two iterative variables can be declared. Line 4"},
      {"# A = ( 1 2 )\n# B = ( 1", 3, "3:Sintax error in line 2"},
      // Nothing was counted yet: the second pass reports this one.
      {"# A = ( 1", 12, ""},
      {"@ X = 1\n", 12, ""},
      {"# A = ( 1 )\n@ X = " + std::string(100, 'c') + "\n", 2, "2:Token error in line 2"},
  };
  for (const auto& c : cases) {
    // The cases share mState, so each first pass has to forget the variables of the case before.
    // Otherwise the file with no \"#\" statement would not give 12.
    CNetReader reader(Write("net.net", c.strText), mState);
    uint32_t uRuns = 0;
    EXPECT_EQ(reader.FirstPass(uRuns), c.uCode) << c.strText;
    EXPECT_EQ(reader.ErrorText(), c.pszError) << c.strText;
  }
}

TEST_F(NetReaderTest, AFileThatCannotBeOpened) {
  const std::string strPath = mstrDir + "/absent.net";
  CNetReader first(strPath, mState);
  uint32_t uRuns = 0;
  EXPECT_EQ(first.FirstPass(uRuns), 12u);  // no iteration variable, whatever happened
  // One run is still announced, so the caller goes on as for a file without a sweep, and the
  // second pass is the one that reports the missing file.
  EXPECT_EQ(uRuns, 1u);
  CNetReader second(strPath, mState);
  EXPECT_EQ(second.BuildDescription(), 1u);
  EXPECT_EQ(second.ErrorText(), "1:I/O file error " + strPath);
  // A path that names a folder ends with the same code as an absent file.
  CNetReader folder(mstrDir, mState);
  EXPECT_EQ(folder.BuildDescription(), 1u);
}

// 3 values of A times 2 of B make six runs. B changes with each run and A after every second one,
// as in nested loops with A outside.
TEST_F(NetReaderTest, TwoIterationVariablesSweepTheSecondFastest) {
  const std::string strPath = Write("sweep.net", "# A = ( 1 2 3 )\n# B = ( x y )\n");
  uint32_t uRuns = 0;
  ASSERT_EQ(CNetReader(strPath, mState).FirstPass(uRuns), 0u);
  EXPECT_EQ(uRuns, 6u);
  const char* const expected[][3] = {{"A=1, B=x", "1", "x"}, {"A=1, B=y", "1", "y"}, {"A=2, B=x", "2", "x"},
                                     {"A=2, B=y", "2", "y"}, {"A=3, B=x", "3", "x"}, {"A=3, B=y", "3", "y"}};
  for (const auto& e : expected) {
    CNetReader reader(strPath, mState);
    std::string strText;
    ASSERT_TRUE(reader.NextIteration(strText));
    EXPECT_EQ(strText, e[0]);
    // NextIteration has already set both variables, before the file is read for this run.
    EXPECT_EQ(reader.Variables().at("A"), e[1]);
    EXPECT_EQ(reader.Variables().at("B"), e[2]);
    // The file holds nothing but its two \"#\" statements: a network without objects is no error.
    EXPECT_EQ(reader.BuildDescription(), 0u);
  }
  std::string strText;
  EXPECT_FALSE(CNetReader(strPath, mState).NextIteration(strText));

  // A new first pass starts the sweep again.
  ASSERT_EQ(CNetReader(strPath, mState).FirstPass(uRuns), 0u);
  // The first pass resets the counter, so the sweep begins at A=1, B=x even though the last one
  // had run to its end.
  EXPECT_EQ(mState.uRunsStarted, 0u);
  ASSERT_TRUE(CNetReader(strPath, mState).NextIteration(strText));
  EXPECT_EQ(strText, "A=1, B=x");
}

// The order of the statements decides. The first link reads LOAD while it is still the iteration
// value 10, and the second after the assignment to 77; the reader's own Load() gives the value
// left at the end.
TEST_F(NetReaderTest, AnAssignmentOverridesTheIterationValueFromThereOn) {
  const std::string strPath = Write("o.net",
                                    "# LOAD = ( 10 )\n"
                                    "L (1),(1 2 3 0 F),(@ LOAD)\n"
                                    "@ LOAD = 77\n"
                                    "L (2),(1 2 3 0 F),(@ LOAD)\n");
  uint32_t uRuns = 0;
  ASSERT_EQ(CNetReader(strPath, mState).FirstPass(uRuns), 0u);
  CNetReader reader(strPath, mState);
  std::string strText;
  ASSERT_TRUE(reader.NextIteration(strText));
  ASSERT_EQ(reader.BuildDescription(), 0u);
  EXPECT_EQ(reader.Description().vLinks[0].uLoad, 10u);
  EXPECT_EQ(reader.Description().vLinks[1].uLoad, 77u);
  EXPECT_EQ(reader.Load(), 77u);
}

// Terminals are joined to a link as they are read, so a repeated link number affects only the
// terminals that follow it. It also shows how numbers and discipline words at the edge of their
// form are taken.
TEST_F(NetReaderTest, LinksTheirNumbersDisciplinesAndRepeatedNumbers) {
  ASSERT_EQ(Build("@ X = 5\n"
                  "L ( @ X ) , ( 3000000000 -1 12000x 1 F pq ) , ( 50 ) L ( 2 ) , ( 1 2 3 0 F PQueue ) ;\n"
                  "L (3),(1 2 3 0 F PQ1);\n"
                  "T (1),(5)\n"
                  "L (5),(1 2 3 0 F);\n"
                  "T (2),(5)\n"
                  "T (3),(5)\n"),
            0u);
  const SNetDescription& d = Desc();
  ASSERT_EQ(d.vLinks.size(), 4u);
  EXPECT_EQ(d.vLinks[0].uNumber, 5u);
  // Above the largest signed 32-bit number but still within an unsigned field.
  EXPECT_EQ(d.vLinks[0].uBandwidth, 3000000000u);
  EXPECT_EQ(d.vLinks[0].uDelay, 4294967295u);  // -1 in an unsigned field
  // Written as 12000x: reading the number stops at the first character that isn't a digit.
  EXPECT_EQ(d.vLinks[0].uMtu, 12000u);
  EXPECT_EQ(d.vLinks[0].uSizeFlag, 1u);
  EXPECT_EQ(d.vLinks[0].strDiscipline, "pq");
  EXPECT_TRUE(d.vLinks[0].IsPriorityQueueing());
  EXPECT_EQ(d.vLinks[0].uLoad, 50u);
  // The word is cut to four characters, and PQue isn't PQ. Priority queueing needs exactly these
  // two letters, in either case, so PQ1 on link 3 doesn't select it either.
  EXPECT_EQ(d.vLinks[1].strDiscipline, "PQue");
  EXPECT_FALSE(d.vLinks[1].IsPriorityQueueing());
  EXPECT_FALSE(d.vLinks[2].IsPriorityQueueing());
  // The second link 5 replaces the first in the map and has both its ends free; terminal 1
  // stays joined to the first.
  EXPECT_EQ(d.mLinks, (std::map<uint32_t, size_t>{{2, 1}, {3, 2}, {5, 3}}));
  ASSERT_EQ(d.vTerminals.size(), 3u);
  EXPECT_EQ(d.vTerminals[0].uLink, 0u);
  // Two terminals fit on the second link 5. Had the end used by terminal 1 counted against it, the
  // third terminal would have ended in a link error.
  EXPECT_EQ(d.vTerminals[1].uLink, 3u);
  EXPECT_EQ(d.vTerminals[2].uLink, 3u);
}

// Builds at the limits for nodes: 20 links, which is accepted, and 22 routes, of which 20 are
// kept. Links 1 to 20 must come first, since a node can name only links already read.
TEST_F(NetReaderTest, NodesNamesAndRouteTables) {
  std::string strText;
  for (int i = 1; i <= 20; ++i) strText += Format("L (%d),(1 2 3 0 F);\n", i);
  strText += "N (x),(";
  for (int i = 1; i <= 20; ++i) strText += Format(" %d", i);
  strText += ") { 1.1.1.1.1.1.1.1.1.1.1.1.1.1.1 : 7";
  for (int i = 2; i <= 22; ++i) strText += Format(" , r%d : %d", i, i);
  strText += " }\nN (1.1.1.1.1.1.1.1.1.1.1.1.9),( )\nT (192.168.100.200.300.45),(1)\n";
  ASSERT_EQ(Build(strText), 0u);
  const SNetDescription& d = Desc();
  ASSERT_EQ(d.vNodes.size(), 2u);
  const SNetNodeDesc& n = d.vNodes[0];
  // The name x has no number in it, so its address is 0. The node map below lists it under that
  // key.
  EXPECT_EQ(n.uAddress, 0u);
  EXPECT_EQ(n.ObjectName(), "N[x]");
  EXPECT_EQ(n.vuLinks.size(), 20u);
  ASSERT_EQ(n.vRoutes.size(), 20u);  // later entries are dropped
  // The pattern is cut to 23 characters: twelve ones and the eleven dots between them, from the
  // fifteen ones written.
  EXPECT_EQ(n.vRoutes[0].strPattern, "1.1.1.1.1.1.1.1.1.1.1.1");
  EXPECT_EQ(n.vRoutes[0].uLinkNumber, 7u);
  EXPECT_EQ(n.vRoutes[19].strPattern, "r20");
  EXPECT_EQ(n.vRoutes[19].uLinkNumber, 20u);
  // An address folds the first 23 characters of a name; the object name keeps 20.
  EXPECT_EQ(d.vNodes[1].uAddress, 16843009u);
  EXPECT_TRUE(d.vNodes[1].vuLinks.empty());
  // Six parts fold into 32 bits, so the first two are shifted out: ((100 x 256 + 200) x 256 + 300)
  // x 256 + 45 = 1690905645. The 300 doesn't fit in a byte and carries 1 into the part before it.
  EXPECT_EQ(d.vTerminals[0].uAddress, 1690905645u);
  EXPECT_EQ(d.vTerminals[0].strName, "192.168.100.200.300.");
  EXPECT_EQ(d.mNodes, (std::map<uint32_t, size_t>{{0u, 0}, {16843009u, 1}}));
}

TEST_F(NetReaderTest, ChannelKindsClassWordsAndSampleFiles) {
  // Three lines with CR LF after the first two. The third is far over the length limit, but the
  // channels ask for 2 values, so it must not be read.
  Write("s.txt", "2000000\r\n0\r\n" + std::string(200, '9') + "\n");
  // 4 digits and 75 spaces make 79 characters, the longest line a sample file may have. The spaces
  // after the number don't change its value of 1234.
  Write("w79.txt", "1234" + std::string(75, ' ') + "\n");
  ASSERT_EQ(Build("L (1),(1000000 0 1000 0 F);\n"
                  "T (10.0.0.1),(1) {\n"
                  "  10.0.0.2 : 3 5000 Ef1 V 0 8000 1000 5000 3000000 1000000 1000 3 ( 2000000 0 1000000 ) ,\n"
                  "  10.0.0.2 : 4 6000 AF4 P 500 1500 1000 2 $./s.txt $trace ;\n"
                  "  10.0.0.2 : 5 7000 EF3 P 500 1500 1000 2 $.\\s.txt\n"
                  "  , 10.0.0.2 : 6 7000 Axyz C 0 0 1 1 1 1 ,\n"
                  "  10.0.0.2 : 7 7000 V 0 0 1 1 1 1 10 4 ( 5 6 ) ;\n"
                  "  10.0.0.2 : 8 7000 P 1 1 1000 1 $./w79.txt\n"
                  "}\n"),
            0u);
  // The folder comes from the path of the network file, and sample files are looked up there, not
  // in the working directory.
  EXPECT_EQ(mpReader->Folder(), mstrDir);
  const std::vector<SNetChannelDesc>& v = Desc().vTerminals.at(0).vChannels;
  // Commas and semicolons both separate channels, at the end of a line or at the start of the
  // next, and the last channel needs neither.
  ASSERT_EQ(v.size(), 6u);

  EXPECT_EQ(v[0].cKind, 'V');
  EXPECT_EQ(v[0].uChannel, 3u);
  EXPECT_EQ(v[0].uDelayBound, 5000u);
  // The word is kept as written, while its class is found although the f is small. Only the first
  // letter must be a capital, as the ef1 case among the errors shows.
  EXPECT_EQ(v[0].strClassWord, "Ef1");
  EXPECT_EQ(v[0].uClass, 1u);
  // After V come the rate, bucket, smallest and largest size, peak, token rate, sample period and
  // sample count, then the samples.
  EXPECT_EQ(v[0].uR, 0u);
  EXPECT_EQ(v[0].uBucket, 8000u);
  EXPECT_EQ(v[0].uMinSize, 1000u);
  EXPECT_EQ(v[0].uMaxSize, 5000u);
  EXPECT_EQ(v[0].uPeak, 3000000u);
  EXPECT_EQ(v[0].uTokenRate, 1000000u);
  EXPECT_EQ(v[0].uSamplePeriod, 1000u);
  EXPECT_EQ(v[0].uSampleCount, 3u);
  EXPECT_EQ(v[0].vuSamples, (std::vector<uint32_t>{2000000, 0, 1000000}));
  EXPECT_TRUE(v[0].strSampleFile.empty());
  EXPECT_TRUE(v[0].HasIntervalRecords());
  EXPECT_EQ(v[0].uLine, 3u);

  // Only N lines of a sample file are read.
  EXPECT_EQ(v[1].cKind, 'P');
  EXPECT_EQ(v[1].uClass, 4u);
  // Kind P is shorter: smallest size, largest size, sample period and count, then the samples.
  EXPECT_EQ(v[1].uMinSize, 500u);
  EXPECT_EQ(v[1].uMaxSize, 1500u);
  EXPECT_EQ(v[1].vuSamples, (std::vector<uint32_t>{2000000, 0}));
  EXPECT_EQ(v[1].strSampleFile, mstrDir + "/s.txt");
  // A second word with a \"$\" after the sample file is the channel's label, stored without the
  // sign.
  EXPECT_EQ(v[1].strLabel, "trace");
  EXPECT_EQ(v[1].uLine, 4u);

  EXPECT_EQ(v[2].uClass, 0u);  // EF3 names no class
  // A backslash in the file name gives the same path as a slash.
  EXPECT_EQ(v[2].strSampleFile, mstrDir + "/s.txt");
  EXPECT_EQ(v[2].vuSamples, (std::vector<uint32_t>{2000000, 0}));
  EXPECT_TRUE(v[2].strLabel.empty());
  EXPECT_EQ(v[2].uLine, 5u);

  EXPECT_EQ(v[3].cKind, 'C');
  // A word that begins with a capital A is taken as a class word even when it names no class. The
  // channel then has class 0 and reading goes on with its kind.
  EXPECT_EQ(v[3].strClassWord, "Axyz");
  EXPECT_EQ(v[3].uClass, 0u);
  EXPECT_EQ(v[3].uLine, 6u);

  // A list may hold fewer values than the count.
  EXPECT_TRUE(v[4].strClassWord.empty());
  // The count is kept as written although two values follow, so code that walks the samples must
  // go by the size of vuSamples and not by uSampleCount.
  EXPECT_EQ(v[4].uSampleCount, 4u);
  EXPECT_EQ(v[4].vuSamples, (std::vector<uint32_t>{5, 6}));

  EXPECT_EQ(v[5].vuSamples, (std::vector<uint32_t>{1234}));
}

// A terminal takes the settings in force when it is read: the first sees the defaults, the second
// LEAKYBUCKET = 1 and 20 classes. Setting the bucket back to 0 afterwards leaves the second
// terminal as it was.
TEST_F(NetReaderTest, SpecialVariablesActOnTheStatementsThatFollowThem) {
  ASSERT_EQ(Build("L (1),(1000000 0 1000 0 F);\n"
                  "L (2),(1000000 0 1000 0 F);\n"
                  "T (1),(1) { 2 : 0 1000 V 1 0 1 1 1 1 10 1 ( 5 ) }\n"
                  "@ LEAKYBUCKET = 1\n"
                  "@ PDF_CLASSES = 20\n"
                  "@ SIM_INFO = PT\n"
                  "T (2),(2) { 1 : 1 1000 V 1 0 1 1 1 1 10 1 ( 5 ) }\n"
                  "@ LEAKYBUCKET = 0\n"
                  "@ DELAY = 300\n"
                  "@ DURATION = 5000000000\n"),
            0u);
  const SNetDescription& d = Desc();
  ASSERT_EQ(d.vTerminals.size(), 2u);
  EXPECT_FALSE(d.vTerminals[0].bLeakyBucket);
  EXPECT_EQ(d.vTerminals[0].vChannels.at(0).uPdfClasses, 10u);
  EXPECT_TRUE(d.vTerminals[0].vChannels.at(0).HasIntervalRecords());
  EXPECT_TRUE(d.vTerminals[1].bLeakyBucket);
  EXPECT_EQ(d.vTerminals[1].vChannels.at(0).uPdfClasses, 20u);
  // Both channels are of kind V with the same samples, so the leaky bucket of the terminal is what
  // turns the interval records off.
  EXPECT_FALSE(d.vTerminals[1].vChannels.at(0).HasIntervalRecords());
  // The others are read when asked.
  EXPECT_FALSE(mpReader->LeakyBucket());
  EXPECT_EQ(mpReader->SimInfo(), "PT");
  EXPECT_EQ(mpReader->Delay(), 300u);
  EXPECT_EQ(mpReader->Load(), 0u);
  // Larger than 32 bits can hold, so the duration must stay in a 64-bit type from the text
  // onwards.
  EXPECT_EQ(mpReader->Duration(), 5000000000);
  // A missing output file is told apart from an empty name.
  EXPECT_EQ(mpReader->FileOut(), std::nullopt);
}

// The final Q is there to end the pass with an error, which makes the line count visible.
// Variables set before the error can still be read afterwards.
TEST_F(NetReaderTest, QuotesCommentsAndLineCounting) {
  const uint32_t uCode = Build("/ a comment line ( with { delimiters\n"
                               "@ FILEOUT = \"my (result) file.txt\"\n"
                               "@ Q = \"\"ab\"\n"
                               "@ W = a/b\n"
                               "@ LONG = " + std::string(99, 'x') + "\n"
                               "@ TAB =\tv1 /and a comment after the statement\n"
                               "Q\n");
  EXPECT_EQ(uCode, 3u);
  EXPECT_EQ(mpReader->Line(), 7u);
  // Inside quotes, blanks and parentheses are ordinary characters and don't end the word.
  EXPECT_EQ(mpReader->FileOut(), std::optional<std::string>("my (result) file.txt"));
  const auto& vars = mpReader->Variables();
  EXPECT_EQ(vars.at("Q"), "\"ab");  // the first character after the quote is always taken
  // A slash starts a comment only at the beginning of a word; within one it is kept.
  EXPECT_EQ(vars.at("W"), "a/b");
  // 99 characters is the longest word accepted; the error cases show that 100 fail.
  EXPECT_EQ(vars.at("LONG"), std::string(99, 'x'));
  EXPECT_EQ(vars.at("TAB"), "v1");
  EXPECT_EQ(mpReader->VariablesReport(),
            "@FILEOUT = my (result) file.txt\n@LONG = " + std::string(99, 'x') + "\n@Q = \"ab\n@TAB = v1\n@W = a/b\n");
}

// Truncated files and garbage end the pass with a known code and a line within the file.
TEST_F(NetReaderTest, BadFilesEndThePassWithAnError) {
  // Reads a text with both passes and checks what must hold for any input, then returns the code
  // of the second pass so that a caller can ask for more.
  auto check = [&](const std::string& strText) {
    const uint32_t uCode = Build(strText);
    // Codes 5 and 12 aren't accepted from the second pass; 12 is the first pass's answer when
    // there is no iteration variable.
    EXPECT_TRUE(uCode == 0 || (uCode >= 1 && uCode <= 14 && uCode != 5 && uCode != 12)) << uCode;
    if (uCode != 0) {
      EXPECT_EQ(mpReader->ErrorText().rfind(Format("%u:", uCode), 0), 0u);
    }
    size_t uLimit = 1;
    for (char c : strText) uLimit += (c == '\n' || c == '/');
    EXPECT_LE(mpReader->Line(), uLimit);
    uint32_t uRuns = 0;
    const uint32_t uFirst = CNetReader(mpReader->Path(), mState).FirstPass(uRuns);
    EXPECT_TRUE(uFirst == 0 || uFirst == 2 || uFirst == 3 || uFirst == 12 || uFirst == 13) << uFirst;
    return uCode;
  };
  // Cut at every byte; cut at a line end, the example holds the statements up to there.
  const std::string strExample = EXAMPLE;
  mPreset = {{"LOAD", "10"}};
  // The end is included, so the last round reads the whole example.
  for (size_t u = 0; u <= strExample.size(); ++u) {
    const std::string strPrefix = strExample.substr(0, u);
    const uint32_t uCode = check(strPrefix);
    if (u > 0 && strExample[u - 1] == '\n') {
      size_t uLines = 0;
      for (char c : strPrefix) uLines += c == '\n';
      EXPECT_EQ(uCode, 0u) << uLines;
      EXPECT_EQ(Desc().vLinks.size(), uLines >= 6 ? 2u : uLines >= 5 ? 1u : 0u) << uLines;
      EXPECT_EQ(Desc().vNodes.size(), uLines >= 7 ? 1u : 0u) << uLines;
      EXPECT_EQ(Desc().vTerminals.size(), uLines >= 9 ? 2u : uLines >= 8 ? 1u : 0u) << uLines;
    }
  }
  // A fixed seed gives the same 300 inputs in each run, so a failing one can be repeated.
  CRandom15 random(7);
  for (int i = 0; i < 300; ++i) {
    std::string strGarbage(1 + random.Next() % 3000, '\0');
    // The low eight bits can give any byte, including zero, line ends, slashes and quotes.
    for (char& c : strGarbage) c = static_cast<char>(random.Next() & 0xFF);
    check(strGarbage);
    // The same bytes after a valid beginning, so that the statements meet them.
    check(strExample.substr(0, random.Next() % strExample.size()) + strGarbage);
  }
  // A huge word is the token error, not a huge token.
  EXPECT_EQ(check("@ X = " + std::string(1 << 20, 'z') + "\n"), 2u);
  // The length limit holds for a word of digits inside a statement too, and is reported before the
  // word is used as an address.
  EXPECT_EQ(check("T ( " + std::string(1 << 20, '1') + " ) , ( 1 )\n"), 2u);
}

}  // namespace
}  // namespace tarve
