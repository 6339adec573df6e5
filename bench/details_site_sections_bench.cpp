// ExtractSiteSections on a 64,000-byte site page whose last section ends
// near the cut, against a reference measured in the same run: one search
// over the same bytes for a marker that is not there (the least any
// extraction has to read). The ratio benchmark reports both times, their
// ratio and the target of at most 0.2 ms per extraction.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "details/site_pages.h"

namespace {

// Filler like the site's own markup: paragraphs, other headings and
// registered signs to clean up, with the sections spread over the page.
std::string SitePage() {
    std::string filler;
    while (filler.size() < 20000) filler += "<div class='box'><h3>Other</h3><p>Text\xC2\xAE with words</p></div>\n";
    std::string page = "<html><body>" + filler;
    page += "<h3 class='description'>svchost.exe What is it?</h3><hr/><p>It\xE2\x80\x99s a host\xC2\xAE.</p>";
    page += filler.substr(0, 5000);
    page += "<h3 class='recommendation'>Recommendation</h3><hr/><p>Keep it\xC2\xAE.</p>" + filler;
    page += "<h3 class='details'>Details</h3><hr/><p class='tech-info'>";
    while (page.size() < qr::kPageBufferBytes - 20) page += "<span>Size\xC2\xAE</span>";
    page += "</p>";
    page.resize(qr::kPageBufferBytes, ' ');
    return page;
}

const std::string& Page() {
    static const std::string page = SitePage();
    return page;
}

void BM_ExtractSiteSections(benchmark::State& state) {
    const qr::WebSites sites = qr::DefaultWebSites();
    for (auto _ : state) benchmark::DoNotOptimize(qr::ExtractSiteSections(Page(), sites));
}
BENCHMARK(BM_ExtractSiteSections)->Unit(benchmark::kMicrosecond);

void BM_ReferenceOneSearch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::string_view(Page()).find("<li>Check the spelling"));
}
BENCHMARK(BM_ReferenceOneSearch)->Unit(benchmark::kMicrosecond);

// Median seconds of one call over several rounds of many calls.
template <typename Call>
double MedianSeconds(Call call) {
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        constexpr int kCalls = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) call();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_ExtractSiteSections_Ratio(benchmark::State& state) {
    const qr::WebSites sites = qr::DefaultWebSites();
    if (!qr::ExtractSiteSections(Page(), sites)) {
        state.SkipWithError("the benchmark page lost a section");
        return;
    }
    for (auto _ : state) {
        const double extract = MedianSeconds([&] { benchmark::DoNotOptimize(qr::ExtractSiteSections(Page(), sites)); });
        const double search = MedianSeconds([] {
            benchmark::DoNotOptimize(std::string_view(Page()).find("<li>Check the spelling"));
        });
        state.counters["extract_ms"] = extract * 1e3;
        state.counters["one_search_ms"] = search * 1e3;
        state.counters["extract_per_search"] = extract / search;
        state.counters["target_ms"] = 0.2;
        if (extract > 0.0002) state.SkipWithError("ExtractSiteSections took more than 0.2 ms");
    }
}
BENCHMARK(BM_ExtractSiteSections_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
