/*
 * Gives the song's position at a moment: the playing music's own answer, else the last mark.
 */
#include "shell/SongClock.h"

#include "shell/ClientPrefs.h"

#include "engine/sound/FlxSound.h"

namespace talvi {

double SongClock::offset() {
    return ClientPrefs::noteOffset;
}

void SongClock::mark(double position, double moment, bool running) {
    position_ = position;
    moment_ = moment;
    running_ = running;
}

double SongClock::timeAt(double moment) const {
    if (music_ && music_->playing()) return music_->timeAt(moment);
    if (!running_) return position_;
    // Marked 2000 at 10.0 s, a key at 10.016 s reads 2016.
    return position_ + (moment - moment_) * 1000;
}

} // namespace talvi
