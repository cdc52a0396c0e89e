// One libFuzzer target per reader, chosen by VYR_FUZZ_READER. A reader must
// return a document or an error for any input, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmoran/vyr/registry.hpp"
#include "velmoran/vyr/wire_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto result = velmoran::vyr::VYR_FUZZ_READER(body);
  if (!result.has_value()) (void)result.error().message();
  return 0;
}
