/*
 * Moves an index through the slides and redraws title and picture from it after each change.
 */
#include "presentation/TutorialSlides.h"

#include "host/Image.h"

void TutorialSlides::OnEnable() {
    slide = 0;
    UpdateSlide();
}

void TutorialSlides::IncreaseSlide(bool b) {
    const int last = static_cast<int>(slides.size()) - 1;
    if (b) {
        ++slide;
        // With three slides, going on from 2 gives 3 and wraps to 0; going back from 0 gives −1
        // and wraps to 2.
        if (slide > last) slide = 0;
    } else {
        --slide;
        // With no slides there is nothing to go back to: stay at 0.
        if (slide < 0) slide = last < 0 ? 0 : last;
    }
    UpdateSlide();
}

void TutorialSlides::UpdateSlide() {
    const auto at = [this](const std::vector<host::Sprite*>& list) {
        // An index past the list yields null, which clears the image instead of leaving the
        // previous slide's sprite.
        return slide >= 0 && static_cast<size_t>(slide) < list.size() ? list[static_cast<size_t>(slide)] : nullptr;
    };
    if (currentTitle) currentTitle->sprite = at(titles);
    if (currentSlide) currentSlide->sprite = at(slides);
}
