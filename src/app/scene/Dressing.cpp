#include "app/scene/Dressing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/data/Assets.h"
#include "app/scene/DeferredBurst.h"
#include "app/scene/ExplosionScale.h"
#include "app/scene/HitShake.h"
#include "app/ui/BossAlert.h"
#include "app/ui/FrontEnd.h"
#include "core/GameManager.h"
#include "enemies/EnemyEntity.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/ParticleSystem.h"
#include "host/Screen.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/StoredSettings.h"
#include "host/SynthBank.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/Projectile.h"
#include "presentation/MixLevels.h"

void Dressing::Install(const Assets& assets, host::World& world) {
    assets.art->InstallInto(world);
    for (const auto& [id, px] : assets.particleSprites)
        if (!world.sprites().Find(id))
            world.sprites().Add({id, static_cast<int>(px.x), static_cast<int>(px.y), 100.0f, host::Color::White()});
    InstallSounds(assets, world);
}

void Dressing::InstallSounds(const Assets& assets, host::World& world) {
    // Clips are made once per world, whatever scenes are built in it: their lengths now, their
    // samples on worker threads (the effects on one, the songs on another),
    // so start-up waits for none of them.
    if (!assets.sound->sounds.empty() && world.audio().FindClip(assets.sound->sounds.front().name)) return;
    // The songs in the order they are wanted: the menu's, the run's, then the rest.
    std::vector<host::synth::Score> songs;
    const auto add = [&](const std::string& name) {
        const auto* song = assets.sound->FindSong(name);
        const bool added = std::any_of(songs.begin(), songs.end(), [&](const auto& s) { return s.name == name; });
        if (song && !added) songs.push_back(*song);
    };
    add(assets.menuSong);
    for (const std::string& name : assets.gameplaySongs) add(name);
    for (const auto& s : assets.sound->songs) add(s.name);
    if (assets.renderSound) host::SynthBank::AddInBackground(world.audio(), assets.sound->sounds, std::move(songs));
    else host::SynthBank::AddSilent(world.audio(), assets.sound->sounds, songs);
}

void Dressing::DressMusicSource(const Assets& assets, host::AudioSource& source) {
    source.volume = assets.musicVolume;
    source.mixerGroup = MixLevels::kMusicGroup;
    source.fadeOut = kSongFadeSeconds;
}

host::AudioSource& Dressing::StartMenuMusic(const Assets& assets, host::World& world) {
    host::GameObject& o = world.CreateObject(kMusicObject);
    o.DontDestroyOnLoad();
    auto& music = o.AddComponent<host::AudioSource>();
    DressMusicSource(assets, music);
    music.clip = world.audio().FindClip(assets.menuSong);
    // The song renders in a fraction of a second; the first frame waits for it rather than
    // open on silence.
    if (music.clip) world.audio().WaitForClip(*music.clip, kMenuSongWaitSeconds);
    music.Play();
    return music;
}

namespace {

void DressObject(host::World& world, host::GameObject& o, const Assets::Dress& d) {
    if (d.hasSound) {
        auto* source = o.GetComponent<host::AudioSource>();
        if (!source) source = &o.AddComponent<host::AudioSource>();
        if (!source->clip) source->clip = world.audio().FindClip(d.sound.clip);
        source->playOnAwake = d.sound.onTrigger.empty();
        source->playOnTrigger = d.sound.onTrigger;
        source->volume = d.sound.volume;
        if (!d.sound.onTrigger.empty()) source->pitch = 0.5f * (d.sound.pitchMin + d.sound.pitchMax);
        // A sound of the play field comes from where it happens.
        source->panByPosition = true;
        if (auto* shot = o.GetComponent<Projectile>()) {
            shot->aSource = source;
            shot->minPitch = d.sound.pitchMin;
            shot->maxPitch = d.sound.pitchMax;
        }
    }
    // The sizing comes before the bursts it sizes, so it runs first when the object appears.
    ExplosionScale* sizing = nullptr;
    if (d.sizeByShip.size() == 4 && !o.GetComponent<ExplosionScale>()) {
        sizing = &o.AddComponent<ExplosionScale>();
        for (size_t i = 0; i < 4; ++i) sizing->bySize[i] = d.sizeByShip[i];
    }
    DeferredBurst* deferred = d.burstWhereMoved ? &o.AddComponent<DeferredBurst>() : nullptr;
    for (const Assets::Particles& p : d.particles) {
        auto& ps = o.AddComponent<host::ParticleSystem>();
        if (sizing) sizing->bursts.push_back(&ps);
        if (deferred && p.burst > 0) deferred->bursts.emplace_back(&ps, p.burst);
        ps.sprite = world.sprites().Find(p.sprite);
        ps.burstOnEnable = deferred ? 0 : p.burst;
        ps.emitOnTrigger = p.onTrigger;
        ps.triggerBurst = p.triggerBurst;
        ps.speedMin = p.speed.x;
        ps.speedMax = p.speed.y;
        ps.lifeMin = p.life.x;
        ps.lifeMax = p.life.y;
        ps.sizeStart = p.size.x;
        ps.sizeEnd = p.size.y;
        ps.colorStart = p.colorStart;
        ps.colorEnd = p.colorEnd;
        ps.direction = p.direction;
        ps.spread = p.spread;
        ps.drag = p.drag;
        ps.spin = p.spin;
        ps.radius = p.radius;
        ps.alignToVelocity = p.align;
        ps.additive = p.additive;
    }
}

}  // namespace

