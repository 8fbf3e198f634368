/*
 * Turns the world's widgets into one sorted list and walks it, either to draw through SDL or to
 * feed a frame signature. Collect builds the list and finds the first item that shows;
 * DrawCollected and Sign both start there and go through DrawItem, so they need a Collect before
 * them. The switch is sign_: while it is set, the drawing helpers add their arguments to the
 * signature and call no SDL. Items are plain pointers, so the collected widgets must live until
 * the walk is over. Text textures and picture fits are kept from frame to frame by widget address.
 */
#include "host/sdl/SdlWidgetDrawer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/FrameSignature.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/SpriteLibrary.h"
#include "host/Text.h"
#include "host/TextMarkup.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "host/sdl/SdlColour.h"
#include "host/sdl/SdlRenderer.h"

namespace host {

namespace {

// The values are also the drawing order within a layer, since Collect sorts by them: a text lies
// over the image it labels, and the focus frame over both.
constexpr int kImage = 0, kBar = 1, kToggle = 2, kText = 3, kFocus = 4;

// A widget's rectangle: its RectTransform, or a default box at its object's position taken as
// canvas pixels.
SDL_FRect RectOf(const Component& c) {
    if (const auto* rt = c.GetComponent<RectTransform>()) return {rt->x, rt->y, rt->width, rt->height};
    const Vec3 p = c.transform().position();
    return {p.x, p.y, 200.0f, 30.0f};
}

// A widget without a RectTransform sorts as layer 0.
int LayerOf(const Component& c) {
    const auto* rt = c.GetComponent<RectTransform>();
    return rt ? rt->layer : 0;
}

}  // namespace

// When drawing, the colour stays set on the renderer for the shapes that follow, so it is called
// before them. When signing, the channels are packed into one word: 255, 214, 90, 255 becomes
// 0xffd65aff.
void SdlWidgetDrawer::Colour(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    if (sign_) sign_->Add(static_cast<std::uint64_t>(r) << 24 | static_cast<std::uint64_t>(g) << 16 | static_cast<std::uint64_t>(b) << 8 | a);
    else SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

void SdlWidgetDrawer::Fill(const SDL_FRect& box) {
    if (!sign_) {
        SDL_RenderFillRectF(renderer_, &box);
        return;
    }
    for (const float v : {box.x, box.y, box.w, box.h}) sign_->AddPixels(v);
}

// Draws a circle on the shorter side of the box, centred in it. The extra word in the signature
// keeps a disc apart from a rectangle of the same box.
void SdlWidgetDrawer::Disc(const SDL_FRect& box) {
    if (sign_) {
        sign_->Add(std::uint64_t{0xd15c});
        Fill(box);
        return;
    }
    const float rad = std::min(box.w, box.h) * 0.5f;
    const float cx = box.x + box.w * 0.5f;
    const float cy = box.y + box.h * 0.5f;
    // One row a pixel high for each whole step from the centre: with a radius of 10, the row 6
    // below the centre reaches 8 to each side and is 16 wide.
    for (int dy = -static_cast<int>(rad); dy <= static_cast<int>(rad); ++dy) {
        const float half = std::sqrt(std::max(0.0f, rad * rad - static_cast<float>(dy * dy)));
        const SDL_FRect row{cx - half, cy + static_cast<float>(dy), half * 2.0f, 1.0f};
        SDL_RenderFillRectF(renderer_, &row);
    }
}

// Draws frames one pixel thick, each a pixel further out than the last, so the line grows away
// from the box and covers nothing inside it.
void SdlWidgetDrawer::Outline(SDL_FRect box, float thickness) {
    if (sign_) {
        sign_->Add(static_cast<std::uint64_t>(thickness));
        Fill(box);
        return;
    }
    for (int i = 0; i < static_cast<int>(thickness); ++i) {
        SDL_RenderDrawRectF(renderer_, &box);
        box.x -= 1.0f;
        box.y -= 1.0f;
        box.w += 2.0f;
        box.h += 2.0f;
    }
}

namespace {

/// The largest box of the sprite's proportions that fits in `r`, centred.
SDL_FRect Fit(const Sprite& sprite, const SDL_FRect& r) {
    // Without a known size there are no proportions to keep, and the divisions below would meet a
    // zero.
    if (sprite.widthPx <= 0 || sprite.heightPx <= 0) return r;
    const float aspect = static_cast<float>(sprite.widthPx) / static_cast<float>(sprite.heightPx);
    // A 200 by 100 sprite in a 100 by 100 box has aspect 2: the width is min(100, 200) = 100, the
    // height 50, and it sits 25 below the top.
    const float w = std::min(r.w, r.h * aspect);
    const float h = w / aspect;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

}  // namespace

// Accepts null, so optional sprites can be passed unchecked; a sprite without a file is drawn as
// flat colour by the callers.
bool SdlWidgetDrawer::HasArt(const Sprite* sprite) const { return art_ && sprite && !sprite->file.empty(); }

SdlWidgetDrawer::~SdlWidgetDrawer() = default;

// The text cache must get the same renderer, because an SDL texture can only be drawn by the
// renderer that made it.
void SdlWidgetDrawer::Attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    texts_.Attach(renderer);
}

// Gets the text's texture from the cache under its widget's address and places it by `align` (0
// left, 1 centre, 2 right). An empty text leaves no trace in the picture or in the signature.
void SdlWidgetDrawer::DrawText(const Component& key, const std::string& text, int size, unsigned rgba, int align,
                               float x, float y, float w, float h) {
    size = std::max(size, kMinFontSize);
    if (text.empty()) return;
    if (sign_) {
        sign_->Add(&key);
        sign_->Add(text);
        // Three values share one word without overlapping: the colour in the low 32 bits, the
        // alignment from bit 32 and the size from bit 40.
        sign_->Add(static_cast<std::uint64_t>(size) << 40 | static_cast<std::uint64_t>(align) << 32 | rgba);
        for (const float v : {x, y, w, h}) sign_->AddPixels(v);
        return;
    }
    // A text wider than its rectangle (or with line breaks) wraps onto more lines; one that
    // would not fit its rectangle so is drawn smaller, down to the smallest size.
    const SdlTextCache::Texture* t = texts_.Get(&key, text, size, kMinFontSize, rgba, static_cast<int>(w), align,
                                                static_cast<int>(std::ceil(h)));
    if (!t) return;
    // The text is still drawn, at the smallest size; this only reports it.
    if (!t->fits) overflowing_.push_back(&key);
    const SdlTextCache::Texture& c = *t;
    // For a texture 120 wide in a rectangle 200 wide, the left edge is x, x + 40 when centred or x
    // + 80 when right-aligned.
    float left = x;
    if (align == 1) left = x + (w - static_cast<float>(c.w)) * 0.5f;
    if (align == 2) left = x + w - static_cast<float>(c.w);
    // Centred in the rectangle's height when it has room, else from its top.
    const float top = h > static_cast<float>(c.h) ? y + (h - static_cast<float>(c.h)) * 0.5f : y;
    const SDL_FRect dst{left, top, static_cast<float>(c.w), static_cast<float>(c.h)};
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &dst);
}

// Settles the font size first, then measures and draws with the same lambda, so both advance along
// the line by the same amounts and the alignment holds.
void SdlWidgetDrawer::DrawPictures(const Component& key, std::string_view text, int size, unsigned rgba, int align,
                                   float x, float y, float w, float h) {
    size = std::max(size, kMinFontSize);
    // The picture follows from the text and its box alone (the art does not change while the
    // game runs, and the output's size is signed by the session).
    if (sign_) {
        sign_->Add(&key);
        sign_->Add(text);
        sign_->Add(static_cast<std::uint64_t>(size) << 40 | static_cast<std::uint64_t>(align) << 32 | rgba);
        for (const float v : {x, y, w, h}) sign_->AddPixels(v);
        return;
    }
    // Pictures stand a little taller than the letters, within the rectangle; caps write their
    // name a little smaller, dark on the light cap. A line wider than its rectangle is drawn
    // smaller, down to the smallest size (found once per change of its text or rectangle).
    PictureFit& fit = pictureFits_[&key];
    // DrawCollected clears this mark before the walk and erases the entries that are still
    // unmarked after it.
    fit.used = true;
    // Colour and alignment are not compared, as they do not change the width. A new entry has size
    // 0 and so is always fitted.
    const bool refit = fit.text != text || fit.size != size || fit.w != w || fit.h != h;
    if (refit) {
        fit.text = text;
        fit.size = size;
        fit.w = w;
        fit.h = h;
        fit.fitted = size;
    }
    float tall = 0.0f;
    int capSize = 0;
    float gap = 0.0f;
    // Must run again whenever the size changes. At size 20 in a rectangle 40 high, pictures are 30
    // tall, caps are lettered at 16 and the gap is 4; in one 24 high, pictures shrink to 24, but
    // they never get lower than the font size.
    const auto sizes = [&](int at) {
        tall = std::max(std::min(h, std::round(static_cast<float>(at) * 1.5f)), static_cast<float>(at));
        capSize = std::max(kMinFontSize, static_cast<int>(std::lround(static_cast<float>(at) * 0.8f)));
        gap = std::round(static_cast<float>(at) * 0.2f);
    };
    // The size asked for after a change, otherwise the one found earlier, which saves the search.
    size = fit.fitted;
    sizes(size);
    constexpr unsigned kCapInk = 0x161b2aff;
    // Pictures keep their own colours and take only the opacity of the text.
    const Color tint{1.0f, 1.0f, 1.0f, static_cast<float>(rgba & 0xffu) / 255.0f};
    // Null for an unknown name or a sprite without art; the run is then written as its name.
    auto artOf = [this](std::string_view id) -> const Sprite* {
        const Sprite* s = world_ ? world_->sprites().Find(id) : nullptr;
        return HasArt(s) ? s : nullptr;
    };
    // One pass measures the line, the next draws it; each run's words keep their own texture.
    auto pass = [&](bool draw, float left) {
        float at = left;
        int part = 0;
        ForEachTextRun(text, [&](const TextRun& run) {
            // Picture runs are counted too, so a run has the same part number in both passes and
            // finds its own texture again.
            const int index = part++;
            const Sprite* art = run.kind == TextRun::Kind::Text ? nullptr : artOf(run.sprite);
            const bool picture = run.kind == TextRun::Kind::Picture && art;
            const bool cap = run.kind == TextRun::Kind::Cap && art;
            if (picture) {
                // Art of 64 by 32 drawn 30 tall is 60 wide. Half the gap goes before the picture
                // and half after it.
                const float aspect = art->heightPx > 0 ? static_cast<float>(art->widthPx) / static_cast<float>(art->heightPx) : 1.0f;
                const float pw = std::round(tall * aspect);
                if (draw) art_->DrawSprite(*art, {at + gap * 0.5f, y + (h - tall) * 0.5f, pw, tall}, tint);
                at += pw + gap;
                return;
            }
            // No wrap width is passed, so each run stays on one line. A run without a texture
            // counts as 0 wide.
            const SdlTextCache::Texture* t =
                texts_.Get(&key, index, run.text, cap ? capSize : size, kMinFontSize, cap ? kCapInk : rgba);
            const float tw = t ? static_cast<float>(t->w) : 0.0f;
            float box = tw;
            if (cap) {
                // A short name gets a square cap and a longer one widens it: at 30 tall, a name 10
                // wide gives 30 and one 50 wide gives 68.
                box = std::max(tall, tw + tall * 0.6f);
                if (draw) art_->DrawSprite(*art, {at + gap * 0.5f, y + (h - tall) * 0.5f, box, tall}, tint);
                // Added after the cap is drawn, so that centring the name in the widened box below
                // puts it in the middle of the cap.
                box += gap;
            } else if (run.kind != TextRun::Kind::Text) {
                box += gap;  // a name standing in for a picture keeps the picture's spacing
            }
            if (draw && t) {
                const SDL_FRect dst{at + (box - tw) * 0.5f, y + (h - static_cast<float>(t->h)) * 0.5f, tw,
                                    static_cast<float>(t->h)};
                SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
            }
            at += box;
        });
        return at - left;
    };
    // Needed even when the size is known, since the alignment below uses the width.
    float width = pass(false, x);
    if (refit) {
        // Goes down one size at a time, measuring the whole line again, until it fits or the
        // smallest size is reached. Each step asks the text cache for every written run at a new
        // size, which is why the result is remembered.
        while (width > w && size > kMinFontSize) {
            sizes(--size);
            width = pass(false, x);
        }
        fit.fitted = size;
        fit.fits = width <= w;
    }
    // Reported from the remembered result, because the list is emptied for every drawing while the
    // fitting runs only after a change.
    if (!fit.fits) overflowing_.push_back(&key);
    float left = x;
    if (align == 1) left = x + (w - width) * 0.5f;
    if (align == 2) left = x + w - width;
    // Starts the line on a whole pixel.
    pass(true, std::round(left));
}

// The casts rely on the kind Collect gave the item: an image, bar or text item holds that
// component, while toggle and focus items hold a Selectable. A new kind needs its case here and
// its place in the order.
void SdlWidgetDrawer::DrawItem(const Item& item) {
    const Component& c = *item.widget;
    const SDL_FRect r = RectOf(c);
    switch (item.kind) {
        case kImage: {
            const auto& img = static_cast<const Image&>(c);
            // The flat colour that stands in for missing art. When the art is drawn, only the
            // alpha of this colour is used.
            Color colour = img.sprite ? Multiply(img.sprite->fallback, img.color) : img.color;
            // The face of a button that cannot be pressed now is dimmed.
            if (const Button* b = c.GetComponent<Button>(); b && !b->interactable && b->dimWhenOff) colour.a *= 0.4f;
            // A round or partly filled image is drawn flat even when its sprite has art.
            if (HasArt(img.sprite) && img.fillAmount >= 1.0f && !img.round) {
                // The focus art replaces the face only while the widget is focused and usable, and
                // only if that art can be drawn.
                const Selectable* sel = img.focusSprite ? c.GetComponent<Selectable>() : nullptr;
                const Sprite& face = HasArt(img.focusSprite) && sel && sel->focused && sel->usable() ? *img.focusSprite
                                                                                                     : *img.sprite;
                art_->DrawSprite(face, img.preserveAspect ? Fit(face, r) : r,
                                 {img.color.r, img.color.g, img.color.b, colour.a});
                break;
            }
            Colour(Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
            SDL_FRect filled = r;
            // Fills from the left: 0.25 of a width of 200 is 50. Only the rectangle uses it; a
            // disc is drawn whole.
            filled.w = r.w * std::clamp(img.fillAmount, 0.0f, 1.0f);
            if (img.round) Disc(r);
            else Fill(filled);
            break;
        }
        case kBar: {
            const auto& s = static_cast<const Slider&>(c);
            if (HasArt(s.backSprite)) {
                art_->DrawSprite(*s.backSprite, r, Color::White());
            } else {
                Colour(Channel(s.backColor.r), Channel(s.backColor.g), Channel(s.backColor.b), Channel(s.backColor.a));
                Fill(r);
            }
            SDL_FRect fill = r;
            fill.w = r.w * s.normalizedValue();
            // A fill narrower than a pixel is left out, but its width still places the handle.
            if (fill.w >= 1.0f) {
                if (HasArt(s.fillSprite)) {
                    art_->DrawSprite(*s.fillSprite, fill, Color::White());
                } else {
                    Colour(Channel(s.fillColor.r), Channel(s.fillColor.g), Channel(s.fillColor.b), Channel(s.fillColor.a));
                    Fill(fill);
                }
            }
            if (s.showHandle) {
                const float hw = std::max(8.0f, r.h * 0.5f);
                // Centred on the end of the fill and 4 pixels taller than the bar at top and
                // bottom: a bar 30 high gets a handle 15 wide and 38 high.
                const SDL_FRect handle{r.x + fill.w - hw * 0.5f, r.y - 4.0f, hw, r.h + 8.0f};
                Colour(240, 244, 255, 255);
                Fill(handle);
            }
            break;
        }
        case kToggle: {
            const auto& sel = static_cast<const Selectable&>(c);
            const Toggle* t = sel.toggle();
            if (!t) break;
            Sprite* art = t->isOn() ? t->onSprite : t->offSprite;
            if (HasArt(art)) {
                // The state's art, square, at the right end (or filling a toggle that is only a box).
                const float side = std::min(r.h, r.w);
                art_->DrawSprite(*art, {r.x + r.w - side, r.y + (r.h - side) * 0.5f, side, side}, Color::White());
                break;
            }
            const float side = std::min(r.h, 28.0f);
            // In a rectangle 200 by 40 the box is 28 square, 164 from the left and 6 from the top,
            // which leaves 8 at the right.
            const SDL_FRect box{r.x + r.w - side - 8.0f, r.y + (r.h - side) * 0.5f, side, side};
            Colour(20, 24, 44, 255);
            Fill(box);
            Colour(200, 210, 240, 255);
            Outline(box, 2.0f);
            if (t->isOn()) {
                // Inset by 6 on each side, so a box of 28 holds a tick of 16.
                const SDL_FRect tick{box.x + 6.0f, box.y + 6.0f, box.w - 12.0f, box.h - 12.0f};
                Colour(90, 220, 140, 255);
                Fill(tick);
            }
            break;
        }
        case kText: {
            const auto& t = static_cast<const Text&>(c);
            const int align = t.align == TextAlign::Left ? 0 : (t.align == TextAlign::Center ? 1 : 2);
            // The label of a button or toggle keeps clear of its face's rim.
            const float pad = c.GetComponent<Selectable>() && align != 1 ? std::min(14.0f, r.h * 0.35f) : 0.0f;
            // The padding comes off both sides: a left-aligned label on a button 30 high starts
            // 10.5 in and loses 21 of its width.
            if (HasPictures(t.text()))
                DrawPictures(c, t.text(), t.fontSize, Pack(t.color), align, r.x + pad, r.y, r.w - 2.0f * pad, r.h);
            else
                DrawText(c, t.text(), t.fontSize, Pack(t.color), align, r.x + pad, r.y, r.w - 2.0f * pad, r.h);
            break;
        }
        case kFocus: {
            Colour(255, 214, 90, 255);
            // Begins 3 pixels outside the widget and grows outward, leaving the widget itself
            // uncovered.
            Outline({r.x - 3.0f, r.y - 3.0f, r.w + 6.0f, r.h + 6.0f}, 3.0f);
            break;
        }
        default: break;
    }
}

// Replaces the last list and keeps the world's address, which DrawPictures uses later to look up
// sprites, so the world must outlive the drawing.
void SdlWidgetDrawer::Collect(World& world) {
    world_ = &world;
    items_.clear();
    auto add = [this](const Component& c, int kind) {
        items_.push_back({LayerOf(c), kind, c.gameObject().serial(), &c});
    };
    for (const Image* img : world.images().items()) add(*img, kImage);
    for (const Slider* s : world.sliders().items()) add(*s, kBar);
    // One selectable can give two items, its toggle and its focus frame. A focused one that is not
    // usable gets no frame.
    for (const Selectable* s : world.selectables().items()) {
        if (s->toggle()) add(*s, kToggle);
        if (s->focused && s->usable()) add(*s, kFocus);
    }
    for (const Text* t : world.texts().items()) add(*t, kText);
    // The serial settles ties between objects of the same layer and kind; std::sort promises no
    // order among equals, and overlapping widgets could otherwise swap places between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.serial < b.serial;
    });
    // The last plain image of opaque colour over the whole canvas hides everything before it.
    first_ = 0;
    // Kept beside first_ because an index of 0 alone could mean either no cover or a cover that is
    // the first item.
    covered_ = false;
    // Searches from the top down, so the first match hides the most: a cover at index 6 lets the
    // walks skip items 0 to 5.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].kind != kImage) continue;
        const auto& img = static_cast<const Image&>(*items_[i].widget);
        // Corners outside a disc, the empty part of a fill and art whose pixels are not known here
        // could all let something show through.
        if (img.round || img.fillAmount < 1.0f || (img.sprite && !img.sprite->file.empty())) continue;
        if (img.GetComponent<Button>()) continue;  // a face that may be dimmed
        const Color colour = img.sprite ? Multiply(img.sprite->fallback, img.color) : img.color;
        const SDL_FRect r = RectOf(img);
        // Opacity is tested on the converted channel, the same value that is drawn.
        if (Channel(colour.a) == 255 && r.x <= 0.0f && r.y <= 0.0f && r.x + r.w >= static_cast<float>(canvas::kWidth) &&
            r.y + r.h >= static_cast<float>(canvas::kHeight)) {
            first_ = i;
            covered_ = true;
            break;
        }
    }
}

