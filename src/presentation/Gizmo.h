#pragma once
// Marks its object's position for the debug overlay: a sphere of radius 0.3, white, red while the
// object is selected. Nothing of it shows in normal play.
// No shipped scene places it; it is meant for debug scenes that mark spawn points and paths.

#include "host/Marker.h"

class Gizmo : public host::Cloneable<Gizmo, host::Marker> {};
