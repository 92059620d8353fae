#include <benchmark/benchmark.h>

#include "app/maths.h"

namespace {

struct Pairing {
  HitShape a;
  HitShape b;
  Point far;  // where B misses A
};

// 0 circle-circle, 1 rectangle-circle, 2 rectangle-rectangle.
const Pairing kPairings[] = {
    {{0, 0, 6}, {0, 0, 3}, {40, 40}},
    {{12, 4, 0}, {0, 0, 3}, {40, 40}},
    {{12, 4, 0}, {8, 2, 0}, {60, 60}},
};

void BM_HitTest(benchmark::State& state) {
  const Pairing& p = kPairings[state.range(0)];
  const bool near = state.range(1) != 0;
  const Point posA{0, 0};
  // Near, B sits just off A's edge, so no early test decides it.
  Point posB = near ? Point{13.5f, 5.5f} : p.far;
  float angle = 0.0f;
  int hits = 0;
  for (auto _ : state) {
    hits += HitTestShapes(&posA, &posB, &p.a, &p.b, angle, -angle);
    angle += 0.001f;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_HitTest)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"pairing", "near"});

}  // namespace

BENCHMARK_MAIN();
