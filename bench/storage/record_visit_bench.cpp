#include <benchmark/benchmark.h>

#include <string>

#include "velmoran/storage/store.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::storage::bench {
namespace {

// One INSERT per visit in WAL mode with synchronous=NORMAL, as the browser records them.
void BM_RecordVisit(benchmark::State& state) {
  velmoran::test::TempDir folder;
  auto store = Store::open(folder.path() / "velmoran.db");
  if (!store) {
    state.SkipWithError(store.error().describe().c_str());
    return;
  }
  std::int64_t n = 0;
  for (auto _ : state) {
    const std::string url =
        "https://site" + std::to_string(n % 5000) + ".example/articles/" + std::to_string(n);
    ++n;
    if (!store->record_visit(url, "site.example")) state.SkipWithError("record_visit failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordVisit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmoran::storage::bench
