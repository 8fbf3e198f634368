/*
 * Lists a text with its world only while it is enabled.
 */
#include "host/Text.h"

#include "host/World.h"

namespace host {

void Text::OnEnable() { world().texts().Add(this); }
void Text::OnDisable() { world().texts().Remove(this); }

}  // namespace host
