#include "platform/WidgetDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace {
std::string HexOf(Color c) {
    // Holds '#', six digits and the terminator; alpha is left out. The colour 120, 100, 80 becomes
    // #786450.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}
} // namespace

std::vector<nlohmann::ordered_json> WidgetDump(const Scene& scene) {
    std::vector<nlohmann::ordered_json> lines;
    scene.ForEachVisible([&](const Scene::Visit& v) {
        const Rect r = Node::BoundsOf(v.world, v.size);
        nlohmann::ordered_json line;
        line["name"] = v.node.Name();
        line["kind"] = NodeKindName(v.node.Kind());
        const auto* label = dynamic_cast<const Label*>(&v.node);
        line["text"] = label ? label->Text() : std::string();
        line["alpha"] = std::round(v.alpha * 1000.0) / 1000.0;
        line["x"] = static_cast<long>(std::lround(r.x));
        line["y"] = static_cast<long>(std::lround(r.y));
        line["w"] = static_cast<long>(std::lround(r.w));
        line["h"] = static_cast<long>(std::lround(r.h));
        if (label != nullptr) {
            // The inks the text is drawn in, each once, in the order they first appear (runs
            // without a colour of their own use the label's).
            auto inks = nlohmann::ordered_json::array();
            for (const TextRun& run : label->Runs().runs) {
                if (run.text.find_first_not_of(" ") == std::string::npos) continue;
                const std::string hex = HexOf(run.color.value_or(label->color));
                if (std::find(inks.begin(), inks.end(), hex) == inks.end()) inks.push_back(hex);
            }
            line["ink"] = std::move(inks);
        }
        // The part of the screen a scrolling list lets it be seen in, when one clips it.
        if (v.clip != nullptr) {
            line["clip"] = {std::lround(v.clip->x), std::lround(v.clip->y), std::lround(v.clip->w), std::lround(v.clip->h)};
        }
        // The button the keyboard's focus is on.
        if (&v.node == Input::Focused()) line["focused"] = true;
        if (const auto* toggle = dynamic_cast<const Toggle*>(&v.node)) line["value"] = toggle->IsOn();
        if (const auto* slider = dynamic_cast<const Slider*>(&v.node)) line["value"] = std::round(slider->Value() * 1000.0) / 1000.0;
        lines.push_back(std::move(line));
    });
    return lines;
}

std::string WidgetDumpText(const Scene& scene) {
    std::string text;
    for (const auto& line : WidgetDump(scene)) {
        text += line.dump();
        text += '\n';
    }
    return text;
}