void SdlWidgetDrawer::Draw(World& world) {
    Collect(world);
    DrawCollected();
}

// Marks all cached texts and fits unused, draws, then drops what was not touched. A text under a
// covering panel is not drawn, so its texture goes too and is made again when it next shows.
void SdlWidgetDrawer::DrawCollected() {
    if (!renderer_) return;
    texts_.BeginFrame();
    overflowing_.clear();
    for (auto& [key, fit] : pictureFits_) fit.used = false;
    for (size_t i = first_; i < items_.size(); ++i) DrawItem(items_[i]);
    texts_.EndFrame();  // forget the textures of texts that are gone
    std::erase_if(pictureFits_, [](const auto& entry) { return !entry.second.used; });
}

// Walks the same items as DrawCollected with the signature set here and in the art renderer. Both
// must be cleared afterwards, or later drawing would go on feeding the signature instead of the
// screen.
void SdlWidgetDrawer::Sign(FrameSignature& signature) {
    sign_ = &signature;
    if (art_) art_->SignInto(&signature);
    for (size_t i = first_; i < items_.size(); ++i) {
        // Keeps apart items of different kinds whose calls would add the same values.
        signature.Add(static_cast<std::uint64_t>(items_[i].kind));
        DrawItem(items_[i]);
    }
    if (art_) art_->SignInto(nullptr);
    sign_ = nullptr;
}

}  // namespace host
