// The object pool: stock-taking, takes in list order, growth, keys, placement and the forwarders.
#include <string>
#include <vector>

#include "core/PoolingSystem.h"
#include "core/PoolingSystemExtensions.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/ParticleSystem.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

/// Remembers where its object stood when it was enabled, and how often that happened.
class PlaceProbe : public host::BehaviourOf<PlaceProbe> {
public:
    // Index of the entry whose template this copy came from, so a test can tell apart copies of
    // templates that share a name.
    int id = 0;
    // Stays 0 while a copy sits in stock, because stocked copies are made inactive and have not
    // been enabled yet.
    int enables = 0;
    host::Vec3 enabledAt{};

protected:
    // The position is captured inside the hook, not read later by the test. A copy that was
    // activated first and moved afterwards would therefore show its old place in enabledAt.
    void OnEnable() override {
        ++enables;
        enabledAt = transform().position();
    }
};

// One line of stock for MakePool. An amount of zero or less makes the pool fall back to its
// default amount.
struct Entry {
    std::string name;
    int amount;
};

class PoolingSystemTest : public WorldFixture {
protected:
    /// A pool over one template per entry, each carrying a PlaceProbe whose id is its entry index.
    PoolingSystem& MakePool(const std::vector<Entry>& entries, int defaultAmount = 10, bool expand = true) {
        // The pool wakes at EndBuild, so its default amount, growth setting and entries must all
        // be in place before that call.
        world().BeginBuild();
        host::GameObject& o = world().CreateObject("Pool");
        PoolingSystem& pool = o.AddComponent<PoolingSystem>();
        pool.defaultPoolAmount = defaultAmount;
        pool.poolExpand = expand;
        for (size_t i = 0; i < entries.size(); ++i) {
            host::GameObject& t = world().CreateTemplate(entries[i].name);
            t.AddComponent<PlaceProbe>().id = static_cast<int>(i);
            pool.poolingItems.push_back({&t, entries[i].amount});
        }
        world().EndBuild();
        return pool;
    }

    /// Takes `n` copies of `key` without giving any back.
    std::vector<host::GameObject*> Take(PoolingSystem& pool, const std::string& key, int n) {
        // Holds one element per take, including a null wherever the pool gave nothing, so indexes
        // match the order of the takes.
        std::vector<host::GameObject*> taken;
        // Each copy taken stays active, so the next take has to find another free copy or grow the
        // list.
        for (int i = 0; i < n; ++i) taken.push_back(pool.InstantiateAPS(key, {}, {}));
        return taken;
    }
};

TEST_F(PoolingSystemTest, StockTakingMakesInactiveNamedCopiesUnderThePool) {
    struct Case {
        int amount;
        int defaultAmount;
        size_t made;
    };
    // A positive amount wins over the default, even a default of 0. Zero and negative amounts use
    // the default, so -2 with default 4 makes 4, and 0 with default 0 leaves an empty list.
    for (const Case c : {Case{3, 10, 3}, Case{0, 10, 10}, Case{-2, 4, 4}, Case{0, 0, 0}, Case{1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << ", default " << c.defaultAmount);
        // Each case needs its own world, since a pool left from the previous case would still be
        // alive beside the new one.
        Restart();
        PoolingSystem& pool = MakePool({{"prefab_coin1", c.amount}}, c.defaultAmount);
        EXPECT_EQ(PoolingSystem::Instance, &pool);
        EXPECT_TRUE(pool.pooledItems.empty()) << "the stock is made before the first frame, not on waking";
        Step();
        // An entry has a list even when no copies are made for it, as in the case with 0 and 0.
        ASSERT_EQ(pool.pooledItems.size(), 1u);
        ASSERT_EQ(pool.pooledItems[0].size(), c.made);
        for (host::GameObject* copy : pool.pooledItems[0]) {
            EXPECT_EQ(copy->name(), "prefab_coin1(Clone)");
            EXPECT_EQ(copy->parent(), &pool.gameObject());
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_EQ(copy->GetComponent<PlaceProbe>()->enables, 0) << "a copy in stock has run no hook";
        }
    }
}

TEST_F(PoolingSystemTest, AnExhaustedStockGrowsByOneAndTheFirstFreeCopyIsReused) {
    PoolingSystem& pool = MakePool({{"prefab_defaultlaser", 3}});
    Step();
    // The first three takes use up the stock, and the fourth and fifth each add one copy, which
    // gives five in the list.
    const auto taken = Take(pool, "prefab_defaultlaser", 5);
    // This is a reference to the live list, so the size check at the end also sees changes made by
    // the later takes.
    const auto& list = pool.pooledItems[0];
    ASSERT_EQ(list.size(), 5u);
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i], list[i]) << "copies are handed out oldest first";
        EXPECT_TRUE(taken[i]->activeInHierarchy());
    }
    EXPECT_EQ(list[4]->parent(), &pool.gameObject()) << "a grown copy joins the pool's object too";

    // The copies go back in the order 4, 2 but are handed out again as 2, 4. The search follows
    // list order and ignores the order of return.
    PoolingSystemExtensions::DestroyAPS(list[4]);
    PoolingSystemExtensions::DestroyAPS(list[2]);
    EXPECT_EQ(pool.InstantiateAPS("prefab_defaultlaser", {}, {}), list[2]);
    EXPECT_EQ(pool.InstantiateAPS("prefab_defaultlaser", {}, {}), list[4]);
    EXPECT_EQ(list.size(), 5u) << "while a copy is free nothing new is made";
}

