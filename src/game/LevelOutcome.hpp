#pragma once

namespace Pellworth {

// Why a level ended the way it did, for the result panel: the finish's count or the leader's crash.
struct LevelOutcome {
    enum class Reason {
        None,           // the level is still being played, or was won
        LeaderCrashed,  // the leader hit something on the track
        WrongCount,     // the convoy reached the finish with another number of cars than it wanted
    };

    Reason reason = Reason::None;
    int carsCame = 0;
    int carsWanted = 0;

    bool operator==(const LevelOutcome&) const = default;
};

}  // namespace Pellworth
