#include "enemies/Asteroid.h"

#include "core/PoolingSystemExtensions.h"

void Asteroid::Break() { PoolingSystemExtensions::DestroyAPS(&gameObject()); }