TEST_F(PoolingSystemTest, AFixedStockGivesNoneOnceEveryCopyIsInUse) {
    PoolingSystem& pool = MakePool({{"prefab_asteroid", 2}}, 10, /*expand=*/false);
    Step();
    Take(pool, "prefab_asteroid", 2);
    // Drops whatever was logged during setup, so the check for silence covers just the two failing
    // takes below.
    log().ClearCaptured();
    EXPECT_EQ(pool.GetPooledItem("prefab_asteroid"), nullptr);
    EXPECT_EQ(pool.InstantiateAPS("prefab_asteroid"), nullptr);
    EXPECT_EQ(pool.pooledItems[0].size(), 2u);
    EXPECT_TRUE(log().Lines().empty()) << "the pool's own none is silent";
}

TEST_F(PoolingSystemTest, AnEntryWithoutStockMakesItsFirstCopyOnTheFirstTake) {
    // Both amounts are 0, so stock-taking makes nothing. Growth is on by default in MakePool, and
    // the first take extends the list from 0 to 1.
    PoolingSystem& pool = MakePool({{"PointsCanvas", 0}}, 0);
    Step();
    ASSERT_TRUE(pool.pooledItems[0].empty());
    host::GameObject* first = pool.InstantiateAPS("PointsCanvas");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.pooledItems[0].size(), 1u);
    EXPECT_TRUE(first->activeInHierarchy());
}

TEST_F(PoolingSystemTest, AnEntryWithoutATemplateGetsNoCopiesAndTakesNothing) {
    world().BeginBuild();
    PoolingSystem& pool = world().CreateObject("Pool").AddComponent<PoolingSystem>();
    pool.poolingItems.push_back({nullptr, 3});
    world().EndBuild();
    Step();
    // The entry keeps its place in pooledItems although it has no template, so list indexes go on
    // matching entry indexes.
    ASSERT_EQ(pool.pooledItems.size(), 1u);
    EXPECT_TRUE(pool.pooledItems[0].empty());
    EXPECT_EQ(pool.GetPooledItem(""), nullptr);
}

TEST_F(PoolingSystemTest, CopiesCountsEveryCopyMadeOfTemplatesOfThatName) {
    // The two entries named "a" stock 2 and 1 copies, and Copies adds them up to 3 although takes
    // use just the first such entry.
    PoolingSystem& pool = MakePool({{"a", 2}, {"b", 3}, {"a", 1}});
    Step();
    EXPECT_EQ(pool.Copies("a"), 3u) << "both entries of that name";
    EXPECT_EQ(pool.Copies("b"), 3u);
    EXPECT_EQ(pool.Copies("c"), 0u);
    // Three takes empty the stock of "b" without changing the count, because copies in use are
    // counted like free ones. The fourth finds none free and makes a new one.
    pool.InstantiateAPS("b");
    pool.InstantiateAPS("b");
    pool.InstantiateAPS("b");
    pool.InstantiateAPS("b");  // grows by one
    EXPECT_EQ(pool.Copies("b"), 4u);
}

TEST_F(PoolingSystemTest, ACopyActiveItselfUnderAnInactiveParentCountsAsFree) {
    PoolingSystem& pool = MakePool({{"prefab_explosionSmall", 2}});
    Step();
    host::GameObject& holder = world().CreateObject("holder");
    // Passing a parent moves the copy out from under the pool's object, but the copy keeps its
    // place in the pool's list.
    host::GameObject* copy = pool.InstantiateAPS("prefab_explosionSmall", {1, 2, 0}, {}, &holder);
    ASSERT_EQ(copy, pool.pooledItems[0][0]);
    EXPECT_EQ(copy->parent(), &holder);
    EXPECT_TRUE(copy->activeInHierarchy());

    // Switching off the parent leaves the copy's own flag set while making it inactive in the
    // hierarchy. The pool judges by the hierarchy, so the copy is free again.
    holder.SetActive(false);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(pool.GetPooledItem("prefab_explosionSmall"), copy) << "it is handed out again, under its new parent";
    EXPECT_EQ(copy->parent(), &holder);
}

