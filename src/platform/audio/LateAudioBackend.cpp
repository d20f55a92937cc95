/*
 * Stands in for a sound device until Open makes it, then forwards calls to it. Before that, calls
 * are stored: the latest loop per source, the latest volumes and a limited list of one-shots.
 * Stored requests point at their bank, which must live until Open has replayed them.
 */
#include "platform/audio/LateAudioBackend.h"

namespace lb {

// The device opens a frame after the start: more one-shots than this are not asked for meanwhile.
constexpr size_t MaxWaiting = 16;

void LateAudioBackend::Open() {
    if (_device || !_open) return;
    _device = _open();
    // An opener that returns nothing still ends the waiting: later calls go to a null backend.
    if (!_device) _device = std::make_unique<NullAudioBackend>();
    // Volumes go first, so that no stored sound starts at the device's default level.
    if (_volumes) _device->SetVolumes(_volumes->first, _volumes->second);
    for (const std::optional<Asked>& loop : _loops)
        if (loop) _device->PlayLoop(loop->source, loop->name, *loop->bank);
    for (const Asked& shot : _oneShots)
        _device->PlayOneShot(shot.source, shot.name, *shot.bank, shot.bus);
    _loops = {};
    _oneShots.clear();
    _open = nullptr;
}

void LateAudioBackend::PlayOneShot(AudioSource source, std::string_view name, const SoundBank& bank,
                                   AudioBus bus) {
    if (_device)
        _device->PlayOneShot(source, name, bank, bus);
    else if (_oneShots.size() < MaxWaiting)
        _oneShots.push_back({source, std::string(name), &bank, bus});
}

void LateAudioBackend::PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) {
    if (_device)
        _device->PlayLoop(source, name, bank);
    else
        _loops[static_cast<size_t>(source)] = Asked{source, std::string(name), &bank};
}

// Before Open this only forgets the waiting loop; stored one-shots still play.
void LateAudioBackend::Stop(AudioSource source) {
    if (_device)
        _device->Stop(source);
    else
        _loops[static_cast<size_t>(source)].reset();
}

void LateAudioBackend::SetVolumes(float loops, float oneShots) {
    if (_device)
        _device->SetVolumes(loops, oneShots);
    else
        _volumes = std::pair{loops, oneShots};
}

} // namespace lb