void Dressing::DressMuzzles(const Assets& assets, host::World& world, host::GameObject& o) {
    // Each muzzle that flashes (it has an animator) shows the flash art after its "flash" trigger.
    for (size_t i = 0; i < o.childCount(); ++i) {
        host::GameObject& child = *o.GetChild(i);
        if (child.name().rfind("muzzle", 0) == 0 && child.GetComponent<host::Animator>() &&
            !child.GetComponent<host::SpriteRenderer>()) {
            auto& r = child.AddComponent<host::SpriteRenderer>();
            r.sprite = world.sprites().Find(assets.enemyMuzzleFlash);
            r.sortingOrder = assets.enemyMuzzleFlashOrder;
        }
        DressMuzzles(assets, world, child);
    }
}

void Dressing::DressScene(const Assets& assets, host::World& world) {
    // Templates (children of the template root) and the scene's root objects, by name.
    for (const auto& obj : world.objects()) {
        host::GameObject& o = *obj;
        const bool isTemplate = o.parent() && !o.parent()->parent() && o.parent()->name() == "Templates";
        if (!isTemplate && o.parent()) continue;
        if (const Assets::Dress* d = assets.DressFor(o.name())) DressObject(world, o, *d);
        if (isTemplate && o.GetComponent<EnemyEntity>()) DressMuzzles(assets, world, o);
    }

    // The scene's objects are still waiting for the build's end, so the manager is looked up
    // among all objects rather than in the scene.
    GameManager* gm = nullptr;
    for (const auto& obj : world.objects())
        if (!obj->parent() && (gm = obj->GetComponent<GameManager>())) break;
    if (!gm) return;

    // The music: a scene that has no music source of its own gets one that the game manager
    // switches on shortly after start-up, playing the first gameplay song.
    if (!gm->musicAsource && !assets.gameplaySongs.empty()) {
        host::GameObject& o = world.CreateObject("Music");
        auto& music = o.AddComponent<host::AudioSource>();
        music.clip = world.audio().FindClip(assets.gameplaySongs.front());
        music.playOnAwake = true;
        music.loop = true;
        music.volume = assets.musicVolume;
        music.SetEnabled(false);
        gm->musicAsource = &music;
    }

    if (gm->musicAsource) DressMusicSource(assets, *gm->musicAsource);
    // Every other sound is an effect, under the effects level.
    for (const auto& obj : world.objects())
        for (const auto& c : obj->components())
            if (auto* source = dynamic_cast<host::AudioSource*>(c.get()); source && !*source->mixerGroup)
                source->mixerGroup = MixLevels::kEffectsGroup;

    // The screens' own cues and the chest's burst.
    FrontEnd* front = nullptr;
    for (const auto& obj : world.objects())
        if (!obj->parent() && (front = obj->GetComponent<FrontEnd>())) break;
    if (front) {
        for (size_t i = 0; i < FrontEnd::kCueNames.size(); ++i) {
            const auto it = assets.cues.find(FrontEnd::kCueNames[i]);
            if (it == assets.cues.end()) continue;
            front->cues[i] = {world.audio().FindClip(it->second.clip), it->second.volume};
        }
        front->chestBurst = {assets.chestBurst.seconds, assets.chestBurst.speedMin, assets.chestBurst.speedMax,
                             assets.chestBurst.spreadDegrees, assets.chestBurst.gravity};
        if (auto* boss = front->gameObject().GetComponent<BossAlert>()) boss->bannerSeconds = assets.bossBannerSeconds;
        front->firstRunPromptSeconds = assets.firstRunPromptSeconds;
    }

    // The view shakes when the ship is hit, unless the player turned it off.
    if (gm->playerShip && gm->playerScript && !gm->playerShip->GetComponent<HitShake>()) {
        auto& shake = gm->playerShip->AddComponent<HitShake>();
        shake.ship = gm->playerScript;
        shake.strength = assets.shakeStrength;
        shake.seconds = assets.shakeSeconds;
    }
    host::StoredSettings& settings = world.settings();
    if (settings.HasKey(host::Screen::kShakeSettingKey))
        world.screen().shakeEnabled = settings.GetFloat(host::Screen::kShakeSettingKey) != 0.0f;
}