TEST_F(PoolingSystemTest, KeysAreExactAndCaseSensitive) {
    PoolingSystem& pool = MakePool({{"prefab_coin1", 1}, {"audio_start", 1}});
    Step();
    log().ClearCaptured();
    struct Case {
        const char* key;
        int entry;  // -1: none
    };
    for (const Case c : {Case{"prefab_coin1", 0}, Case{"audio_start", 1}, Case{"Prefab_coin1", -1},
                         Case{"PREFAB_COIN1", -1}, Case{"prefab_coin", -1}, Case{"prefab_coin1(Clone)", -1},
                         Case{"prefab_coin1 ", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.key);
        // A copy got this way is still inactive and so still free, which is why one copy per entry
        // is enough and neither list grows.
        host::GameObject* got = pool.GetPooledItem(c.key);
        if (c.entry < 0) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->GetComponent<PlaceProbe>()->id, c.entry);
            EXPECT_FALSE(got->activeSelf()) << "GetPooledItem leaves the copy inactive";
        }
    }
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_EQ(pool.pooledItems[0].size(), 1u);
    EXPECT_EQ(pool.pooledItems[1].size(), 1u);
}

TEST_F(PoolingSystemTest, OnlyTheFirstOfTwoEntriesWithTheSameNameIsUsed) {
    PoolingSystem& pool = MakePool({{"inc_enemy_small", 1}, {"inc_enemy_small", 4}});
    Step();
    // The first entry has one copy and must grow twice for three takes, even though four free
    // copies wait in the second entry.
    for (host::GameObject* copy : Take(pool, "inc_enemy_small", 3))
        EXPECT_EQ(copy->GetComponent<PlaceProbe>()->id, 0);
    EXPECT_EQ(pool.pooledItems[0].size(), 3u) << "the first entry grows";
    EXPECT_EQ(pool.pooledItems[1].size(), 4u);
    for (host::GameObject* copy : pool.pooledItems[1]) EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolingSystemTest, ATemplateRenamedAfterStockTakingIsFoundUnderItsNameAtTheTake) {
    PoolingSystem& pool = MakePool({{"prefab_coin1", 1}, {"audio_start", 1}});
    Step();
    // The key is compared with the template's current name. Copies made earlier stay in the
    // entry's list and are found under the new name, whatever name they carry themselves.
    pool.poolingItems[0].template_->SetName("prefab_coin2");
    EXPECT_EQ(pool.GetPooledItem("prefab_coin1"), nullptr) << "the old name no longer matches";
    EXPECT_EQ(pool.GetPooledItem("prefab_coin2"), pool.pooledItems[0][0]);
    EXPECT_EQ(pool.GetPooledItem("audio_start"), pool.pooledItems[1][0]) << "other entries unchanged";
    // Another template put in the entry's place is matched by its own name.
    pool.poolingItems[0].template_ = &world().CreateTemplate("prefab_coin3");
    // Replacing the template does not restock the entry: the copy made from the former template is
    // now handed out under the new template's name.
    EXPECT_EQ(pool.GetPooledItem("prefab_coin2"), nullptr);
    EXPECT_EQ(pool.GetPooledItem("prefab_coin3"), pool.pooledItems[0][0]);
}

TEST_F(PoolingSystemTest, ATakeBeforeStockTakingGivesNone) {
    PoolingSystem& pool = MakePool({{"prefab_coin1", 2}});
    // No frame has run yet, so there are no lists to search or to extend. Growth is on here, yet
    // the take still gives null and creates no list.
    EXPECT_EQ(pool.InstantiateAPS("prefab_coin1", {}, {}), nullptr);
    EXPECT_TRUE(pool.pooledItems.empty());
}

TEST_F(PoolingSystemTest, TheCopyIsPlacedBeforeItsEnableStepRuns) {
    PoolingSystem& pool = MakePool({{"prefab_rocketexplosion", 1}});
    Step();
    const host::Quaternion turn = host::Quaternion::Euler(0, 0, 90);
    host::GameObject* copy = pool.InstantiateAPS("prefab_rocketexplosion", {4, -3, 1}, turn);
    ASSERT_NE(copy, nullptr);
    auto* probe = copy->GetComponent<PlaceProbe>();
    EXPECT_EQ(probe->enables, 1);
    // The probe recorded this position inside OnEnable, which shows that the copy was moved before
    // it was activated.
    EXPECT_EQ(probe->enabledAt, (host::Vec3{4, -3, 1}));
    EXPECT_NEAR(copy->transform().eulerAngles().z, 90.0f, 1e-3f);

    // The one-argument form activates the copy wherever it was left.
    PoolingSystemExtensions::DestroyAPS(copy);
    // Giving a copy back does not reset its position, so the hook sees the place of the previous
    // use again.
    EXPECT_EQ(pool.InstantiateAPS("prefab_rocketexplosion"), copy);
    EXPECT_EQ(probe->enabledAt, (host::Vec3{4, -3, 1}));
    EXPECT_EQ(probe->enables, 2);
}

