#pragma once

// How long the C++ tests wait, as desktop/timeouts.py says for the Python tests: long enough for
// a machine as busy as two other builds make two cores; a pass never waits this long, as every
// wait ends as soon as what it waits for is there.
namespace timeouts {

// The program ends, here without a window: it starts, finds no display and says why.
inline constexpr int kExitMs = 30000;

}  // namespace timeouts
