/*
 * Creates the scene's sounding, scrolling and counting objects from the presentation data, and
 * points the game manager at the ones it drives. Build works through sound effects, volume, music,
 * read-out, tally and tutorial, then the background bands, and returns a PresentationScene of
 * plain pointers to objects the world holds. The screens step later takes those pointers to attach
 * sliders, texts and images. Names in the data become clips and sprites through the small helpers
 * at the top, so a missing clip yields silence instead of a null pointer. The two Configure
 * overloads stand apart from Build and fill in the earlier tally screens from the same data.
 */
#include "app/scene/PresentationScene.h"

#include <string>

#include "app/scene/Dressing.h"
#include "core/GameManager.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"
#include "presentation/AudioPlayer.h"
#include "presentation/BackgroundConveyor.h"
#include "presentation/BackgroundPan.h"
#include "presentation/CoinsEarned.h"
#include "presentation/CoinsEarnedMk2.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/ConveyorElement.h"
#include "presentation/LeftMovingElement.h"
#include "presentation/MixLevels.h"
#include "presentation/MusicController.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "presentation/UIController.h"

namespace {

constexpr std::string_view kMaster = "master";

/// The clip of that name, or a silent stand-in of `length` seconds that art loaded later replaces.
host::AudioClip* Clip(host::World& world, const std::string& name, float length) {
    // An existing clip wins, and `length` then has no effect. Otherwise the caller gets the
    // address of what AddClip returns, not of the local `silent`, which is gone after the return.
    if (host::AudioClip* c = world.audio().FindClip(name)) return c;
    host::AudioClip silent;
    silent.name = name;
    silent.length = length;
    return &world.audio().AddClip(silent);
}

host::Sprite* SpriteOf(host::World& world, const PresentationData::Image& image) {
    return &world.sprites().Add({image.id, image.widthPx, image.heightPx, 100.0f, image.colour});
}

// The scale goes on the sprite's own object and not on its parent, so distances set on the band or
// on a carrier are not multiplied by it.
host::SpriteRenderer& BandSprite(host::World& world, host::GameObject& band, const PresentationData::Band& data,
                                 const PresentationData::Image& image) {
    host::GameObject& o = world.CreateObject(image.id, &band);
    o.transform().SetLocalScale({data.scale, data.scale, 1.0f});
    auto& r = o.AddComponent<host::SpriteRenderer>();
    r.sprite = SpriteOf(world, image);
    r.sortingOrder = data.order;
    return r;
}

/// A band sprite at a height of its own: the band moves and wraps its carrier (which draws
/// nothing), and the image rides it at that height.
host::SpriteRenderer& CarriedSprite(host::World& world, host::GameObject& band, const PresentationData::Band& data,
                                    const PresentationData::Image& image, float height, host::Transform*& image_) {
    // The returned renderer is the empty carrier's, for the band to move, while the visible
    // picture's transform leaves through image_. Since the height is a local offset below the
    // carrier, it survives whatever position the band writes there. The carrier is unscaled: with
    // scale 2 and height 1.5 the picture sits 1.5 above it, not 3.
    host::GameObject& carrier = world.CreateObject(image.id + "Carrier", &band);
    auto& r = carrier.AddComponent<host::SpriteRenderer>();
    r.sortingOrder = data.order;
    host::SpriteRenderer& picture = BandSprite(world, carrier, data, image);
    picture.transform().SetLocalPosition({0.0f, height, 0.0f});
    image_ = &picture.transform();
    return r;
}

// Conveyor and element bands need two entries in `sprites` and the sliding kinds need one; they
// are indexed directly, so the data has to supply them.
void BuildBand(host::World& world, const PresentationData::Band& data, size_t index, PresentationScene& scene) {
    host::GameObject& band = world.CreateObject("Band" + std::to_string(index));
    if (data.behaviour == "conveyor") {
        auto& c = band.AddComponent<BackgroundConveyor>();
        c.speedMultiplier = data.speedMultiplier;
        c.elementA = &BandSprite(world, band, data, data.sprites[0]);
        c.elementB = &BandSprite(world, band, data, data.sprites[1]);
    } else if (data.behaviour == "element") {
        auto& c = band.AddComponent<ConveyorElement>();
        c.speedMultiplier = data.speedMultiplier;
        c.startingPosition = data.startingPosition;
        c.spriteLenght = data.spriteLenght;
        c.limit = data.limit;
        c.canChangeSprite = data.canChangeSprite;
        for (const PresentationData::Image& image : data.possibleSprites) c.possibleSprites.push_back(SpriteOf(world, image));
        // Heights count only as a pair. With {1.5, -0.5} the first picture rides 1.5 above its
        // carrier and the second 0.5 below; with none, one or three values both sprites sit
        // directly on the band.
        if (data.heights.size() == 2) {
            host::Transform* a = nullptr;
            host::Transform* b = nullptr;
            c.spriteA = &CarriedSprite(world, band, data, data.sprites[0], data.heights[0], a);
            c.spriteB = &CarriedSprite(world, band, data, data.sprites[1], data.heights[1], b);
            // The streaks must be the visible pictures, so this branch hands over the transforms
            // from CarriedSprite and not the carriers in c.spriteA and c.spriteB. If several bands
            // set speedStreaks, the last one built wins.
            if (data.speedStreaks) {
                scene.streakA = a;
                scene.streakB = b;
            }
        } else {
            c.spriteA = &BandSprite(world, band, data, data.sprites[0]);
            c.spriteB = &BandSprite(world, band, data, data.sprites[1]);
            if (data.speedStreaks) {
                scene.streakA = &c.spriteA->transform();
                scene.streakB = &c.spriteB->transform();
            }
        }
    } else {
        // A single sprite that slides for ever.
        host::GameObject& o = BandSprite(world, band, data, data.sprites[0]).gameObject();
        // The starting offset goes on the band, while the mover sits on the child sprite. The
        // other two kinds keep their mover on the band itself and do not read x and y.
        band.transform().SetPosition({data.x, data.y, 0.0f});
        // Whatever is not "conveyor", "element" or "pan" ends up as a LeftMovingElement, so an
        // unknown name still gives a moving band.
        if (data.behaviour == "pan") o.AddComponent<BackgroundPan>().speedMultiplier = data.speedMultiplier;
        else o.AddComponent<LeftMovingElement>().speedMultiplier = data.speedMultiplier;
    }
}

}  // namespace

