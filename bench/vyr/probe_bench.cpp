// Time until the 1.5 s probe of a host whose server never answers gives up,
// i.e. how long a typed bare host name takes to fall back to the web.
#include <benchmark/benchmark.h>

#include "velmoran/test/silent_server.hpp"
#include "velmoran/vyr/client.hpp"

namespace {

void probe_fallback_time(benchmark::State& state) {
  const velmoran::test::SilentServer stalled;
  const velmoran::vyr::VyrClient client(
      {}, {.port = static_cast<std::uint16_t>(stalled.port()), .transport = {}});
  for (auto _ : state) {
    auto result = client.discover("127.0.0.1", velmoran::vyr::probe_timeout);
    if (result) state.SkipWithError("a silent server answered");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(probe_fallback_time)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
