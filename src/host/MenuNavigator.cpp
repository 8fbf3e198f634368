/*
 * Turns each frame's input into focus changes and widget actions for one list of widgets. Update
 * works in a fixed order (default focus, pointers, back, directions, confirm), so a later stage
 * sees the focus an earlier one left. The focus is not stored here: it is a flag on each widget,
 * which focused() looks for and Focus rewrites. A slider drag is the one action that spans frames,
 * held in dragging_ until its pointer lets go or the navigator is enabled or disabled.
 */
#include "host/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "host/Button.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Toggle.h"
#include "host/World.h"

namespace host {

namespace {

struct Centre {
    float x;
    float y;
};

bool CentreOf(const Selectable& s, Centre& c) {
    const auto* rt = s.GetComponent<RectTransform>();
    if (!rt) return false;
    c = {rt->x + rt->width * 0.5f, rt->y + rt->height * 0.5f};
    return true;
}

}  // namespace

// A focused widget that is no longer usable counts as no focus, which is what lets
// FocusFirstIfNone choose another.
Selectable* MenuNavigator::focused() const {
    for (Selectable* s : items)
        if (s && s->focused && s->usable()) return s;
    return nullptr;
}

// One pass sets and clears the flags, so a null target, or one outside the items, leaves no item
// focused.
void MenuNavigator::Focus(Selectable* target) {
    for (Selectable* s : items)
        if (s) s->focused = s == target;
}

void MenuNavigator::FocusFirst() {
    // Membership matters: focusing a widget outside the items would clear every flag and set none.
    if (firstChoice && firstChoice->usable() &&
        std::find(items.begin(), items.end(), firstChoice) != items.end()) {
        Focus(firstChoice);
        return;
    }
    Selectable* first = nullptr;
    const RectTransform* at = nullptr;
    for (Selectable* s : items) {
        if (!s || !s->usable()) continue;
        const auto* r = s->GetComponent<RectTransform>();
        // The first usable item is taken even without a RectTransform, then gives way to any item
        // that has one. The strict comparisons keep the earlier item on a tie.
        if (!first || (r && (!at || r->y < at->y || (r->y == at->y && r->x < at->x)))) {
            first = s;
            at = r;
        }
    }
    if (first) Focus(first);
}

void MenuNavigator::FocusFirstIfNone() {
    if (!focused()) FocusFirst();
}

bool MenuNavigator::choosing() const {
    // A hair under the delay, so that the frames a fixed step adds up to it count.
    return world().time().frameCount() != enabledFrame_ &&
           world().time().unscaledTime() - enabledAt_ >= kChoiceDelay - 1e-4f;
}

void MenuNavigator::Move(int dx, int dy) {
    FocusFirstIfNone();
    Selectable* from = focused();
    if (!from) return;
    const auto* fr = from->GetComponent<RectTransform>();
    if (!fr) return;
    const Centre a{fr->x + fr->width * 0.5f, fr->y + fr->height * 0.5f};
    // First choice: the nearest widget in the pressed direction that shares the row (for left and
    // right) or the column (for up and down); then the nearest in that direction at all, a
    // sideways step counting double.
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    bool bestInLine = false;
    for (Selectable* s : items) {
        if (!s || s == from || !s->usable()) continue;
        const auto* r = s->GetComponent<RectTransform>();
        if (!r) continue;
        const Centre b{r->x + r->width * 0.5f, r->y + r->height * 0.5f};
        // The sign of the press makes distances ahead positive: from x 100 to x 40 with dx −1
        // gives 60. A non-zero dx decides alone, so a diagonal press moves sideways.
        const float along = dx != 0 ? (b.x - a.x) * static_cast<float>(dx) : (b.y - a.y) * static_cast<float>(dy);
        // Drops widgets behind, and those so nearly level that a step to them would not be a move
        // in this direction.
        if (along <= 1.0f) continue;
        // The two spans must truly overlap; edges that only touch do not share a row or column.
        const bool inLine = dx != 0 ? (r->y < fr->y + fr->height && fr->y < r->y + r->height)
                                    : (r->x < fr->x + fr->width && fr->x < r->x + r->width);
        const float across = dx != 0 ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
        const float score = along + 2.0f * across;
        // Being in line outranks any score: a widget 200 ahead in the same row beats one 20 ahead
        // and 15 across, though that one scores only 50.
        if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = s;
            bestScore = score;
            bestInLine = inLine;
        }
    }
    if (!best && dy != 0) {
        // Past the end of a list: wrap round to the far end.
        for (Selectable* s : items) {
            if (!s || s == from || !s->usable()) continue;
            Centre b{};
            if (!CentreOf(*s, b)) continue;
            // Here the farthest widget on the opposite side wins. Pressing down at y 300 with
            // widgets at 50 and 200 in the same column scores 250 and 100, so the focus goes to
            // 50.
            const float far = (a.y - b.y) * static_cast<float>(dy) - 2.0f * std::fabs(b.x - a.x);
            if (!best || far > bestScore) {
                best = s;
                bestScore = far;
            }
        }
    }
    if (best) Focus(best);
}