PresentationScene PresentationScene::Build(const PresentationData& data, GameManager& gm, host::World& world) {
    PresentationScene scene;
    // A field absent from data.sounds fails in at(), whereas a field that names an unknown clip
    // gets a silent one from Clip.
    const auto sound = [&](const char* field) { return Clip(world, data.sounds.at(field), data.silentSoundLength); };

    // Sound effects.
    host::GameObject& player = world.CreateObject("AudioPlayer");
    AudioPlayer& ap = player.AddComponent<AudioPlayer>();
    ap.aSource = &player.AddComponent<host::AudioSource>();
    ap.aSource->mixerGroup = MixLevels::kEffectsGroup;
    ap.startButtonSfx = sound("startButtonSfx");
    ap.settingsButtonSfx = sound("settingsButtonSfx");
    ap.purhcasedSfx = sound("purhcasedSfx");
    ap.notEnoughCurrencySfx = sound("notEnoughCurrencySfx");
    ap.muteButtonSfx = sound("muteButtonSfx");
    ap.counterSfx = sound("counterSfx");
    ap.coinSfx = sound("coinSfx");
    ap.playerHit = sound("playerHit");
    ap.equipShip = sound("equipShip");
    ap.regularButton = sound("regularButton");
    gm.aPlayer = scene.audioPlayer = &ap;

    // Volume, on the world's mixer.
    host::AudioMixer& mixer = world.audio().mixer();
    float level = 0.0f;
    // The master level is exposed only when the mixer does not have it yet, so a volume set before
    // this build is kept. `level` is just the output GetFloat requires.
    if (!mixer.GetFloat(kMaster, level)) mixer.Expose(kMaster, 0.0f);
    host::GameObject& settings = world.CreateObject("SettingsMenu");
    SettingsMenu& sm = settings.AddComponent<SettingsMenu>();
    sm.audioMixer = &mixer;
    gm.settingsMenu = scene.settingsMenu = &sm;

    // The music and effects levels, under the master.
    host::GameObject& levels = world.CreateObject("MixLevels");
    MixLevels& ml = levels.AddComponent<MixLevels>();
    ml.audioMixer = &mixer;
    scene.mixLevels = &ml;

    // Music: the manager enables its source after the start delay. When the menu song has played
    // since the splash, its source goes on playing here.
    host::GameObject& musicObject = world.CreateObject("MusicController");
    MusicController& mc = musicObject.AddComponent<MusicController>();
    mc.menuMusic = Clip(world, data.music.menuMusic, data.music.silentSongLength);
    for (const std::string& song : data.music.allGameplayMusic)
        mc.allGameplayMusic.push_back(Clip(world, song, data.music.silentSongLength));
    host::GameObject* playing = world.Find(Dressing::kMusicObject);
    // The earlier source is taken over only if its object exists, is kept across loads and still
    // has an AudioSource. Its clip and enabled state are left alone, because touching them could
    // interrupt the song.
    if (playing && playing->keptOnLoad() && playing->GetComponent<host::AudioSource>()) {
        mc.aSource = playing->GetComponent<host::AudioSource>();
    } else {
        mc.aSource = &musicObject.AddComponent<host::AudioSource>();
        mc.aSource->clip = mc.menuMusic;
        mc.aSource->playOnAwake = true;
        // Disabled with playOnAwake set, the source stays quiet until it is enabled, and enabling
        // it is what starts the menu song.
        mc.aSource->SetEnabled(false);
    }
    // The pointer is copied once, so gm.game must be set before Build runs; BuildManagerHud sets
    // it.
    mc.gameScreen = gm.game;
    gm.musicAsource = mc.aSource;
    gm.musicController = scene.music = &mc;

    // The advert's own jingle, looped while the game's music waits.
    if (!data.music.advertMusic.empty()) {
        // An empty song name makes no object and leaves scene.advertMusic at its default. Nothing
        // here starts the jingle.
        host::GameObject& jingle = world.CreateObject("AdvertMusic");
        host::AudioSource& source = jingle.AddComponent<host::AudioSource>();
        source.clip = Clip(world, data.music.advertMusic, data.music.silentSongLength);
        source.loop = true;
        source.mixerGroup = MixLevels::kMusicGroup;
        source.fadeOut = Dressing::kSongFadeSeconds;
        scene.advertMusic = &source;
    }

    // The coin read-out.
    gm.uiScript = scene.coinReadout = &world.CreateObject("UIController").AddComponent<UIController>();

    // The results tally, shown by the run's end.
    host::GameObject& tallyObject = world.CreateObject("CoinsEarnedMk3");
    // Deactivated before the tally is added, because the tally counts on activation and would
    // otherwise begin while the scene is still being built.
    tallyObject.SetActive(false);
    CoinsEarnedMk3& tally = tallyObject.AddComponent<CoinsEarnedMk3>();
    tally.fillRate = data.tally.fillRate;
    tally.debug = data.tally.debug;
    tally.aSource = &tallyObject.AddComponent<host::AudioSource>();
    tally.aSource->clip = Clip(world, data.tally.counterClip, data.silentSoundLength);
    tally.aSource->loop = true;
    tally.aSource->volume = data.tally.counterVolume;
    tally.aSource->mixerGroup = MixLevels::kEffectsGroup;
    gm.coinsEarned3 = scene.tally = &tally;

    // The tutorial, for a screen to show.
    host::GameObject& tutorialObject = world.CreateObject("TutorialSlides");
    tutorialObject.SetActive(false);
    TutorialSlides& tutorialSlides = tutorialObject.AddComponent<TutorialSlides>();
    for (const PresentationData::Slide& s : data.tutorial) {
        // Title and slide are pushed together, so the same index in both lists is the same page.
        tutorialSlides.titles.push_back(SpriteOf(world, s.title));
        tutorialSlides.slides.push_back(SpriteOf(world, s.slide));
    }
    scene.tutorial = &tutorialSlides;

    // The position in the list gives each band its name, Band0 first, and decides which
    // speed-streak band is kept.
    for (size_t i = 0; i < data.bands.size(); ++i) BuildBand(world, data.bands[i], i, scene);
    return scene;
}

