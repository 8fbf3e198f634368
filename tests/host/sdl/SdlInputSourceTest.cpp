// Which family each SDL controller type belongs to (the prompts' pictures depend on it), and a
// controller plugged in, pressed and pulled out, as SDL reports a virtual one (no device needed).
#include "host/sdl/SdlInputSource.h"

#include <gtest/gtest.h>

#include "host/Input.h"

namespace {

using host::PadFamily;

TEST(SdlInputSourceTest, EveryControllerTypeHasItsFamily) {
    // The Joy-Con entries sit behind a version check because older SDL headers do not have those
    // names and the table would not compile.
    const std::pair<SDL_GameControllerType, PadFamily> cases[] = {
        {SDL_CONTROLLER_TYPE_XBOX360, PadFamily::Xbox},
        {SDL_CONTROLLER_TYPE_XBOXONE, PadFamily::Xbox},
        {SDL_CONTROLLER_TYPE_PS3, PadFamily::PlayStation},
        {SDL_CONTROLLER_TYPE_PS4, PadFamily::PlayStation},
        {SDL_CONTROLLER_TYPE_PS5, PadFamily::PlayStation},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadFamily::Nintendo},
#if SDL_VERSION_ATLEAST(2, 24, 0)
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT, PadFamily::Nintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT, PadFamily::Nintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadFamily::Nintendo},
#endif
        {SDL_CONTROLLER_TYPE_UNKNOWN, PadFamily::Generic},
        {SDL_CONTROLLER_TYPE_VIRTUAL, PadFamily::Generic},
        {SDL_CONTROLLER_TYPE_AMAZON_LUNA, PadFamily::Generic},
        {SDL_CONTROLLER_TYPE_GOOGLE_STADIA, PadFamily::Generic},
        {SDL_CONTROLLER_TYPE_NVIDIA_SHIELD, PadFamily::Generic},
    };
    for (const auto& [type, family] : cases)
        EXPECT_EQ(host::SdlInputSource::FamilyOfType(type), family) << "SDL controller type " << type;
    // A running SDL can be newer than the headers used here and report a type number that has no
    // name in them; such a number must fall through to Generic.
    EXPECT_EQ(host::SdlInputSource::FamilyOfType(999), PadFamily::Generic) << "a type newer than this build";
}

TEST(SdlInputSourceTest, APluggedInControllerIsInUseAtOnceAndWhatItHeldIsLetGoWhenItGoes) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    host::Input input;
    {
        // The inner block ends the source's life before SDL_Quit(), while SDL's controller
        // subsystem is still up.
        host::SdlInputSource source;
        // SDL notices plugging, presses and unplugging during the update and queues them as
        // events; the loop then hands each one to the source. Without the update a changed virtual
        // button would not be seen reliably.
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) source.Handle(e, input, nullptr);
        };
        // A key comes first, so the controller has to take over from the keyboard just by being
        // plugged in.
        input.TapKey(host::Key::Return);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The index is only a place in SDL's present device list, while the instance id stays with
        // the device, and the lookup below needs the id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        pump();
        EXPECT_EQ(source.controllers(), 1);
        EXPECT_EQ(input.lastDevice(), host::InputDevice::Controller) << "plugged in: the prompts show its buttons";
        EXPECT_EQ(input.padFamily(), host::PadFamily::Generic) << "a virtual pad is of no known family";
        // SDL finds a joystick by id only once it has been opened, so a result here also shows
        // that the source opened the pad when it handled the event.
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(pad, nullptr);
        input.TapKey(host::Key::Return);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        pump();
        // The new frame begins after the events are handled and before the button is read; the
        // same order is used after the pad is detached.
        input.BeginFrame();
        EXPECT_TRUE(input.GetButton(host::PadButton::A));
        EXPECT_EQ(input.lastDevice(), host::InputDevice::Controller);
        // Button A is still down at this point and no release is ever sent, so letting go of it
        // must follow from the removal itself.
        SDL_JoystickDetachVirtual(index);
        pump();
        input.BeginFrame();
        EXPECT_EQ(source.controllers(), 0);
        EXPECT_FALSE(input.GetButton(host::PadButton::A)) << "a pulled controller holds nothing";
    }
    SDL_Quit();
}

}  // namespace
