/*
 * Adds an image to the world's images while it is enabled.
 */
#include "host/Image.h"

#include "host/World.h"

namespace host {

void Image::OnEnable() { world().images().Add(this); }
void Image::OnDisable() { world().images().Remove(this); }

}  // namespace host
