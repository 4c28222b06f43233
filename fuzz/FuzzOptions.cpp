// The AddressSanitizer defaults of the libFuzzer targets (ASAN_OPTIONS still overrides them).
//
// Every input allocates and frees the store, the reply and the rows afresh. With the default
// quarantine of 256 MB each allocation is served from memory not touched yet, and a sixth of the
// time went to the kernel mapping fresh pages; 16 MB still keeps the memory an input freed
// poisoned while the next inputs run. Allocation stacks of 8 frames (30 by default) halve the cost
// of recording one and still name the caller's caller.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:malloc_context_size=8";
}
