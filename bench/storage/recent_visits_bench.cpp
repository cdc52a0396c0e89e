#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "velmoran/storage/store.hpp"
#include "visit_history.hpp"

namespace velmoran::storage::bench {
namespace {

constexpr std::int64_t history_limit = 300;
constexpr const char* history_query =
    "SELECT id, url, title, visited_at FROM visits ORDER BY visited_at DESC LIMIT 300;";

// One history file per size, built on first use and removed at exit.
const VisitHistory& history(std::int64_t rows) {
  static std::map<std::int64_t, std::unique_ptr<VisitHistory>> histories;
  auto& slot = histories[rows];
  if (!slot) slot = std::make_unique<VisitHistory>(rows);
  return *slot;
}

void BM_RecentVisits(benchmark::State& state) {
  const VisitHistory& file = history(state.range(0));
  auto store = Store::open(file.db_path());
  if (!store) {
    state.SkipWithError(store.error().describe().c_str());
    return;
  }
  for (auto _ : state) {
    auto visits = store->recent_visits(history_limit);
    if (!visits || visits->size() != history_limit) state.SkipWithError("short history");
    benchmark::DoNotOptimize(visits);
  }
}
BENCHMARK(BM_RecentVisits)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// Seconds the sqlite3 shell takes to run `queries` history queries on `db`, output discarded.
double shell_seconds(const std::filesystem::path& db, int queries) {
  const std::filesystem::path script = db.parent_path() / "queries.sql";
  {
    std::ofstream out(script);
    for (int i = 0; i < queries; ++i) out << history_query << '\n';
  }
  const std::string command =
      "sqlite3 -batch '" + db.string() + "' < '" + script.string() + "' > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sqlite3 shell failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same query in the sqlite3 shell on the same file: the time of a run of many queries less
// the time of a run with none (start-up and opening), divided by the number of queries.
void BM_Sqlite3ShellRecentVisits(benchmark::State& state) {
  const VisitHistory& file = history(state.range(0));
  constexpr int queries = 500;
  for (auto _ : state) {
    const double per_query =
        (shell_seconds(file.db_path(), queries) - shell_seconds(file.db_path(), 0)) / queries;
    state.SetIterationTime(per_query);
  }
}
BENCHMARK(BM_Sqlite3ShellRecentVisits)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmoran::storage::bench
