/*
 * Draws the world's sprites, particles and texts, or feeds the same picture to a signature without
 * drawing. Prepare first settles what changes with time (the shake offset, the particles, the
 * output size); DrawPrepared then clears the canvas and walks the scene. Sprites and particles end
 * in DrawQuad and texts in DrawText, and these two check `sign_` to choose between SDL calls and
 * signature values. Since Sign walks the same DrawScene, whatever alters the drawn picture must
 * also reach the signature in those two methods.
 */
#include "host/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "host/Animator.h"
#include "host/FrameSignature.h"
#include "host/ParticleSystem.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/TextMesh.h"
#include "host/World.h"
#include "host/sdl/SdlColour.h"

namespace host {

namespace {


// A steady wavering in [0, 1] for flames: two sines of unrelated rates.
float Waver(float t, float phase) {
    // The two amplitudes add up to 0.5, so the sum around 0.5 stays within [0, 1] without a clamp.
    return 0.5f + 0.3f * std::sin(t * 31.0f + phase) + 0.2f * std::sin(t * 53.0f + phase * 1.7f);
}

// A xorshift step that updates the caller's seed, which must not be zero or it would stay zero.
// The top 24 bits fit a float exactly: 0 gives -1, and 8388608 gives 0.
float Next(uint32_t& seed) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;  // [-1, 1)
}

}  // namespace

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Attach(SDL_Renderer* renderer) {
    // SDL textures belong to the renderer that made them, so the art and text caches are handed
    // the same one.
    renderer_ = renderer;
    art_.SetRenderer(renderer);
    texts_.Attach(renderer);
}

bool SdlRenderer::PreloadArt(const SpriteLibrary& sprites, std::string* error) { return art_.Preload(sprites, error); }

float SdlRenderer::OutputScale() const {
    float sx = 1.0f;
    float sy = 1.0f;
    if (renderer_) SDL_RenderGetScale(renderer_, &sx, &sy);
    // The smaller axis is used, and the floor keeps requested art sizes above zero when the window
    // is tiny.
    return std::max(std::min(sx, sy), 0.05f);
}

void SdlRenderer::DrawQuad(const std::string& file, float cx, float cy, float ux, float uy, float vx, float vy,
                           Color tint, Color flat, bool additive) {
    if (sign_) {
        // The art by its file, the corners by the centre and half-axes, the colours as drawn.
        sign_->Add(&file);
        for (const float v : {cx, cy, ux, uy, vx, vy}) sign_->AddPixels(v);
        // Tint fills the high 32 bits and the flat colour the low 32, so a change in either alters
        // the value.
        sign_->Add(static_cast<std::uint64_t>(Pack(tint)) << 32 | Pack(flat));
        sign_->Add(static_cast<std::uint64_t>(additive));
        return;
    }
    SDL_Texture* tex = nullptr;
    if (!file.empty()) {
        const float scale = OutputScale();
        // Twice a half-axis's length is the drawn side, whatever the rotation. A half-axis of (30,
        // 40) is 50 long, so the side is 100 canvas pixels, or 150 output pixels at scale 1.5.
        tex = art_.Texture(file, 2.0f * std::hypot(ux, uy) * scale, 2.0f * std::hypot(vx, vy) * scale);
    }
    // The flat colour only stands in for missing art; a texture has its own colours and takes just
    // the tint.
    const SDL_Color col = ToSdl(tex ? tint : Multiply(flat, tint));
    // The art's top-left, top-right, bottom-right and bottom-left corners (its +y is up).
    const SDL_Vertex v[4] = {
        {{cx - ux + vx, cy - uy + vy}, col, {0.0f, 0.0f}},
        {{cx + ux + vx, cy + uy + vy}, col, {1.0f, 0.0f}},
        {{cx + ux - vx, cy + uy - vy}, col, {1.0f, 1.0f}},
        {{cx - ux - vx, cy - uy - vy}, col, {0.0f, 1.0f}},
    };
    // Two triangles that share the diagonal from top-left to bottom-right.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
    // The draw blend mode belongs to the renderer, so it is put back lest later flat drawing turn
    // additive.
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, Color tint) {
    if (!renderer_ && !sign_) return;
    const float hw = dst.w * 0.5f;
    const float hh = dst.h * 0.5f;
    // The art's up axis is negative because canvas y grows downward. A 40 by 20 rectangle at (100,
    // 50) gives centre (120, 60) and half-axes (20, 0) and (0, -10).
    DrawQuad(sprite.file, dst.x + hw, dst.y + hh, hw, 0.0f, 0.0f, -hh, tint, sprite.fallback,
             sprite.blend == SpriteBlend::Additive);
}

