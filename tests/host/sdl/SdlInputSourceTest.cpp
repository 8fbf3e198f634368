// Which family each SDL controller type belongs to: the prompts' pictures depend on it.
#include "host/sdl/SdlInputSource.h"

#include <gtest/gtest.h>

namespace {

using host::PadFamily;

TEST(SdlInputSourceTest, EveryControllerTypeHasItsFamily) {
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
    EXPECT_EQ(host::SdlInputSource::FamilyOfType(999), PadFamily::Generic) << "a type newer than this build";
}

}  // namespace
