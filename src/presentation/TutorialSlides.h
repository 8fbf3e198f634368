#pragma once
// Pages through the tutorial's slides with wrap-around; each enable starts at the first slide.
// The count of `slides` decides the wrap. A slide without a title, or no slides at all, shows
// what there is and never reads past a list.

#include <vector>

#include "host/Behaviour.h"

namespace host {
class Image;
struct Sprite;
}  // namespace host

class TutorialSlides : public host::BehaviourOf<TutorialSlides> {
public:
    /// One title per slide (sprites owned by the world's sprite library).
    std::vector<host::Sprite*> titles;
    std::vector<host::Sprite*> slides;
    host::Image* currentSlide = nullptr;
    host::Image* currentTitle = nullptr;
    /// Index of the current slide.
    int slide = 0;

    /// Next slide (`b` true) or previous, wrapping around.
    void IncreaseSlide(bool b);
    /// Shows `titles[slide]` and `slides[slide]`.
    void UpdateSlide();

protected:
    void OnEnable() override;
};
