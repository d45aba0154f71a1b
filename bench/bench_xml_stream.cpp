// The XML reader over a token many chunks long (an attribute of 15 MiB, as
// a hostile sheet may hold), fed in the 64 KiB chunks the readers inflate,
// by turns with the same document fed whole. Aim: the chunked feed within
// 3x the whole one. Expat scans a token it holds from its start on every
// call, so a reader that gave it each chunk as it came would take time
// growing with the square of the token's length (seconds here); the run
// fails when the chunked feed is past the aim.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

#include "table_import/xml_stream.h"

namespace {

class Ignore final : public pelvo::XmlHandler {
public:
    pelvo::TableResult<void> start(std::string_view, const pelvo::XmlAttributes&) override { return {}; }
    pelvo::TableResult<void> end(std::string_view) override { return {}; }
};

const std::string& long_token_document()
{
    static const std::string doc = "<r><c a=\"" + std::string(15u << 20, 'v') + "\"/><d/></r>";
    return doc;
}

// Seconds to read the document in chunks of `chunk` bytes (all at once for 0).
double read_seconds(std::size_t chunk, bool& ok)
{
    const std::string_view doc = long_token_document();
    Ignore handler;
    const pelvo::ReadLimits limits;
    const auto start = std::chrono::steady_clock::now();
    pelvo::XmlStream xml(handler, limits);
    pelvo::TableResult<void> fed;
    for (std::size_t at = 0; fed && at < doc.size(); at += chunk ? chunk : doc.size())
        fed = xml.feed(doc.substr(at, chunk ? chunk : doc.size()));
    if (fed)
        fed = xml.finish();
    ok = fed.has_value();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_XmlLongTokenChunkedOverWhole(benchmark::State& state)
{
    double chunked = 0;
    double whole = 0;
    for (auto _ : state) {
        bool ok_chunked = false;
        bool ok_whole = false;
        const double c = read_seconds(64u << 10, ok_chunked);
        const double w = read_seconds(0, ok_whole);
        if (!ok_chunked || !ok_whole) {
            state.SkipWithError("the document was refused");
            return;
        }
        chunked += c;
        whole += w;
        state.SetIterationTime(c);
    }
    const double ratio = whole > 0 ? chunked / whole : 0;
    state.counters["whole_ms"] = benchmark::Counter(whole * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["chunked_over_whole"] = ratio;
    if (ratio > 3)
        state.SkipWithError("the chunked feed is past 3x the whole one: a long token is scanned again per chunk");
}

}  // namespace

BENCHMARK(BM_XmlLongTokenChunkedOverWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