// World (0, 0) lands on the canvas centre, and y = kHalfHeightUnits on its top edge. Depth is
// ignored.
void SdlRenderer::WorldToCanvas(Vec3 p, float& x, float& y) {
    const float ppu = kCanvasHeight / (2.0f * kHalfHeightUnits);
    x = kCanvasWidth * 0.5f + p.x * ppu;
    y = kCanvasHeight * 0.5f - p.y * ppu;
}

void SdlRenderer::DrawText(const void* key, const std::string& text, int size, float x, float y, unsigned rgba,
                           int align) {
    if (text.empty()) return;
    if (sign_) {
        sign_->Add(key);
        sign_->Add(text);
        // Size, alignment and colour each keep their own bits of one value: from 40 up, from 32,
        // and the low 32.
        sign_->Add(static_cast<std::uint64_t>(size) << 40 | static_cast<std::uint64_t>(align) << 32 | rgba);
        sign_->AddPixels(x);
        sign_->AddPixels(y);
        return;
    }
    const SdlTextCache::Texture* t = texts_.Get(key, text, size, 6, rgba);
    if (!t) return;
    const SdlTextCache::Texture& c = *t;
    // `x` is the left edge for align 0, the middle for 1 and the right edge for 2. A text 80 wide
    // at x 640 starts at 640, 600 or 560.
    float left = x;
    if (align == 1) left = x - c.w * 0.5f;
    if (align == 2) left = x - c.w;
    const SDL_FRect dst{left, y, static_cast<float>(c.w), static_cast<float>(c.h)};
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &dst);
}

void SdlRenderer::Draw(World& world) {
    Prepare(world);
    DrawPrepared(world);
}

void SdlRenderer::Prepare(World& world) {
    if (!renderer_) return;
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    art_.WatchOutputSize(outW, outH);
    // The shake runs down by the real time since the last picture, however often the display
    // draws the same frame; particles show as they are at the frame's game time.
    const double realNow = world.time().unscaledTime();
    // The first picture has no earlier one to measure from, so its step is 0. A clock that went
    // back also gives 0, so the shake never grows longer.
    const float realStep = lastDrawReal_ < 0.0 ? 0.0f : static_cast<float>(std::max(0.0, realNow - lastDrawReal_));
    lastDrawReal_ = realNow;
    Shake(world, realStep);
    world.particles().Update(world.time().time());
}

void SdlRenderer::Clear() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 6, 8, 20, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawPrepared(World& world) {
    if (!renderer_) return;
    Clear();
    texts_.BeginFrame();
    DrawScene(world);
    texts_.EndFrame();  // forget the textures of texts that are gone
}

// Does not call Prepare, so it signs the shake and particles as last prepared. The previous target
// is put back afterwards, so one set through SignInto survives.
void SdlRenderer::Sign(World& world, FrameSignature& signature) {
    FrameSignature* was = sign_;
    sign_ = &signature;
    DrawScene(world);
    sign_ = was;
}

