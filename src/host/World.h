#pragma once
// The world owns a running game: its scene objects, templates, time, chance, log, input, screen,
// stored settings, data folder, audio, physics, tweens and scenes, and it runs the frame loop.
//
// One frame (World::Step), in this fixed order:
//   1. time: the frame begins (scaled and unscaled frame time, game time, frame count)
//   2. input: keys that went down since the last frame are latched
//   3. physics: one step with the scaled frame time, then its contact reports are delivered
//   4. start: Start of behaviours that became active and enabled and have not started
//   5. update: Update of every active, enabled, started behaviour, in creation order
//   6. delayed calls that are due, in the order they fall due, then the advertising service's
//      events (its simulated video advances by the real frame time)
//   7. tweens advance by the scaled frame time (steps, then completions)
//   8. audio: playback positions advance; the audio backend takes the new state
//   9. end of frame: deferred destruction, a requested scene load, stored settings written (when changed, at most once a second)
// Drawing happens after Step, by a front end that only reads the scene.
//
// Nothing in a frame allocates once the objects exist, except what a behaviour itself asks for.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Behaviour.h"
#include "host/Calendar.h"
#include "host/Chance.h"
#include "host/ComponentList.h"
#include "host/DataFolder.h"
#include "host/GameObject.h"
#include "host/GameTime.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Screen.h"

namespace host {

class Advertising;
class AudioSystem;
class PhysicsWorld2D;
class SceneManager;
class StoredSettings;
class SpriteLibrary;
class ParticleField;
class SpriteRenderer;
class Text;
class TextMesh;
class Tweener;
class Image;
class Slider;
class Selectable;

struct WorldConfig {
    uint64_t seed = 1;
    /// Frame time used by Step() without an argument (tests and headless runs).
    float fixedDeltaTime = 1.0f / 60.0f;
    /// Where progress and settings live; empty means the default per-user folder.
    std::string dataDir;
    /// Keep every log line in Log::Lines() from the start (tests).
    bool captureLog = false;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    /// A new active object, a root of the scene or a child of `parent`. Owned by the world.
    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    /// A template: an object outside the scene that is never active and only serves as the
    /// original of copies. Build it like any object (components, children).
    GameObject& CreateTemplate(std::string_view name);
    /// A full copy of `original` with all its children, components and field values, named after
    /// it followed by "(Clone)". The copy gets the original's world position, rotation and scale,
    /// then goes under `parent` (keeping its world placement) or to the scene root. With
    /// `active` false its own flag is cleared before it joins the scene, so no hook of the copy runs
    /// until it is activated; with `active` true it keeps the original's flag and, if active in
    /// the scene, its components' Awake and OnEnable run before this returns.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr, bool active = true);
    /// Destroys the object and its children at the end of the frame (OnDisable, then OnDestroy).
    void Destroy(GameObject& object);
    /// Every object, in creation order (templates included).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The first root object of the scene with this name, or null.
    GameObject* Find(std::string_view name) const;
    /// Whether `object` still exists (not yet destroyed). Safe with any pointer value.
    bool Exists(const GameObject* object) const;

    /// While a scene is built, new root objects wait: nothing of them runs until EndBuild, which
    /// brings every waiting root into the scene in creation order. Builds nest.
    void BeginBuild();
    void EndBuild();

    // The frame loop.
    void Step() { Step(config_.fixedDeltaTime); }
    void Step(float realSeconds);
    /// Steps whole frames until at least `seconds` of real time have passed.
    void Advance(float seconds);
    /// Runs OnApplicationQuit of every awoken component, then writes the stored settings.
    void Quit();

