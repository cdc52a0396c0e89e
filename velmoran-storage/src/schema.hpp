#pragma once

namespace velmoran::storage {

// The tables and index of the store, each guarded by IF NOT EXISTS so that running the batch
// against an existing file changes nothing.
extern const char* const schema_batch;

}  // namespace velmoran::storage
