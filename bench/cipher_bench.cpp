// Cost of hiding one password field (key expansion + AES-ECB + Base64) and of
// formatting a catalogue text, the two per-request costs of this layer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"

using namespace TALVOAPI;

// Rebuilds a zeroed 48-byte buffer on each pass, with its first `length` bytes set to 'p', so
// every iteration hides the same input; the arguments 8, 16 and 40 all fit below 48, which leaves
// trailing zero bytes.
static void BM_EncryptPassword(benchmark::State& state) {
    const size_t length = static_cast<size_t>(state.range(0));
    char out[128];
    for (auto _ : state) {
        char buffer[48] = {};
        std::memset(buffer, 'p', length);
        benchmark::DoNotOptimize(
            CEncryptOpt::encryptTo("00000000000abcde", buffer, sizeof buffer, out, sizeof out));
    }
}
BENCHMARK(BM_EncryptPassword)->Arg(8)->Arg(16)->Arg(40);

// The text is produced once, before the loop, so only decrypt() is timed.
static void BM_DecryptPassword(benchmark::State& state) {
    char buffer[48] = "0123456789abcdef";
    char text[128];
    CEncryptOpt::encryptTo("abcde", buffer, sizeof buffer, text, sizeof text);
    char out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(CEncryptOpt::decrypt("abcde", text, out, sizeof out));
    }
}
BENCHMARK(BM_DecryptPassword);

// Times one formatting of the INVAL_PRICE text for the field name limitPrice.
static void BM_FormatCatalogueText(benchmark::State& state) {
    char out[128];
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatCatalogueText(out, sizeof out, INVAL_PRICE, "limitPrice"));
    }
}
BENCHMARK(BM_FormatCatalogueText);
