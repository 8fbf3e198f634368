/*
 * Finds the widget beside this component, answers whether it can be used now, and keeps the
 * world's list of selectables in step with enabling.
 */
#include "host/Selectable.h"

#include "host/Button.h"
#include "host/Slider.h"
#include "host/Toggle.h"
#include "host/World.h"

namespace host {

Button* Selectable::button() const { return GetComponent<Button>(); }
Toggle* Selectable::toggle() const { return GetComponent<Toggle>(); }
Slider* Selectable::slider() const { return GetComponent<Slider>(); }

bool Selectable::usable() const {
    if (!isActiveAndEnabled()) return false;
    // The first widget found decides: a non-interactable button gives false even beside an
    // interactable toggle.
    if (const Button* b = button()) return b->interactable;
    if (const Toggle* t = toggle()) return t->interactable;
    if (const Slider* s = slider()) return s->interactable;
    return false;
}

void Selectable::OnEnable() { world().selectables().Add(this); }
void Selectable::OnDisable() {
    focused = false;
    world().selectables().Remove(this);
}

}  // namespace host
