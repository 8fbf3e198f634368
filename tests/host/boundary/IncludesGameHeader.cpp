// Compiled against the engine layer's include root alone, as host/ itself is: the host header is
// found and the game header is not, so a game include in host/ cannot build.
#include "host/Vec3.h"
#include "core/GameManager.h"
