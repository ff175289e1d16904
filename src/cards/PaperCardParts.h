#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/Style.h"

// The pieces the deck's cards (units/Resume, requests/RequestForm, quests/Quest) are built of,
// laid out on the parchment sheet of Style::CardSize with a top-left origin.
namespace PaperCardParts {

// The sheet's side margins.
inline constexpr float Margin = 70.0f;
// Ink for the small captions of the sheet.
inline constexpr Color Caption = Style::InkFaint;

// A one-line label.
Label& AddLabel(Node& parent, const std::string& name, const std::string& text, float size, Color colour);
// The card's kind along the top edge of the sheet ("Application", "Request").
Label& AddSheetHeading(Node& card, const std::string& name, const std::string& text);
// A caption `width` wide at `y` on the left margin, with a thin rule (name + "Rule") under it
// across the sheet.
Label& AddSectionHeading(Node& card, const std::string& name, const std::string& text, float y, float width,
                         float ruleWidth = Style::CardSize.x - 2.0f * Margin);
// A framed plate of lighter parchment (cost areas, affinities, the quest's figures); the
// caller places it.
Image& AddPlate(Node& parent, const std::string& name);
// A cost area on a plate `width` wide: a caption (prefix + "Caption") over an icon
// (prefix + "Icon") and the amount (prefix + "Text", "0" until set).
void FillCostPlate(Image& plate, const std::string& prefix, const std::string& caption, float width, Image*& icon,
                   Label*& amount);
// The brass-edged panel a held part opens over the card; the caller places and hides it.
Image& AddHintPanel(Node& parent, const std::string& name);
// What a held motivation face opens: a hint panel (prefix + ".motivationHint") with a caption
// (prefix + ".motivationHintCaption", what the level does to a quest's success chance) over the
// level's figure (prefix + ".motivationHintText"). The caller places the panel; the figure's and
// the caption's labels are returned through `text` and `caption`.
Image& AddMotivationHint(Node& parent, const std::string& prefix, Label*& text, Label*& caption);
// The element labels are drawn in their pure colours; a soft dark shadow keeps the green and
// the blue legible on the parchment.
void StyleElementLabel(Label& label);
// A green seal with a white check mark, `size` across: the requirement is met. The caller
// places it.
Node& AddTick(Node& parent, const std::string& name, float size);

// ---- A card about one person (an applicant's resume, a request): the portrait at the top
// left and, beside it, a column with the name over what the person brings or asks for.
inline constexpr float PortraitSize = 300.0f;
inline constexpr float PortraitTop = 118.0f;
inline constexpr float RightColumn = Margin + PortraitSize + 50.0f; // 420
inline constexpr float RightWidth = Style::CardSize.x - RightColumn - Margin;
// The plate of the cost, in the column under the name and the line below it.
inline constexpr float CostTop = PortraitTop + 206.0f;
inline constexpr Vec2 CostSize{RightWidth, 150.0f};

// The portrait; the card sets what a tap on it does.
Image& AddPortrait(Node& card, const std::string& name);
// The person's name at the head of the column; the card sets how far a long name may shrink.
Label& AddNameText(Node& card, const std::string& name);
// The cost plate (name) in the column, filled as FillCostPlate does.
Image& AddCostPlate(Node& card, const std::string& name, const std::string& prefix, const std::string& caption,
                    Image*& icon, Label*& amount);

} // namespace PaperCardParts
