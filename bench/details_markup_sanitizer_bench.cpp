// SanitizeMarkup on a 64,000-byte page dense with tags and attributes, as
// the embedded browser runs it on every write, against a reference measured
// in the same run: a copy of the same bytes (the least any rewrite costs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "details/markup_sanitizer.h"

namespace {

std::string DensePage() {
    std::string page = "<!doctype html><html><head><title>t</title><style>p{color:red}</style></head><body>";
    while (page.size() < 64000) {
        page += "<div class='box' style='margin:0'><h3 class='x'>Other</h3><p>Text\xAE with <a href='http://x.example/"
                "a?b=1&amp;c=2'>words</a> &amp; <img src ='http://x.example/i.gif' onerror=x><b>more</b></p></div>\r\n";
    }
    return page + "</body></html>";
}

const std::string& Page() {
    static const std::string page = DensePage();
    return page;
}

// Median seconds of one call over several rounds of many calls.
template <typename Call>
double MedianSeconds(Call call) {
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        constexpr int kCalls = 50;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) call();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_SanitizeMarkup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qr::SanitizeMarkup(Page()));
}
BENCHMARK(BM_SanitizeMarkup)->Unit(benchmark::kMicrosecond);

void BM_SanitizeMarkup_Ratio(benchmark::State& state) {
    for (auto _ : state) {
        const double sanitize = MedianSeconds([] { benchmark::DoNotOptimize(qr::SanitizeMarkup(Page())); });
        const double copy = MedianSeconds([] {
            std::string copied = Page();
            benchmark::DoNotOptimize(copied.data());
        });
        state.counters["sanitize_ms"] = sanitize * 1e3;
        state.counters["copy_ms"] = copy * 1e3;
        state.counters["sanitize_per_copy"] = sanitize / copy;
    }
}
BENCHMARK(BM_SanitizeMarkup_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