// Clearing first lets the screen be configured again without doubling its bars. Each bar is newly
// made, so members not set here have their defaults, and `bar` is finished with before the next
// emplace_back can move the storage.
void PresentationScene::Configure(const PresentationData& data, CoinsEarnedMk2& screen) {
    screen.bars.clear();
    for (const PresentationData::EarlierTallies::Bar& b : data.earlierTallies.bars) {
        EarnedBar& bar = screen.bars.emplace_back();
        bar.name = b.name;
        bar.weight = b.weight;
        bar.extraText = b.extraText;
    }
    screen.dumpBar.name = data.earlierTallies.dumpName;
    screen.dumpBar.amountAchieved = data.earlierTallies.dumpSize;
    screen.baseSpeed = data.earlierTallies.baseSpeed;
    screen.howLongPauseBeforeBars = data.earlierTallies.howLongPauseBeforeBars;
}

// An AudioSource is added only if the screen has none, so a repeated call reuses it and merely
// sets the clip again.
void PresentationScene::Configure(const PresentationData& data, CoinsEarned& screen, host::World& world) {
    if (!screen.blipAudio) screen.blipAudio = &screen.gameObject().AddComponent<host::AudioSource>();
    screen.blipAudio->clip = Clip(world, data.earlierTallies.blipClip, data.silentSoundLength);
}
