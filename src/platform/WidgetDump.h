#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Scene;

// One JSON object per visible node, in drawing order (backdrop first): "name", "kind", "text"
// (a label's text as set, tags included; empty for other kinds), "alpha" (effective, rounded to
// 3 decimals), "x", "y", "w", "h" (the screen-pixel bounding box, whole pixels). Toggles add
// "value" (true/false) and sliders "value" (0 ... 1); the button the keyboard's focus is on adds
// "focused": true.
std::vector<nlohmann::ordered_json> WidgetDump(const Scene& scene);
// The same as text, one compact object per line, each line ending in "\n".
std::string WidgetDumpText(const Scene& scene);
