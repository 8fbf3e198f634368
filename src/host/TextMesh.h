#pragma once
// Text drawn in the world at its object's position (score pop-ups, wave names).

#include <string>
#include <string_view>

#include "host/Color.h"
#include "host/Component.h"

namespace host {

class TextMesh : public Cloneable<TextMesh> {
public:
    TextMesh() { text_.reserve(32); }
    TextMesh(const TextMesh& o) : Cloneable(o), characterSize(o.characterSize), color(o.color), text_(o.text_) {
        text_.reserve(32);
    }

    float characterSize = 0.5f;  // world units per line
    Color color = Color::White();

    const std::string& text() const { return text_; }
    void SetText(std::string_view t) {
        if (t != text_) text_.assign(t);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace host
