/*
 * Turns SDL keyboard and gamepad events into the game's Input keys. Handle takes one event at a
 * time and returns true when it is dealt with here, false when the caller may use it. Device
 * events open and close pads, and each open pad has a remembered stick side at the same index, so
 * one push of the stick gives one press.
 */
#include "platform/sdl/SdlControls.h"

#include "platform/Input.h"

namespace {
// A stick decides past 60 % of its travel and is back in the middle under 30 %.
constexpr Sint16 StickPush = 19660;
constexpr Sint16 StickRest = 9830;

// With no current Input the press is dropped.
void Press(Input::Key key) {
    if (Input::current) Input::Press(key);
}
} // namespace

SdlControls::SdlControls() {
    // A machine without gamepad support still has the keyboard.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlControls::~SdlControls() {
    // Pads are closed while the subsystem still runs. It is quit only if our own start succeeded,
    // as SDL counts starts and quits.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControls::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    for (SDL_GameController* open : pads_) {
        if (open == pad) return; // SDL hands back the one already open
    }
    // The two lists grow and shrink together: stickSide_[i] belongs to pads_[i]. A new pad starts
    // with its stick in the middle.
    pads_.push_back(pad);
    stickSide_.push_back(0);
}

void SdlControls::Close(SDL_JoystickID id) {
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        // Compared by instance id, since SDL names a removed pad that way; device indices shift as
        // pads come and go.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
            SDL_GameControllerClose(pads_[i]);
            pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
            stickSide_.erase(stickSide_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool SdlControls::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        // Tab comes before the repeat test, so holding it keeps moving the focus.
        if (key == SDLK_TAB) {
            Press((e.key.keysym.mod & KMOD_SHIFT) != 0 ? Input::Key::PreviousFocus : Input::Key::NextFocus);
            return true;
        }
        // A held key decides one card, not the deck.
        if (e.key.repeat != 0) return true;
        switch (key) {
        case SDLK_LEFT:
        case SDLK_a: Press(Input::Key::Left); return true;
        case SDLK_RIGHT:
        case SDLK_d: Press(Input::Key::Right); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: Press(Input::Key::Confirm); return true;
        case SDLK_F11: Press(Input::Key::FullScreen); return true;
        default: return false;
        }
    }
    // For an added pad, which is a device index; for a removed one it is the instance id.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Press(Input::Key::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Press(Input::Key::Right); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Press(Input::Key::PreviousFocus); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Press(Input::Key::NextFocus); break;
        case SDL_CONTROLLER_BUTTON_A: Press(Input::Key::Confirm); break;
        case SDL_CONTROLLER_BUTTON_B:
            if (Input::current) Input::Back();
            break;
        default: break;
        }
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        // Other axes are swallowed without effect.
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
        for (std::size_t i = 0; i < pads_.size(); ++i) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != e.caxis.which) continue;
            const Sint16 value = e.caxis.value;
            int& side = stickSide_[i];
            // A press needs the side to be 0, and only a value within 9830 of the middle sets it
            // back. Values 20000, 15000, 21000 press Right once; after 5000, another 20000 presses
            // it again. The gap between the two limits keeps a stick trembling near 19660 from
            // pressing repeatedly.
            if (side == 0 && value >= StickPush) {
                side = 1;
                Press(Input::Key::Right);
            } else if (side == 0 && value <= -StickPush) {
                side = -1;
                Press(Input::Key::Left);
            } else if (value < StickRest && value > -StickRest) {
                side = 0;
            }
        }
        return true;
    }
    default: return false;
    }
}