// Does not test choosing() itself; Pointer and Update do so before calling. A focused slider has
// nothing to confirm.
void MenuNavigator::Confirm() {
    Selectable* s = focused();
    if (!s) return;
    if (Button* b = s->button()) {
        b->Click();
    } else if (Toggle* t = s->toggle()) {
        if (t->interactable) t->SetIsOn(!t->isOn());
    }
}

// Edges count as inside, and where widgets overlap or share an edge the earlier item wins.
Selectable* MenuNavigator::At(float x, float y) const {
    for (Selectable* s : items) {
        if (!s || !s->usable()) continue;
        const auto* rt = s->GetComponent<RectTransform>();
        if (rt && x >= rt->x && x <= rt->x + rt->width && y >= rt->y && y <= rt->y + rt->height) return s;
    }
    return nullptr;
}

void MenuNavigator::Pointer() {
    const Input& in = world().input();
    const bool choose = choosing();
    for (int id = 0; id < kPointers; ++id) {
        const Input::PointerState& p = in.pointer(id);
        if (p.down) {
            if (Selectable* s = At(p.x, p.y)) {
                Focus(s);
                // During the delay a press still moves the focus, but neither clicks nor starts a
                // drag.
                if (!choose) continue;
                if (s->slider()) {
                    dragging_ = s;
                    dragPointer_ = id;
                } else {
                    Confirm();
                }
            }
        } else if (id == 0 && !p.held && p.moved) {
            // The mouse moved onto a widget: it takes the focus. One that rests where it is (as
            // when a screen opens under it) moves nothing.
            if (Selectable* s = At(p.x, p.y)) Focus(s);
        }
    }
    // Reached in the frame of the press too, so a press alone sets the slider without any
    // movement.
    if (!dragging_) return;
    const Input::PointerState& p = in.pointer(dragPointer_);
    Slider* sl = dragging_->slider();
    const auto* rt = dragging_->GetComponent<RectTransform>();
    if (sl && rt && rt->width > 0.0f && dragging_->usable()) {
        // With the slider's left edge at 100 and a width of 200, a pointer at 150 gives 0.25,
        // which on a range of 0 to 10 sets 2.5. Past either end the value stays at that end.
        const float t = std::clamp((p.x - rt->x) / rt->width, 0.0f, 1.0f);
        sl->SetValue(sl->minValue() + (sl->maxValue() - sl->minValue()) * t);
    }
    // Cleared only after the value is set, so the position at release still counts.
    if (!p.held) dragging_ = nullptr;
}

void MenuNavigator::OnEnable() {
    enabledFrame_ = world().time().frameCount();
    enabledAt_ = world().time().unscaledTime();
    dragging_ = nullptr;
}

void MenuNavigator::OnDisable() { dragging_ = nullptr; }

void MenuNavigator::Update() {
    if (world().time().frameCount() == enabledFrame_) return;
    const Input& in = world().input();
    FocusFirstIfNone();
    Pointer();
    if (in.GetActionDown(Action::Back)) {
        onBack.Invoke();
        // Back ends the frame's work: a direction or confirm pressed with it is not applied to a
        // screen the handler may have just left.
        return;
    }
    // Looked up after Pointer, which may have moved the focus this frame.
    Selectable* f = focused();
    Slider* slider = f ? f->slider() : nullptr;
    const int dx = (in.GetActionDown(Action::Right) ? 1 : 0) - (in.GetActionDown(Action::Left) ? 1 : 0);
    const int dy = (in.GetActionDown(Action::SteerDown) ? 1 : 0) - (in.GetActionDown(Action::SteerUp) ? 1 : 0);
    if (dx != 0 && slider) {
        const float range = slider->maxValue() - slider->minValue();
        float step = range * sliderStep;
        // A whole-number slider must move by at least 1: a range of 4 at a share of 0.1 gives 0.4,
        // which would round to 0 and leave it stuck.
        if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->value() + step * static_cast<float>(dx));
    } else if (dx != 0 || dy != 0) {
        Move(dx, dy);
    }
    if (in.GetActionDown(Action::Confirm) && choosing()) Confirm();
}

}  // namespace host