void SdlRenderer::DrawScene(World& world) {
    DrawSprites(world);
    DrawParticles(world);
    const float ppu = kCanvasHeight / (2.0f * kHalfHeightUnits);
    for (const TextMesh* tm : world.textMeshes().items()) {
        float x;
        float y;
        WorldToCanvas(tm->transform().position(), x, y);
        x += shakeX_;
        y += shakeY_;
        const int size = std::max(12, static_cast<int>(tm->characterSize * ppu));  // never below 12 px
        // The mesh's position is the middle of its text: align 1 centres it across, and half the
        // size lifts the top edge.
        DrawText(tm, tm->text(), size, x, y - size * 0.5f, Pack(tm->color), 1);
    }
}

void SdlRenderer::Shake(World& world, float realStep) {
    // A shake asked of the screen (the player's ship hit): a moment of jitter that fades.
    Screen& screen = world.screen();
    if (screen.shakeSeconds > 0.0f) {
        // A request during a running shake keeps the stronger strength and the longer time: 0.1 s
        // left at 0.3 plus a request of 0.2 s at 0.1 gives 0.2 s at 0.3. Once a shake has ended,
        // its old strength no longer counts.
        shakeStrength_ = shakeLeft_ > 0.0f ? std::max(shakeStrength_, screen.shakeStrength) : screen.shakeStrength;
        shakeLeft_ = std::max(shakeLeft_, screen.shakeSeconds);
        // The request is cleared once taken, or each Prepare would start the shake afresh.
        screen.shakeSeconds = 0.0f;
        screen.shakeStrength = 0.0f;
    }
    shakeX_ = shakeY_ = 0.0f;
    if (shakeLeft_ > 0.0f && screen.shakeEnabled) {
        // Full strength until the last 0.2 s, then a straight fade: with 0.05 s left the jitter is
        // a quarter.
        const float a = shakeStrength_ * std::min(shakeLeft_ / 0.2f, 1.0f) * canvas::kPixelsPerUnit;
        shakeX_ = Next(shakeSeed_) * a;
        shakeY_ = Next(shakeSeed_) * a;
    }
    // Runs down even while shaking is disabled, so switching it on later does not replay an old
    // hit.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - realStep);
}

