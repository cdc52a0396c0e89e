// read_response on a typical answer (about 2 KB) and on a 1 MB answer.
#include <benchmark/benchmark.h>

#include <string>

#include "velmoran/vyr/wire_format.hpp"

namespace {

// Every block ends with a comma, so rounds can be joined directly; the form block appended after
// them closes the list without one.
const std::string blocks_of_one_round =
    R"({"kind":"text","text":"We are open from nine to five on weekdays and from ten to two on Saturdays."},)"
    R"({"kind":"link","label":"Opening hours","url":"https://acme.example/hours","description":"All branches"},)"
    R"({"kind":"contact_card","name":"Acme Tools","phone":"+4420790000","phone_display":"020 7900 00",)"
    R"("url":"https://acme.example","address":"1 High Street, London"},)"
    R"({"kind":"location","formatted":"1 High Street, London N1 1AA","name":"Acme","city":"London"},)"
    R"({"kind":"product","name":"Cordless drill","url":"https://acme.example/p/7","price":"89.90",)"
    R"("currency":"GBP","description":"18 V, two batteries","image":"https://acme.example/i/7.jpg",)"
    R"("attribution":"vyr-aff:acme42"},)"
    R"({"kind":"sponsored","sponsor":"BoltCo","text":"Bolts at half price","url":"https://bolt.example"},)";

// Whole rounds are added only while the next one still fits under `size`; the form block and the
// wrapper then go on top, so the body ends near `size` but can exceed it. A size smaller than one
// round gives only the form block.
std::string answer_of_size(std::size_t size) {
  std::string blocks;
  while (blocks.size() + blocks_of_one_round.size() < size) blocks += blocks_of_one_round;
  blocks += R"({"kind":"form","label":"Book a visit","url":"https://acme.example/book"})";
  return R"({"type":"answer","id":"q1","intent":"opening hours","blocks":[)" + blocks +
         R"(],"suggestions":["Where are you?","Do you deliver?","Gift cards?"]})";
}

void read_response_typical(benchmark::State& state) {
  // A target of 1900 grows to about 2 KB once the wrapper is added.
  const std::string body = answer_of_size(1900);
  for (auto _ : state) benchmark::DoNotOptimize(velmoran::vyr::read_response(body));
  // Bytes processed makes the report show throughput, and body_bytes records the actual length,
  // since it differs from the target.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
  state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(read_response_typical);

void read_response_1mb(benchmark::State& state) {
  // 1 << 20 is 1,048,576 bytes.
  const std::string body = answer_of_size(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(velmoran::vyr::read_response(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
  state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(read_response_1mb)->Unit(benchmark::kMillisecond);

}  // namespace