    // Services.
    GameTime& time() { return time_; }
    Chance& chance() { return chance_; }
    Log& log() { return log_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    DataFolder& files() { return files_; }
    const DataFolder& files() const { return files_; }
    StoredSettings& settings() { return *settings_; }
    AudioSystem& audio() { return *audio_; }
    SceneManager& scenes() { return *scenes_; }
    SpriteLibrary& sprites() { return *sprites_; }
    /// The particles in flight (visual only; a front end advances and draws them).
    ParticleField& particles() { return *particles_; }
    PhysicsWorld2D& physics() { return *physics_; }
    Tweener& tweens() { return *tweens_; }
    Advertising& advertising() { return *advertising_; }
    Calendar& calendar() { return calendar_; }
    const WorldConfig& config() const { return config_; }

    // What a front end draws: the live components of these kinds.
    ComponentList<SpriteRenderer>& spriteRenderers() { return spriteRenderers_; }
    ComponentList<Text>& texts() { return texts_; }
    ComponentList<TextMesh>& textMeshes() { return textMeshes_; }
    ComponentList<Image>& images() { return images_; }
    ComponentList<Slider>& sliders() { return sliders_; }
    ComponentList<Selectable>& selectables() { return selectables_; }

    /// Names a destroy observer, for its removal.
    using DestroyObserverId = uint64_t;
    /// Calls `observer` for every object that is about to be freed (after its OnDestroy hooks)
    /// until it is removed. Whoever adds an observer removes it before what it calls goes away.
    DestroyObserverId AddDestroyObserver(std::function<void(GameObject&)> observer);
    /// Removes an observer: it is not called again, even when removed by an observer's own call.
    /// An id already removed, or 0, is ignored.
    void RemoveDestroyObserver(DestroyObserverId id);
    /// The observers now added (for checks that nothing is left behind).
    size_t destroyObserverCount() const;

private:
    friend class GameObject;
    /// Calls every destroy observer for `object`.
    void NotifyDestroyed(GameObject& object);
    friend class Component;
    friend class Behaviour;
    friend class SceneManager;

    struct DelayedCall {
        Behaviour* target;
        Behaviour::Call call;
        double due;
        uint64_t seq;
    };

    GameObject& NewObject(std::string_view name);
    GameObject& CloneTree(const GameObject& original, CloneMap& map, GameObject* parent);
    void RefreshActive(GameObject& o);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void OnAttached(Component& c);
    void QueueStart(Behaviour& b);
    void AddStepping(Behaviour& b);
    void RemoveStepping(Behaviour& b);

    void RunStarts();
    void RunUpdates();
    void RunDelayedCalls();
    void EndFrame();
    void DestroyNow(GameObject& o);
    void DestroyDetachedNow();

    void ScheduleCall(Behaviour& b, Behaviour::Call call, float seconds);
    void CancelCalls(const Behaviour& b, Behaviour::Call call);  // call null: all
    bool HasCall(const Behaviour& b, Behaviour::Call call) const;

    WorldConfig config_;
    GameTime time_;
    Chance chance_;
    Log log_;
    Input input_;
    Screen screen_;
    DataFolder files_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<ParticleField> particles_;
    std::unique_ptr<PhysicsWorld2D> physics_;
    std::unique_ptr<Tweener> tweens_;
    std::unique_ptr<Advertising> advertising_;
    Calendar calendar_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<const GameObject*> live_;  // the same objects, by address, for Exists
    GameObject* templateRoot_ = nullptr;
    struct Stepper {
        uint64_t order;
        Behaviour* behaviour;  // null: left during the update phase
    };
    std::vector<Stepper> stepping_;  // live, started behaviours with a frame step, by order_
    std::vector<Behaviour*> pendingStart_;
    std::vector<DelayedCall> delayed_;    // sorted by (due, seq)
    std::vector<GameObject*> toDestroy_;
    std::vector<GameObject*> waitingRoots_;
    struct DestroyObserver {
        DestroyObserverId id;
        std::function<void(GameObject&)> call;  // empty once removed while observers were called
    };
    /// A deque: an observer added during a call does not move the one being called.
    std::deque<DestroyObserver> destroyObservers_;
    int notifyingDestroy_ = 0;  // depth of NotifyDestroyed calls under way
    DestroyObserverId nextObserverId_ = 1;
    int buildDepth_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t nextCallSeq_ = 1;
    uint64_t nextBehaviourOrder_ = 1;
    size_t deadSteppers_ = 0;
    bool updating_ = false;
    bool freeAfterFrame_ = false;  // DestroyNow ran: objects wait to be freed

    ComponentList<SpriteRenderer> spriteRenderers_;
    ComponentList<Text> texts_;
    ComponentList<TextMesh> textMeshes_;
    ComponentList<Image> images_;
    ComponentList<Slider> sliders_;
    ComponentList<Selectable> selectables_;
};

}  // namespace host