void SdlRenderer::DrawSprites(World& world) {
    // Lowest sorting order first; flames go just under their peers; equal places keep their
    // creation order.
    drawOrder_.clear();
    for (SpriteRenderer* sr : world.spriteRenderers().items())
        if (sr->sprite) drawOrder_.push_back({sr, sr->sortingOrder, sr->sprite->behind ? 0 : 1, sr->gameObject().serial()});
    // std::sort does not keep the order of equal items, so the serial settles ties; otherwise
    // overlapping sprites could swap places between pictures.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.under != b.under) return a.under < b.under;
        return a.serial < b.serial;
    });
    const float ppu = canvas::kPixelsPerUnit;
    const float now = world.time().time();
    for (const Entry& e : drawOrder_) {
        const SpriteRenderer& sr = *e.renderer;
        const Sprite& sprite = *sr.sprite;
        const Transform& t = sr.transform();
        Color tint = sr.color;
        // Flashes show for a moment after their trigger, fading.
        if (!sprite.showOnTrigger.empty()) {
            const Animator* anim = sr.GetComponent<Animator>();
            const float since = anim ? anim->SecondsSince(sprite.showOnTrigger) : -1.0f;
            // A sprite without an animator got -1 above, so it is skipped like one whose time has
            // run out.
            if (since < 0.0f || since > sprite.showFor) continue;
            // Fades to 0.4 of the alpha rather than to nothing; half way through it is 0.7. The
            // lower bound on `showFor` avoids dividing by zero.
            tint.a *= 1.0f - 0.6f * since / std::max(sprite.showFor, 1e-3f);
        }
        // The art's x runs along the object's own x, or, for an object turned edge-on about the
        // vertical (enemy ships face along their depth), along its depth.
        const Quaternion q = t.rotation();
        const Vec3 s = t.lossyScale();
        Vec3 ax = q * Vec3{1.0f, 0.0f, 0.0f};
        const Vec3 az = q * Vec3{0.0f, 0.0f, 1.0f};
        const Vec3 ay = q * Vec3{0.0f, 1.0f, 0.0f};
        // After a quarter turn about the vertical the x axis points into the depth and has no
        // length on the canvas, while the z axis has length 1 there and takes its place.
        if (std::hypot(ax.x, ax.y) < 0.3f && std::hypot(az.x, az.y) > std::hypot(ax.x, ax.y)) ax = az;
        const Vec2 size = sprite.worldSize();
        // Half the width, since DrawQuad takes half-axes. A negative length mirrors the art.
        float length = 0.5f * size.x * s.x * (sr.flipX ? -1.0f : 1.0f);
        if (sprite.flicker > 0.0f) {
            // The serial gives neighbouring flames different phases, so they do not waver in step.
            const float w = Waver(now, static_cast<float>(e.serial % 97));
            // Length and alpha move against each other: w = 1 is shortest and brightest, w = 0
            // longest and faintest. With flicker 1 and w = 0.5, length is multiplied by 0.775 and
            // alpha by 0.85.
            length *= 1.0f - sprite.flicker * 0.45f * w;
            tint.a *= 1.0f - sprite.flicker * 0.3f * (1.0f - w);
        }
        const float height = 0.5f * size.y * s.y;
        float cx = 0.0f;
        float cy = 0.0f;
        WorldToCanvas(t.position(), cx, cy);
        // Canvas y grows downward.
        const float ux = ax.x * length * ppu, uy = -ax.y * length * ppu;
        const float vx = ay.x * height * ppu, vy = -ay.y * height * ppu;
        const std::string& file = sprite.FileFor(std::max(std::fabs(s.x), std::fabs(s.y)), e.serial);
        DrawQuad(file, cx + shakeX_, cy + shakeY_, ux, uy, vx, vy, tint, sprite.fallback,
                 sprite.blend == SpriteBlend::Additive);
    }
}

void SdlRenderer::DrawParticles(World& world) {
    const ParticleField& field = world.particles();
    if (field.alive() == 0) return;
    const double now = world.time().time();
    const float ppu = canvas::kPixelsPerUnit;
    static const std::string kNoFile;
    for (const ParticleField::Particle& p : field.particles()) {
        if (!p.alive()) continue;
        float cx = 0.0f;
        float cy = 0.0f;
        const Vec2 at = p.Position(now);
        WorldToCanvas({at.x, at.y, 0.0f}, cx, cy);
        // The particle's size is its art's longer side.
        const float half = 0.5f * p.Size(now) * ppu;
        float hx = half;
        float hy = half;
        if (p.sprite && p.sprite->widthPx > 0 && p.sprite->heightPx > 0) {
            // Only the shorter side shrinks: 200 by 100 art gives 0.5 and halves `hy`, while 100
            // by 200 gives 2 and halves `hx`.
            const float aspect = static_cast<float>(p.sprite->heightPx) / static_cast<float>(p.sprite->widthPx);
            if (aspect < 1.0f) hy = half * aspect;
            else hx = half / aspect;
        }
        const float rad = p.Angle(now) * 0.0174532925f;
        const float c = std::cos(rad);
        const float sn = std::sin(rad);
        // The half-axes turn counter-clockwise on the canvas. At angle 0 they are (hx, 0) and (0,
        // -hy); at 90 degrees the art's x points up, (0, -hx), and its up points left, (-hy, 0).
        DrawQuad(p.sprite ? p.sprite->file : kNoFile, cx + shakeX_, cy + shakeY_, c * hx, -sn * hx, -sn * hy,
                 -c * hy, p.Colour(now), p.sprite ? p.sprite->fallback : Color::White(), p.additive);
    }
}

}  // namespace host
