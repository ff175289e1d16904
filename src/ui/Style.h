#pragma once
#include "platform/Color.h"
#include "platform/Geometry.h"

// The look of the guild hall, in one place: parchment cards and panels on a dark wooden
// background, ink-brown text, brass accents and wax-red buttons. Every screen builder takes
// its colours, sizes and spacing from here. Sizes are reference units of the 1080 x 1920 frame.
namespace Style {

// ---- Wood (backgrounds, frames)
inline constexpr Color WoodDark{46, 29, 17, 255};
inline constexpr Color Wood{74, 48, 28, 255};
inline constexpr Color WoodLight{112, 76, 45, 255};
inline constexpr Color WoodGrain{60, 38, 22, 255};

// ---- Parchment (cards, panels, popups)
inline constexpr Color Parchment{244, 232, 201, 255};
inline constexpr Color ParchmentShade{228, 210, 168, 255}; // bottom of a card's gradient
inline constexpr Color ParchmentEdge{170, 134, 84, 255};   // card outline
inline constexpr Color ParchmentLight{252, 246, 229, 255};

// ---- Ink (text)
inline constexpr Color Ink{43, 29, 18, 255};
inline constexpr Color InkSoft{96, 74, 52, 255};
// Captions: the faintest ink that still reads at 4.5 : 1 on the shaded parchment.
inline constexpr Color InkFaint{104, 82, 58, 255};
inline constexpr Color TextOnWood{250, 240, 214, 255};
inline constexpr Color TextOnWoodSoft{206, 190, 158, 255}; // quieter lines on wood

// ---- Accents
inline constexpr Color Brass{212, 165, 58, 255};
inline constexpr Color BrassDark{150, 108, 30, 255};
inline constexpr Color WaxRed{150, 40, 32, 255};     // primary buttons
inline constexpr Color WaxRedDark{110, 26, 22, 255};
inline constexpr Color ButtonWood{108, 70, 40, 255}; // secondary buttons
inline constexpr Color ButtonWoodDark{80, 50, 28, 255};
inline constexpr Color ButtonText{252, 246, 229, 255};

// ---- Meaning: the colours of gains, losses and success chances are the game's own and live
// with its other look mappings in GameLook (GetPositiveColor, GetTextColorFor100Scale, ...).

// ---- Overlays and toasts
inline constexpr Color Dim{0, 0, 0, 160};          // behind popups
inline constexpr Color ToastBack{38, 26, 17, 235};
inline constexpr Color Shadow{0, 0, 0, 110};
inline constexpr Color CardTint{0, 0, 0, 255};     // the swipe card's darkening layer (alpha set by the card)

// ---- Controls
inline constexpr Color ToggleOff{150, 126, 96, 255};
inline constexpr Color ToggleOn{0, 100, 0, 255};
inline constexpr Color SliderTrack{196, 174, 136, 255};
inline constexpr Color SliderFill{150, 40, 32, 255};
inline constexpr Color Knob{252, 246, 229, 255};

// ---- Font sizes
inline constexpr float FontTitle = 84.0f;   // screen titles, the day overlay
inline constexpr float FontHeading = 60.0f; // popup headings, card titles
inline constexpr float FontLarge = 52.0f;   // header values (gold, day)
inline constexpr float FontBody = 42.0f;    // card text, dialogue
inline constexpr float FontSmall = 34.0f;   // hints, secondary lines
inline constexpr float FontCaption = 28.0f; // labels under icons
inline constexpr float FontButton = 44.0f;

// ---- Spacing
inline constexpr float SpaceXS = 8.0f;
inline constexpr float SpaceS = 16.0f;
inline constexpr float SpaceM = 24.0f;
inline constexpr float SpaceL = 40.0f;
inline constexpr float SpaceXL = 64.0f;
inline constexpr float ScreenMargin = 40.0f;

// ---- Shapes
inline constexpr float RadiusCard = 32.0f;
inline constexpr float RadiusPanel = 40.0f;
inline constexpr float RadiusButton = 28.0f;
inline constexpr float RadiusSmall = 14.0f;
inline constexpr float OutlineCard = 4.0f;
inline constexpr Vec2 ShadowOffset{0.0f, 12.0f};
inline constexpr float ShadowBlur = 28.0f;

// ---- Common sizes
inline constexpr Vec2 ButtonSize{420.0f, 128.0f};
inline constexpr Vec2 IconButtonSize{128.0f, 128.0f};
inline constexpr float HeaderHeight = 200.0f;
inline constexpr Vec2 CardSize{900.0f, 1280.0f};

} // namespace Style
