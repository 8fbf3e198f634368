/*
 * Lists a world text with its world only while it is enabled.
 */
#include "host/TextMesh.h"

#include "host/World.h"

namespace host {

void TextMesh::OnEnable() { world().textMeshes().Add(this); }
void TextMesh::OnDisable() { world().textMeshes().Remove(this); }

}  // namespace host
