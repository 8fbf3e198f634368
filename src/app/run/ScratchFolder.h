#pragma once
// A data folder of the game's own for a run that must not touch the player's files (a replay, a
// headless run given no data folder): "starlane-KIND-XXXXXX" in the temporary folder, made with
// a unique name, locked (flock on the folder) while it is in use, and removed with everything in
// it when the object goes. A run killed before it could remove its folder leaves it behind;
// RemoveStale, called as every run starts, removes such folders: only those of the game's own
// kinds and name pattern, owned by this user, whose lock nobody holds and that have not changed
// for kStaleSeconds (so a folder another run has just made, and not yet locked, is left alone).

#include <string>
#include <string_view>

class ScratchFolder {
public:
    /// The kinds of scratch folder the game makes: "starlane-KIND-XXXXXX".
    static constexpr std::string_view kKinds[] = {"replay", "run"};
    /// How long an unlocked folder must have been left alone before it counts as stale.
    static constexpr int kStaleSeconds = 60;

    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// Makes and locks a new folder of `kind` (one of kKinds). False with `error` naming where.
    bool Make(std::string_view kind, std::string& error);
    /// Its path; empty until made.
    const std::string& path() const { return path_; }

    /// Removes the stale folders (see above) in `base` (the temporary folder when empty);
    /// returns how many went.
    static int RemoveStale(const std::string& base = {});
    /// The temporary folder: $TMPDIR, else /tmp.
    static std::string Base();

private:
    std::string path_;
    int lock_ = -1;
};
