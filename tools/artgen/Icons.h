#pragma once
// Small square icons: classes, affinities, difficulties, motivation faces and currencies.
#include <string_view>

#include "Canvas.h"

namespace artgen {

inline constexpr int kIconSize = 128;

void PaintClassIcon(const Canvas& canvas, std::string_view name);       // warrior, archer, mage, rogue
void PaintAffinityIcon(const Canvas& canvas, std::string_view name);    // water, earth, fire
void PaintDifficultyIcon(const Canvas& canvas, int level);              // 1 ... 3 skulls
void PaintMotivationIcon(const Canvas& canvas, std::string_view name);  // ko, frown, neutral, smile, grin
void PaintGoldIcon(const Canvas& canvas);
void PaintCombatIcon(const Canvas& canvas);

}  // namespace artgen