TEST_F(PoolingSystemTest, EffectsAndSoundsPlayOnlyWhereTheObjectCarriesThem) {
    host::GameObject& effect = world().CreateObject("effect");
    auto& particles = effect.AddComponent<host::ParticleSystem>();
    host::GameObject& sound = world().CreateObject("sound");
    auto& source = sound.AddComponent<host::AudioSource>();
    host::AudioClip clip;
    clip.name = "hit";
    source.clip = &clip;
    host::GameObject& bare = world().CreateObject("bare");

    PoolingSystemExtensions::PlayEffect(&effect, 12);
    PoolingSystemExtensions::PlaySound(&sound);
    PoolingSystemExtensions::PlayEffect(&bare, 12);
    PoolingSystemExtensions::PlaySound(&bare);
    // The null calls pass if they do nothing. Together with the bare object they must leave the
    // counts below at one burst of 12 and one sound.
    PoolingSystemExtensions::PlayEffect(nullptr, 3);
    PoolingSystemExtensions::PlaySound(nullptr);
    PoolingSystemExtensions::DestroyAPS(nullptr);

    EXPECT_EQ(particles.emitted(), 12);
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    EXPECT_EQ(source.oneShots()[0].clip, &clip);

    PoolingSystemExtensions::DestroyAPS(&bare);
    EXPECT_FALSE(bare.activeSelf()) << "any object can be given back";
}

TEST_F(PoolingSystemTest, CallersWarnWithTheKeyWhenThePoolGivesNone) {
    // No pool has been built in this world yet, so the helper must cope with a missing instance
    // and warn just as it does for an unknown key.
    EXPECT_EQ(PoolingSystemExtensions::InstantiateOrWarn(log(), "prefab_coin1", {}, {}), nullptr);
    EXPECT_EQ(log().LinesAt(host::LogLevel::Warning),
              std::vector<std::string>{"No pooled object for key \"prefab_coin1\"; skipped."})
        << "no pool at all";

    MakePool({{"prefab_coin1", 1}});
    Step();
    log().ClearCaptured();
    // A successful take logs nothing, so the list checked below holds the one warning for the
    // missing key.
    EXPECT_NE(PoolingSystemExtensions::InstantiateOrWarn(log(), "prefab_coin1", {}, {}), nullptr);
    EXPECT_EQ(PoolingSystemExtensions::InstantiateOrWarn(log(), "audio_missing", {}, {}), nullptr);
    EXPECT_EQ(log().LinesAt(host::LogLevel::Warning),
              std::vector<std::string>{"No pooled object for key \"audio_missing\"; skipped."});
}

TEST_F(PoolingSystemTest, ACopyDestroyedElsewhereLeavesItsList) {
    PoolingSystem& pool = MakePool({{"prefab_coin1", 2}});
    Step();
    host::GameObject* doomed = pool.pooledItems[0][0];
    world().Destroy(*doomed);
    // The destruction is carried through by this step, and the pool then drops the copy from its
    // list. A pointer left there could be handed out after its object is gone.
    Step();
    ASSERT_EQ(pool.pooledItems[0].size(), 1u);
    host::GameObject* got = pool.InstantiateAPS("prefab_coin1", {}, {});
    // With the first copy gone, the survivor has moved up to index 0 and is taken without any
    // growth.
    EXPECT_EQ(got, pool.pooledItems[0][0]);
    EXPECT_TRUE(world().Exists(got));
}

TEST_F(PoolingSystemTest, TheInstanceIsClearedWhenThePoolGoes) {
    // The count is taken before the pool exists, so the test compares against whatever else is
    // already watching the world.
    const size_t observers = world().destroyObserverCount();
    PoolingSystem& pool = MakePool({{"prefab_coin1", 2}});
    Step();
    EXPECT_EQ(world().destroyObserverCount(), observers + 1) << "the pool watches for destroyed copies";
    world().Destroy(pool.gameObject());
    Step();
    EXPECT_EQ(PoolingSystem::Instance, nullptr);
    EXPECT_EQ(world().destroyObserverCount(), observers) << "and leaves no observer behind";
    MakePool({{"prefab_coin1", 2}});
    // This pool is still alive when the world is replaced, so the static instance has to be
    // cleared by the teardown as well as by an explicit Destroy.
    Restart();
    EXPECT_EQ(PoolingSystem::Instance, nullptr) << "a fresh world starts without a pool";
}

}  // namespace
