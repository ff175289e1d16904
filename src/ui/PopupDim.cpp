/*
 * Adds an image in the dim colour that covers the window and blocks input.
 */
#include "ui/PopupDim.h"

#include "ui/Style.h"

Image& AddPopupDim(Node& screen, const std::string& name) {
    auto& dim = screen.Add<Image>(name);
    dim.Stretch();
    dim.coversWindow = true;
    dim.SetFill(Style::Dim);
    dim.blocksInput = true;
    return dim;
}
