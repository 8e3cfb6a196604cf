// The check list on the real check file (Debian's hamradio-files) with 11000 of its calls in the
// log: reading and indexing the file, and every key of typed calls, some copied with an error.
// Per-key figures come as counters: the median and the 99th percentile in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/call_index.h"
#include "core/check_file.h"
#include "core/check_list.h"

namespace topband {
namespace {

std::string installedCheckFileText() {
    std::ifstream in(kInstalledCheckFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckFileLoad(benchmark::State& state) {
    const std::string text = installedCheckFileText();
    if (text.empty()) {
        state.SkipWithError("no check file at /usr/share/hamradio-files (install hamradio-files)");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CallIndex index(parseCheckFile(text).calls);
        bytes = index.bytesHeld();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["index_MB"] = static_cast<double>(bytes) / (1 << 20);
}

// One call in 7 of the file is in the log, up to 11000; the calls typed are one in 41 of the
// file, every third with its middle character changed (a call copied wrong).
void CheckListKeystrokes(benchmark::State& state) {
    const std::vector<std::string> calls = parseCheckFile(installedCheckFileText()).calls;
    if (calls.empty()) {
        state.SkipWithError("no check file at /usr/share/hamradio-files (install hamradio-files)");
        return;
    }
    ContactLog log;
    for (std::size_t i = 0; i < calls.size() && log.ContactCount() < MaxContacts; i += 7)
        log.add({calls[i], "599", "EMA", "599", "USA", "2026/12/05", "22:00:00"});
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(calls));
    list.followLog(log);
    std::vector<std::string> typed;
    for (std::size_t i = 3; i < calls.size(); i += 41) {
        std::string call = calls[i];
        if (typed.size() % 3 == 0) call[call.size() / 2] = call[call.size() / 2] == 'X' ? 'Y' : 'X';
        typed.push_back(call);
    }
    std::vector<double> keyMicroseconds;
    std::size_t shown = 0;
    for (auto _ : state) {
        keyMicroseconds.clear();
        for (const std::string& call : typed) {
            for (std::size_t length = 1; length <= call.size(); ++length) {
                const auto start = std::chrono::steady_clock::now();
                list.followLog(log);
                const CheckResult result = list.check(std::string_view(call).substr(0, length), 12);
                const auto end = std::chrono::steady_clock::now();
                shown += result.shown.size();
                keyMicroseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
    }
    benchmark::DoNotOptimize(shown);
    std::sort(keyMicroseconds.begin(), keyMicroseconds.end());
    state.counters["keys"] = static_cast<double>(keyMicroseconds.size());
    state.counters["median_us"] = keyMicroseconds[keyMicroseconds.size() / 2];
    state.counters["p99_us"] = keyMicroseconds[keyMicroseconds.size() * 99 / 100];
    state.counters["max_us"] = keyMicroseconds.back();
}

// A commit makes the log's calls be read again on the next key.
void CheckListAfterCommit(benchmark::State& state) {
    const std::vector<std::string> calls = parseCheckFile(installedCheckFileText()).calls;
    if (calls.empty()) {
        state.SkipWithError("no check file at /usr/share/hamradio-files (install hamradio-files)");
        return;
    }
    ContactLog log;
    for (std::size_t i = 0; i < calls.size() && log.ContactCount() < MaxContacts - 1; i += 7)
        log.add({calls[i], "599", "EMA", "599", "USA", "2026/12/05", "22:00:00"});
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(calls));
    std::vector<Contact> records = log.records();
    for (auto _ : state) {
        log.replaceAll(records);
        list.followLog(log);
        benchmark::DoNotOptimize(list.check("K1", 12));
    }
}

}  // namespace

BENCHMARK(CheckFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckListKeystrokes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckListAfterCommit)->Unit(benchmark::kMillisecond);

}  // namespace topband
