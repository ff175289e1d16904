#include "platform/CornerMask.h"

#include <algorithm>
#include <cmath>

CornerMask CornerMask::Make(int radius, int blur) {
    // Coverage fades from `inner` to `outer` pixels away from the arc's centre: one pixel of
    // anti-aliasing for a crisp edge, or the blur's width for a shadow.
    const float soft = std::max(0.5f, blur * 0.5f);
    const float outer = radius + soft;
    const float inner = std::max(0.0f, radius - soft);
    // Four quarters of `quarter` pixels around one middle row and column that are wholly
    // inside the shape: nine-slicing stretches those for the edges and the middle.
    const int quarter = static_cast<int>(std::ceil(outer));
    CornerMask mask;
    mask.side = 2 * quarter + 1;
    mask.alpha.resize(static_cast<std::size_t>(mask.side) * static_cast<std::size_t>(mask.side));
    // Distance of a pixel's centre beyond the middle row or column.
    auto beyond = [quarter](int i) { return i == quarter ? 0.0f : std::fabs(static_cast<float>(i - quarter)) - 0.5f; };
    for (int y = 0; y < mask.side; ++y) {
        const float dy = beyond(y);
        for (int x = 0; x < mask.side; ++x) {
            const float dx = beyond(x);
            const float d = std::sqrt(dx * dx + dy * dy);
            float t = std::clamp((outer - d) / (outer - inner), 0.0f, 1.0f);
            if (blur > 0) t = t * t * (3.0f - 2.0f * t); // shadows fall off smoothly
            mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.side) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(t * 255.0f));
        }
    }
    return mask;
}
