#pragma once

#include <cstdint>

class cSoundBuffer;
class cSoundDevice;
class cWindow;

// The fifteen sounds; an id is also the sound's place in the load order.
enum SoundId : int32_t {
    SOUND_MENU_MUSIC = 0,
    SOUND_STREETS_MUSIC = 1,
    SOUND_BOSS_MUSIC = 2,
    SOUND_EXPLOSION = 3,
    SOUND_PLAYER_0_SHOT = 4,
    SOUND_PLAYER_1_SHOT = 5,
    SOUND_ENEMY_SHOT = 6,
    SOUND_MACHINEGUN = 7,
    SOUND_SKILL = 8,
    SOUND_ITEM = 9,
    SOUND_HEARTBEAT = 10,
    SOUND_LEVEL_COMPLETE = 11,
    SOUND_GAME_OVER = 12,
    SOUND_OPEN_BOX = 13,
    SOUND_DOOR_OPEN = 14,
};

constexpr int NUM_SOUNDS = 15;

// Music and sound effects: one buffer per sound, so a sound never overlaps
// itself and playing it again restarts it. When the device cannot be started
// the layer disables itself and every call but Shutdown does nothing.
class cSoundLayer {
public:
    cSoundLayer() = default;
    // Releases nothing: Shutdown does.
    virtual ~cSoundLayer() = default;
    cSoundLayer(const cSoundLayer&) = delete;
    cSoundLayer& operator=(const cSoundLayer&) = delete;

    // The device and its 44100 Hz 16-bit stereo output; false (and disabled)
    // after logging the failed step.
    bool Init(cWindow* window);
    // Loads ids 0 to 14 in order and stops at the first that fails.
    bool LoadSounds();
    // Loops the music, stopping the one before; asking for the music that
    // already plays changes nothing.
    bool PlayMusic(int id);
    // An effect at its fixed volume, once or looped.
    bool PlaySound(int id, bool loop);
    bool Stop(int id);
    void Shutdown();

    bool Play(int id, bool loop, int32_t volume);
    // Reads a PCM file with the canonical 44-byte header into *slot; a file
    // that cannot be read whole into a playable buffer leaves *slot null.
    bool LoadWave(const char* file, cSoundBuffer** slot);
    void ReleaseBuffer(cSoundBuffer** slot);

    bool enabled = false;
    cSoundDevice* directSound = nullptr;
    cSoundBuffer* primaryBuffer = nullptr;
    cSoundBuffer* soundBuffers[NUM_SOUNDS] = {};
    // Set and cleared by the game object only; Init clears it.
    bool heartbeatOn = false;
    int currentMusic = -1;
};
