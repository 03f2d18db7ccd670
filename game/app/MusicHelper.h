#pragma once

#include <string>
#include <vector>

// All of the game's sound goes through here so the player's two switches are
// honoured everywhere. Music is never stopped by the switch, only silenced, so
// switching it back on resumes the tune where it is instead of restarting it.
class MusicHelper {
public:
    static MusicHelper* shared();
    static void purgeShared();

    void playMusic(const char* path, bool loop);
    void pauseMusic();
    void resumeMusic();
    // The player's music switch flipped and saved, the tune silenced or
    // resumed with it; true when music is now on.
    bool switchMusic();
    void stopMusic(bool release);
    void loadMusic(const char* path);
    void unLoadMusic();
    void playEffect(const char* path, bool loop);

    const std::vector<std::string>& effectList() const { return effects_; }
    const std::vector<std::string>& musicList() const { return music_; }

private:
    MusicHelper();

    std::vector<std::string> effects_;
    std::vector<std::string> music_;
};
