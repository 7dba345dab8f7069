// SDL's joysticks behind the input layer's joystick driver: a device SDL
// knows as a game controller is read through the controller interface (its
// axes and buttons in the controller layout), any other as a plain joystick.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/input_devices.h"

namespace {

// Opens the devices SDL reports and presents them through one interface, whichever of SDL's two
// APIs reads them. `install` starts the subsystem and hands ownership of the devices to the
// caller; `poll` refreshes the state that their axis, hat and button queries return. The devices
// must be destroyed before `remove` shuts the subsystem down, because their destructors still call
// SDL.
class SdlJoystick final : public JoystickDevice {
 public:
  SdlJoystick(SDL_GameController* pad, SDL_Joystick* handle) : pad_(pad), handle_(handle) {}
  ~SdlJoystick() override {
    // A controller's `handle_` is borrowed from `pad_`, so closing the pad is enough; only a plain
    // joystick closes its own handle.
    if (pad_) SDL_GameControllerClose(pad_);
    else if (handle_) SDL_JoystickClose(handle_);
  }
  SdlJoystick(const SdlJoystick&) = delete;
  SdlJoystick& operator=(const SdlJoystick&) = delete;

  std::string name() const override {
    const char* n = pad_ ? SDL_GameControllerName(pad_) : SDL_JoystickName(handle_);
    return n ? n : "Joystick";
  }
  std::string id() const override {
    char guid[40];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle_), guid, sizeof guid);
    return guid;
  }
  bool controller() const override { return pad_ != nullptr; }
  // SDL reports a failed count as a negative number, which becomes 0 here so that loops over the
  // inputs do nothing.
  int axes() const override { return pad_ ? PAD_AXES : std::max(0, SDL_JoystickNumAxes(handle_)); }
  int hats() const override { return pad_ ? 0 : std::max(0, SDL_JoystickNumHats(handle_)); }
  // The d-pad counts as buttons 11 to 14, giving 14 + 1 = 15, which is why a controller reports no
  // hats.
  int buttons() const override { return pad_ ? PAD_DPAD_RIGHT + 1 : std::max(0, SDL_JoystickNumButtons(handle_)); }
  int axis(int i) const override {
    return pad_ ? SDL_GameControllerGetAxis(pad_, SDL_GameControllerAxis(i)) : SDL_JoystickGetAxis(handle_, i);
  }
  int hat(int i) const override {
    const Uint8 h = SDL_JoystickGetHat(handle_, i);
    return (h & SDL_HAT_UP ? JOY_HAT_UP : 0) | (h & SDL_HAT_RIGHT ? JOY_HAT_RIGHT : 0) |
           (h & SDL_HAT_DOWN ? JOY_HAT_DOWN : 0) | (h & SDL_HAT_LEFT ? JOY_HAT_LEFT : 0);
  }
  bool button(int i) const override {
    return pad_ ? SDL_GameControllerGetButton(pad_, SDL_GameControllerButton(i)) != 0
                : SDL_JoystickGetButton(handle_, i) != 0;
  }

 private:
  SDL_GameController* pad_;
  SDL_Joystick* handle_;
};

// `button` casts its index straight to SDL's enum, so the numbering must agree; both enums run
// consecutively, so matching ends pin the d-pad.
static_assert(int(PAD_DPAD_UP) == int(SDL_CONTROLLER_BUTTON_DPAD_UP) &&
              int(PAD_DPAD_RIGHT) == int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
static_assert(int(PAD_TRIGGER_LEFT) == int(SDL_CONTROLLER_AXIS_TRIGGERLEFT) &&
              int(PAD_AXES) == int(SDL_CONTROLLER_AXIS_MAX));

class SdlJoystickDriver final : public JoystickDriver {
 public:
  const char* name() const override { return "SDL"; }
  const char* description() const override { return description_.c_str(); }
  std::vector<std::unique_ptr<JoystickDevice>> install() override {
    std::vector<std::unique_ptr<JoystickDevice>> devices;
    description_ = "joysticks";
    // SDL counts subsystem starts, so a repeated install must not add one that the single quit in
    // `remove` would leave open.
    if (!started_) {
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return devices;
      started_ = true;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; i++) {
      if (SDL_IsGameController(i)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(i))
          devices.push_back(std::make_unique<SdlJoystick>(pad, SDL_GameControllerGetJoystick(pad)));
      } else if (SDL_Joystick* h = SDL_JoystickOpen(i)) {
        devices.push_back(std::make_unique<SdlJoystick>(nullptr, h));
      }
    }
    // Two devices A and B give "joysticks (A, B)"; with none the text stays "joysticks", without
    // brackets.
    for (size_t i = 0; i < devices.size(); i++) {
      description_.append(i ? ", " : " (");
      description_.append(devices[i]->name());
    }
    if (!devices.empty()) description_ += ")";
    return devices;
  }
  void remove() override {
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
  }
  void poll() override {
    // This also refreshes controllers, whose state SDL derives from the underlying joystick.
    if (started_) SDL_JoystickUpdate();
  }

 private:
  bool started_ = false;
  std::string description_ = "joysticks";
};

}  // namespace

JoystickDriver& sdl_joystick_driver() {
  static SdlJoystickDriver driver;
  return driver;
}
