#pragma once
// A sound device opened after the scene has started (the window's first frame needs none, and opening
// one takes a sound server's or a driver's time). Until Open, it keeps what was asked of it: each
// source's loop, the volumes and the one-shots; Open hands them to the device in that order.

#include "platform/audio/AudioBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace lb {

class LateAudioBackend : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    /// `open` makes the device (it may fall back to a null one) when Open is first called.
    explicit LateAudioBackend(Opener open) : _open(std::move(open)) {}

    /// Opens the device once; later calls do nothing.
    void Open();
    bool IsOpen() const { return _device != nullptr; }

    void PlayOneShot(AudioSource source, std::string_view name, const SoundBank& bank, AudioBus bus) override;
    void PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) override;
    void Stop(AudioSource source) override;
    void SetVolumes(float loops, float oneShots) override;
    /// The device's name once open; "none" before.
    std::string DeviceName() const override { return _device ? _device->DeviceName() : "none"; }

private:
    struct Asked {
        AudioSource source;
        std::string name;
        const SoundBank* bank;
        AudioBus bus = AudioBus::Sound;
    };

    Opener _open;
    std::unique_ptr<AudioBackend> _device;
    std::array<std::optional<Asked>, 2> _loops; // per source
    std::optional<std::pair<float, float>> _volumes;
    std::vector<Asked> _oneShots;
};

} // namespace lb
