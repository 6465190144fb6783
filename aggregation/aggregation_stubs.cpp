// Placeholder bodies so that the windows can be built against the headers; every operation
// here is not done yet and returns nothing.
#include "aggregation/aggregate.h"
#include "aggregation/aggregate_chart.h"
#include "aggregation/aggregate_files.h"
#include "aggregation/composite_aggregate_dlg.h"
#include "aggregation/synthetic_aggregate_dlg.h"

namespace tarve {

// The bounds are ignored and no generator state is kept, so every draw is the same 0.0 and
// repeated runs give equal results.
double RandUniform(double, double) { return 0.0; }
double RandExponential(double) { return 0.0; }
double SampleMean(std::span<const double>) { return 0.0; }
// Clearing out before returning 0 keeps the count and the vector in step: a caller that reuses its
// vector does not find samples of an earlier run in it. The other functions here that fill an out
// vector do the same.
uint32_t AverageDownsample(std::span<const double>, std::vector<double>& out, uint32_t) { out.clear(); return 0; }
uint32_t StaticAggregate(std::span<const SStaticFlows>, std::vector<double>& out, double) { out.clear(); return 0; }
// A bound of 0 cannot exceed an unsigned limit, so a caller that compares it with
// MAX_AGGREGATE_SLOTS goes on to the aggregation.
uint64_t StaticAggregateSlotBound(std::span<const SStaticFlows>, double) { return 0; }
std::string AggregateRefusalText(EAggregateRefusal, bool, uint64_t) { return {}; }
// The empty braces value-initialise the result: its fields hold their default member initialisers,
// or zero where they have none.
SDynamicCheck CheckDynamicAggregate(std::span<const std::span<const double>>, double, uint32_t, double, int32_t) { return {}; }
SDynamicCheck CheckShapedAggregate(std::span<const std::span<const double>>, std::span<const double>, double, double, int32_t) { return {}; }
uint32_t DynamicAggregate(std::span<const std::span<const double>>, double, double, uint32_t, std::vector<double>& out, double, int32_t) { out.clear(); return 0; }
uint32_t ShapedAggregate(std::span<const std::span<const double>>, double, std::span<const double>, double, std::vector<double>& out, double, int32_t) { out.clear(); return 0; }
// The trailing pointer is not written through, so a null one does no harm here and a caller's
// counter keeps the value it had before the call.
uint32_t SinusoidAggregate(double, double, double, double, double, double, double, std::vector<double>& out, double, uint32_t*) { out.clear(); return 0; }
uint32_t ShapedSyntheticAggregate(std::span<const double>, double, double, std::vector<double>& out, uint32_t, uint32_t*) { out.clear(); return 0; }
uint64_t SinusoidSlotCount(double, double) { return 0; }

std::string AggregateDefinitionLine(const SAggregateDefinition&) { return {}; }
std::optional<SAggregateDefinition> ParseAggregateDefinition(const std::string&) { return std::nullopt; }
// bOpened keeps its initial false, which a caller can tell apart from a file that opened but held
// no definition.
SAgdReading ReadAggregateDefinitions(const std::string&) { return {}; }
bool WriteAggregateDefinitions(const std::string&, const std::vector<SAggregateDefinition>&) { return false; }
// The name comes back as written, with its backslashes, and the folder of the .agd file plays no
// part.
std::string ResolveAggregateName(const std::string&, const std::string& strName) { return strName; }
// An empty shape goes together with false, as the header promises. The count is not stored, so a
// caller that logs it must set it beforehand.
bool ReadWorkloadShape(const std::string&, std::vector<double>& shape, uint32_t*) { shape.clear(); return false; }

SChart AggregateChart(const std::string&, std::span<const double>, double, std::span<const SChartTrace>) { return {}; }

bool ChooseTrafficShape(CPrompts&, SWorkloadShape&) { return false; }
bool GenerateAggregateFile(CPrompts&, const std::vector<double>&) { return false; }
// The three results are references and are not assigned, so the caller's peak, mean and ratio stay
// as they were.
void LogAggregateResults(const std::vector<double>&, uint32_t&, uint32_t&, double&) {}

bool CCompositeAggregateDlg::OnAdd(CPrompts&) { return false; }
void CCompositeAggregateDlg::OnUpdate() {}
void CCompositeAggregateDlg::OnClearList() {}
bool CCompositeAggregateDlg::OnLoadList(CPrompts&) { return false; }
bool CCompositeAggregateDlg::LoadListFile(CPrompts&, const std::string&) { return false; }
bool CCompositeAggregateDlg::OnSaveList(CPrompts&) { return false; }
bool CCompositeAggregateDlg::OnStaticAggregate(CPrompts&) { return false; }
bool CCompositeAggregateDlg::OnDynamicAggregate(CPrompts&) { return false; }
bool CCompositeAggregateDlg::OnTrafficShape(CPrompts&) { return false; }
bool CCompositeAggregateDlg::ReadShapeFile(CPrompts&, const std::string&) { return false; }
bool CCompositeAggregateDlg::OnShapedAggregate(CPrompts&) { return false; }
bool CCompositeAggregateDlg::OnGenerateFile(CPrompts&) { return false; }
bool CCompositeAggregateDlg::AddAggregateLoad(CPrompts&, const std::string&, std::optional<uint32_t>, std::optional<double>, std::optional<double>, std::optional<bool>) { return false; }
bool CCompositeAggregateDlg::ReadAggregateTrace(CPrompts&, uint32_t, const std::string&, const std::string&) { return false; }
void CCompositeAggregateDlg::UpdateAggregateTotals() {}
void CCompositeAggregateDlg::LogAggregateInformation() const {}
// The result holds no row at all, so a caller cannot count on a last "[TOTAL]" row here.
std::vector<std::array<std::string, 8>> CCompositeAggregateDlg::ListRows() const { return {}; }
std::optional<SChart> CCompositeAggregateDlg::AggregateChart(bool) const { return std::nullopt; }
std::vector<std::span<const double>> CCompositeAggregateDlg::ActiveTraces() const { return {}; }
void CCompositeAggregateDlg::ShowResults() {}

bool CSyntheticAggregateDlg::OnGenerateSinusoid(CPrompts&) { return false; }
bool CSyntheticAggregateDlg::OnTrafficShape(CPrompts&) { return false; }
bool CSyntheticAggregateDlg::ReadShapeFile(CPrompts&, const std::string&) { return false; }
bool CSyntheticAggregateDlg::OnGenerateShaped(CPrompts&) { return false; }
bool CSyntheticAggregateDlg::OnGenerateFile(CPrompts&) { return false; }
// nullopt tells the caller that there is no chart to draw, which differs from a chart without
// samples.
std::optional<SChart> CSyntheticAggregateDlg::AggregateChart() const { return std::nullopt; }
void CSyntheticAggregateDlg::ShowResults() {}

}  // namespace tarve
