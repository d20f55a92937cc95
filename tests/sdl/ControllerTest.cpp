// Gamepads through SDL's own game controller layer, with virtual controllers plugged in and out.

#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlControllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace lb {
namespace {

class Controllers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pads.Start()) << SDL_GetError(); }
    void TearDown() override {
        for (SDL_JoystickID id : plugged)
            Unplug(id);
    }
    // Plugs in a controller; its instance id.
    SDL_JoystickID Plug(const char* name) {
        const int index = SdlControllers::AttachVirtualPad(name);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index); // to press its buttons
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        plugged.push_back(id);
        Frame();
        return id;
    }
    void Unplug(SDL_JoystickID id) {
        std::erase(plugged, id);
        SDL_JoystickClose(SDL_JoystickFromInstanceID(id));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Frame();
    }
    void Button(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), button, down);
        SDL_JoystickUpdate();
    }
    void Stick(SDL_JoystickID id, float x, float y) {
        SDL_Joystick* j = SDL_JoystickFromInstanceID(id);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
        SDL_JoystickUpdate();
    }
    // The backend's poll, then the frame's input phase.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pads.Handle(e, input);
        scene.RunFrame(1.0f / 60);
    }

    SdlControllers pads{true};
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    std::vector<SDL_JoystickID> plugged;
};

TEST_F(Controllers, TheFirstThatAnswersDrivesUntilItIsUnplugged) {
    const SDL_JoystickID first = Plug("first pad");
    const SDL_JoystickID second = Plug("second pad");
    EXPECT_EQ(pads.Driver(), -1) << "plugging in is no answer";

    Button(second, SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::PadA));
    EXPECT_EQ(pads.Driver(), second);

    Button(first, SDL_CONTROLLER_BUTTON_X, true);
    Stick(first, 1.0f, 0.0f);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::PadX)) << "the other pad is ignored while one drives";
    EXPECT_EQ(input.Stick(), (Vec2{}));
    Button(first, SDL_CONTROLLER_BUTTON_X, false);
    Stick(first, 0.0f, 0.0f);

    // Unplugged while holding A: A is let go, and the next pad that answers drives.
    Unplug(second);
    EXPECT_FALSE(input.GetKey(Key::PadA));
    EXPECT_EQ(pads.Driver(), -1);
    Button(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::PadLeft));
    EXPECT_EQ(pads.Driver(), first);
}

TEST_F(Controllers, TheLeftStickHasADeadZoneAndYGrowsUpwards) {
    const SDL_JoystickID pad = Plug("pad");
    Stick(pad, 0.1f, -0.15f); // a worn stick resting off centre
    Frame();
    EXPECT_EQ(input.Stick(), (Vec2{}));
    EXPECT_EQ(pads.Driver(), -1) << "a stick inside its dead zone is no answer";
    Stick(pad, 0.0f, 0.9f);
    Frame();
    EXPECT_NEAR(input.Stick().y, 0.9f, 1e-3f);
    EXPECT_EQ(input.Stick().x, 0.0f);
    EXPECT_EQ(pads.Driver(), pad);
}

TEST_F(Controllers, AVirtualControllerPressesArriveInOrderWithinOneFrame) {
    // What a scripted `pad a` line does: press and let go before the frame, both arrive in it.
    ASSERT_EQ(pads.Press(Key::PadA, true), "");
    ASSERT_EQ(pads.Press(Key::PadA, false), "");
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::PadA));
    EXPECT_FALSE(input.GetKey(Key::PadA) && !input.GetKeyDown(Key::PadA));
    EXPECT_TRUE(input.GetKeyUp(Key::PadA));
    ASSERT_EQ(pads.Tilt({-1.0f, 0.0f}), "");
    Frame();
    EXPECT_NEAR(input.Stick().x, -1.0f, 1e-3f);
}

} // namespace
} // namespace lb
