/*
 * Holds a single process-wide flag, normal pace at first, which Seconds consults at each call.
 */
#include "ui/Pace.h"

namespace {
bool fastPace = false;
} // namespace

namespace Pace {

void SetFast(bool fast) { fastPace = fast; }
bool IsFast() { return fastPace; }
// At the fast pace 0.5 becomes 0.25; a duration worked out earlier keeps its length.
float Seconds(float normal) { return fastPace ? normal / FAST_FACTOR : normal; }

} // namespace Pace
