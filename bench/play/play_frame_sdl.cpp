// What a frame of play costs from its clear to its present, on a real display through the SDL back-end:
// the game window's own drawing (clear, ground, missile, ship, ten aliens, bomb, lives) with every
// sprite moved as in play, then the window brought up to date and shown. The arguments are the window's
// scale and the pace (0: frames back to back; 11: a frame every 11 ms, as in play). Needs a display
// (bench/measure_sdl.sh runs it on a private X server).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "backend/sdl/sdl_backend.h"
#include "game/frmGame.h"
#include "runtime/runtime.h"
#include "startup/modAPI.h"
#include "startup/modVariable.h"

namespace {

using namespace quorvex;

// One frame's drawing as the game loop makes it, the sprites a step on from the last frame.
void drawFrame(frmGame& g, int frame) {
    const int step = frame % 100 < 50 ? 1 : -1;  // the march, back and forth
    for (int i = 1; i <= 10; ++i) g.objEnemy[i]->lngEnemyX += step;
    g.lngMissileY = 400 - (frame * 10) % 380;
    g.lngBombY = 60 + (frame * 7) % 380;
    g.lngShipX = 200 + frame % 100;
    g.Cls();
    DrawPlain(g.hDC(), 0, g.lngShipY + lngShipHeight, lngGroundWidth, lngGroundHeight, lngGroundDC);
    DrawPlain(g.hDC(), g.lngMissileX, g.lngMissileY, lngBulletWidth, lngBulletHeight, lngBulletDC);
    g.DrawShip();
    for (int i = 1; i <= 10; ++i) g.objEnemy[i]->DrawEnemy();
    DrawPlain(g.hDC(), g.lngBombX, g.lngBombY, lngBombWidth, lngBombHeight, lngBombDC);
    g.DrawLives();
}

void BM_PlayFrame(benchmark::State& state) {
    std::unique_ptr<sdl::SdlBackend> backend;
    try {
        backend = std::make_unique<sdl::SdlBackend>(programIdentity(), static_cast<int>(state.range(0)));
    } catch (const sdl::StartError& error) {
        state.SkipWithError((std::string("no display: ") + error.what()).c_str());
        return;
    }
    rt::Runtime runtime(*backend, programIdentity());
    Program program(runtime);
    LoadSpriteCatalogue();
    frmGame& g = form<frmGame>();
    g.Show();
    g.lblReady.setVisible(false);
    g.lblLevel.setVisible(false);
    g.bMissile = true;
    g.lngMissileX = 300;
    g.lngBombX = 120;
    rt::Event event;
    std::vector<double> costs;
    int frame = 0;
    // Back to back (0), or a frame every 11 ms as in play: then the display has long shown the last frame
    // when the next one starts, as in the game.
    const auto pace = std::chrono::milliseconds(state.range(1));
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame(g, ++frame);
        g.Refresh();
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        while (backend->pollEvent(event)) {
        }
        if (pace.count() > 0) std::this_thread::sleep_until(next += pace);
    }
    std::sort(costs.begin(), costs.end());
    state.counters["median_us"] = costs[costs.size() / 2];
    state.counters["p95_us"] = costs[costs.size() * 95 / 100];
}
BENCHMARK(BM_PlayFrame)->Args({1, 0})->Args({2, 0})->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame)->Args({1, 11})->Args({2, 11})->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
