#include "platform/WidgetDump.h"

#include <cmath>

#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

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
