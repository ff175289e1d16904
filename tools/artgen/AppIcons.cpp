#include "AppIcons.h"

#include <cairo.h>

#include "ArtRandom.h"
#include "Canvas.h"
#include "Colour.h"
#include "UiParts.h"

namespace artgen {

namespace {

// The tile's wood, the same dark planks as the page around the game, the seal on top at
// the share of the icon's width that a phone never cuts away.
void PaintAppIcon(const Canvas& canvas, bool maskable) {
    cairo_t* cr = canvas.Cr();
    const double size = canvas.Width();
    ArtRandom rng = ArtRandom::For("app-icon", 0);
    {
        SavedState tile(cr);
        if (!maskable) {
            // A rounded tile with a little room around it, as home screens show plain icons.
            const double inset = size * 0.04;
            RoundedRect(cr, inset, inset, size - 2.0 * inset, size - 2.0 * inset, size * 0.2);
            cairo_clip(cr);
        }
        const Colour planks[] = {Colour::Hex(0x5A3A22), Colour::Hex(0x4E321D), Colour::Hex(0x5F3F25)};
        const double plank = size / 4.0;
        for (int i = 0; i < 4; ++i) ui::WoodBoard(cr, plank * i, 0.0, plank, size, planks[i % 3], rng, true, i == 2);
        ui::EdgeBurn(cr, 0.0, 0.0, size, size, maskable ? 0.0 : size * 0.2, Colour::Hex(0x1B120B), 0.8);
    }
    // The seal is drawn on its own 256-pixel square, scaled to its place.
    const double sealShare = maskable ? 0.66 : 0.78;
    const double seal = size * sealShare;
    Canvas sealCanvas(static_cast<int>(seal + 0.5), static_cast<int>(seal + 0.5));
    ui::PaintQuestSeal(sealCanvas);
    cairo_set_source_surface(cr, sealCanvas.Surface(), (size - sealCanvas.Width()) / 2.0,
                             (size - sealCanvas.Height()) / 2.0);
    cairo_paint(cr);
}

}  // namespace

void AddAppIcons(std::vector<ArtJob>& jobs) {
    for (int size : {192, 512}) {
        const std::string px = std::to_string(size);
        jobs.push_back({"web/icon-" + px + ".png", size, size, [](const Canvas& c) { PaintAppIcon(c, false); }});
        jobs.push_back({"web/icon-maskable-" + px + ".png", size, size, [](const Canvas& c) { PaintAppIcon(c, true); }});
    }
}

}  // namespace artgen
